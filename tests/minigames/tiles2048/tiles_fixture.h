// A fresh headless runtime with the 2048 scene in the scene list, a stand-in selector to return to,
// an empty store (a new player with 200 coins), English texts and a fixed random seed. Helpers
// set the board, press keys, swipe and step until the board waits for input again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/state/game_prefs_key.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/net/ad_networks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/time/random.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "minigames/tiles2048/game.h"
#include "minigames/tiles2048/scene.h"
#include "minigames/tiles2048/tile.h"

namespace tiles_test {

using tiles2048::Game;
using State = Game::GameStates;
using Dir = Game::Movement;

inline Game& game() { return *Game::instance; }

// 16 values row by row.
inline void SetBoard(const std::vector<int>& rows) {
    std::string text;
    for (int v : rows) text += std::to_string(v) + ",";
    ASSERT_TRUE(game().SetGrid(text)) << text;
}
inline std::vector<int> Board() { return game().GridRowByRow(); }
inline int Filled() {
    int n = 0;
    for (int v : Board()) n += v != 0;
    return n;
}

class TilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Random::InitState(2048);
        engine::UI::Install();
        tiles2048::RegisterScene();
        engine::SceneManager::Register("LittleGameSelector",
                                       [] { engine::GameObject::Create("SelectorStandIn"); });
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::GamePrefsKey::ResetRunTimeFields();
        core::AudioManager::instance.reset();
        Game::instance.reset();
        ads::MobileAdsManager::Instance.reset();
        ads::AdsClock::ClearDateOverride();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Loads the 2048 scene and runs its first frame: two tiles on the board, waiting for input.
    void EnterGame() {
        engine::SceneManager::LoadScene(tiles2048::kSceneName);
        world.Step();
        ASSERT_EQ(ActiveScene(), tiles2048::kSceneName);
        world.Step();
        ASSERT_TRUE(Game::instance);
        ASSERT_EQ(game().gameState, State::waitingForInput);
    }

    // The ads manager as the boot chain leaves it, with the networks answering at once and a
    // fixed date outside the blackout.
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

    // Steps until the board waits for input again (or is over); false when it never settles.
    bool Settle(int maxFrames = 120) {
        return world.StepUntil(
            [] { return game().gameState == State::waitingForInput || game().gameState == State::over; },
            maxFrames);
    }

    // An arrow key pressed and released; the move runs in the frame of the release.
    void PressArrow(const char* key) {
        engine::Input::InjectKey(key, true);
        world.Step();
        engine::Input::InjectKey(key, false);
        world.Step();
    }

    // One finger from `from` to `to` (screen pixels), lifted a frame later.
    void Swipe(glm::vec2 from, glm::vec2 to) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, from.x, from.y);
        world.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Moved, to.x, to.y);
        world.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, to.x, to.y);
        world.Step();
        world.Step();  // the ended touch goes away
    }

    static engine::GameObject* Find(const char* name) {
        return engine::GameObject::FindIncludingInactive(name);
    }
    static std::string LabelText(const engine::Ref<engine::Label>& label) {
        return label ? label->text : "<none>";
    }
    static bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

    engine::testing::TestWorld world;
};

}  // namespace tiles_test
