// Scene components drawn for real through the offscreen GL platform. Every test skips when
// no GL 3.3 context can be made.
#include <gtest/gtest.h>

#include "support/offscreen_gl.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/testing/test_world.h"
#include "engine/time/application.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;
const glm::ivec3 kSkyBytes(0xBF, 0xE6, 0xFF);

class GlScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform_ = testsupport::OpenOffscreenPlatform(kW, kH); }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    void SetUp() override {
        if (!platform_ || !platform_->HasGL()) GTEST_SKIP() << "no GL 3.3 context on this machine";
        platform_->SetSize(kW, kH);
        renderer_ = CreateRenderer(*platform_);
        ASSERT_FALSE(renderer_->IsNull());
        Screen::width = kW;
        Screen::height = kH;
    }
    void TearDown() override {
        renderer_.reset();
        Screen::width = 1280;
        Screen::height = 720;
    }

    void DrawFrame(const std::function<void()>& extra = {}) {
        renderer_->BeginFrame(platform_->DrawableSize());
        SceneRenderSystem::Instance().Render(*renderer_);
        if (extra) extra();
        renderer_->EndFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(renderer_->ReadPixels(pixels_, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // (x, y) in screen pixels, origin bottom-left.
    glm::ivec3 Pixel(int x, int y) const {
        const std::uint8_t* p = &pixels_[(std::size_t(kH - 1 - y) * kW + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 2) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Somewhere on the default sky's gradient, from the horizon colour up to the zenith's.
    static bool SkyLike(glm::ivec3 a) {
        const glm::ivec3 zenith(0x76, 0xB8, 0xF2);
        for (int i = 0; i <= 32; ++i)
            if (Near(a, kSkyBytes + (zenith - kSkyBytes) * i / 32, 4)) return true;
        return false;
    }
    static Camera* MakeCamera(glm::vec3 pos, glm::vec3 lookAt) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition(pos);
        go->transform().LookAt(lookAt);
        return go->AddComponent<Camera>();
    }
    static Light* MakeSun() {
        auto* go = GameObject::Create("Sun");
        go->transform().SetEulerAngles({50, -30, 0});
        return go->AddComponent<Light>();
    }

    static Platform* platform_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    engine::testing::TestWorld world;
};

Platform* GlScene::platform_ = nullptr;

TEST_F(GlScene, ALitBoxThroughACameraComponentFillsTheScreenCentre) {
    Camera* cam = MakeCamera({0, 2, -6}, {0, 0, 0});
    MakeSun();
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>(MakeBox({2, 2, 2}, Rgb(0xD9534F)));
    world.Step();
    EXPECT_TRUE(box->isVisible());
    DrawFrame();
    glm::ivec3 centre = Pixel(kW / 2, kH / 2);
    EXPECT_FALSE(Near(centre, kSkyBytes, 10)) << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_GT(centre.r, centre.b);  // the red box, lit
    EXPECT_TRUE(SkyLike(Pixel(2, 2))) << "corners show the sky";
    EXPECT_TRUE(SkyLike(Pixel(kW - 3, kH - 3)));

    // The box's centre on screen, from the camera's own maths, is where the box is drawn.
    glm::vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_FALSE(Near(Pixel(int(s.x), int(s.y)), kSkyBytes, 10));

    // Out of the culling mask: only sky.
    cam->cullingMask = 0;
    DrawFrame();
    EXPECT_TRUE(SkyLike(Pixel(kW / 2, kH / 2)));
}

TEST_F(GlScene, ViewportRectsSplitTheScreen) {
    Camera* left = MakeCamera({0, 0, -6}, {0, 0, 0});
    left->rect = Rect(0, 0, 0.5f, 1);
    left->clearFlags = CameraClearFlags::SolidColor;
    left->backgroundColor = Rgb(0xFF0000);
    auto* go = GameObject::Create("Right");
    go->transform().SetPosition({0, 0, -6});
    Camera* right = go->AddComponent<Camera>();
    right->rect = Rect(0.5f, 0, 0.5f, 1);
    right->backgroundColor = Rgb(0x0000FF);
    right->depth = 1;
    GameObject::Create("Ball")->AddComponent<MeshRenderer>(MakeSphere(1.0f, Rgb(0xFFFFFF)),
                                                           Material::Unlit(glm::vec4(0, 1, 0, 1)));
    world.Step();
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(5, kH / 2), {255, 0, 0}));
    // The right camera's gradient sky, level with the horizon: its background colour.
    EXPECT_TRUE(Near(Pixel(kW - 5, kH / 2), {0, 0, 255}, 10));
    // Each half shows the ball at its own centre.
    EXPECT_TRUE(Near(Pixel(kW / 4, kH / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(3 * kW / 4, kH / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(kW / 2 - 2, kH / 2), {255, 0, 0}));  // the ball is small: red between
}

TEST_F(GlScene, ASmallSceneWithEveryKindOfRendererAndAPortrait) {
    Camera* cam = MakeCamera({0, 4, -9}, {0, 0.8f, 0});
    MakeSun();
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(MakePlane({20, 20}, Rgb(0x8CC63F)));
    struct Piece {
        std::shared_ptr<Mesh> mesh;
        glm::vec3 pos;
    };
    for (const Piece& p : {Piece{MakeBox({1.4f, 1.4f, 1.4f}, Rgb(0xA0522D)), {-2.5f, 0.7f, 1}},
                           Piece{MakeSphere(0.8f, Rgb(0x5B8DEF), 1), {0, 0.8f, 0}},
                           Piece{MakeCone(0.8f, 1.6f, Rgb(0xF0AD4E)), {2.5f, 0.8f, 1}},
                           Piece{MakeCylinder(0.3f, 1.2f, Rgb(0xD9534F)), {1.2f, 0.6f, -1.5f}}}) {
        auto* go = GameObject::Create("Piece");
        go->transform().SetPosition(p.pos);
        go->AddComponent<MeshRenderer>(p.mesh);
    }
    // A path drawn with a line, a billboard coin, a fountain of particles and a sign.
    auto* path = GameObject::Create("Path")->AddComponent<LineRenderer>();
    path->positions = {{-4, 0.05f, -2}, {-1, 0.05f, -3}, {1, 0.05f, -2.5f}, {4, 0.05f, -3.5f}};
    path->SetWidth(0.4f, 0.4f);
    path->SetColors(Rgb(0xC9A66B), Rgb(0xC9A66B));
    auto* coinGo = GameObject::Create("Coin");
    coinGo->transform().SetPosition({-1.2f, 2.2f, 0});
    auto* coin = coinGo->AddComponent<SpriteRenderer>();
    coin->sprite = ParticleSystem::DefaultTexture();
    coin->color = Rgb(0xFFC83D);
    coin->size = {0.8f, 0.8f};
    coin->billboard = true;
    auto* fxGo = GameObject::Create("Fountain");
    fxGo->transform().SetPosition({0, 1.6f, 0});
    fxGo->transform().SetEulerAngles({-90, 0, 0});
    auto* fx = fxGo->AddComponent<ParticleSystem>();
    fx->randomSeed = 5;
    fx->rateOverTime = 60;
    fx->startLifetime = {0.8f, 1.2f};
    fx->startSpeed = {2.5f, 3.5f};
    fx->startSize = {0.15f, 0.3f};
    fx->startColor = {Rgb(0xFFFFFF), Rgb(0x4FB3E8)};
    fx->gravityModifier = 0.6f;
    fx->shapeRadius = 0.1f;
    fx->colorOverLifetime = true;
    auto* signGo = GameObject::Create("Sign");
    signGo->transform().SetPosition({0, 3.3f, 0});
    auto* sign = signGo->AddComponent<TextMesh>();
    sign->text = "Wildtown";
    sign->size = 0.8f;
    sign->color = Rgb(0x4A3B2A);
    sign->billboard = true;

    // A portrait of the cone, rendered once into a texture, drawn in the corner.
    auto* portraitGo = GameObject::Create("Portrait Camera");
    portraitGo->transform().SetPosition({2.5f, 1.2f, -1.5f});
    portraitGo->transform().LookAt({2.5f, 0.8f, 1});
    Camera* portraitCam = portraitGo->AddComponent<Camera>();
    portraitCam->SetEnabled(false);
    portraitCam->clearFlags = CameraClearFlags::SolidColor;
    portraitCam->backgroundColor = Rgb(0xFFF8EC);
    portraitCam->fieldOfView = 50;
    auto portrait = RenderToTexture(*renderer_, *portraitCam, 96, 96);
    ASSERT_EQ(portrait->width(), 96);

    world.StepSeconds(1.0f);
    ASSERT_GT(fx->particleCount(), 20);
    DrawFrame([&] {
        renderer_->DrawRect(Rect(kW - 76, kH - 76, 72, 72), Rgb(0xE0C9A6), 8);
        renderer_->DrawImage(portrait, Rect(0, 0, 1, 1), Rect(kW - 72, kH - 72, 64, 64));
    });
    const char* path_png = "/tmp/scenerender_scene.png";
    ASSERT_TRUE(WritePng(path_png, pixels_.data(), kW, kH));
    std::printf("wrote %s\n", path_png);

    // The ground fills the bottom, the sky the top left, the portrait the top right.
    glm::ivec3 groundPixel = Pixel(kW / 2, 4);
    EXPECT_GT(groundPixel.g, groundPixel.b);
    EXPECT_TRUE(SkyLike(Pixel(3, kH - 3)));
    glm::ivec3 corner = Pixel(kW - 68, kH - 12);  // above the cone: the portrait's own background
    EXPECT_TRUE(Near(corner, {0xFF, 0xF8, 0xEC}, 3)) << corner.r << "," << corner.g << "," << corner.b;
    // The coin is drawn where the camera says it is.
    glm::vec3 s = cam->WorldToScreenPoint(coinGo->transform().position());
    glm::ivec3 coinPixel = Pixel(int(s.x), int(s.y));
    EXPECT_TRUE(Near(coinPixel, {0xFF, 0xC8, 0x3D}, 12))
        << coinPixel.r << "," << coinPixel.g << "," << coinPixel.b;
    EXPECT_TRUE(coin->isVisible());
    EXPECT_TRUE(fx->isVisible());
    EXPECT_TRUE(path->isVisible());
}

}  // namespace
