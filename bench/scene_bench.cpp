// Scene-sized costs:
//   NavMeshBuild/cold|cached   the walkable mesh of a hub-sized map: a 120 x 120 ground with 30
//                              box obstacles (cold: the input changes a little every time so the
//                              bake cache never answers; cached: the same input again)
//   AnimalSceneBuild           assembling the 28 catalogue animals (each with an Animator cycling
//                              its pose states) and 200 props, headless (firstBuildMs: the first
//                              build in the process, which also makes the shared meshes)
//   AnimalSceneStep            one logic frame of that scene (Runtime::Step), headless
//   AnimalSceneRenderOffscreen one drawn frame of it through the GL renderer into an offscreen
//                              framebuffer (skipped without a GL context)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "core/art/art.h"
#include "core/state/game_catalogue.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/window.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/camera.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/time/application.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// ---- the navigation mesh ---------------------------------------------------------------------

struct HubGround {
    std::shared_ptr<engine::Mesh> ground = engine::MakePlane({120.0f, 120.0f});
    std::vector<engine::NavMeshObstacleBox> boxes;

    HubGround() {
        // 30 houses, rocks and fences spread over the map on a jittered 6 x 5 grid.
        for (int i = 0; i < 30; ++i) {
            float x = -50.0f + 20.0f * float(i % 6) + 3.0f * std::sin(float(i) * 1.7f);
            float z = -45.0f + 22.0f * float(i / 6) + 3.0f * std::cos(float(i) * 2.3f);
            engine::NavMeshObstacleBox b;
            b.transform = glm::rotate(glm::translate(glm::mat4(1.0f), {x, 0.0f, z}), float(i) * 0.4f,
                                      glm::vec3(0, 1, 0));
            b.center = {0.0f, 1.0f, 0.0f};
            b.size = {2.0f + float(i % 4), 2.0f, 2.0f + float(i % 3)};
            boxes.push_back(b);
        }
    }
};

void NavMeshBuild(benchmark::State& state, bool cached) {
    engine::Log::SetEcho(false);
    HubGround hub;
    engine::NavMeshBuildSource src;
    src.mesh = hub.ground.get();
    const engine::NavMeshBuildSource sources[] = {src};
    if (cached) engine::NavMesh::Build(sources, hub.boxes);
    int n = 0;
    for (auto _ : state) {
        engine::NavMesh::Clear();
        if (!cached) {  // a hair's move of one obstacle: a new input, a full bake
            ++n;
            hub.boxes[0].transform[3].x = -50.0f + 1e-4f * float(n % 100000);
        }
        if (!engine::NavMesh::Build(sources, hub.boxes)) state.SkipWithError("navmesh build failed");
    }
    state.counters["polygons"] = float(engine::NavMesh::polygonCount());
    engine::NavMesh::Clear();
}
BENCHMARK_CAPTURE(NavMeshBuild, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NavMeshBuild, cached, true)->Unit(benchmark::kMicrosecond);

// ---- the animal scene ------------------------------------------------------------------------

// Idle -> Walk -> Trot -> Run -> Eat -> Idle, each after one play, with short crossfades.
std::shared_ptr<engine::AnimatorController> CyclingController() {
    auto c = std::make_shared<engine::AnimatorController>("BenchAnimal");
    core::AddAnimalPoseStates(*c);
    const char* order[] = {"Idle", "Walk", "Trot", "Run", "Eat"};
    for (int i = 0; i < 5; ++i) c->AddTransition(order[i], order[(i + 1) % 5]).ExitTime(1.0f).Duration(0.2f);
    return c;
}

// Props a town map is dressed with (the runner's and mini-games' pieces left out).
std::vector<std::string> HubPropNames() {
    std::vector<std::string> names;
    for (const std::string& n : core::PropTemplateNames()) {
        if (n.rfind("Track", 0) == 0 || n.rfind("Obstacle", 0) == 0 || n.rfind("Zigzag", 0) == 0 ||
            n.rfind("Breaker", 0) == 0 || n == "Monster")
            continue;
        names.push_back(n);
    }
    return names;
}

struct SceneCounts {
    int animals = 0, props = 0, renderers = 0;
};

