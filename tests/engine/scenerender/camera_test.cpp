// Camera conversions and choices, headless: camera maths over Screen::width/height.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/renderer.h"
#include "engine/render/scene/camera.h"
#include "engine/render/texture.h"
#include "engine/testing/test_world.h"
#include "engine/time/application.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    // A camera at (0, 0, -10) looking along +Z.
    Camera* MakeCamera(const char* name = "Camera", glm::vec3 pos = {0, 0, -10}) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<Camera>();
    }
    engine::testing::TestWorld world;
};

void ExpectNear(glm::vec3 got, glm::vec3 want, float eps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(CameraTest, WorldToScreenPointPutsAPointAheadAtTheCentreAndOneBehindAtNegativeDepth) {
    Camera* cam = MakeCamera();
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {640, 360, 10}, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -20}).z, -10.0f, 1e-3f);

    // Vertical field of view: the top edge at half the angle, the right edge by the aspect.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint({0, halfHeight, 0}), {640, 720, 10}, 0.05f);
    ExpectNear(cam->WorldToScreenPoint({halfHeight * 1280.0f / 720.0f, 0, 0}), {1280, 360, 10}, 0.05f);
    cam->fieldOfView = 90.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {640, 720, 10}, 0.05f);
}

TEST_F(CameraTest, ScreenPointToRayAndScreenToWorldPointInvertTheProjection) {
    Camera* cam = MakeCamera();
    Ray centre = cam->ScreenPointToRay(glm::vec2(640, 360));
    ExpectNear(centre.direction, {0, 0, 1}, 1e-4f);
    ExpectNear(centre.origin, {0, 0, -10 + cam->nearClipPlane}, 1e-3f);

    // A corner ray passes through the world point that projects onto that corner.
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (glm::vec3 p : {glm::vec3(3, -2, 5), glm::vec3(-4, 1.5f, 0), glm::vec3(0.5f, 0.5f, 40)}) {
            glm::vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f * (1.0f + s.z));
            Ray r = cam->ScreenPointToRay(s);
            glm::vec3 along = r.GetPoint(glm::dot(p - r.origin, r.direction));
            ExpectNear(along, p, 2e-3f * (1.0f + s.z));
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeightAtAnyDistance) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    for (float z : {0.0f, 30.0f}) {
        ExpectNear(cam->WorldToScreenPoint({0, 5, z}), {640, 720, z + 10}, 1e-2f);
        ExpectNear(cam->WorldToScreenPoint({5.0f * 1280 / 720, -5, z}), {1280, 0, z + 10}, 1e-2f);
    }
    Ray r = cam->ScreenPointToRay(glm::vec2(0, 0));
    ExpectNear(r.direction, {0, 0, 1}, 1e-4f);
    EXPECT_NEAR(r.origin.x, -5.0f * 1280 / 720, 1e-3f);
    EXPECT_NEAR(r.origin.y, -5.0f, 1e-3f);
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsForward) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0});
    cam->transform().SetEulerAngles({0, 90, 0});  // yaw right: looks along +X
    ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {640, 360, 10}, 1e-3f);
    // Its right is world -Z.
    EXPECT_GT(cam->WorldToScreenPoint({10, 0, -1}).x, 640.0f);
    cam->transform().SetEulerAngles({90, 0, 0});  // pitch down: looks along -Y
    ExpectNear(cam->WorldToScreenPoint({0, -10, 0}), {640, 360, 10}, 1e-3f);
}

