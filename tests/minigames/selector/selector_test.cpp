// The mini-game selector: the time scale and banner on entry, starting a game through the loading
// panel, the slots the build has no game for, the draw-lines run counters, and the way back to
// the hub with and without a video ad.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/look/palette.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "engine/net/ad_networks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/selector/game_slots.h"
#include "minigames/selector/little_game_controller.h"
#include "minigames/selector/little_game_selector_ui.h"
#include "minigames/selector/selector_scene.h"
#include "look_checks.h"

namespace selector_test {
namespace {

using minigames::LittleGameController;

class SelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the scenes are registered, so instances left by an earlier test in the
        // same process cannot take part in this one.
        ResetStatics();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::UI::Install();
        minigames::RegisterSelectorScene();
        // Stand-ins for the hub and for the two games this build "has": slot 0 and slot 3.
        for (const char* name : {"SceneMain", "Game2048", "GameDrawLine"})
            engine::SceneManager::Register(name, [] { engine::GameObject::Create("StandIn"); });
    }
    void TearDown() override {
        ResetStatics();
        // The time scale is a global that ResetStatics does not touch; one test sets it to 0, and
        // a leftover 0 would carry over into the next test.
        engine::Time::timeScale = 1.0f;
    }

    // Puts back what a test can leave behind: preferences, language, coins, draw-lines counters,
    // the singletons and the ad date. English is forced so that results do not depend on the
    // machine's own language.
    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::GamePrefsKey::ResetRunTimeFields();
        core::GameDrawLineData::Reset();
        core::AudioManager::instance.reset();
        core::SceneController::instance.reset();
        LittleGameController::instance.reset();
        ads::MobileAdsManager::Instance.reset();
        ads::AdsClock::ClearDateOverride();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Loading takes effect during a step, hence the first Step before the active scene is checked.
    // Call this before controller(), which dereferences the instance asserted at the end.
    void EnterSelector() {
        engine::SceneManager::LoadScene(minigames::kSelectorScene);
        world.Step();
        ASSERT_EQ(ActiveScene(), minigames::kSelectorScene);
        world.Step();  // the panel's start marks the slots
        ASSERT_TRUE(LittleGameController::instance);
    }

    // Must run before EnterSelector when a test expects the banner, because the selector asks for
    // it on entry. The date is fixed before the manager is created, and the ten frames give the
    // 0.05 s simulated latency time to pass so that ads can be ready.
    void InstallAds() {
        ads::AdsClock::SetDateOverride(2024, 3, 1);
        engine::AdNetworks::Install();
        engine::AdSettings s;
        s.latencySeconds = 0.05f;
        engine::AdNetworks::Configure(s);
        engine::GameObject::Create("MobileAdsManager")->AddComponent<ads::MobileAdsManager>();
        world.Step(10);
        ASSERT_TRUE(ads::MobileAdsManager::Instance);
    }

    // Gives null both when no such object is found and when it has no Button, so a caller that
    // uses the result directly relies on the scene being loaded.
    static engine::Button* ButtonOf(const std::string& name) {
        engine::GameObject* obj = engine::GameObject::Find(name);
        return obj ? obj->GetComponent<engine::Button>() : nullptr;
    }
    static bool PanelShown() {
        // The search has to include inactive objects, since a hidden panel is still there but
        // switched off; a missing panel counts as not shown.
        engine::GameObject* p = engine::GameObject::FindIncludingInactive("LoadingPanel");
        return p && p->activeSelf();
    }
    // Steps until the scene is active, giving up after 600 frames and returning false, so a load
    // that hangs fails the test instead of blocking it.
    bool ReachScene(const std::string& name) {
        return world.StepUntil([&] { return ActiveScene() == name; }, 600);
    }

    static LittleGameController& controller() { return *LittleGameController::instance; }

    engine::testing::TestWorld world;
};

TEST_F(SelectorTest, EveryGameSlotNamesItsScene) {
    EnterSelector();
    // An ASSERT rather than an EXPECT, so a list of the wrong size ends the test before index 3 is
    // read. Slots without a game still need a name, as the loop below checks.
    ASSERT_EQ(controller().SceneNames.size(), size_t(minigames::kGameSlotCount));
    EXPECT_EQ(controller().SceneNames[3], "GameDrawLine");
    for (const std::string& name : controller().SceneNames) EXPECT_FALSE(name.empty());
    EXPECT_EQ(controller().living_scene, "SceneMain");
}

