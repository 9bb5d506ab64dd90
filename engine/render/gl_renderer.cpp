// The GL 3.3 core (GLES 3.0 subset) renderer.
//
// Sections: GPU caches (meshes, textures, render targets) - scene pass (collect, sort,
// draw per camera) - interface pass (one dynamic buffer of quads) - read back.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/log/log.h"
#include "engine/render/camera_math.h"
#include "engine/render/gl_util.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    std::uint32_t color;
    glm::vec2 uv;
};

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
    bool valid = false;
    int changedFrame = -1000000;  // the frame of the last re-upload (a mesh that changes is not merged)
};

// A multisampled colour + depth buffer that is resolved into a single-sampled one.
struct MsaaBuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
    int samples = 0;

    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        size = {0, 0};
        samples = 0;
    }
    // (Re)allocates for `wantSize` and `wantSamples`; false when the GL refuses.
    bool Ensure(glm::ivec2 wantSize, int wantSamples) {
        if (fbo && size == wantSize && samples == wantSamples) return true;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantSamples, GL_RGBA8, wantSize.x, wantSize.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantSamples, GL_DEPTH24_STENCIL8, wantSize.x,
                                         wantSize.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        size = wantSize;
        samples = wantSamples;
        if (!complete) Release();
        return complete;
    }
    // Copies (resolving the samples) into `target` over `size`.
    void Resolve(GLuint target) const {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
};

struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    GLuint texture = 0;
    GLuint fbo = 0, depth = 0;  // render targets only
    MsaaBuffer msaa;            // render targets drawn multisampled
    std::uint64_t version = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA8;
};

// The vertex of merged draws: the item's colour and uv transform are baked in.
struct BatchVertex {
    glm::vec3 position;
    glm::vec3 normal;
    std::uint32_t color;
    glm::vec2 uv;
    float item;
};

struct GpuBatch {
    std::uint64_t key = 0;
    GLuint vao = 0, vbo = 0;
    GLsizei vertexCount = 0;
    std::size_t capacity = 0;  // bytes of the vertex buffer
    int lastUsed = -1000000;
};

struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1, useVertexColor = -1, uvTransform = -1;
    GLint texture = -1, textureMode = -1, alphaCutoff = -1;
    GLint sunDirection = -1, sunColor = -1, skyAmbient = -1, groundAmbient = -1;
    GLint eye = -1, fog = -1, fogColor = -1, rows = -1, tints = -1;

    void Locate() {
        tints = glGetUniformLocation(id, "uTints");
        eye = glGetUniformLocation(id, "uEye");
        fog = glGetUniformLocation(id, "uFog");
        fogColor = glGetUniformLocation(id, "uFogColor");
        rows = glGetUniformLocation(id, "uRows");
        model = glGetUniformLocation(id, "uModel");
        viewProj = glGetUniformLocation(id, "uViewProj");
        normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
        color = glGetUniformLocation(id, "uColor");
        useVertexColor = glGetUniformLocation(id, "uUseVertexColor");
        uvTransform = glGetUniformLocation(id, "uUvTransform");
        texture = glGetUniformLocation(id, "uTexture");
        textureMode = glGetUniformLocation(id, "uTextureMode");
        alphaCutoff = glGetUniformLocation(id, "uAlphaCutoff");
        sunDirection = glGetUniformLocation(id, "uSunDirection");
        sunColor = glGetUniformLocation(id, "uSunColor");
        skyAmbient = glGetUniformLocation(id, "uSkyAmbient");
        groundAmbient = glGetUniformLocation(id, "uGroundAmbient");
    }
};

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    Material material;
    glm::mat4 model{1.0f};
    glm::vec4 uvTransform{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    std::uint32_t sequence = 0;
    std::uint64_t stateKey = 0;  // what must match for items to share a merged draw
    bool batchable = false;
    bool large = false;  // a ground or a backdrop: drawn after the rest of its state, so the
                         // depth test skips what stands on it
};

// uv offset/scale so that mesh uvs (origin top-left) read render targets (rows bottom up)
// the right way round.
glm::vec4 UvTransform(const Rect& uv, const Texture* texture) {
    if (texture && texture->IsRenderTarget()) return {uv.x, 1.0f - uv.y, uv.width, -uv.height};
    return {uv.x, uv.y, uv.width, uv.height};
}

GLint RoundI(float v) { return GLint(std::lround(v)); }

class GLRenderer final : public Renderer {
public:
    explicit GLRenderer(GLuint framebuffer) : frameFbo_(framebuffer) {}
    ~GLRenderer() override;

    bool Init();

    bool IsNull() const override { return false; }
    const char* Name() const override { return "gl"; }

