// Anti-aliasing: the frame and render targets drawn multisampled and resolved before anything
// reads them. Skips without a GL 3.3 context (or without multisampling in the GL).
#include <gtest/gtest.h>

#include "support/offscreen_gl.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/window.h"
#include "engine/render/camera_math.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

constexpr int kW = 200, kH = 120;

class Msaa : public ::testing::Test {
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
    }
    void TearDown() override { renderer_.reset(); }

    void Use(int samples) {
        RenderSettings s;
        s.msaaSamples = samples;
        renderer_->SetSettings(s);
    }
    CameraSetup Camera() const {
        CameraSetup c;
        c.view = CameraViewMatrix({0, 0, -5}, glm::quat(1, 0, 0, 0));
        c.projection = PerspectiveProjection(50.0f, float(kW) / float(kH), 0.1f, 100.0f);
        c.clearColor = Rgb(0x000000);
        return c;
    }
    // A white box turned 30 degrees on black: slanted edges everywhere.
    void DrawTurnedBox(const CameraSetup& cam) {
        renderer_->BeginCamera(cam);
        const glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 0, 1));
        renderer_->DrawMesh(MakeBox({2, 2, 2}), Material::Unlit(glm::vec4(1)), m);
        renderer_->EndCamera();
    }
    // Pixels that are neither (nearly) black nor (nearly) white: blended edge pixels.
    static int Blended(const std::vector<std::uint8_t>& px) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 40 && px[i] < 215;
        return n;
    }
    static int Lit(const std::vector<std::uint8_t>& px) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 200;
        return n;
    }
    std::vector<std::uint8_t> DrawFrame(int samples) {
        Use(samples);
        renderer_->BeginFrame(platform_->DrawableSize());
        DrawTurnedBox(Camera());
        renderer_->EndFrame();
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->ReadPixels(px, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        EXPECT_EQ(px.size(), std::size_t(kW * kH * 4));
        return px;
    }

    static Platform* platform_;
    std::unique_ptr<Renderer> renderer_;
};

Platform* Msaa::platform_ = nullptr;

TEST_F(Msaa, TheFrameIsResolvedBeforeReadBackWithSmoothEdges) {
    const std::vector<std::uint8_t> hard = DrawFrame(0);
    EXPECT_EQ(renderer_->stats().msaaSamples, 0);
    const std::vector<std::uint8_t> smooth = DrawFrame(4);
    if (renderer_->stats().msaaSamples == 0) GTEST_SKIP() << "this GL offers no multisampling";
    EXPECT_EQ(renderer_->stats().msaaSamples, 4);
    // The same picture (not black, not stale): the box covers about as much either way...
    EXPECT_GT(Lit(smooth), kW * kH / 10);
    EXPECT_NEAR(double(Lit(smooth)), double(Lit(hard)), kW * kH * 0.02);
    // ... but its slanted edges are blended instead of stair-stepped.
    EXPECT_LT(Blended(hard), 10);
    EXPECT_GT(Blended(smooth), 100);
    // The interface drawn after the resolve still lands on the frame.
    Use(4);
    renderer_->BeginFrame(platform_->DrawableSize());
    DrawTurnedBox(Camera());
    renderer_->DrawRect(Rect(0, 0, 20, 20), glm::vec4(1, 0, 0, 1));
    renderer_->EndFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
    const std::uint8_t* corner = &px[std::size_t((kH - 5) * kW + 5) * 4];  // bottom left
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
}

TEST_F(Msaa, RenderTargetsAreResolvedBeforeTheyAreShown) {
    Use(4);
    auto target = Texture::CreateRenderTarget(96, 96);
    CameraSetup cam = Camera();
    cam.projection = PerspectiveProjection(50.0f, 1.0f, 0.1f, 100.0f);
    cam.target = target;
    DrawTurnedBox(cam);  // outside a frame, as portraits are
    renderer_->BeginFrame(platform_->DrawableSize());
    CameraSetup clear;
    clear.clearColor = Rgb(0x000000);
    renderer_->BeginCamera(clear);
    renderer_->EndCamera();
    renderer_->DrawImage(target, Rect(0, 0, 1, 1), Rect(0, 0, float(kW), float(kH)));
    renderer_->EndFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
    EXPECT_GT(Lit(px), kW * kH / 10) << "the target holds the box, not black";
    EXPECT_GT(Blended(px), 50) << "with smooth edges";
}

TEST_F(Msaa, TheSkyFillsOnlyWhatNothingCovers) {
    Use(0);
    renderer_->BeginFrame(platform_->DrawableSize());
    CameraSetup cam = Camera();
    cam.clearColor = Rgb(0xBFE6FF);
    cam.sky = true;
    cam.skyZenith = Rgb(0x2040A0);
    // Looking level: the top of the frame is nearer the zenith than the horizon in the middle.
    DrawTurnedBox(cam);
    renderer_->EndFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
    auto at = [&](int x, int yFromTop) { return &px[std::size_t(yFromTop * kW + x) * 4]; };
    EXPECT_LT(at(2, 2)[0] + 10, at(2, kH / 2)[0]) << "deeper overhead than at the horizon";
    EXPECT_NEAR(at(2, kH / 2)[0], 0xBF, 12) << "the horizon in the clear colour";
    EXPECT_GT(at(kW / 2, kH / 2)[0], 200) << "the box stays in front of the sky";
}

}  // namespace
}  // namespace engine
