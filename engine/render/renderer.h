// The renderer interface: the only door to GL. A GL implementation draws; the null one
// (headless runs) accepts every call, draws nothing and still counts what it was given.
//
// Frame order:
//   BeginFrame(size)
//     BeginCamera(setup)  DrawMesh / DrawSprite / DrawQuad ...  EndCamera()   (per camera)
//     DrawRect / DrawImage / DrawGlyphs / DrawOverlay / PushClipRect ...     (interface)
//   EndFrame()            -> resolves the cameras' multisampled picture (RenderSettings), then
//                            flushes the interface on top of every camera
//   Screenshot(path)      (optional; reads what EndFrame left, before Platform::Present)
//
// A camera's draws are collected and drawn at EndCamera (opaque first, sorted by order and
// front to back; transparent after, back to front). BeginCamera ends an open camera and
// EndFrame ends the last one, so EndCamera may be left out. Interface calls may come at any
// point in the frame; they are drawn in call order after all cameras.
//
// Scene space follows the engine view (camera looks along +Z, see camera_math.h). Interface
// space is the frame in pixels, origin bottom-left, y up. Texture uvs are normalized with
// (0,0) at the top-left of the bitmap (see texture.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"

namespace engine {

class Platform;

enum class CameraClear {
    Color,      // clear colour and depth
    DepthOnly,  // keep what earlier cameras drew, clear depth
    Nothing,    // draw over everything
};

struct CameraSetup {
    glm::mat4 view{1.0f};        // CameraViewMatrix(...)
    glm::mat4 projection{1.0f};  // PerspectiveProjection / OrthographicProjection
    Rect viewport;               // pixels, origin bottom-left; empty = the whole frame/target
    CameraClear clear = CameraClear::Color;
    glm::vec4 clearColor = Rgb(0xBFE6FF);
    // Draw into this texture (Texture::CreateRenderTarget) instead of the frame.
    std::shared_ptr<Texture> target;
    // Skip draws whose bounds are outside the view frustum.
    bool frustumCulling = true;
    // With a colour clear: a gradient sky from clearColor at the horizon to skyZenith overhead
    // (perspective cameras; the camera's look picks it).
    bool sky = false;
    glm::vec4 skyZenith = Rgb(0x76B8F2);
    // Distance fog towards fogColor, from fogStart (none) to fogEnd (all fog), in world units
    // from the eye. Drawn by every mesh and sprite of the pass.
    bool fog = false;
    glm::vec4 fogColor = Rgb(0xBFE6FF);
    float fogStart = 60.0f;
    float fogEnd = 180.0f;
};

// Renderer-wide switches of the look (the benchmark measures them on and off).
struct RenderSettings {
    // Multisampled anti-aliasing of the frame and of render targets: 0 or 1 = off, else the
    // sample count asked for (clamped to what the GL offers). Resolved before read back.
    int msaaSamples = 4;
    bool sky = true;       // draw the gradient sky where a camera asks for it
    bool fog = true;       // apply a camera's fog
    bool batching = true;  // merge draws of the same material into few GL draw calls
    bool shadows = true;   // draw BlobShadows

    // The defaults, with WILDTOWN_MSAA (a sample count, 0 = off) and WILDTOWN_LOOK=flat
    // (sky, fog, shadows and batching off) from the environment.
    static RenderSettings FromEnvironment();
};

// A textured quad in world space: in the model's XY plane, facing -Z (towards a camera that
// looks along +Z), size in world units, pivot 0..1 within the quad ((0.5,0.5) = centre,
// (0.5,0) = bottom middle).
struct SpriteDraw {
    std::shared_ptr<Texture> texture;  // null = a plain coloured quad
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec4 color{1.0f};
    bool billboard = false;  // turn to face the camera (keeps position and scale)
    bool flipX = false;
    bool lit = false;
    float alphaCutoff = 0.0f;
    int sortOrder = 0;
};

struct RenderStats {
    int frames = 0;  // frames begun since creation (not reset per frame)
    int cameras = 0;
    int meshesSubmitted = 0;  // DrawMesh/DrawSprite/DrawQuad calls
    int meshesCulled = 0;
    int drawCalls = 0;  // GL draw calls (0 for the null renderer)
    std::int64_t triangles = 0;
    int uiQuads = 0;
    int uiCommands = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    int batches = 0;      // merged draws (each is one of drawCalls)
    int msaaSamples = 0;  // samples of the frame (0 = single sampled)
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual bool IsNull() const = 0;
    virtual const char* Name() const = 0;

    void SetLighting(const Lighting& lighting) { lighting_ = lighting; }
    const Lighting& lighting() const { return lighting_; }