    void BeginFrame(glm::ivec2 frameSize) override;
    void EndFrame() override;
    void BeginCamera(const CameraSetup& camera) override;
    void EndCamera() override;
    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                  const glm::mat4& model) override;
    void DrawSprite(const SpriteDraw& sprite, const glm::mat4& model) override;
    void DrawQuad(const Material& material, const glm::mat4& model, glm::vec2 size, glm::vec2 pivot) override;

    void DrawRect(const Rect& rect, const glm::vec4& color, float cornerRadius, float borderWidth,
                  const glm::vec4& borderColor) override {
        ui_.AddRect(rect, color, cornerRadius, borderWidth, borderColor);
    }
    void DrawImage(const std::shared_ptr<Texture>& texture, const Rect& uv, const Rect& rect,
                   const glm::vec4& tint, float rotationDegrees, glm::vec2 pivot) override {
        if (texture && texture->HasPainter() && texture->IsRenderTarget()) toPaint_.push_back(texture);
        ui_.AddImage(texture, uv, rect, tint, rotationDegrees, pivot);
    }
    void DrawGlyphs(const std::shared_ptr<Texture>& atlas, std::span<const GlyphRect> quads,
                    const glm::vec4& color) override {
        ui_.AddGlyphs(atlas, quads, color);
    }
    void DrawOverlay(const glm::vec4& color) override { ui_.AddOverlay(color); }
    void PushClipRect(const Rect& rect) override { ui_.PushClip(rect); }
    void PopClipRect() override { ui_.PopClip(); }

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    GpuMesh* EnsureMesh(const std::shared_ptr<Mesh>& mesh);
    GpuTexture* EnsureTexture(const std::shared_ptr<Texture>& texture);
    void UploadTexture(GpuTexture& gpu, const Texture& texture);
    void PurgeExpired();
    void Submit(const std::shared_ptr<Mesh>& mesh, const Material& material, const glm::mat4& model,
                const glm::vec4& uvTransform);
    void FlushCamera();
    void DrawInterface();
    void BindTexture(const std::shared_ptr<Texture>& texture);
    void ReportErrors(const char* where);
    int WantedSamples() const;
    bool StartFrameMsaa();
    void DrawSky(const glm::vec3& sun);
    // Draws order_[first, last) (all batchable, one state) as merged draws.
    void DrawBatched(std::size_t first, std::size_t last, const MeshProgram& program);
    GpuBatch* EnsureBatch(const std::uint32_t* items, std::size_t count);

    GLuint frameFbo_ = 0;
    GLuint drawFbo_ = 0;  // where the frame's cameras draw: the multisampled buffer or frameFbo_
    MsaaBuffer frameMsaa_;
    // The frame goes multisampled with its first camera that draws anything; cameras before it
    // that only cleared are replayed into the multisampled buffer then. A frame of nothing but
    // clears and interface (a menu) never pays for multisampling.
    bool frameMsaaReady_ = false;
    struct EarlyClear {
        GLint x, y, w, h;
        CameraClear clear;
        glm::vec4 color;
    };
    std::vector<EarlyClear> earlyClears_;
    int maxSamples_ = 0;
    bool msaaFailed_ = false;
    MeshProgram lit_, unlit_, litBatched_, unlitBatched_;
    GLuint skyProgram_ = 0, skyVao_ = 0;
    GLint skyInverse_ = -1, skyHorizon_ = -1, skyZenith_ = -1, skySun_ = -1;
    // A small pool: a merged set not seen lately gives its buffers to the next new one, so a
    // moving camera (sets changing with culling) makes no new GL objects in steady play.
    std::vector<GpuBatch> batches_;
    std::vector<BatchVertex> batchStaging_;
    std::vector<glm::vec4> rowScratch_;
    int frameCounter_ = 0;
    std::vector<std::shared_ptr<Texture>> toPaint_;  // render targets with a painter met this frame
    GLuint uiProgram_ = 0;
    GLint uiScreenSize_ = -1, uiTexture_ = -1;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiVboBytes_ = 0;
    std::size_t uiIboQuads_ = 0;
    std::vector<std::uint32_t> uiIndexScratch_;

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<MeshVertex> staging_;
    std::shared_ptr<Mesh> quad_;

    // Camera in progress.
    bool cameraOpen_ = false;
    CameraSetup camera_;
    glm::mat4 viewProj_{1.0f};
    Frustum frustum_;
    glm::vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0}, camForward_{0, 0, 1};
    std::vector<DrawItem> items_;
    std::vector<std::uint32_t> order_;
    std::uint32_t sequence_ = 0;

    UiBatch ui_;
    bool inFrame_ = false;
    int framesSincePurge_ = 0;
    int errorsLogged_ = 0;
    std::vector<std::uint8_t> readScratch_;
};

// --- setup -------------------------------------------------------------------------------

