// The town hub:
//   HubSceneBuild        building "SceneMain" for a new player and its first frame, headless
//                        (firstBuildMs: the first build in the process, which also makes the
//                        shared meshes and bakes the navigation mesh)
//   HubLogicStep         one logic frame with all 28 animals owned and roaming, both houses open
//   HubSoakTenMinutes    ten simulated minutes of that map: frame time and a constant object count
//   HubRenderOffscreen   one drawn frame of that map at 1280 x 720 into an offscreen framebuffer
//                        (skipped without a GL context)
// No allocation in steady frames is checked by a test (tests/hub/scene/steady_frame_test.cpp).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/art/art.h"
#include "core/art/game_sprites.h"
#include "core/audio/game_sounds.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/log/log.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/store/prefs.h"
#include "engine/time/application.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_render.h"
#include "hub/hub_scene.h"
#include "hub/hub_sounds.h"
#include "hub/map.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using core::GamePrefsKey;

void Fresh(bool everyAnimal) {
    engine::Runtime::Reset();
    engine::SavedPrefs::Use(nullptr);
    core::StateHooks::Reset();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::UI::Install();
    hub::RegisterHubScene();
    if (everyAnimal) {
        for (int i = 0; i < core::GameCatalogue::kAnimalCount; ++i)
            GamePrefsKey::SavePlayerIsBuy(GamePrefsKey::GetPlayerName(i), true);
        GamePrefsKey::SetMapIsUnLock(5);
        GamePrefsKey::SetMapIsUnLock(6);
    }
}

// Loads the hub (the load happens at the end of a frame) and runs its first frame.
void EnterHub() {
    engine::SceneManager::LoadScene(core::kHubScene);
    engine::Runtime::Step(kFrame);
    engine::Runtime::Step(kFrame);
}

void HubSceneBuild(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // The first build in the process, split into its one-time parts: the town music and the
    // hub's sounds (rendered once per run), then the build itself (shared meshes, the cold
    // nav-mesh bake, text table and font).
    static double musicMs = 0.0, soundsMs = 0.0;
    static const double firstMs = [] {
        Fresh(false);
        auto ms = [](auto t0) {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        auto t0 = std::chrono::steady_clock::now();
        (void)core::GameSounds::Music(engine::kMusicTown);
        musicMs = ms(t0);
        t0 = std::chrono::steady_clock::now();
        (void)hub::HubSounds::Whoosh();
        (void)hub::HubSounds::LevelUp();
        (void)hub::HubSounds::Chime();
        for (int tag = 0; tag < 7; ++tag) (void)hub::HubSounds::FamilyCall(tag);
        soundsMs = ms(t0);
        t0 = std::chrono::steady_clock::now();
        EnterHub();
        return ms(t0);
    }();
    Fresh(false);
    for (auto _ : state) EnterHub();
    state.counters["objects"] = float(engine::SceneManager::GetActiveScene().objectCount());
    state.counters["firstBuildMs"] = firstMs;
    state.counters["firstMusicMs"] = musicMs;
    state.counters["firstSoundsMs"] = soundsMs;
    engine::Runtime::Reset();
}
BENCHMARK(HubSceneBuild)->Unit(benchmark::kMillisecond);

void HubLogicStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Fresh(true);
    EnterHub();
    for (int i = 0; i < 60 * 15; ++i) engine::Runtime::Step(kFrame);  // every animal has set off
    for (auto _ : state) engine::Runtime::Step(kFrame);
    int roaming = 0, walking = 0;
    for (hub::AnimalRoam* r : engine::FindObjectsOfType<hub::AnimalRoam>()) {
        ++roaming;
        if (!r->waiting) ++walking;
    }
    state.counters["animals"] = float(roaming);
    state.counters["roaming"] = float(walking);
    if (roaming != core::GameCatalogue::kAnimalCount) state.SkipWithError("not every animal spawned");
    engine::Runtime::Reset();
}
BENCHMARK(HubLogicStep)->Unit(benchmark::kMicrosecond);

// Ten simulated minutes of the map with every animal roaming: the time per frame and the object
// count, which must stay as it was (no growth from retargets, markers or coroutines).
void HubSoakTenMinutes(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Fresh(true);
    EnterHub();
    for (int i = 0; i < 60 * 15; ++i) engine::Runtime::Step(kFrame);
    const size_t before = engine::SceneManager::GetActiveScene().objectCount();
    constexpr int kFrames = 60 * 60 * 10;
    for (auto _ : state)
        for (int i = 0; i < kFrames; ++i) engine::Runtime::Step(kFrame);
    const size_t after = engine::SceneManager::GetActiveScene().objectCount();
    state.counters["objectsBefore"] = float(before);
    state.counters["objectsAfter"] = float(after);
    state.counters["frameUs"] = benchmark::Counter(double(kFrames) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (after != before) state.SkipWithError("the object count grew");
    engine::Runtime::Reset();
}
BENCHMARK(HubSoakTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

void HubRenderOffscreen(benchmark::State& state) {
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
    Fresh(true);
    core::RegisterGameSprites(renderer.get());
    EnterHub();
    const glm::ivec2 size = platform.DrawableSize();
    engine::Screen::width = size.x;
    engine::Screen::height = size.y;
    auto frame = [&] {
        renderer->BeginFrame(size);
        engine::SceneRenderSystem::Instance().Render(*renderer);
        engine::UI::BuildDrawList();
        engine::SubmitUIDrawList(engine::UI::DrawList(), *renderer);
        renderer->EndFrame();
        glFinish();
    };
    for (int i = 0; i < 10; ++i) {
        engine::Runtime::Step(kFrame);
        frame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime::Step(kFrame);
        state.ResumeTiming();
        frame();
    }
    const auto& stats = engine::SceneRenderSystem::Instance().stats();
    state.counters["drawn"] = float(stats.renderersDrawn);
    state.counters["culled"] = float(stats.renderersCulled);
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::Runtime::Reset();
    renderer.reset();
    platform.Shutdown();
}
BENCHMARK(HubRenderOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