// A fresh runtime holding the scene; the first frame has run (Awake, Start).
SceneCounts BuildAnimalScene() {
    engine::Runtime::Reset();
    core::RegisterArtTemplates();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    SceneCounts counts;

    auto* camGo = engine::GameObject::Create("maincamera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0.0f, 45.0f, -55.0f});
    camGo->transform().LookAt({0.0f, 0.0f, 0.0f});
    camGo->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
    camGo->AddComponent<engine::MapCameraController>()->SetBounds(engine::Rect(-50, -50, 100, 100));
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    auto* ground = engine::GameObject::Create("Ground");
    ground->AddComponent<engine::MeshRenderer>(engine::MakePlane({120.0f, 120.0f}, engine::Rgb(0x8CCB5E)));

    auto controller = CyclingController();
    for (int i = 0; i < core::GameCatalogue::kAnimalCount; ++i) {
        std::string_view name = core::GameCatalogue::PlayerName[std::size_t(i)];
        // Four to a house, the seven houses in a row across the map.
        glm::vec3 at(-36.0f + 12.0f * float(i / 4), 0.0f, -6.0f + 4.0f * float(i % 4));
        engine::GameObject* a =
            engine::Templates::Instantiate(name, at, glm::angleAxis(float(i), glm::vec3(0, 1, 0)));
        if (!a) continue;
        auto* anim = a->AddComponent<engine::Animator>(controller);
        anim->Play("Idle", -1, float(i) * 0.13f);  // out of step with each other
        ++counts.animals;
    }
    const std::vector<std::string> props = HubPropNames();
    for (int i = 0; i < 200; ++i) {
        glm::vec3 at(-57.0f + 6.0f * float(i % 20), 0.0f, -57.0f + 12.0f * float(i / 20));
        if (engine::Templates::Instantiate(props[std::size_t(i) % props.size()], at,
                                           glm::angleAxis(float(i) * 0.7f, glm::vec3(0, 1, 0))))
            ++counts.props;
    }
    counts.renderers = int(engine::FindObjectsOfType<engine::MeshRenderer>().size());
    engine::Runtime::Step(kFrame);
    return counts;
}

void Label(benchmark::State& state, const SceneCounts& c) {
    state.counters["animals"] = float(c.animals);
    state.counters["props"] = float(c.props);
    state.counters["meshRenderers"] = float(c.renderers);
}

void AnimalSceneBuild(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // The first build also makes the shared animal and prop meshes; later ones reuse them.
    static const double firstMs = [] {
        auto t0 = std::chrono::steady_clock::now();
        BuildAnimalScene();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }();
    SceneCounts c;
    for (auto _ : state) c = BuildAnimalScene();
    Label(state, c);
    state.counters["firstBuildMs"] = firstMs;
    engine::Runtime::Reset();
}
BENCHMARK(AnimalSceneBuild)->Unit(benchmark::kMillisecond);

void AnimalSceneStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    SceneCounts c = BuildAnimalScene();
    if (c.animals != core::GameCatalogue::kAnimalCount) state.SkipWithError("animal templates missing");
    for (int i = 0; i < 120; ++i) engine::Runtime::Step(kFrame);  // warm: every pose state seen
    for (auto _ : state) engine::Runtime::Step(kFrame);
    Label(state, c);
    int moving = 0;  // proof that the state machines really cycle
    for (engine::Animator* a : engine::FindObjectsOfType<engine::Animator>())
        if (a->GetCurrentAnimatorStateInfo().name != "Idle" || a->IsInTransition()) ++moving;
    state.counters["notIdle"] = float(moving);
    engine::Runtime::Reset();
}
BENCHMARK(AnimalSceneStep)->Unit(benchmark::kMicrosecond);

void AnimalSceneRenderOffscreen(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Platform platform;
    engine::PlatformConfig config;
    config.mode = engine::PlatformMode::Offscreen;
    config.vsync = false;
    if (!platform.Init(config) || !platform.HasGL()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::CreateGLRenderer(platform.Framebuffer());
    if (!renderer) {
        state.SkipWithError("GL renderer could not start");
        return;
    }
    SceneCounts c = BuildAnimalScene();
    glm::ivec2 size = platform.DrawableSize();
    engine::Screen::width = size.x;
    engine::Screen::height = size.y;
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
    Label(state, c);
    const auto& stats = engine::SceneRenderSystem::Instance().stats();
    state.counters["drawn"] = float(stats.renderersDrawn);
    state.counters["culled"] = float(stats.renderersCulled);
    state.SetLabel(platform.GLBackend() + " " + std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::Runtime::Reset();
    renderer.reset();
    platform.Shutdown();
}
BENCHMARK(AnimalSceneRenderOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
