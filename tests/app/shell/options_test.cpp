#include <gtest/gtest.h>

#include "app/options.h"

using app::ParseOptions;
using app::RunMode;

TEST(Options, GoodCommandLines) {
    auto r = ParseOptions({"--headless", "--script", "-", "--seed", "42", "--data-dir", "/tmp/x", "--lang",
                           "ChineseSimplified", "--scene", "SceneMain", "--size", "800x600", "--frame-dt",
                           "0.02"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, RunMode::Headless);
    EXPECT_EQ(*r.options.script, "-");
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(*r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.scene, "SceneMain");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_FLOAT_EQ(r.options.frameDt, 0.02f);
    EXPECT_EQ(ParseOptions({}).options.mode, RunMode::Windowed);
    EXPECT_TRUE(ParseOptions({"--offscreen", "--fullscreen"}).options.fullscreen);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--offscreen"}, "cannot be combined"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--size", "800"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--size", "800x"}, "--size"},
        {{"--frame-dt", "0"}, "--frame-dt"},
        {{"--frame-dt", "nan"}, "--frame-dt"},
        {{"--frame-dt", "2"}, "--frame-dt"},
        {{"--script"}, "--script"},
        {{"--lang", ""}, "--lang"},
        {{"--msaa", "-1"}, "--msaa"},
        {{"--msaa", "32"}, "--msaa"},
        {{"--content-dir"}, "--content-dir"},
    };
    for (auto& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << " -> " << r.error;
    }
}