bool GLRenderer::Init() {
    std::string error;
    lit_.id =
        gl::BuildProgram(shaders::Dialect::Desktop330, shaders::kMeshVertex, shaders::kLitFragment, &error);
    if (lit_.id) {
        unlit_.id = gl::BuildProgram(shaders::Dialect::Desktop330, shaders::kMeshVertex,
                                     shaders::kUnlitFragment, &error);
    }
    const std::string batched = shaders::BatchedMeshVertex();
    if (unlit_.id) {
        litBatched_.id = gl::BuildProgram(shaders::Dialect::Desktop330, batched.c_str(), shaders::kLitFragment,
                                          &error);
    }
    if (litBatched_.id) {
        unlitBatched_.id = gl::BuildProgram(shaders::Dialect::Desktop330, batched.c_str(),
                                            shaders::kUnlitFragment, &error);
    }
    if (unlitBatched_.id) {
        skyProgram_ = gl::BuildProgram(shaders::Dialect::Desktop330, shaders::kSkyVertex, shaders::kSkyFragment,
                                       &error);
    }
    if (skyProgram_) {
        uiProgram_ =
            gl::BuildProgram(shaders::Dialect::Desktop330, shaders::kUiVertex, shaders::kUiFragment, &error);
    }
    if (!uiProgram_) {
        Log::Error("renderer: shader build failed: " + error);
        return false;
    }
    lit_.Locate();
    unlit_.Locate();
    litBatched_.Locate();
    unlitBatched_.Locate();
    skyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProj");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    skyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    skySun_ = glGetUniformLocation(skyProgram_, "uSunDirection");
    glGenVertexArrays(1, &skyVao_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    uiScreenSize_ = glGetUniformLocation(uiProgram_, "uScreenSize");
    uiTexture_ = glGetUniformLocation(uiProgram_, "uTexture");

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    namespace a = shaders::attrib;
    auto attr = [](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
    };
    attr(a::kUiPosition, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
    attr(a::kUiUv, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
    attr(a::kUiLocal, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
    attr(a::kUiHalfSize, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, halfSize));
    attr(a::kUiParams, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
    attr(a::kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
    attr(a::kUiBorderColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, borderColor));
    glBindVertexArray(0);

    quad_ = MakeQuad(glm::vec2(1.0f));
    quad_->name = "SpriteQuad";

    GLenum e = gl::DrainErrors();
    if (e != GL_NO_ERROR) Log::Warning(std::string("renderer: GL error during setup: ") + gl::ErrorName(e));
    Log::Info(std::string("renderer: GL ready (") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ")");
    return true;
}

GLRenderer::~GLRenderer() {
    items_.clear();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    for (GpuBatch& b : batches_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
    }
    frameMsaa_.Release();
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    for (MeshProgram* p : {&litBatched_, &unlitBatched_})
        if (p->id) glDeleteProgram(p->id);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
    if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
    if (uiIbo_) glDeleteBuffers(1, &uiIbo_);
    if (lit_.id) glDeleteProgram(lit_.id);
    if (unlit_.id) glDeleteProgram(unlit_.id);
    if (uiProgram_) glDeleteProgram(uiProgram_);
}

// --- GPU caches ----------------------------------------------------------------------------

GpuMesh* GLRenderer::EnsureMesh(const std::shared_ptr<Mesh>& mesh) {
    auto [it, inserted] = meshes_.try_emplace(mesh->Id());
    GpuMesh& gpu = it->second;
    if (inserted) {
        gpu.owner = mesh;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        namespace a = shaders::attrib;
        auto attr = [](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, n, type, norm, sizeof(MeshVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attr(a::kPosition, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position));
        attr(a::kNormal, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal));
        attr(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, color));
        attr(a::kUv, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv));
    }
    if (gpu.version == mesh->Version()) return gpu.valid ? &gpu : nullptr;

    gpu.version = mesh->Version();
    std::string why;
    gpu.valid = mesh->IsValid(&why) && !mesh->positions.empty();
    if (!gpu.valid) {
        if (!mesh->positions.empty() && errorsLogged_ < 16) {
            ++errorsLogged_;
            Log::Warning("renderer: mesh '" + mesh->name + "' not drawn: " + why);
        }
        return nullptr;
    }
    const std::size_t n = mesh->positions.size();
    staging_.resize(n);
    const bool hasN = mesh->normals.size() == n, hasC = mesh->colors.size() == n,
               hasUv = mesh->uvs.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        MeshVertex& v = staging_[i];
        v.position = mesh->positions[i];
        v.normal = hasN ? mesh->normals[i] : glm::vec3(0, 1, 0);
        v.color = hasC ? PackRgba8(mesh->colors[i]) : 0xFFFFFFFFu;
        v.uv = hasUv ? mesh->uvs[i] : glm::vec2(0.0f);
    }
    if (gpu.vertexCount) gpu.changedFrame = frameCounter_;
    const GLenum usage = gpu.vertexCount ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(MeshVertex)), staging_.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.empty() ? nullptr : mesh->indices.data(), usage);
    gpu.vertexCount = GLsizei(n);
    gpu.indexCount = GLsizei(mesh->indices.size());
    ++stats_.meshUploads;
    return &gpu;
}

void GLRenderer::UploadTexture(GpuTexture& gpu, const Texture& tex) {
    const bool resized = gpu.width != tex.width() || gpu.height != tex.height() || gpu.format != tex.format();
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    const GLint filter = tex.filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = tex.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool r8 = tex.format() == TextureFormat::R8;
    const GLenum internal = r8 ? GL_R8 : GL_RGBA8;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    if (tex.IsRenderTarget()) {
        if (resized) {
            GLint previous = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), tex.width(), tex.height(), 0, format,
                         GL_UNSIGNED_BYTE, nullptr);
            if (!gpu.fbo) glGenFramebuffers(1, &gpu.fbo);
            if (!gpu.depth) glGenRenderbuffers(1, &gpu.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tex.width(), tex.height());
            glBindFramebuffer(GL_FRAMEBUFFER, gpu.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      gpu.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Error("renderer: render target '" + tex.name + "' is incomplete");
            }
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        }
    } else if (resized) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), tex.width(), tex.height(), 0, format,
                     GL_UNSIGNED_BYTE, tex.pixels().empty() ? nullptr : tex.pixels().data());
    } else if (!tex.pixels().empty()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.width(), tex.height(), format, GL_UNSIGNED_BYTE,
                        tex.pixels().data());
    }
    gpu.width = tex.width();
    gpu.height = tex.height();
    gpu.format = tex.format();
    gpu.version = tex.Version();
    ++stats_.textureUploads;
}

