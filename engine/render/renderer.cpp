#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

#include "engine/log/log.h"
#include "engine/platform/window.h"

namespace engine {

void NullRenderer::BeginFrame(glm::ivec2 frameSize) {
    int frames = stats_.frames + 1;
    stats_ = RenderStats{};
    stats_.frames = frames;
    frameSize_ = frameSize;
}

RenderSettings RenderSettings::FromEnvironment() {
    RenderSettings s;
    if (const char* msaa = std::getenv("WILDTOWN_MSAA"); msaa && *msaa) {
        char* end = nullptr;
        const long n = std::strtol(msaa, &end, 10);
        if (end != msaa && n >= 0 && n <= 16) s.msaaSamples = int(n);
    }
    if (const char* look = std::getenv("WILDTOWN_LOOK"); look && std::strcmp(look, "flat") == 0) {
        s.sky = s.fog = s.batching = s.shadows = false;
    }
    return s;
}

bool Renderer::Screenshot(const std::string& path) {
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log::Warning(std::string("screenshot: the ") + Name() + " renderer has no pixels to save");
        return false;
    }
    return WritePng(path, pixels.data(), w, h);
}

bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    if (stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) == 0) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

std::unique_ptr<Renderer> CreateRenderer(const Platform& platform) {
    if (platform.HasGL()) {
        if (auto gl = CreateGLRenderer(platform.Framebuffer())) return gl;
        Log::Warning("renderer: falling back to the null renderer");
    }
    return CreateNullRenderer();
}

}  // namespace engine
