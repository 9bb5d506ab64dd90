// A fresh headless runtime with the math quiz scene built: an empty store (a new player), the real
// text table in English, no ads manager (InstallAds adds one), and a stand-in selector scene to
// leave to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/audio/audio_system.h"
#include "engine/net/ad_networks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/random.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "minigames/mathquiz/game_math_controller.h"
#include "minigames/mathquiz/mathquiz_scene.h"
#include "minigames/mathquiz/sound_controller.h"

namespace mathquiz_test {

class QuizTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::UI::Install();
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        mathquiz::RegisterScene();
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        core::AudioManager::instance.reset();
        mathquiz::SoundController::sound.reset();
        ads::MobileAdsManager::Instance.reset();
        ads::AdsClock::ClearDateOverride();
    }

    // The ads manager as the boot chain leaves it, with the networks answering quickly and a date
    // outside the blackout.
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

    // Loads the quiz and steps the frame it is built in (and the one it starts in).
    void Enter() {
        engine::SceneManager::LoadScene(mathquiz::kSceneName);
        world.Step(2);
        ASSERT_EQ(ActiveScene(), mathquiz::kSceneName);
        ctl = engine::GameObject::Find("GameController")->GetComponent<mathquiz::GameMathController>();
        sound = mathquiz::SoundController::sound.get();
        ASSERT_NE(ctl, nullptr);
        ASSERT_NE(sound, nullptr);
    }

    // Enters and starts a game; steps past the double-press window so the first answer counts.
    void EnterAndPlay() {
        Enter();
        ctl->StartPlay();
        world.StepSeconds(0.3f);
    }

    // Presses the right answer after waiting out the double-press window.
    void AnswerRight() {
        world.StepSeconds(0.25f);
        ctl->CheckAnswer(ctl->trueID);
    }
    void AnswerWrong() {
        world.StepSeconds(0.25f);
        ctl->CheckAnswer((ctl->trueID + 1) % 4);
    }

    static engine::GameObject* Obj(const char* name) {
        return engine::GameObject::FindIncludingInactive(name);
    }
    static bool Active(const char* name) {
        engine::GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }

    engine::testing::TestWorld world;
    mathquiz::GameMathController* ctl = nullptr;
    mathquiz::SoundController* sound = nullptr;
};

}  // namespace mathquiz_test