GpuTexture* GLRenderer::EnsureTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    // A CPU picture drawn on demand: its pixels are made right before the first upload.
    if (!texture->IsRenderTarget() && texture->HasPainter()) {
        if (TexturePainter painter = texture->TakePainter()) painter(*this, texture);
    }
    auto [it, inserted] = textures_.try_emplace(texture->Id());
    GpuTexture& gpu = it->second;
    if (inserted) {
        gpu.owner = texture;
        glGenTextures(1, &gpu.texture);
    }
    if (gpu.version != texture->Version()) UploadTexture(gpu, *texture);
    return &gpu;
}

void GLRenderer::BindTexture(const std::shared_ptr<Texture>& texture) {
    GpuTexture* gpu = EnsureTexture(texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu ? gpu->texture : 0);
}

void GLRenderer::PurgeExpired() {
    // Merged sets unused for a long while (a scene left behind) give their memory back.
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (frameCounter_ - it->lastUsed > 600) {
            glDeleteVertexArrays(1, &it->vao);
            glDeleteBuffers(1, &it->vbo);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            it->second.msaa.Release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- frame ---------------------------------------------------------------------------------

void GLRenderer::BeginFrame(glm::ivec2 frameSize) {
    if (inFrame_) EndFrame();
    int frames = stats_.frames + 1;
    stats_ = RenderStats{};
    stats_.frames = frames;
    frameSize_ = glm::max(frameSize, glm::ivec2(0));
    ui_.Begin(glm::vec2(frameSize_));
    inFrame_ = true;
    sequence_ = 0;
    ++frameCounter_;
    // The cameras draw multisampled when asked (from the first one that draws something);
    // EndFrame resolves before the interface.
    drawFbo_ = frameFbo_;
    frameMsaaReady_ = false;
    earlyClears_.clear();
    const int samples = WantedSamples();
    if (samples > 1 && frameSize_.x > 0 && frameSize_.y > 0) {
        frameMsaaReady_ = frameMsaa_.size == frameSize_ && frameMsaa_.samples == samples && frameMsaa_.fbo;
        if (!frameMsaaReady_) {
            frameMsaa_.Release();  // allocated when first needed
            frameMsaaReady_ = true;
        }
    } else if (frameMsaa_.fbo) {
        frameMsaa_.Release();
    }
}

bool GLRenderer::StartFrameMsaa() {
    if (!frameMsaaReady_) return false;
    frameMsaaReady_ = false;
    if (!frameMsaa_.Ensure(frameSize_, WantedSamples())) {
        if (!msaaFailed_) {
            msaaFailed_ = true;
            Log::Warning("renderer: no multisampled frame buffer; drawing without anti-aliasing");
        }
        return false;
    }
    drawFbo_ = frameMsaa_.fbo;
    stats_.msaaSamples = frameMsaa_.samples;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    for (const EarlyClear& c : earlyClears_) {
        glViewport(c.x, c.y, c.w, c.h);
        glScissor(c.x, c.y, c.w, c.h);
        if (c.clear == CameraClear::Color) {
            glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (c.clear == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }
    earlyClears_.clear();
    return true;
}

int GLRenderer::WantedSamples() const {
    if (settings_.msaaSamples <= 1 || maxSamples_ <= 1 || msaaFailed_) return 0;
    return std::min(settings_.msaaSamples, maxSamples_);
}

void GLRenderer::EndFrame() {
    if (!inFrame_) return;
    if (cameraOpen_) EndCamera();
    // Render targets met for the first time: fill them now (their passes go to their own
    // buffers), before the interface that shows them.
    for (std::size_t i = 0; i < toPaint_.size(); ++i) {
        const std::shared_ptr<Texture> target = toPaint_[i];
        if (TexturePainter painter = target->TakePainter()) {
            const Lighting saved = lighting_;
            painter(*this, target);
            lighting_ = saved;
            if (cameraOpen_) EndCamera();
        }
    }
    toPaint_.clear();
    if (drawFbo_ != frameFbo_) {
        ReportErrors("frame");
        frameMsaa_.Resolve(frameFbo_);
        drawFbo_ = frameFbo_;
        // A framebuffer the samples cannot be resolved into (formats that differ, on some GLES
        // drivers): draw single-sampled from now on rather than show a black frame again.
        if (gl::DrainErrors() != GL_NO_ERROR) {
            msaaFailed_ = true;
            frameMsaa_.Release();
            Log::Warning("renderer: cannot resolve the multisampled frame here; anti-aliasing off");
        }
    }
    DrawInterface();
    stats_.uiQuads = int(ui_.QuadCount());
    stats_.uiCommands = int(ui_.commands().size());
    ui_.Begin(glm::vec2(frameSize_));  // drops texture references held by the batch
    inFrame_ = false;
    ReportErrors("frame");
    if (++framesSincePurge_ >= 120) {
        framesSincePurge_ = 0;
        PurgeExpired();
    }
}

void GLRenderer::ReportErrors(const char* where) {
    GLenum e = gl::DrainErrors();
    if (e != GL_NO_ERROR && errorsLogged_ < 16) {
        ++errorsLogged_;
        Log::Error(std::string("renderer: ") + gl::ErrorName(e) + " during " + where);
    }
}

// --- scene pass ------------------------------------------------------------------------------

void GLRenderer::BeginCamera(const CameraSetup& camera) {
    if (cameraOpen_) EndCamera();
    camera_ = camera;
    viewProj_ = camera.projection * camera.view;
    frustum_ = FrustumFromMatrix(viewProj_);
    // Rows of the view rotation are the camera axes (the third one mirrored).
    const glm::mat4& v = camera.view;
    camRight_ = glm::vec3(v[0][0], v[1][0], v[2][0]);
    camUp_ = glm::vec3(v[0][1], v[1][1], v[2][1]);
    camForward_ = -glm::vec3(v[0][2], v[1][2], v[2][2]);
    items_.clear();
    cameraOpen_ = true;
    ++stats_.cameras;
}

void GLRenderer::Submit(const std::shared_ptr<Mesh>& mesh, const Material& material, const glm::mat4& model,
                        const glm::vec4& uvTransform) {
    ++stats_.meshesSubmitted;
    if (!cameraOpen_ || !mesh) return;
    if (material.texture && material.texture->HasPainter() && material.texture->IsRenderTarget())
        toPaint_.push_back(material.texture);
    const Bounds& local = mesh->GetBounds();
    if (local.IsEmpty()) return;
    if (camera_.frustumCulling && !frustum_.Intersects(local.Transformed(model))) {
        ++stats_.meshesCulled;
        return;
    }
    DrawItem& item = items_.emplace_back();
    item.mesh = mesh;
    item.material = material;
    item.model = model;
    item.uvTransform = uvTransform;
    item.depth = -(camera_.view * (model * glm::vec4(local.center(), 1.0f))).z;
    item.sequence = sequence_++;
    item.large = glm::length(local.Transformed(model).size()) > 30.0f;
    // Merged draws take meshes that keep still (no re-upload lately), are small, and read no
    // render target.
    const Texture* tex = material.texture.get();
    item.batchable = settings_.batching && mesh->positions.size() <= 4096 && !(tex && tex->IsRenderTarget());
    if (item.batchable) {
        std::uint64_t k = std::uint64_t(reinterpret_cast<std::uintptr_t>(tex));
        k = k * 1099511628211ull ^ (material.lit ? 1u : 0u) ^ (material.transparent ? 2u : 0u) ^
            (material.doubleSided ? 4u : 0u);
        std::uint32_t cutoff = 0;
        std::memcpy(&cutoff, &material.alphaCutoff, sizeof cutoff);
        item.stateKey = k * 1099511628211ull ^ cutoff;
    }
}

void GLRenderer::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                          const glm::mat4& model) {
    Submit(mesh, material, model, UvTransform(Rect(0, 0, 1, 1), material.texture.get()));
}

void GLRenderer::DrawQuad(const Material& material, const glm::mat4& model, glm::vec2 size, glm::vec2 pivot) {
    glm::mat4 m = glm::translate(model, glm::vec3((glm::vec2(0.5f) - pivot) * size, 0.0f));
    m = glm::scale(m, glm::vec3(size, 1.0f));
    Submit(quad_, material, m, UvTransform(Rect(0, 0, 1, 1), material.texture.get()));
}

void GLRenderer::DrawSprite(const SpriteDraw& sprite, const glm::mat4& model) {
    glm::mat4 base = model;
    if (sprite.billboard) {
        base[0] = glm::vec4(camRight_ * glm::length(glm::vec3(model[0])), 0.0f);
        base[1] = glm::vec4(camUp_ * glm::length(glm::vec3(model[1])), 0.0f);
        base[2] = glm::vec4(camForward_ * glm::length(glm::vec3(model[2])), 0.0f);
    }
    glm::mat4 m = glm::translate(base, glm::vec3((glm::vec2(0.5f) - sprite.pivot) * sprite.size, 0.0f));
    m = glm::scale(m, glm::vec3(sprite.size.x * (sprite.flipX ? -1.0f : 1.0f), sprite.size.y, 1.0f));
    Material mat;
    mat.color = sprite.color;
    mat.texture = sprite.texture;
    mat.transparent = sprite.alphaCutoff <= 0.0f;
    mat.alphaCutoff = sprite.alphaCutoff;
    mat.lit = sprite.lit;
    mat.vertexColors = false;
    mat.doubleSided = true;
    mat.sortOrder = sprite.sortOrder;
    Submit(quad_, mat, m, UvTransform(sprite.uv, sprite.texture.get()));
}

void GLRenderer::EndCamera() {
    if (!cameraOpen_) return;
    FlushCamera();
    items_.clear();
    cameraOpen_ = false;
}

void GLRenderer::FlushCamera() {
    // Target and viewport.
    GLuint fbo = inFrame_ ? drawFbo_ : frameFbo_;
    glm::ivec2 targetSize = frameSize_;
    GpuTexture* targetGpu = nullptr;
    if (camera_.target) {
        targetGpu = EnsureTexture(camera_.target);
        if (!targetGpu || !targetGpu->fbo) return;
        fbo = targetGpu->fbo;
        targetSize = {targetGpu->width, targetGpu->height};
        const int samples = WantedSamples();
        if (samples > 1 && targetGpu->msaa.Ensure(targetSize, samples)) {
            fbo = targetGpu->msaa.fbo;
        } else if (targetGpu->msaa.fbo) {
            targetGpu->msaa.Release();
        }
    }
    if (targetSize.x <= 0 || targetSize.y <= 0) return;
    GLint vx = 0, vy = 0, vw = targetSize.x, vh = targetSize.y;
    if (!camera_.viewport.IsEmpty()) {
        vx = RoundI(camera_.viewport.x), vy = RoundI(camera_.viewport.y);
        vw = RoundI(camera_.viewport.xMax()) - vx, vh = RoundI(camera_.viewport.yMax()) - vy;
    }
    const bool wantsSky =
        camera_.clear == CameraClear::Color && camera_.sky && settings_.sky && camera_.clearColor.a >= 0.999f;
    if (!camera_.target && inFrame_ && frameMsaaReady_) {
        if (items_.empty() && !wantsSky)
            earlyClears_.push_back({vx, vy, vw, vh, camera_.clear, camera_.clearColor});
        else if (StartFrameMsaa())
            fbo = drawFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (camera_.clear == CameraClear::Color && !wantsSky) {
        const glm::vec4& c = camera_.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera_.clear != CameraClear::Nothing) {
        glClear(GL_DEPTH_BUFFER_BIT);  // with a sky: every pixel gets geometry or sky colour
    }
    const glm::vec3 sun = glm::normalize(lighting_.sunDirection);
    // The sky fills what the opaque pass left at the far plane (drawn after it, so no pixel is
    // shaded twice); a see-through background (a portrait) stays see-through.
    bool skyPending = wantsSky;

    // Mark the meshes that changed lately (they are drawn on their own), upload the rest.
    for (DrawItem& item : items_) {
        if (!item.batchable) continue;
        GpuMesh* gpu = EnsureMesh(item.mesh);
        if (!gpu || frameCounter_ - gpu->changedFrame < 30) item.batchable = false;
    }

    // Order: opaque before transparent; then sortOrder; opaque grouped by merged-draw state in
    // submission order (so merged draws keep their contents from frame to frame), the rest
    // front to back; transparent back to front; submission order breaks ties.
    order_.resize(items_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = items_[ia];
        const DrawItem& b = items_[ib];
        if (a.material.transparent != b.material.transparent) return !a.material.transparent;
        if (a.material.sortOrder != b.material.sortOrder) return a.material.sortOrder < b.material.sortOrder;
        if (!a.material.transparent) {
            if (a.batchable != b.batchable) return a.batchable;
            if (a.batchable) {
                if (a.stateKey != b.stateKey) return a.stateKey < b.stateKey;
                if (a.large != b.large) return b.large;
                return a.sequence < b.sequence;
            }
        }
        if (a.material.transparent && (!a.material.depthSorted || !b.material.depthSorted)) {
            if (a.material.depthSorted != b.material.depthSorted) return !a.material.depthSorted;
            return a.sequence < b.sequence;
        }
        if (a.depth != b.depth) return a.material.transparent ? a.depth > b.depth : a.depth < b.depth;
        return a.sequence < b.sequence;
    });

    // Per-camera uniforms.
    const bool fogOn = camera_.fog && settings_.fog && camera_.fogEnd > camera_.fogStart;
    const glm::vec4 fog(camera_.fogStart, fogOn ? 1.0f / (camera_.fogEnd - camera_.fogStart) : 0.0f,
                        fogOn ? 1.0f : 0.0f, 0.0f);
    const glm::vec3 eye = glm::vec3(glm::inverse(camera_.view)[3]);
    for (MeshProgram* p : {&lit_, &unlit_, &litBatched_, &unlitBatched_}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
        glUniform1i(p->texture, 0);
        glUniform3fv(p->eye, 1, glm::value_ptr(eye));
        glUniform4fv(p->fog, 1, glm::value_ptr(fog));
        glUniform3fv(p->fogColor, 1, glm::value_ptr(glm::vec3(camera_.fogColor)));
        if (p == &lit_ || p == &litBatched_) {
            glUniform3fv(p->sunDirection, 1, glm::value_ptr(sun));
            glUniform3fv(p->sunColor, 1, glm::value_ptr(lighting_.sunColor));
            glUniform3fv(p->skyAmbient, 1, glm::value_ptr(lighting_.skyAmbient));
            glUniform3fv(p->groundAmbient, 1, glm::value_ptr(lighting_.groundAmbient));
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the view mirrors Z, so outward faces arrive clockwise
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const MeshProgram* current = nullptr;
    int blend = -1, cull = -1, depthWrite = -1;
    const Texture* boundTexture = nullptr;
    bool anyTextureBound = false;
    for (std::size_t at = 0; at <= order_.size(); ++at) {
        if (skyPending && (at == order_.size() || items_[order_[at]].material.transparent)) {
            skyPending = false;
            DrawSky(sun);
            current = nullptr;
            blend = cull = depthWrite = -1;
        }
        if (at == order_.size()) break;
        const DrawItem& item = items_[order_[at]];
        const Material& mat = item.material;
        // A run of items that share one merged-draw state.
        std::size_t runEnd = at + 1;
        if (item.batchable) {
            while (runEnd < order_.size()) {
                const DrawItem& next = items_[order_[runEnd]];
                if (!next.batchable || next.stateKey != item.stateKey ||
                    next.material.sortOrder != mat.sortOrder || next.material.transparent != mat.transparent)
                    break;
                ++runEnd;
            }
        }
        const bool merged = item.batchable && runEnd - at > 1;
        GpuMesh* gpu = merged ? nullptr : EnsureMesh(item.mesh);
        if (!merged && !gpu) continue;
        const MeshProgram* program =
            merged ? (mat.lit ? &litBatched_ : &unlitBatched_) : (mat.lit ? &lit_ : &unlit_);
        if (program != current) {
            glUseProgram(program->id);
            current = program;
        }
        int wantBlend = mat.transparent ? 1 : 0;
        if (wantBlend != blend) {
            wantBlend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            blend = wantBlend;
        }
        int wantDepthWrite = mat.transparent ? 0 : 1;
        if (wantDepthWrite != depthWrite) {
            glDepthMask(wantDepthWrite ? GL_TRUE : GL_FALSE);
            depthWrite = wantDepthWrite;
        }
        int wantCull = mat.doubleSided ? 0 : 1;
        if (wantCull != cull) {
            wantCull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            cull = wantCull;
        }
        int textureMode = shaders::kTexNone;
        if (mat.texture && mat.texture.get() != camera_.target.get()) {
            if (!anyTextureBound || boundTexture != mat.texture.get()) {
                BindTexture(mat.texture);
                boundTexture = mat.texture.get();
                anyTextureBound = true;
            }
            textureMode = mat.texture->format() == TextureFormat::R8 ? shaders::kTexAlpha : shaders::kTexRgba;
        }
        if (merged) {
            glUniform4f(program->color, 1.0f, 1.0f, 1.0f, 1.0f);
            glUniform1f(program->useVertexColor, 1.0f);
            glUniform4f(program->uvTransform, 0.0f, 0.0f, 1.0f, 1.0f);
            glUniform1i(program->textureMode, textureMode);
            glUniform1f(program->alphaCutoff, mat.alphaCutoff);
            DrawBatched(at, runEnd, *program);
            at = runEnd - 1;
            continue;
        }
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(program->color, 1, glm::value_ptr(mat.color));
        glUniform1f(program->useVertexColor, mat.vertexColors ? 1.0f : 0.0f);
        glUniform4fv(program->uvTransform, 1, glm::value_ptr(item.uvTransform));
        glUniform1i(program->textureMode, textureMode);
        glUniform1f(program->alphaCutoff, mat.alphaCutoff);
        glBindVertexArray(gpu->vao);
        if (gpu->indexCount > 0) {
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            stats_.triangles += gpu->indexCount / 3;
        } else {
            glDrawArrays(GL_TRIANGLES, 0, gpu->vertexCount);
            stats_.triangles += gpu->vertexCount / 3;
        }
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (targetGpu && fbo == targetGpu->msaa.fbo) targetGpu->msaa.Resolve(targetGpu->fbo);
    if (camera_.target) glBindFramebuffer(GL_FRAMEBUFFER, inFrame_ ? drawFbo_ : frameFbo_);
}

void GLRenderer::DrawSky(const glm::vec3& sun) {
    glEnable(GL_DEPTH_TEST);  // only where nothing opaque was drawn (depth still at the far plane)
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    const glm::mat4 inverse = glm::inverse(viewProj_);
    glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyHorizon_, 1, glm::value_ptr(glm::vec3(camera_.clearColor)));
    glUniform3fv(skyZenith_, 1, glm::value_ptr(glm::vec3(camera_.skyZenith)));
    glUniform3fv(skySun_, 1, glm::value_ptr(sun));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

GpuBatch* GLRenderer::EnsureBatch(const std::uint32_t* items, std::size_t count) {
    // The key: which meshes (and versions) with or without their vertex colours, in which uv
    // windows, in order. (Material colours are uniforms: a fading tint changes no buffer.)
    std::uint64_t key = 1469598103934665603ull;
    auto mix = [&key](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) key = (key ^ p[i]) * 1099511628211ull;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& it = items_[items[i]];
        const std::uint64_t id = it.mesh->Id(), version = it.mesh->Version();
        mix(&id, sizeof id);
        mix(&version, sizeof version);
        const std::uint8_t vc = it.material.vertexColors ? 1 : 0;
        mix(&vc, 1);
        mix(&it.uvTransform, sizeof it.uvTransform);
    }
    GpuBatch* found = nullptr;
    GpuBatch* spare = nullptr;  // the longest unused one that is not needed this frame or the last
    for (GpuBatch& b : batches_) {
        if (b.key == key && b.vao) {
            found = &b;
            break;
        }
        if (frameCounter_ - b.lastUsed > 1 && (!spare || b.lastUsed < spare->lastUsed)) spare = &b;
    }
    if (found) {
        found->lastUsed = frameCounter_;
        return found;
    }
    GpuBatch& batch = spare ? *spare : batches_.emplace_back();
    batch.key = key;
    batch.lastUsed = frameCounter_;

    batchStaging_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& it = items_[items[i]];
        const Mesh& m = *it.mesh;
        const std::size_t n = m.positions.size();
        const bool hasN = m.normals.size() == n, hasC = m.colors.size() == n, hasUv = m.uvs.size() == n;
        const glm::vec4 t = it.uvTransform;
        auto emit = [&](std::uint32_t v) {
            BatchVertex& out = batchStaging_.emplace_back();
            out.position = m.positions[v];
            out.normal = hasN ? m.normals[v] : glm::vec3(0, 1, 0);
            out.color = it.material.vertexColors && hasC ? PackRgba8(m.colors[v]) : 0xFFFFFFFFu;
            const glm::vec2 uv = hasUv ? m.uvs[v] : glm::vec2(0.0f);
            out.uv = glm::vec2(t.x, t.y) + uv * glm::vec2(t.z, t.w);
            out.item = float(i);
        };
        if (!m.indices.empty()) {
            for (std::uint32_t v : m.indices) emit(v);
        } else {
            for (std::uint32_t v = 0; v < n; ++v) emit(v);
        }
    }
    const bool fresh = batch.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &batch.vao);
        glGenBuffers(1, &batch.vbo);
    }
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    const std::size_t bytes = batchStaging_.size() * sizeof(BatchVertex);
    if (bytes > batch.capacity) {
        batch.capacity = std::max(bytes, batch.capacity + batch.capacity / 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batchStaging_.data());
    batch.vertexCount = GLsizei(batchStaging_.size());
    ++stats_.meshUploads;
    if (!fresh) return &batch;
    namespace a = shaders::attrib;
    auto attr = [](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, sizeof(BatchVertex), reinterpret_cast<const void*>(offset));
    };
    attr(a::kPosition, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, position));
    attr(a::kNormal, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, normal));
    attr(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(BatchVertex, color));
    attr(a::kUv, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, uv));
    attr(a::kItem, 1, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, item));
    return &batch;
}

