// A fresh headless runtime with the zigzag scene built with a known vehicle (the car): an empty
// store, the real text table in English, no ads manager (InstallAds adds one), and a stand-in
// selector scene to leave to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/input/input.h"
#include "engine/net/ad_automation.h"
#include "engine/net/ad_networks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "minigames/zigzag/zigzag_scene.h"
#include "minigames/zigzag/zir_game_controller.h"
#include "minigames/zigzag/zir_player.h"

namespace zigzag_test {

class ZigzagTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::UI::Install();
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        engine::SceneManager::Register(zigzag::kSceneName, [] { zigzag::BuildScene(0); });
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        core::LittleGameData::Reset();
        core::AudioManager::instance.reset();
        ads::MobileAdsManager::Instance.reset();
        ads::AdsClock::ClearDateOverride();
    }

    // The ads manager as the boot chain leaves it, the networks answering quickly.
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

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    void Enter() {
        engine::SceneManager::LoadScene(zigzag::kSceneName);
        world.Step(2);
        ASSERT_EQ(ActiveScene(), zigzag::kSceneName);
        ctl = engine::GameObject::Find("GameController")->GetComponent<zigzag::ZIRGameController>();
        ASSERT_NE(ctl, nullptr);
        car = ctl->player();
        ASSERT_NE(car, nullptr);
    }
    void EnterAndStart() {
        Enter();
        ctl->Unpause();
    }

    // One key pressed for one frame.
    void Key(const char* name) {
        engine::Input::InjectKey(name, true);
        world.Step();
        engine::Input::InjectKey(name, false);
        world.Step();
    }

    // Steps until the vehicle stands on the first corner ahead, then `extra` more frames.
    std::int64_t StepOntoNextCorner() {
        std::int64_t corner = ctl->currentPiece();
        while (ctl->road().Has(corner) && !ctl->road().At(corner).corner) ++corner;
        EXPECT_TRUE(world.StepUntil([&] { return ctl->currentPiece() == corner; }, 2000));
        return corner;
    }

    static engine::GameObject* Obj(const char* name) { return engine::GameObject::FindIncludingInactive(name); }
    static bool Active(const char* name) {
        engine::GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    static bool Press(const char* name) { return Obj(name)->GetComponent<engine::Button>()->Click(); }

    engine::testing::TestWorld world;
    zigzag::ZIRGameController* ctl = nullptr;
    zigzag::ZIRPlayer* car = nullptr;
};

}  // namespace zigzag_test
