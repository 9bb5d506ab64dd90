// Merged draws: many small meshes of one material drawn in few GL calls must look exactly like
// drawing them one by one (transforms, mirrored and stretched normals, colours, uv windows), and
// keep their buffers while things move or fade. Skips without a GL 3.3 context.
#include <gtest/gtest.h>

#include "support/offscreen_gl.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/window.h"
#include "engine/render/camera_math.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

constexpr int kW = 240, kH = 160;

class MergedDraws : public ::testing::Test {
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

    // 60 boxes in a 10 x 6 grid: turned, stretched, some mirrored, each its own colour; and a
    // row of unlit quads reading parts of a texture.
    std::vector<std::uint8_t> Draw(bool merged, float moveFirst = 0.0f, float fadeSecond = 1.0f) {
        RenderSettings s;
        s.msaaSamples = 0;
        s.batching = merged;
        renderer_->SetSettings(s);
        renderer_->BeginFrame(platform_->DrawableSize());
        CameraSetup c;
        c.view = CameraViewMatrix({0, 0, -12}, glm::quat(1, 0, 0, 0));
        c.projection = PerspectiveProjection(50.0f, float(kW) / float(kH), 0.1f, 100.0f);
        c.clearColor = Rgb(0x202020);
        renderer_->BeginCamera(c);
        for (int i = 0; i < 60; ++i) {
            const float x = -4.5f + float(i % 10), y = -2.0f + float(i / 10) * 0.8f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {x + (i == 0 ? moveFirst : 0.0f), y, 0.0f});
            m = glm::rotate(m, 0.3f * float(i), glm::normalize(glm::vec3(1, 2, 0.5f)));
            m = glm::scale(m, {i % 7 == 3 ? -0.5f : 0.5f, 0.3f + 0.05f * float(i % 5), 0.4f});
            glm::vec4 colour(0.3f + 0.01f * float(i), 0.9f - 0.01f * float(i), 0.5f, 1.0f);
            if (i == 1) colour *= fadeSecond;
            renderer_->DrawMesh(box_, Material::Lit(colour), m);
        }
        for (int i = 0; i < 4; ++i) {
            SpriteDraw sd;
            sd.texture = checker_;
            sd.uv = Rect(0.25f * float(i), 0.0f, 0.25f, 1.0f);
            sd.size = {0.7f, 0.7f};
            sd.alphaCutoff = 0.5f;
            renderer_->DrawSprite(sd, glm::translate(glm::mat4(1.0f), {-1.5f + float(i), 2.6f, 0.0f}));
        }
        renderer_->EndCamera();
        renderer_->EndFrame();
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->ReadPixels(px, w, h));
        return px;
    }
    static int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tol) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += std::abs(a[i] - b[i]) > tol || std::abs(a[i + 1] - b[i + 1]) > tol ||
                 std::abs(a[i + 2] - b[i + 2]) > tol;
        return n;
    }

    static Platform* platform_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<Mesh> box_ = MakeBox({1, 1, 1}, Rgb(0xFFFFFF));
    std::shared_ptr<Texture> checker_ = [] {
        auto t = Texture::Create(4, 1, TextureFormat::RGBA8, TextureFilter::Nearest);
        const glm::u8vec4 c[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        for (int x = 0; x < 4; ++x) t->SetPixel(x, 0, c[x]);
        t->MarkChanged();
        return t;
    }();
};

Platform* MergedDraws::platform_ = nullptr;

TEST_F(MergedDraws, LookTheSameAsOneByOneInFewCalls) {
    const std::vector<std::uint8_t> single = Draw(false);
    const int singleCalls = renderer_->stats().drawCalls;
    const std::vector<std::uint8_t> merged = Draw(true);
    EXPECT_EQ(singleCalls, 64);
    EXPECT_LE(renderer_->stats().drawCalls, 4);
    EXPECT_GE(renderer_->stats().batches, 2);
    // Same picture (a few pixels of rounding on edges at most).
    EXPECT_LT(Differing(single, merged, 3), kW * kH / 500);
}

TEST_F(MergedDraws, MovingAndFadingKeepTheBuffers) {
    Draw(true);
    Draw(true);
    EXPECT_EQ(renderer_->stats().meshUploads, 0) << "a still frame uploads nothing";
    const std::vector<std::uint8_t> still = Draw(true);
    const std::vector<std::uint8_t> moved = Draw(true, 0.6f, 0.3f);
    EXPECT_EQ(renderer_->stats().meshUploads, 0) << "moving one box and fading another changes no buffer";
    EXPECT_GT(Differing(still, moved, 10), 50) << "yet both show";
    // And the moved, faded picture is the same as drawing it one by one.
    const std::vector<std::uint8_t> single = Draw(false, 0.6f, 0.3f);
    EXPECT_LT(Differing(single, moved, 3), kW * kH / 500);
}

}  // namespace
}  // namespace engine