    // Takes effect from the next frame or camera pass.
    void SetSettings(const RenderSettings& settings) { settings_ = settings; }
    const RenderSettings& settings() const { return settings_; }

    // --- frame -------------------------------------------------------------------------
    virtual void BeginFrame(glm::ivec2 frameSize) = 0;
    virtual void EndFrame() = 0;
    glm::ivec2 frameSize() const { return frameSize_; }

    // --- scene pass (per camera) ---------------------------------------------------------
    virtual void BeginCamera(const CameraSetup& camera) = 0;
    virtual void EndCamera() = 0;
    // The mesh is kept alive until the camera is drawn.
    virtual void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                          const glm::mat4& model) = 0;
    virtual void DrawSprite(const SpriteDraw& sprite, const glm::mat4& model) = 0;
    // A quad (XY plane, facing -Z) of `size` with `material`.
    virtual void DrawQuad(const Material& material, const glm::mat4& model, glm::vec2 size,
                          glm::vec2 pivot = glm::vec2(0.5f)) = 0;

    // --- interface pass (screen pixels, origin bottom-left) ------------------------------
    virtual void DrawRect(const Rect& rect, const glm::vec4& color, float cornerRadius = 0.0f,
                          float borderWidth = 0.0f, const glm::vec4& borderColor = glm::vec4(0.0f)) = 0;
    virtual void DrawImage(const std::shared_ptr<Texture>& texture, const Rect& uv, const Rect& rect,
                           const glm::vec4& tint = glm::vec4(1.0f), float rotationDegrees = 0.0f,
                           glm::vec2 pivot = glm::vec2(0.5f)) = 0;
    virtual void DrawGlyphs(const std::shared_ptr<Texture>& atlas, std::span<const GlyphRect> quads,
                            const glm::vec4& color) = 0;
    // A full-screen colour wash (fades, the veil behind modal panels); ignores clip rects.
    virtual void DrawOverlay(const glm::vec4& color) = 0;
    virtual void PushClipRect(const Rect& rect) = 0;
    virtual void PopClipRect() = 0;

    // --- read back -------------------------------------------------------------------------
    // The last finished frame as RGBA8, top row first. False when nothing can be read.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // ReadPixels + PNG. False (with a log line) when it cannot.
    bool Screenshot(const std::string& path);

    // Counters of the frame in progress, or of the last one after EndFrame.
    const RenderStats& stats() const { return stats_; }

protected:
    Lighting lighting_;
    RenderSettings settings_ = RenderSettings::FromEnvironment();
    glm::ivec2 frameSize_{0};
    RenderStats stats_;
};

// Headless renderer: nothing drawn, everything counted.
class NullRenderer final : public Renderer {
public:
    bool IsNull() const override { return true; }
    const char* Name() const override { return "null"; }
    void BeginFrame(glm::ivec2 frameSize) override;
    void EndFrame() override {}
    void BeginCamera(const CameraSetup&) override { ++stats_.cameras; }
    void EndCamera() override {}
    void DrawMesh(const std::shared_ptr<Mesh>&, const Material&, const glm::mat4&) override {
        ++stats_.meshesSubmitted;
    }
    void DrawSprite(const SpriteDraw&, const glm::mat4&) override { ++stats_.meshesSubmitted; }
    void DrawQuad(const Material&, const glm::mat4&, glm::vec2, glm::vec2) override {
        ++stats_.meshesSubmitted;
    }
    void DrawRect(const Rect&, const glm::vec4&, float, float, const glm::vec4&) override {
        ++stats_.uiQuads;
    }
    void DrawImage(const std::shared_ptr<Texture>&, const Rect&, const Rect&, const glm::vec4&, float,
                   glm::vec2) override {
        ++stats_.uiQuads;
    }
    void DrawGlyphs(const std::shared_ptr<Texture>&, std::span<const GlyphRect> quads,
                    const glm::vec4&) override {
        stats_.uiQuads += int(quads.size());
    }
    void DrawOverlay(const glm::vec4&) override { ++stats_.uiQuads; }
    void PushClipRect(const Rect&) override {}
    void PopClipRect() override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int& width, int& height) override {
        width = height = 0;
        return false;
    }
};

std::unique_ptr<Renderer> CreateNullRenderer();
// Needs a current GL 3.3 core context; draws into `framebuffer` (0 = the window's).
// Returns null (with a log line) when the shaders cannot be built.
std::unique_ptr<Renderer> CreateGLRenderer(unsigned int framebuffer = 0);
// The GL renderer when the platform has a GL context, else the null one.
std::unique_ptr<Renderer> CreateRenderer(const Platform& platform);

// Writes RGBA8 pixels (top row first) as a PNG. False on failure.
bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height);

}  // namespace engine