TEST_F(SelectorTest, EnteringPutsTimeBackToNormalAndShowsTheBanner) {
    InstallAds();
    // Set before entering, so the scene load itself has to get through with time standing still.
    engine::Time::timeScale = 0.0f;  // left so by a mini-game's pause
    EnterSelector();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(ads::MobileAdsManager::Instance->IsLowerBanner);
}

TEST_F(SelectorTest, StartingAGameHidesTheBannerAndLoadsThroughThePanel) {
    InstallAds();
    EnterSelector();
    // This reference is used again after two scene changes, so the test also relies on the manager
    // outliving the scenes.
    ads::MobileAdsManager& ads = *ads::MobileAdsManager::Instance;
    ASSERT_TRUE(ads.IsLowerBanner);

    ASSERT_TRUE(ButtonOf("ButtonGame0")->Click());
    // Checked with no step since the click: the banner, the panel and the index must all change
    // within the click itself, before the load finishes.
    EXPECT_FALSE(ads.IsLowerBanner);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(controller().CurrentGameIndex, 0);
    ASSERT_TRUE(ReachScene("Game2048"));

    // Coming back shows it again.
    engine::SceneManager::LoadScene(minigames::kSelectorScene);
    world.Step();
    EXPECT_TRUE(ads.IsLowerBanner);
}

TEST_F(SelectorTest, SlotsWithoutAGameShowComingSoonAndStartNothing) {
    EnterSelector();
    for (int slot = 0; slot < minigames::kGameSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const std::string digit = std::to_string(slot);
        const bool built = slot == 0 || slot == 3;
        engine::Button* b = ButtonOf("ButtonGame" + digit);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->interactable, built);
        // The badge must be found even on a built slot, where it exists but is inactive.
        engine::GameObject* badge = b->gameObject()->FindChild("ComingSoon");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->activeSelf(), !built);
    }

    // Even called directly, a slot without its scene does nothing.
    controller().CurrentGameIndex = 0;
    // Goes round the disabled button: slot 1 has a name but no registered scene, and 42 is outside
    // the slot range. The index was set to 0 beforehand so that a stray write of 1 or 42 would
    // show.
    engine::GameObject::Find("LittleGameSelectorUI")->SendMessage("StartLittleGame_1");
    controller().StartLittleGame(42);
    EXPECT_FALSE(PanelShown());
    // True is expected here although no panel is shown and the scene stays put, so do not read
    // this flag alone as a load in progress.
    EXPECT_TRUE(core::SceneController::instance->Is_Loading);
    EXPECT_EQ(controller().CurrentGameIndex, 0);
    // Long enough for a wrongly started load to show up as a change of scene.
    world.Step(200);
    EXPECT_EQ(ActiveScene(), minigames::kSelectorScene);
}

// When nothing was drawn this records a failure and returns transparent black, so the caller
// carries on and its alpha check fails too, instead of reading an empty optional.
glm::vec4 DrawnFace(engine::GameObject* card) {
    const std::optional<glm::vec4> c = minigames_test::DrawnColour(card);
    EXPECT_TRUE(c) << "no face drawn for " << card->name;
    return c.value_or(glm::vec4(0.0f));
}

