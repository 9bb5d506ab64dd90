// The zigzag road game, headless, driven by its autopilot (which turns at the right place on
// every corner and steers clear of cones; a run ends when the speed outgrows it, and the soak then
// restarts the scene as a player would):
//   ZigzagSoak30Min   30 simulated minutes at 60 frames a second: resident memory at minute 1 and
//                     minute 30 (rssRatio), the scene's objects and live components at both
//                     (flat: the road is a pool), runs played, the best score, and the mean, 99th
//                     percentile and worst logic frame (the whole Runtime step of the scene; the frames that
//                     reload the scene for a new run are counted apart, restartWorstUs)
//   ZigzagFrame       one steady logic frame of a run in progress
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/scene_names.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "minigames/zigzag/zigzag_scene.h"
#include "minigames/zigzag/zir_game_controller.h"

namespace {

double RssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Drive {
    engine::testing::TestWorld world;
    zigzag::ZIRGameController* ctl = nullptr;
    int runs = 0;
    int best = 0;
    float overFor = 0.0f;

    Drive() {
        engine::UI::Install();
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        engine::SceneManager::Register(zigzag::kSceneName, [] { zigzag::BuildScene(0); });
        engine::SceneManager::LoadScene(zigzag::kSceneName);
        world.Step(2);
        Attach();
    }
    void Attach() {
        ctl = engine::GameObject::Find("GameController")->GetComponent<zigzag::ZIRGameController>();
        ctl->autopilot = true;
        ++runs;
        overFor = 0.0f;
    }
    // One frame; a finished run is restarted a second after its result panel shows (true: this
    // frame reloaded the scene).
    bool Frame() {
        world.Step();
        if (!ctl->isGameOver) return false;
        best = std::max(best, ctl->score);
        overFor += world.frameSeconds();
        if (overFor < 1.0f) return false;
        ctl->GameMainRestart();
        world.Step();
        Attach();
        return true;
    }
    static double Objects() { return double(engine::SceneManager::GetActiveScene().objectCount()); }
    static double Components() { return double(engine::Runtime::LiveComponentCount()); }
};

void ZigzagSoak30Min(benchmark::State& state) {
    for (auto _ : state) {
        Drive d;
        engine::Log::Clear();
        constexpr int kPerMinute = 60 * 60;
        double rss1 = 0, obj1 = 0, comp1 = 0, sumUs = 0, worstUs = 0, reloadUs = 0;
        long frames = 0;
        std::vector<float> steady;
        steady.reserve(30 * 60 * 60);
        for (int minute = 1; minute <= 30; ++minute) {
            for (int f = 0; f < kPerMinute; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                const bool reloaded = d.Frame();
                const double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                if (reloaded) {
                    reloadUs = std::max(reloadUs, us);
                    continue;
                }
                sumUs += us;
                ++frames;
                if (minute > 1) {
                    worstUs = std::max(worstUs, us);
                    steady.push_back(float(us));
                }
            }
            if (minute == 1) {
                rss1 = RssMb();
                obj1 = Drive::Objects();
                comp1 = Drive::Components();
            }
        }
        const double rss30 = RssMb();
        state.counters["rssMin1MB"] = rss1;
        state.counters["rssMin30MB"] = rss30;
        state.counters["rssRatio"] = rss30 / rss1;
        state.counters["objectsMin1"] = obj1;
        state.counters["objectsMin30"] = Drive::Objects();
        state.counters["componentsMin1"] = comp1;
        state.counters["componentsMin30"] = Drive::Components();
        state.counters["runs"] = d.runs;
        state.counters["bestScore"] = d.best;
        state.counters["frameMeanUs"] = sumUs / double(frames);
        state.counters["frameWorstUs"] = worstUs;
        std::sort(steady.begin(), steady.end());
        state.counters["frameP99Us"] = steady.empty() ? 0.0 : double(steady[steady.size() * 99 / 100]);
        state.counters["restartWorstUs"] = reloadUs;
    }
}
BENCHMARK(ZigzagSoak30Min)->Unit(benchmark::kSecond)->Iterations(1);

void ZigzagFrame(benchmark::State& state) {
    Drive d;
    for (int i = 0; i < 600; ++i) d.Frame();  // into the run
    for (auto _ : state) d.Frame();
    state.counters["runs"] = d.runs;
}
BENCHMARK(ZigzagFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
