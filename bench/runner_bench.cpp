// The runner's costs, headless:
//   RunnerSoak   60 simulated minutes of running (one frame = 1/60 s) with the autopilot dodging by
//                the passability checker's plans: RSS and object count at minute 1 and minute 60
//                (rssRatio = minute 60 / minute 1), logic step per frame (mean, 99th percentile,
//                worst; the worst is mostly the machine's scheduling), heap
//                allocations in the steady frames after minute 1, crashes, distance, segments
//   RunnerStep   one logic frame of a warm run on autopilot
//   RunnerCheck  the passability check of all 49 segments from all three lanes
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <unistd.h>

#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/random.h"
#include "engine/ui/ui.h"
#include "runner/autopilot.h"
#include "runner/game_controller.h"
#include "runner/player_controller.h"
#include "runner/runner_rules.h"
#include "runner/runner_scene.h"
#include "runner/ui_control.h"
#include "support/allocation_counter.h"

// Heap allocations: the benchmark binary's allocation counter (tests/support) counts every new.
namespace runnerbench {
inline long News() { return testsupport::AllocationCount(); }
}  // namespace runnerbench

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double RssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Run {
    engine::testing::TestWorld world{kFrame};
    Run() {
        engine::Log::SetEcho(false);
        engine::SavedPrefs::Use(nullptr);
        engine::SavedPrefs::SetInt("tutorials", 5);
        engine::Random::InitState(11);
        engine::UI::Install();
        engine::SceneManager::Register(core::kHubScene, [] {});
        runner::RegisterScene();
        core::GamePrefsKey::CurrentSelectPlayerTag = 4;  // the wolf in the snow
        core::GamePrefsKey::CurrentSelectPlayerSmallTag = 1;
        engine::SceneManager::LoadScene(core::kRunnerScene);
        world.Step(2);
        engine::GameObject::Find("GameController")->GetComponent<runner::Autopilot>()->SetEnabled(true);
    }
    // Steps one frame; a crash is continued at once so the soak keeps running.
    void Frame() {
        world.Step();
        runner::UIControl* ui = runner::UIControl::Static.get();
        if (ui && ui->continueShowing()) ui->OnRespwan();
    }
    static std::size_t Objects() { return engine::SceneManager::GetActiveScene().objectCount(); }
};

void RunnerSoak(benchmark::State& state) {
    for (auto _ : state) {
        Run run;
        const int minute = 60 * 60;
        for (int f = 0; f < minute; ++f) run.Frame();
        const double rss1 = RssMb();
        const std::size_t objects1 = Run::Objects();
        const long news0 = runnerbench::News();
        double total = 0.0, worst = 0.0;
        static long buckets[1001] = {};  // 10 microseconds each, the last one everything above
        for (long& b : buckets) b = 0;
        std::size_t objectsMax = objects1, objectsMin = objects1;
        const int frames = 59 * minute;
        for (int f = 0; f < frames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            run.Frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            worst = std::max(worst, ms);
            ++buckets[std::min(1000, int(ms * 100.0))];
            if (f % 600 == 0) {
                const std::size_t n = Run::Objects();
                objectsMax = std::max(objectsMax, n);
                objectsMin = std::min(objectsMin, n);
            }
        }
        const long news = runnerbench::News() - news0;
        const double rss60 = RssMb();
        runner::PlayerController* p = runner::PlayerController::Static.get();
        runner::GameController* gc = runner::GameController::Static.get();
        state.counters["rssMb1"] = rss1;
        state.counters["rssMb60"] = rss60;
        state.counters["rssRatio"] = rss60 / rss1;
        state.counters["objects1"] = double(objects1);
        state.counters["objects60"] = double(Run::Objects());
        state.counters["objectsSpread"] = double(objectsMax - objectsMin);
        state.counters["stepMeanMs"] = total / frames;
        state.counters["stepWorstMs"] = worst;
        long seen = 0;
        for (int b = 0; b <= 1000; ++b) {
            seen += buckets[b];
            if (seen >= long(0.99 * frames)) {
                state.counters["stepP99Ms"] = double(b + 1) / 100.0;
                break;
            }
        }
        state.counters["allocsSteady"] = double(news);
        state.counters["allocsPerFrame"] = double(news) / frames;
        state.counters["crashes"] = p ? p->crashes : -1;
        state.counters["distance"] = p ? p->sim.z : 0.0;
        state.counters["segments"] = gc ? gc->segmentsPlaced : 0;
        // Whether the counter sees allocations at all (another replacement may have won).
        const long before = runnerbench::News();
        int* probe = new int(1);
        benchmark::DoNotOptimize(probe);
        delete probe;
        state.counters["allocCounting"] = runnerbench::News() > before ? 1 : 0;
    }
}
BENCHMARK(RunnerSoak)->Iterations(1)->Unit(benchmark::kSecond);

void RunnerStep(benchmark::State& state) {
    Run run;
    for (int f = 0; f < 600; ++f) run.Frame();
    for (auto _ : state) run.Frame();
}
BENCHMARK(RunnerStep)->Unit(benchmark::kMicrosecond);

void RunnerCheck(benchmark::State& state) {
    for (auto _ : state)
        for (int f = 0; f < runner::kFamilies; ++f)
            for (int i = 0; i < runner::kSegmentsPerWorld; ++i)
                for (int lane = 0; lane < 3; ++lane)
                    benchmark::DoNotOptimize(runner::CheckSegment(runner::Segment(f, i), lane).passable);
}
BENCHMARK(RunnerCheck)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Building the scene (pools of the family's seven segments, five each; the runner; the interface),
// headless, after the first build made the shared meshes.
void RunnerSceneBuild(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        engine::SceneManager::LoadScene(core::kRunnerScene);
        run.world.Step();
    }
    state.counters["objects"] = double(Run::Objects());
}
BENCHMARK(RunnerSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
