// Textures as CPU pixel buffers that renderers upload on demand (cached per texture id and
// re-uploaded when the version moves), plus GPU-only render targets.
//
// Pixel rows are stored top row first (row 0 = the top of the image), tightly packed. UVs
// follow the same orientation: (0,0) is the top-left pixel, v grows downwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Renderer;
class Texture;

// Fills a render target when it is first needed (see Texture::SetPainter).
using TexturePainter = std::function<void(Renderer& renderer, const std::shared_ptr<Texture>& target)>;

enum class TextureFormat { RGBA8, R8 };
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    Texture(int width, int height, TextureFormat format, TextureFilter filter = TextureFilter::Linear);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format,
                                           TextureFilter filter = TextureFilter::Linear);
    // A texture the GL renderer draws into (a camera's target). It has no CPU pixels; draw
    // it like any other texture. With the null renderer it stays blank.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height,
                                                       TextureFilter filter = TextureFilter::Linear);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
    bool IsRenderTarget() const { return renderTarget_; }

    // CPU pixels: width * height * BytesPerPixel bytes. Edit, then MarkChanged().
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint8_t* Row(int y) {
        return pixels_.data() + std::size_t(y) * std::size_t(width_) * std::size_t(BytesPerPixel());
    }

    // Bounds-checked single pixel access (RGBA bytes; R8 uses and returns only .r).
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 GetPixel(int x, int y) const;
    void Fill(glm::u8vec4 rgba);
    // New size; the pixels are cleared to zero.
    void Resize(int width, int height);

    void MarkChanged() { ++version_; }
    std::uint64_t Version() const { return version_; }
    std::uint64_t Id() const { return id_; }

    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    void SetFilter(TextureFilter f);
    void SetWrap(TextureWrap w);

    // Textures drawn on demand (a portrait nobody has looked at yet costs nothing). The GL
    // renderer runs the painter once: for a CPU texture right before its first upload (it
    // fills pixels() and calls MarkChanged); for a render target at the end of the first frame
    // that draws it, before the interface (so an interface image shows it in that very frame;
    // a scene draw from the next frame). The null renderer never runs it.
    void SetPainter(TexturePainter painter) { painter_ = std::move(painter); }
    bool HasPainter() const { return bool(painter_); }
    TexturePainter TakePainter() { return std::exchange(painter_, {}); }

    std::string name;

private:
    int width_, height_;
    TextureFormat format_;
    TextureFilter filter_;
    TextureWrap wrap_ = TextureWrap::Clamp;
    bool renderTarget_ = false;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<std::uint8_t> pixels_;
    TexturePainter painter_;
};

}  // namespace engine