void GLRenderer::DrawBatched(std::size_t first, std::size_t last, const MeshProgram& program) {
    for (std::size_t at = first; at < last; at += std::size_t(shaders::kBatchItems)) {
        const std::size_t count = std::min(last - at, std::size_t(shaders::kBatchItems));
        GpuBatch* batch = EnsureBatch(&order_[at], count);
        rowScratch_.resize(count * 4);  // three rows per item, then the tints
        for (std::size_t i = 0; i < count; ++i) {
            const DrawItem& item = items_[order_[at + i]];
            const glm::mat4& m = item.model;
            for (int r = 0; r < 3; ++r)
                rowScratch_[i * 3 + std::size_t(r)] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
            rowScratch_[count * 3 + i] = item.material.color;
        }
        glUniform4fv(program.rows, GLsizei(count * 3), glm::value_ptr(rowScratch_[0]));
        glUniform4fv(program.tints, GLsizei(count), glm::value_ptr(rowScratch_[count * 3]));
        glBindVertexArray(batch->vao);
        glDrawArrays(GL_TRIANGLES, 0, batch->vertexCount);
        stats_.triangles += batch->vertexCount / 3;
        ++stats_.drawCalls;
        ++stats_.batches;
    }
}

// --- interface pass --------------------------------------------------------------------------

