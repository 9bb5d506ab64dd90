// The look's costs, on the Gallery (every animal, prop and house, scenery round the edges):
//   GalleryRender/<features>  one drawn frame at 1280x720 through the GL renderer into an
//                             offscreen framebuffer (skipped without a GL context); counters
//                             drawCalls, triangles, submitted. Features: all (4x MSAA, sky,
//                             fog, merged draws, shadows), flat (all off: the old look),
//                             noMsaa, noBatching
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "core/art/art.h"
#include "core/art/gallery_scene.h"
#include "engine/log/log.h"
#include "engine/object/runtime.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/time/application.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Features {
    int msaa = 4;
    bool look = true;  // sky, fog, shadows
    bool batching = true;
};

void GalleryRender(benchmark::State& state, Features features) {
    engine::Log::SetEcho(false);
    engine::Platform platform;
    engine::PlatformConfig config;
    config.mode = engine::PlatformMode::Offscreen;
    config.vsync = false;
    config.width = 1280;
    config.height = 720;
    if (!platform.Init(config) || !platform.HasGL()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::CreateGLRenderer(platform.Framebuffer());
    if (!renderer) {
        state.SkipWithError("GL renderer could not start");
        return;
    }
    engine::RenderSettings settings;
    settings.msaaSamples = features.msaa;
    settings.sky = settings.fog = settings.shadows = features.look;
    settings.batching = features.batching;
    renderer->SetSettings(settings);
    engine::Runtime::Reset();
    const glm::ivec2 size = platform.DrawableSize();
    engine::Screen::width = size.x;
    engine::Screen::height = size.y;
    core::BuildGalleryScene();
    auto frame = [&] {
        renderer->BeginFrame(size);
        engine::SceneRenderSystem::Instance().Render(*renderer);
        renderer->EndFrame();
        glFinish();  // count the drawing itself, not only its submission
    };
    for (int i = 0; i < 10; ++i) {  // uploads happen here, once
        engine::Runtime::Step(kFrame);
        frame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime::Step(kFrame);  // poses move between frames
        state.ResumeTiming();
        frame();
    }
    const engine::RenderStats& stats = renderer->stats();
    state.counters["drawCalls"] = float(stats.drawCalls);
    state.counters["triangles"] = float(stats.triangles);
    state.counters["submitted"] = float(stats.meshesSubmitted);
    state.counters["msaa"] = float(stats.msaaSamples);
    state.counters["uploads"] = float(stats.meshUploads);
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
    engine::Runtime::Reset();
    renderer.reset();
    platform.Shutdown();
}
BENCHMARK_CAPTURE(GalleryRender, all, Features{})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(GalleryRender, flat, Features{0, false, false})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(GalleryRender, noMsaa, Features{0, true, true})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(GalleryRender, noBatching, Features{4, true, false})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
