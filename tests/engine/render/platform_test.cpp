#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/egl_context.h"
#include "engine/render/camera_math.h"
#include "engine/render/gl_util.h"
#include "engine/render/renderer.h"
#include "gl_test_support.h"

namespace engine {
namespace {

TEST(Platform, HeadlessHasNoGlButDeliversEvents) {
    Platform p;
    PlatformConfig config;
    config.mode = PlatformMode::Headless;
    ASSERT_TRUE(p.Init(config));
    EXPECT_FALSE(p.HasGL());
    EXPECT_EQ(p.DrawableSize(), glm::ivec2(1280, 720));  // the landscape default
    EXPECT_TRUE(CreateRenderer(p)->IsNull());

    int resizes = 0;
    p.SetResizeCallback([&](glm::ivec2 s) {
        ++resizes;
        EXPECT_EQ(s, glm::ivec2(720, 1280));
    });
    p.SetSize(720, 1280);
    p.SetSize(720, 1280);  // no change, no call
    EXPECT_EQ(resizes, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::vector<Uint32> seen;
    p.PollEvents([&](const SDL_Event& e) { seen.push_back(e.type); });
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_QUIT}));
    EXPECT_TRUE(p.QuitRequested());
    p.ClearQuitRequest();
    EXPECT_FALSE(p.QuitRequested());
    p.ToggleFullscreen();
    EXPECT_TRUE(p.IsFullscreen());
    p.Shutdown();
    EXPECT_FALSE(p.IsOpen());
}

// Both offscreen routes: SDL's offscreen driver and our own EGL context.
class OffscreenPlatform : public ::testing::TestWithParam<bool> {};

TEST_P(OffscreenPlatform, GivesACoreContextAndAFramebuffer) {
    Platform p;
    PlatformConfig config;
    config.mode = PlatformMode::Offscreen;
    config.width = 64;
    config.height = 48;
    config.forceOwnEgl = GetParam();
    if (!p.Init(config)) GTEST_SKIP() << "no offscreen GL here";
    testing_gl::PinLoadedLibraries();
    ASSERT_TRUE(p.HasGL());
    EXPECT_NE(p.Framebuffer(), 0u);
    EXPECT_EQ(p.DrawableSize(), glm::ivec2(64, 48));
    if (GetParam())
        EXPECT_EQ(p.GLBackend().rfind("egl-", 0), 0u) << p.GLBackend();
    else
        EXPECT_EQ(p.GLBackend(), "sdl-offscreen");
    EXPECT_GE(epoxy_gl_version(), 33);

    auto r = CreateRenderer(p);
    ASSERT_FALSE(r->IsNull());
    r->BeginFrame(p.DrawableSize());
    CameraSetup cam;
    cam.clearColor = Rgb(0x8CC63F);
    r->BeginCamera(cam);
    r->EndFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->ReadPixels(px, w, h));
    EXPECT_EQ(px[0], 0x8C);
    EXPECT_EQ(px[1], 0xC6);
    EXPECT_EQ(px[2], 0x3F);
    p.Present();
    r.reset();
    p.Shutdown();
    EXPECT_FALSE(p.HasGL());
}