void GLRenderer::DrawInterface() {
    const auto& verts = ui_.vertices();
    if (verts.empty() || frameSize_.x <= 0 || frameSize_.y <= 0) return;
    const std::size_t quads = verts.size() / 4;

    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameSize_.x, frameSize_.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(uiScreenSize_, float(frameSize_.x), float(frameSize_.y));
    glUniform1i(uiTexture_, 0);
    glBindVertexArray(uiVao_);

    // One dynamic vertex buffer, grown by doubling; the index pattern is shared by all quads.
    const std::size_t bytes = verts.size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    if (bytes > uiVboBytes_) {
        uiVboBytes_ = std::max(bytes, uiVboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts.data());
    if (quads > uiIboQuads_) {
        uiIboQuads_ = std::max<std::size_t>({quads, uiIboQuads_ * 2, 256});
        uiIndexScratch_.resize(uiIboQuads_ * 6);
        for (std::size_t q = 0; q < uiIboQuads_; ++q) {
            auto b = std::uint32_t(q * 4);
            std::uint32_t* p = &uiIndexScratch_[q * 6];
            p[0] = b, p[1] = b + 1, p[2] = b + 2, p[3] = b, p[4] = b + 2, p[5] = b + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIndexScratch_.size() * sizeof(std::uint32_t)),
                     uiIndexScratch_.data(), GL_STATIC_DRAW);
    }

    const Texture* bound = nullptr;
    bool scissor = false;
    for (const UiCommand& cmd : ui_.commands()) {
        if (cmd.quadCount == 0) continue;
        if (cmd.clipped) {
            if (cmd.clip.IsEmpty()) continue;
            if (!scissor) {
                glEnable(GL_SCISSOR_TEST);
                scissor = true;
            }
            GLint x = RoundI(cmd.clip.x), y = RoundI(cmd.clip.y);
            glScissor(x, y, RoundI(cmd.clip.xMax()) - x, RoundI(cmd.clip.yMax()) - y);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        if (cmd.texture && cmd.texture.get() != bound) {
            BindTexture(cmd.texture);
            bound = cmd.texture.get();
            glBindVertexArray(uiVao_);  // an upload of a render target may have rebound state
        }
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(cmd.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// --- read back ---------------------------------------------------------------------------------

bool GLRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = frameSize_.x;
    height = frameSize_.y;
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = std::size_t(width) * 4;
    readScratch_.resize(row * std::size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readScratch_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    GLenum e = gl::DrainErrors();
    if (e != GL_NO_ERROR) {
        Log::Error(std::string("renderer: read back failed: ") + gl::ErrorName(e));
        return false;
    }
    // GL rows run bottom up; images top down. The frame is opaque whatever alpha it holds.
    rgba.resize(readScratch_.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + std::size_t(y) * row,
                    readScratch_.data() + std::size_t(height - 1 - y) * row, row);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGLRenderer(unsigned int framebuffer) {
    auto renderer = std::make_unique<GLRenderer>(GLuint(framebuffer));
    if (!renderer->Init()) return nullptr;
    return renderer;
}

}  // namespace engine