TEST_F(CameraTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
    Camera* cam = MakeCamera();
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(cam->pixelRect(), Rect(640, 0, 640, 720));
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {960, 360, 10}, 1e-3f);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10}, 1e-4f);
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 3}), {1280, 720, 3}, 1e-3f);
    ExpectNear(cam->ScreenToViewportPoint({640, 0, 3}), {0, 0, 3}, 1e-4f);
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {0, 0, 0}, 1e-3f);
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f}).direction, {0, 0, 1}, 1e-4f);

    // Out-of-range rects are clamped to the screen.
    cam->rect = Rect(-0.5f, 0.5f, 1.0f, 1.0f);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 360, 640, 360));

    // The screen size is read each time.
    cam->rect = Rect(0, 0, 1, 1);
    Screen::width = 800;
    Screen::height = 600;
    EXPECT_EQ(cam->pixelWidth(), 800);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {400, 300, 10}, 1e-3f);

    // A target texture is the camera's surface.
    cam->targetTexture = Texture::CreateRenderTarget(256, 128);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 128);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraTaggedElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCamerasCount(), 2);

    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
    b->SetEnabled(true);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{b});
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    a->gameObject()->SetActive(true);
    Destroy(a->gameObject());
    world.Step();
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(CameraTest, SetupCarriesClearFlagsViewportAndTarget) {
    Camera* cam = MakeCamera();
    cam->rect = Rect(0, 0, 0.5f, 0.5f);
    CameraSetup s = cam->MakeSetup({1280, 720});
    EXPECT_EQ(s.clear, CameraClear::Color);
    EXPECT_EQ(s.clearColor, Rgb(0xBFE6FF));
    EXPECT_EQ(s.viewport, Rect(0, 0, 640, 360));
    cam->clearFlags = CameraClearFlags::Depth;
    EXPECT_EQ(cam->MakeSetup({1280, 720}).clear, CameraClear::DepthOnly);
    cam->clearFlags = CameraClearFlags::Nothing;
    EXPECT_EQ(cam->MakeSetup({1280, 720}).clear, CameraClear::Nothing);

    SceneView v = cam->MakeView({1280, 720});
    EXPECT_NEAR(glm::length(v.position - glm::vec3(0, 0, -10)), 0.0f, 1e-4f);
    ExpectNear(v.forward, {0, 0, 1}, 1e-5f);
    ExpectNear(v.right, {1, 0, 0}, 1e-5f);
    EXPECT_TRUE(v.Sees(Bounds::FromCenterSize({0, 0, 0}, glm::vec3(1))));
    EXPECT_FALSE(v.Sees(Bounds::FromCenterSize({0, 0, -20}, glm::vec3(1))));
}

TEST_F(CameraTest, TheSkyboxClearGivesPerspectiveCamerasASkyAndFogOfTheirOwn) {
    Camera* cam = MakeCamera();
    CameraSetup s = cam->MakeSetup({1280, 720});
    EXPECT_TRUE(s.sky);
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, s.clearColor) << "fog fades into the horizon";
    EXPECT_NEAR(glm::distance(s.skyZenith, Rgb(0x76B8F2)), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(s.fogStart, cam->fogStart);
    EXPECT_FLOAT_EQ(s.fogEnd, cam->fogEnd);

    // A scene with its own background gets a sky of its own hue, deeper overhead.
    cam->backgroundColor = Rgb(0x402060);
    s = cam->MakeSetup({1280, 720});
    EXPECT_LT(s.skyZenith.b, s.clearColor.b);
    EXPECT_GT(s.skyZenith.b, s.skyZenith.g) << "still purple";
    cam->skyZenithColor = Rgb(0x102030);
    EXPECT_EQ(cam->MakeSetup({1280, 720}).skyZenith, Rgb(0x102030));

    struct Case {
        const char* what;
        CameraClearFlags clear;
        bool orthographic, fog;
        bool wantSky, wantFog;
    };
    const Case cases[] = {
        {"solid colour", CameraClearFlags::SolidColor, false, true, false, false},
        {"orthographic", CameraClearFlags::Skybox, true, true, false, false},
        {"fog off", CameraClearFlags::Skybox, false, false, true, false},
        {"depth only", CameraClearFlags::Depth, false, true, false, false},
    };
    for (const Case& c : cases) {
        cam->clearFlags = c.clear;
        cam->orthographic = c.orthographic;
        cam->fog = c.fog;
        s = cam->MakeSetup({1280, 720});
        EXPECT_EQ(s.sky, c.wantSky) << c.what;
        EXPECT_EQ(s.fog, c.wantFog) << c.what;
    }
}

}  // namespace