INSTANTIATE_TEST_SUITE_P(Routes, OffscreenPlatform, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OwnEgl" : "SdlDriver"; });

TEST(Shaders, BuildUnderGles300) {
    // The sources must stay in the GLES 3.0 subset: compile them for real on a GLES context.
    EglContext es;
    std::string error;
    if (!es.Create(EglContext::Api::Es, 3, 0, &error)) GTEST_SKIP() << "no GLES 3.0 context: " << error;
    testing_gl::PinLoadedLibraries();
    ASSERT_FALSE(epoxy_is_desktop_gl());
    struct Program {
        const char* name;
        const char* vs;
        const char* fs;
    };
    const std::string batched = shaders::BatchedMeshVertex();
    const Program programs[] = {{"lit", shaders::kMeshVertex, shaders::kLitFragment},
                                {"unlit", shaders::kMeshVertex, shaders::kUnlitFragment},
                                {"lit merged", batched.c_str(), shaders::kLitFragment},
                                {"unlit merged", batched.c_str(), shaders::kUnlitFragment},
                                {"sky", shaders::kSkyVertex, shaders::kSkyFragment},
                                {"interface", shaders::kUiVertex, shaders::kUiFragment}};
    for (const Program& p : programs) {
        GLuint id = gl::BuildProgram(shaders::Dialect::Es300, p.vs, p.fs, &error);
        EXPECT_NE(id, 0u) << p.name << ": " << error;
        if (id) glDeleteProgram(id);
    }
}

// A small scene in the game's palette, saved for a look: sky, grass, a house, a tree, a
// pen of animals-to-be and an interface panel with a button.
TEST(Demo, OffscreenSceneScreenshot) {
    Platform p;
    PlatformConfig config;
    config.mode = PlatformMode::Offscreen;
    config.width = 640;
    config.height = 360;
    if (!p.Init(config)) GTEST_SKIP() << "no offscreen GL here";
    testing_gl::PinLoadedLibraries();
    auto r = CreateRenderer(p);
    ASSERT_FALSE(r->IsNull());

    auto T = [](glm::vec3 at, float yawDeg = 0.0f, glm::vec3 scale = glm::vec3(1)) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
        return glm::scale(m, scale);
    };
    auto ground = MakePlane({40, 40}, Rgb(0x8CC63F), 1);
    auto path = MakePlane({2, 30}, Rgb(0xC9A66B), 1);
    auto house = MergeMeshes({
        {MakeBox({2.4f, 1.6f, 2.0f}, Rgb(0xF0AD4E)), T({0, 0.8f, 0}), std::nullopt},
        {MakeCone(2.0f, 1.2f, Rgb(0xD9534F), 4), T({0, 2.2f, 0}, 45.0f), std::nullopt},
        {MakeBox({0.6f, 1.0f, 0.1f}, Rgb(0xA0522D)), T({0, 0.5f, -1.0f}), std::nullopt},
    });
    auto tree = MergeMeshes({
        {MakeCylinder(0.18f, 1.2f, Rgb(0xA0522D), 6), T({0, 0.6f, 0}), std::nullopt},
        {MakeSphere(0.9f, Rgb(0x5E9E2F), 1), T({0, 1.7f, 0}), std::nullopt},
    });
    auto sheep = MergeMeshes({
        {MakeCapsule(0.35f, 1.2f, glm::vec4(0.96f, 0.96f, 0.94f, 1), 8, 2),
         glm::rotate(T({0, 0.6f, 0}), glm::radians(90.0f), glm::vec3(1, 0, 0)), std::nullopt},
        {MakeBox({0.3f, 0.3f, 0.35f}, glm::vec4(0.25f, 0.22f, 0.2f, 1)), T({0, 0.8f, -0.65f}), std::nullopt},
        {MakeCylinder(0.07f, 0.4f, glm::vec4(0.25f, 0.22f, 0.2f, 1), 5), T({-0.2f, 0.2f, -0.3f}),
         std::nullopt},
        {MakeCylinder(0.07f, 0.4f, glm::vec4(0.25f, 0.22f, 0.2f, 1), 5), T({0.2f, 0.2f, -0.3f}),
         std::nullopt},
        {MakeCylinder(0.07f, 0.4f, glm::vec4(0.25f, 0.22f, 0.2f, 1), 5), T({-0.2f, 0.2f, 0.3f}),
         std::nullopt},
        {MakeCylinder(0.07f, 0.4f, glm::vec4(0.25f, 0.22f, 0.2f, 1), 5), T({0.2f, 0.2f, 0.3f}), std::nullopt},
    });
    auto water = MakePlane({5, 3}, Rgb(0x4FB3E8, 0.85f));

    r->BeginFrame(p.DrawableSize());
    CameraSetup cam;
    glm::vec3 camPos(0, 6, -11);
    glm::quat camRot = glm::quat(glm::radians(glm::vec3(25, 0, 0)));
    cam.view = CameraViewMatrix(camPos, camRot);
    cam.projection = PerspectiveProjection(50.0f, 640.0f / 360.0f, 0.3f, 200.0f);
    cam.clearColor = Rgb(0xBFE6FF);
    r->BeginCamera(cam);
    Material lit;
    r->DrawMesh(ground, lit, glm::mat4(1.0f));
    r->DrawMesh(path, lit, T({0, 0.01f, -8}));
    r->DrawMesh(house, lit, T({-3, 0, 2}, -20.0f));
    r->DrawMesh(tree, lit, T({2.5f, 0, 3}));
    r->DrawMesh(tree, lit, T({5, 0, 6}, 30.0f, glm::vec3(1.3f)));
    r->DrawMesh(sheep, lit, T({1.8f, 0, -1.5f}, 60.0f));
    r->DrawMesh(sheep, lit, T({3.4f, 0, -0.5f}, -30.0f));
    Material pond = Material::Transparent(glm::vec4(1), true);
    r->DrawMesh(water, pond, T({-4.5f, 0.02f, -3}));
    r->DrawMesh(MakeSphere(0.4f, Rgb(0xFFC83D), 0), lit, T({0.2f, 0.5f, -4.0f}));
    r->EndCamera();

    // Interface: a wallet panel top-left and a primary button bottom-right.
    r->DrawRect(Rect(16, 360 - 16 - 56, 200, 56), Rgb(0xFFF8EC, 0.96f), 16, 2, Rgb(0xE0C9A6));
    r->DrawRect(Rect(28, 360 - 16 - 44, 32, 32), Rgb(0xFFC83D), 16, 3, Rgb(0xE09A00));
    r->DrawRect(Rect(70, 360 - 16 - 36, 120, 16), Rgb(0x8A7A66, 0.5f), 8);
    r->DrawRect(Rect(640 - 16 - 180, 16, 180, 64), Rgb(0xFF8C42), 16);
    r->DrawRect(Rect(640 - 16 - 180 + 24, 16 + 24, 132, 16), glm::vec4(1), 8);
    r->EndFrame();

    std::string out = ::testing::TempDir() + "wildtown_render_demo.png";
    ASSERT_TRUE(r->Screenshot(out));
    std::printf("demo screenshot: %s\n", out.c_str());

    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->ReadPixels(px, w, h));
    auto at = [&](int x, int row) {
        return glm::ivec3(px[std::size_t(row * w + x) * 4], px[std::size_t(row * w + x) * 4 + 1],
                          px[std::size_t(row * w + x) * 4 + 2]);
    };
    EXPECT_EQ(at(320, 2), glm::ivec3(0xBF, 0xE6, 0xFF));  // sky at the top
    glm::ivec3 grass = at(560, 200);                      // grass right of the pen
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    r.reset();
}

}  // namespace
}  // namespace engine
