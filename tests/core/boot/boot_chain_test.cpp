// The boot chain from a fresh start: logo, splash, loading screen, hub, with their timings, the
// splash's analytics and language choice, and what the stand-in hub shows a new player.
#include <gtest/gtest.h>

#include <string>

#include "boot_fixture.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/logo.h"
#include "core/boot/ui_loading.h"
#include "core/text/text_lookup.h"
#include "core/text/ui_localize_text.h"
#include "engine/log/log.h"
#include "hub/map.h"

namespace boot_test {
namespace {

class BootChainTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        core::RegisterBootScenes();
        hub::RegisterHubScene();  // the chain ends on the hub
    }
    // What the platform does at launch: the first scene of the build.
    void Launch() {
        ASSERT_EQ(engine::SceneManager::NameOf(0), core::kLogoScene);
        engine::SceneManager::LoadScene(0);
        world.Step();
        ASSERT_EQ(ActiveScene(), core::kLogoScene);
    }
};

TEST_F(BootChainTest, RegistersTheChainInBuildOrder) {
    const std::string expected[] = {"Logo", "Main", "SceneLoading", "SceneMain"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(engine::SceneManager::NameOf(i), expected[i]) << i;
}

TEST_F(BootChainTest, RunsLogoSplashLoadingHubWithTheirTimings) {
    Launch();
    const float start = loads.at(0).time;
    world.StepSeconds(4.9f);
    EXPECT_EQ(ActiveScene(), core::kLogoScene) << "the logo stays 5 seconds";

    ASSERT_GE(FramesUntilScene(core::kHubScene), 0);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].name, "Logo");
    EXPECT_EQ(loads[1].name, "Main");
    EXPECT_EQ(loads[2].name, "SceneLoading");
    EXPECT_EQ(loads[3].name, "SceneMain");
    const float frame = world.frameSeconds();
    EXPECT_NEAR(loads[1].time - start, 5.0f, 1.5f * frame);
    // The splash moves on in the next frame.
    EXPECT_NEAR(loads[2].time - loads[1].time, frame, 0.5f * frame);
    // The bar fills at 2 per second: about half a second on the loading screen.
    EXPECT_GE(loads[3].time - loads[2].time, 0.5f - 0.5f * frame);
    EXPECT_LE(loads[3].time - loads[2].time, 0.5f + 4.0f * frame);

    // The splash started tracking, verbosely, and chose the language.
    EXPECT_EQ(core::Analytics::startCount(), 1);
    EXPECT_EQ(core::Analytics::logLevel(), core::Analytics::LogLevel::Verbose);
    EXPECT_EQ(core::TextLookup::CurrentLanguage(), "English");

    // The hub, with its controller and fade in place.
    EXPECT_TRUE(hub::PlayerSceneMainManager::instance);
    ASSERT_TRUE(core::SceneController::instance);
    EXPECT_TRUE(core::SceneController::instance->Is_Loading);
    EXPECT_NE(engine::GameObject::Find("Fade"), nullptr);

    // Once there, it stays.
    world.StepSeconds(3.0f);
    EXPECT_EQ(ActiveScene(), core::kHubScene);
    EXPECT_EQ(loads.size(), 4u);
}

TEST_F(BootChainTest, LogoWaitsItsSleepTimeThenLoadsTheSplash) {
    // A logo set per scene to 1.5 s.
    engine::SceneManager::Register("QuickLogo", [] {
        engine::GameObject::Create("Logo")->AddComponent<core::Logo>()->sleepTime = 1.5f;
    });
    Enter("QuickLogo");
    world.StepSeconds(1.4f);
    EXPECT_EQ(ActiveScene(), "QuickLogo");
    const int frames = FramesUntilScene(core::kSplashScene, 30);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 8);
}

TEST_F(BootChainTest, NewPlayerOnTheHub) {
    Launch();
    ASSERT_GE(FramesUntilScene(core::kHubScene), 0);
    world.StepSeconds(0.6f);  // the hub's first frames: the refresh, then the stored switches

    EXPECT_EQ(TextOf("CoinLabel"), "200");
    EXPECT_EQ(TextOf("LevelLabel"), "1");
    EXPECT_EQ(TextOf("TownLabel"), "Oak Glen");
    EXPECT_EQ(TextOf("LevelTitle"), "Level");
    EXPECT_FLOAT_EQ(core::AudioManager::GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(core::AudioManager::GetSFXVolume(), 1.0f);

    // Changes to the saved game reach the labels through the hub refresh.
    core::GamePrefsKey::AddGameCoins(55);
    core::GamePrefsKey::SetTownName("Fern Hollow");
    EXPECT_EQ(TextOf("CoinLabel"), "255");
    EXPECT_EQ(TextOf("TownLabel"), "Fern Hollow");
}

TEST_F(BootChainTest, SavedGameShowsOnTheHub) {
    core::GamePrefsKey::SetGameCurrentLevelData(4);
    core::GamePrefsKey::AddGameCoins(800);
    core::GamePrefsKey::SaveIsSound(false);
    Enter(core::kHubScene);
    world.StepSeconds(0.6f);
    EXPECT_EQ(TextOf("CoinLabel"), "1000");
    EXPECT_EQ(TextOf("LevelLabel"), "5");
    EXPECT_FLOAT_EQ(core::AudioManager::GetSFXVolume(), 0.0f);
}

TEST_F(BootChainTest, SplashChoosesTheLanguageFromTheDevice) {
    struct Case {
        const char* device;
        const char* language;
        const char* levelTitle;  // on the hub after the chain
    };
    const Case cases[] = {{"ChineseSimplified", "Chinese", "等级"},
                          {"ChineseTraditional", "Chinese", "等级"},
                          {"Japanese", "English", "Level"},
                          {"English", "English", "Level"}};
    for (const Case& c : cases) {
        engine::Localization::SetLanguage("English");
        ASSERT_TRUE(engine::SetSystemLanguageOverride(c.device));
        Enter(core::kSplashScene);
        EXPECT_EQ(core::TextLookup::CurrentLanguage(), c.language) << c.device;
        ASSERT_GE(FramesUntilScene(core::kHubScene), 0);
        world.Step();
        EXPECT_EQ(TextOf("LevelTitle"), c.levelTitle) << c.device;
        EXPECT_EQ(TextOf("TownLabel"), "Oak Glen");
    }
}

TEST_F(BootChainTest, EveryTextKeyOfTheScreensIsInTheTable) {
    const char* scenes[] = {core::kLogoScene, core::kSplashScene, core::kLoadingScene, core::kHubScene};
    for (const char* scene : scenes) {
        Enter(scene);
        for (auto* text : engine::FindObjectsOfType<core::UILocalizeText>(true)) {
            EXPECT_FALSE(text->key.empty()) << scene << ": " << text->gameObject()->name;
            EXPECT_TRUE(engine::Localization::Has(text->key)) << scene << ": " << text->key;
        }
    }
    // The switch states' other value.
    EXPECT_TRUE(engine::Localization::Has("Off"));
}

}  // namespace
}  // namespace boot_test