// A card without its game is solid grey (it used to be its colour at 80 % alpha, with the clouds
// and houses showing through), its caption in the disabled text colour; a built game keeps its own
// colour, and so does the "coming soon" badge.
TEST_F(SelectorTest, CardsWithoutAGameAreDrawnSolidGrey) {
    EnterSelector();
    // DrawnFace reads the last frame's draw list, so another frame is run after the one that
    // marked the slots.
    world.Step();
    for (int slot = 0; slot < minigames::kGameSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const bool built = slot == 0 || slot == 3;
        engine::GameObject* card = engine::GameObject::Find("ButtonGame" + std::to_string(slot));
        ASSERT_NE(card, nullptr);
        const glm::vec4 face = DrawnFace(card);
        EXPECT_EQ(face.a, 1.0f) << "never see-through";
        const glm::vec4 grey = core::look::Disabled();
        // Grey means that all four channels lie within 0.001 of the disabled colour. Slot 1 must
        // give true and slot 0 false, so a built card that merely turned grey fails as well.
        const bool drawnGrey = glm::all(glm::lessThan(glm::abs(face - grey), glm::vec4(1e-3f)));
        EXPECT_EQ(drawnGrey, !built);
        const engine::Label* caption = card->FindChild("Label")->GetComponent<engine::Label>();
        EXPECT_EQ(caption->color == core::look::DisabledText(), !built);
        const engine::Image* badge = card->FindChild("ComingSoon")->GetComponent<engine::Image>();
        EXPECT_EQ(badge->color, core::look::Text());
    }

    // Given its game back, a card gets its colours back.
    engine::Button* b = ButtonOf("ButtonGame1");
    // Slot 1 still has no scene; flipping the flag alone must restore the colour, which shows that
    // the card's look follows the button's state frame by frame.
    b->interactable = true;
    world.Step(2);
    EXPECT_EQ(DrawnFace(b->gameObject()), engine::Rgb(0x5B8DEF));
}

TEST_F(SelectorTest, EveryTextFitsItsBoxInBothLanguages) {
    EnterSelector();
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        core::GamePrefsKey::AddGameCoins(99999999);  // the widest wallet
        // Language and coins are both set before the scene is loaded again, so its labels are laid
        // out with the two already in place.
        engine::SceneManager::LoadScene(minigames::kSelectorScene);
        world.Step(2);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // each offending label with its sizes.
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{});
    }
}

TEST_F(SelectorTest, TheDrawLinesSlotStartsThePuzzleFromTheBeginning) {
    EnterSelector();
    // Every counter starts away from its reset value, so one that the click leaves alone is
    // noticed. The level id goes back to 1, the others to 0, and this happens before the puzzle
    // scene loads.
    core::GameDrawLineData::Current_Big_Level = 2;
    core::GameDrawLineData::Current_Big_Level_Count = 12;
    core::GameDrawLineData::Wantlevel_id = 7;
    core::GameDrawLineData::Current_Cup = 5;
    core::GameDrawLineData::Current_Coin = 30;

    ASSERT_TRUE(ButtonOf("ButtonGame3")->Click());
    EXPECT_EQ(core::GameDrawLineData::Current_Big_Level, 0);
    EXPECT_EQ(core::GameDrawLineData::Current_Big_Level_Count, 0);
    EXPECT_EQ(core::GameDrawLineData::Wantlevel_id, 1);
    EXPECT_EQ(core::GameDrawLineData::Current_Cup, 0);
    EXPECT_EQ(core::GameDrawLineData::Current_Coin, 0);
    EXPECT_EQ(controller().CurrentGameIndex, 3);
    EXPECT_TRUE(ReachScene("GameDrawLine"));
}

TEST_F(SelectorTest, BackWithoutAdsGoesStraightToTheHubThroughThePanel) {
    // InstallAds is not called, so the ads manager instance is null and the way back has to work
    // without it.
    EnterSelector();
    ASSERT_TRUE(ButtonOf("ButtonBack")->Click());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(ReachScene("SceneMain"));
}

TEST_F(SelectorTest, BackWithAVideoReadyPlaysItWhileTheHubLoads) {
    InstallAds();
    EnterSelector();
    ASSERT_TRUE(ads::MobileAdsManager::Instance->IsVideoReady());
    ASSERT_TRUE(ButtonOf("ButtonBack")->Click());
    EXPECT_FALSE(ads::MobileAdsManager::Instance->IsLowerBanner);
    EXPECT_TRUE(PanelShown());
    // The video is looked for one frame after the click. Finding it again once the hub is active
    // proves that both ran side by side.
    world.Step();
    EXPECT_STREQ(engine::AdNetworks::fullScreenKind(), "video");
    EXPECT_TRUE(ReachScene("SceneMain")) << "the hub does not wait for the video";
    EXPECT_STREQ(engine::AdNetworks::fullScreenKind(), "video");
}

}  // namespace
}  // namespace selector_test
