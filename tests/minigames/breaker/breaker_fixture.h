// A fresh headless runtime with the brick breaker scene built: an empty store (a new player), the
// real text table in English, a 1280 x 720 screen, no ads manager (InstallAds adds one), and a
// stand-in selector scene to leave to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/input/input.h"
#include "engine/net/ad_networks.h"
#include "engine/net/ad_settings.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "minigames/breaker/board_pieces.h"
#include "minigames/breaker/breaker_scene.h"
#include "minigames/breaker/game_break_manager.h"

namespace breaker_test {

class BreakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Random::InitState(5);
        engine::UI::Install();
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        breaker::RegisterScene();
    }
    void TearDown() override {
        ResetStatics();
        engine::Time::timeScale = 1.0f;
    }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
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
        engine::SceneManager::LoadScene(breaker::kSceneName);
        world.Step(2);
        ASSERT_EQ(ActiveScene(), breaker::kSceneName);
        ctl = breaker::GameBreakManager::instance.get();
        ASSERT_NE(ctl, nullptr);
        paddle = breaker::Paddle::instance.get();
        ASSERT_NE(paddle, nullptr);
        ball = engine::GameObject::Find("Ball")->GetComponent<breaker::Ball>();
        ASSERT_NE(ball, nullptr);
    }

    // A press (and release) at a screen point, one frame each.
    void Tap(glm::vec2 p) {
        engine::Input::InjectMousePosition(p.x, p.y);
        engine::Input::InjectMouseButton(0, true);
        world.Step();
        engine::Input::InjectMouseButton(0, false);
        world.Step();
    }
    // The screen point over a point of the board.
    static glm::vec2 ScreenOf(glm::vec3 world) {
        glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void EnterAndPlay() {
        Enter();
        Tap(ScreenOf({0.0f, 0.0f, 5.0f}));
        ASSERT_EQ(ctl->currentState, breaker::GameState::Playing);
    }

    static engine::GameObject* Obj(const std::string& name) { return engine::GameObject::FindIncludingInactive(name); }
    static bool Active(const std::string& name) {
        engine::GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    // Takes every ball off the board (as the bottom trigger does).
    static void LoseAllBalls() {
        for (breaker::Ball* b : engine::FindObjectsOfType<breaker::Ball>()) engine::Destroy(b->gameObject());
    }

    engine::testing::TestWorld world;
    breaker::GameBreakManager* ctl = nullptr;
    breaker::Paddle* paddle = nullptr;
    breaker::Ball* ball = nullptr;
};

}  // namespace breaker_test
