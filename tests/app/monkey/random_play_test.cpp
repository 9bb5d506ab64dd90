// A few simulated minutes of random play through the real game, headless, from the boot scene:
// every registered scene is walked and the checks of app/monkey.h hold after every step.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "app/monkey.h"
#include "engine/log/log.h"

namespace {

class RandomPlay : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomPlay, KeepsEveryInvariant) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("wildtown-monkey-" + std::to_string(GetParam()));
    std::filesystem::remove_all(data);
    engine::Log::SetEcho(false);
    app::Options options;
    options.mode = app::RunMode::Headless;
    options.modeGiven = true;
    options.seed = GetParam();
    options.dataDir = data.string();
    {
        app::App game(options);
        ASSERT_TRUE(game.Start());
        app::MonkeyConfig config;
        config.seed = GetParam();
        config.seconds = 240;
        app::MonkeyReport report = app::RunMonkey(game, config);
        EXPECT_TRUE(report.ok) << report.Summary();
        std::printf("%s\n", report.Summary().c_str());
    }
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(1u, 2u, 3u));

}  // namespace
