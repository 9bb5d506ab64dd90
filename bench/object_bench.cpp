// Frame-loop costs: many objects with an empty Update, many coroutines waiting a frame, and a
// burst of objects destroyed in one frame.
#include <benchmark/benchmark.h>

#include "engine/flow/coroutine.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"

namespace {
class Empty : public engine::Component {
    WT_COMPONENT(Empty)
public:
    void Update() override {}
};

class Waiter : public engine::Component {
    WT_COMPONENT(Waiter)
public:
    int resumes = 0;
    engine::Coroutine Loop() {
        for (;;) {
            ++resumes;
            co_await engine::NextFrame();
        }
    }
};

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    engine::Runtime::Step(1.0f / 60);  // starts
    for (auto _ : state) engine::Runtime::Step(1.0f / 60);
    state.SetLabel(std::to_string(state.range(0)) + " objects per frame");
    engine::Runtime::Reset();
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithCoroutines(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    engine::Runtime::Step(1.0f / 60);
    for (auto _ : state) engine::Runtime::Step(1.0f / 60);
    state.SetLabel(std::to_string(state.range(0)) + " coroutines each waiting a frame");
    engine::Runtime::Reset();
}
BENCHMARK(BM_FrameWithCoroutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame in which a quarter of the scene is destroyed (every fourth object, each with a
// component and a waiting coroutine, as streamed segments and pick-ups are). Only that frame is
// timed; the scene is rebuilt between iterations.
void BM_DestroyBurst(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int total = int(state.range(0)), destroyed = total / 4;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime::Reset();
        std::vector<engine::GameObject*> objs;
        objs.reserve(size_t(total));
        for (int i = 0; i < total; ++i) {
            engine::GameObject* g = engine::GameObject::Create("o");
            auto* w = g->AddComponent<Waiter>();
            w->StartCoroutine(w->Loop());
            objs.push_back(g);
        }
        engine::Runtime::Step(1.0f / 60);
        for (int i = 0; i < total; i += 4) engine::Destroy(objs[size_t(i)]);
        state.ResumeTiming();
        engine::Runtime::Step(1.0f / 60);  // the destroys happen at the end of this frame
    }
    state.SetLabel(std::to_string(destroyed) + " of " + std::to_string(total) + " objects destroyed in a frame");
    engine::Runtime::Reset();
}
BENCHMARK(BM_DestroyBurst)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
