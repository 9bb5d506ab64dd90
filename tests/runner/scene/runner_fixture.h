// A fresh headless runtime with the runner scene registered: an empty store (a new player) with the
// tutorial already seen unless a test says otherwise, the real text table in English, no ads
// manager, and a stand-in hub to leave to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "runner/autopilot.h"
#include "runner/game_controller.h"
#include "runner/player_controller.h"
#include "runner/runner_scene.h"
#include "runner/ui_control.h"

namespace runner_test {

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::Log::SetEcho(false);
        engine::UI::Install();
        engine::SceneManager::Register(core::kHubScene, [] {});
        runner::RegisterScene();
        engine::Random::InitState(7);
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        core::AudioManager::instance.reset();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Loads the runner (tutorial seen unless `tutorial`), steps the frames it is built and started in.
    void Enter(bool tutorial = false) {
        if (!tutorial && !engine::SavedPrefs::HasKey("tutorials"))
            engine::SavedPrefs::SetInt("tutorials", 5);
        engine::SceneManager::LoadScene(core::kRunnerScene);
        world.Step(2);
        ASSERT_EQ(ActiveScene(), core::kRunnerScene);
        gc = runner::GameController::Static.get();
        player = runner::PlayerController::Static.get();
        ui = runner::UIControl::Static.get();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    void Autopilot(bool on) {
        engine::GameObject::Find("GameController")->GetComponent<runner::Autopilot>()->SetEnabled(on);
    }
    // Runs until the runner crashes (autopilot off); false when it does not within `seconds`.
    bool RunIntoSomething(float seconds = 20.0f) {
        Autopilot(false);
        return world.StepUntil([&] { return !player->sim.alive; }, int(seconds * 60.0f));
    }
    static bool Active(const char* name) {
        engine::GameObject* o = engine::GameObject::FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    static int Coins() { return core::GamePrefsKey::GetGameCoins(); }

    engine::testing::TestWorld world;
    runner::GameController* gc = nullptr;
    runner::PlayerController* player = nullptr;
    runner::UIControl* ui = nullptr;
};

}  // namespace runner_test
