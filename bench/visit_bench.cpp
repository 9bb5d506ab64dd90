// The visit scene's costs:
//   VisitNavBake/cold|cached   the wild animals' walkable mesh of the place (cold: the input moves
//                              a hair every time so the bake cache never answers)
//   VisitSceneBuild            loading "SceneVisit" with the four animals of a family bought, up to
//                              and including its first frame (the bake comes from the cache;
//                              firstBuildMs: the first build in the process, meshes and bake made)
//   VisitLogicStep             one logic frame with the animal under control running on the stick,
//                              3 more animals of its family and 6 wild animals roaming and chasing
//   VisitSoak                  30 simulated minutes of autopilot play (one iteration): object
//                              count at the start and the end, coins gathered, points visited
//   VisitRenderOffscreen       one drawn frame of the scene, interface included, at 1280 x 720
//                              through the GL renderer (skipped without a GL context)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "core/art/art.h"
#include "core/art/game_sprites.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "engine/log/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/window.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/store/prefs.h"
#include "engine/time/application.h"
#include "engine/time/random.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_render.h"
#include "engine/ui/virtual_stick.h"
#include "visit/player_visit_ai.h"
#include "visit/visit_autopilot.h"
#include "visit/visit_rules.h"
#include "visit/visit_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A height field of the place as the nav bake sees it.
std::shared_ptr<engine::Mesh> PlaceGround() {
    auto m = engine::Mesh::Create();
    constexpr int n = 48;
    constexpr float cell = visit::kPlaceSize / float(n);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -visit::kPlaceSize * 0.5f + cell * float(i), z = -visit::kPlaceSize * 0.5f + cell * float(j);
            m->positions.push_back({x, visit::GroundHeight(x, z), z});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = std::uint32_t(j * (n + 1) + i), b = a + 1, d = a + std::uint32_t(n + 1), c = d + 1;
            for (std::uint32_t k : {a, d, c, a, c, b}) m->indices.push_back(k);
        }
    m->MarkChanged();
    return m;
}

void VisitNavBake(benchmark::State& state, bool cached) {
    engine::Log::SetEcho(false);
    auto ground = PlaceGround();
    engine::NavMeshBuildSource src;
    src.mesh = ground.get();
    const engine::NavMeshBuildSource sources[] = {src};
    std::vector<engine::NavMeshObstacleBox> boxes(60);
    for (int i = 0; i < 60; ++i)
        boxes[std::size_t(i)].transform =
            glm::translate(glm::mat4(1.0f), {-40.0f + 7.0f * float(i % 12), 0.0f, -36.0f + 14.0f * float(i / 12)});
    engine::NavMeshBuildSettings nav;
    nav.agentRadius = 0.4f;
    nav.cellSize = 0.4f;
    nav.agentSlope = 40.0f;
    nav.tileSize = 48;
    if (cached) engine::NavMesh::Build(sources, boxes, nav);
    int n = 0;
    for (auto _ : state) {
        engine::NavMesh::Clear();
        if (!cached) boxes[0].transform[3].x = -40.0f + 1e-4f * float(++n % 100000);
        if (!engine::NavMesh::Build(sources, boxes, nav)) state.SkipWithError("bake failed");
    }
    state.counters["polygons"] = float(engine::NavMesh::polygonCount());
    engine::NavMesh::Clear();
}
BENCHMARK_CAPTURE(VisitNavBake, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VisitNavBake, cached, true)->Unit(benchmark::kMillisecond);

// A fresh runtime with the Wolf family's four animals bought and the visit loaded (first frame run).
void LoadVisit() {
    engine::Runtime::Reset();
    engine::SavedPrefs::Use(nullptr);
    engine::Random::InitState(3);
    engine::UI::Install();
    core::RegisterArtTemplates();
    core::RegisterGameSprites(nullptr);
    engine::SceneManager::Register(core::kHubScene, [] {});
    visit::RegisterScene();
    for (int s = 0; s < 4; ++s) core::GamePrefsKey::SavePlayerIsBuy(4, s, true);
    core::GamePrefsKey::CurrentSelectPlayerTag = 4;
    core::GamePrefsKey::CurrentSelectPlayerSmallTag = 0;
    engine::SceneManager::LoadScene(core::kVisitScene);
    engine::Runtime::Step(kFrame);
    engine::Runtime::Step(kFrame);
}

void VisitSceneBuild(benchmark::State& state) {
    engine::Log::SetEcho(false);
    static const double firstMs = [] {
        auto t0 = std::chrono::steady_clock::now();
        LoadVisit();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }();
    for (auto _ : state) LoadVisit();
    state.counters["firstBuildMs"] = firstMs;
    engine::Runtime::Reset();
}
BENCHMARK(VisitSceneBuild)->Unit(benchmark::kMillisecond);

// The scene in play: the animal runs in a wide circle on the stick (the others of its family stand),
// every wild animal started, two of them within reach.
void StartPlay() {
    LoadVisit();
    auto* stick = engine::GameObject::Find("Stick")->GetComponent<engine::VirtualStick>();
    stick->Hold({0.25f, 1.0f, 0.0f});
    for (int i = 0; i < 11 * 60; ++i) engine::Runtime::Step(kFrame);  // past the wild animals' wait
}

void VisitLogicStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    StartPlay();
    for (auto _ : state) engine::Runtime::Step(kFrame);
    int moving = 0;
    for (auto* ai : engine::FindObjectsOfType<visit::PlayerVisitAI>()) moving += ai->state != visit::PlayerVisitAI::kWaiting;
    state.counters["wildActive"] = float(moving);
    engine::Runtime::Reset();
}
BENCHMARK(VisitLogicStep)->Unit(benchmark::kMicrosecond);

// Every scene object, shown or hidden.
int ObjectCount() {
    int n = 0;
    engine::detail::VisitAllObjects(
        true, [](engine::GameObject*, void* count) { return ++*static_cast<int*>(count) > 0; }, &n);
    return n;
}

void VisitSoak(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        LoadVisit();
        auto* pilot = engine::GameObject::Create("Autopilot")->AddComponent<visit::VisitAutopilot>();
        pilot->stick = engine::GameObject::Find("Stick")->GetComponent<engine::VirtualStick>();
        for (int i = 0; i < 10 * 60; ++i) engine::Runtime::Step(kFrame);
        const int objectsAtStart = ObjectCount();
        const int coinsAtStart = core::GamePrefsKey::GetGameCoins();
        state.ResumeTiming();
        for (int i = 0; i < 30 * 60 * 60; ++i) engine::Runtime::Step(kFrame);
        state.PauseTiming();
        state.counters["objectsStart"] = float(objectsAtStart);
        state.counters["objectsEnd"] = float(ObjectCount());
        state.counters["coins"] = float(core::GamePrefsKey::GetGameCoins() - coinsAtStart);
        state.counters["visited"] = float(pilot->visited);
        state.counters["jumps"] = float(pilot->jumps);
        state.ResumeTiming();
    }
    engine::Runtime::Reset();
}
BENCHMARK(VisitSoak)->Unit(benchmark::kSecond)->Iterations(1);

void VisitRenderOffscreen(benchmark::State& state) {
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
    StartPlay();
    core::RegisterGameSprites(renderer.get());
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
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
    engine::Runtime::Reset();
    renderer.reset();
    platform.Shutdown();
}
BENCHMARK(VisitRenderOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
