// The brick breaker's costs, headless:
//   BreakerLogicStep   one logic frame (Runtime::Step at 60 Hz: physics steps, contacts, the
//                      components, visibility) of the fifth board (102 blocks) with five balls at the
//                      highest speed and the autopilot at the paddle; a wall closes the bottom so
//                      that no ball is lost. Every 240 frames (outside the timing) the board is
//                      built afresh, so it averages about 90 blocks (102 at each start). Budget:
//                      0.5 ms.
//   BreakerSceneBuild  building the scene (the fifth board) from its builder.
//   BreakerSoak        30 simulated minutes of autoplay at the highest speed from the first board,
//                      restarting after each game as a player would: boards cleared, games lost,
//                      tunnelling events, and objectDrift: how far a board's object count at a
//                      restart strays from its first start (0: nothing leaks between games).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "core/scene_names.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "minigames/breaker/board_pieces.h"
#include "minigames/breaker/breaker_autopilot.h"
#include "minigames/breaker/breaker_rules.h"
#include "minigames/breaker/breaker_scene.h"
#include "minigames/breaker/game_break_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBalls = 5;

void Prepare() {
    engine::Log::SetEcho(false);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::SavedPrefs::Use(nullptr);
    engine::UI::Install();
    engine::SceneManager::Register(core::kSelectorScene, [] {});
    breaker::RegisterScene();
}

// The fifth board in play with five balls at top speed, the bottom closed by a bouncy wall.
bool StartBoard() {
    engine::SavedPrefs::SetInt(breaker::kBoardKey, 4);
    engine::SceneManager::LoadScene(breaker::kSceneName);
    for (int i = 0; i < 2; ++i) engine::Runtime::Step(kFrame);
    breaker::GameBreakManager* ctl = breaker::GameBreakManager::instance.get();
    if (!ctl) return false;
    if (engine::GameObject* bottom = engine::GameObject::Find("Bottom")) bottom->SetActive(false);
    engine::GameObject* floor = engine::GameObject::Create("BenchFloor");
    floor->transform().SetPosition({0.0f, 0.0f, breaker::kBottomZ - 1.0f});
    auto* col = floor->AddComponent<engine::BoxCollider>();
    col->size = {60.0f, 4.0f, 2.0f};
    col->material = engine::GameObject::Find("WallLeft")->GetComponent<engine::BoxCollider>()->material;
    ctl->StartAutoplay();
    ctl->LaunchAll(false);
    for (int i = 1; i < kBalls; ++i) {
        engine::GameObject* b = engine::Templates::Instantiate(
            breaker::kExtraBallTemplate, {-16.0f + 8.0f * float(i), 0.0f, -4.0f - float(i)}, glm::quat(1, 0, 0, 0));
        b->GetComponent<breaker::Ball>()->LaunchRandom();
    }
    for (breaker::Ball* b : engine::FindObjectsOfType<breaker::Ball>()) b->MinimumSpeed = b->MaximumSpeed;
    return true;
}

void BreakerLogicStep(benchmark::State& state) {
    engine::testing::TestWorld world(kFrame);
    Prepare();
    if (!StartBoard()) {
        state.SkipWithError("the breaker scene did not build");
        return;
    }
    int frame = 0;
    long blockFrames = 0, ballFrames = 0, frames = 0;
    for (auto _ : state) {
        engine::Runtime::Step(kFrame);
        if (++frame == 240) {
            state.PauseTiming();
            frame = 0;
            StartBoard();
            state.ResumeTiming();
        }
        state.PauseTiming();
        if (breaker::GameBreakManager* m = breaker::GameBreakManager::instance.get()) {
            blockFrames += m->BlocksLeft();
            ballFrames += m->BallsLeft();
            ++frames;
        }
        state.ResumeTiming();
    }
    if (frames > 0) {
        state.counters["blocks"] = double(blockFrames) / double(frames);
        state.counters["balls"] = double(ballFrames) / double(frames);
    }
    state.counters["tunnelling"] = breaker::TunnelWatch::totalEvents;
}
BENCHMARK(BreakerLogicStep)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BreakerSceneBuild(benchmark::State& state) {
    engine::testing::TestWorld world(kFrame);
    Prepare();
    engine::SavedPrefs::SetInt(breaker::kBoardKey, 4);
    for (auto _ : state) {
        engine::SceneManager::LoadScene(breaker::kSceneName);
        engine::Runtime::Step(kFrame);
    }
}
BENCHMARK(BreakerSceneBuild)->Unit(benchmark::kMillisecond);

int CountObjects() {
    int n = 0;
    engine::detail::VisitAllObjects(
        true, [](engine::GameObject*, void* p) { return ++*static_cast<int*>(p), true; }, &n);
    return n;
}

void BreakerSoak(benchmark::State& state) {
    engine::testing::TestWorld world(kFrame);
    Prepare();
    const int frames = int(30.0f * 60.0f / kFrame);
    int cleared = 0, lost = 0, objectDrift = 0;
    int objectsAtStart[breaker::kBoardCount] = {-1, -1, -1, -1, -1};  // per board, its first start
    auto checkObjects = [&] {
        const int board = breaker::GameBreakManager::instance->boardIndex;
        const int n = CountObjects();
        if (objectsAtStart[board] < 0) objectsAtStart[board] = n;
        objectDrift = std::max(objectDrift, std::abs(n - objectsAtStart[board]));
    };
    for (auto _ : state) {
        engine::SceneManager::LoadScene(breaker::kSceneName);
        engine::Runtime::Step(kFrame);
        checkObjects();
        breaker::GameBreakManager::instance->StartAutoplay();
        for (int f = 0; f < frames; ++f) {
            for (breaker::Ball* b : engine::FindObjectsOfType<breaker::Ball>()) b->MinimumSpeed = b->MaximumSpeed;
            engine::Runtime::Step(kFrame);
            breaker::GameBreakManager* m = breaker::GameBreakManager::instance.get();
            if (m->currentState == breaker::GameState::Completed || m->currentState == breaker::GameState::Failed) {
                (m->currentState == breaker::GameState::Completed ? cleared : lost) += 1;
                m->Restart();
                engine::Runtime::Step(kFrame);
                checkObjects();
                breaker::GameBreakManager::instance->StartAutoplay();
            }
        }
    }
    state.counters["boardsCleared"] = cleared;
    state.counters["gamesLost"] = lost;
    state.counters["tunnelling"] = breaker::TunnelWatch::totalEvents;
    state.counters["objectDrift"] = objectDrift;  // 0: each board starts with the same objects
}
BENCHMARK(BreakerSoak)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
