// Long random play through the real game, headless (the soak run of the random-play checks):
// resident memory at the start and the end, and the frames' cost. WILDTOWN_MONKEY_MINUTES sets
// the simulated play time (default 120 minutes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "app/monkey.h"
#include "engine/log/log.h"

namespace {

void BM_RandomPlaySoak(benchmark::State& state) {
    const char* env = std::getenv("WILDTOWN_MONKEY_MINUTES");
    const double minutes = env ? std::atof(env) : 120.0;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wildtown-monkey-soak";
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        app::Options options;
        options.mode = app::RunMode::Headless;
        options.modeGiven = true;
        options.seed = 7;
        options.dataDir = data.string();
        app::App game(options);
        if (!game.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        app::MonkeyConfig config;
        config.seed = 7;
        config.seconds = minutes * 60.0;
        config.stopAtFirstFailure = false;
        const long before = app::ResidentKb();
        app::MonkeyReport report = app::RunMonkey(game, config);
        (void)before;
        const double minute1 = double(report.rssAfterMinuteKb);
        state.counters["rss_minute1_MB"] = minute1 / 1024.0;
        state.counters["rss_end_MB"] = double(report.rssEndKb) / 1024.0;
        state.counters["rss_ratio"] = minute1 > 0 ? double(report.rssEndKb) / minute1 : 0.0;
        state.counters["sim_minutes"] = minutes;
        std::printf("%s\n", report.Summary().c_str());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RandomPlaySoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
