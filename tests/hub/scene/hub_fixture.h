// A headless hub: the ads networks of the ads tests (deterministic, store links recorded), an
// empty store (a new player), English texts, and "SceneMain" built and started. Helpers reach
// the hub's components and tap the map the way a finger does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_test_fixture.h"
#include "ads/ui_more_games.h"
#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/render/scene/camera.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "hub/hub_scene.h"
#include "hub/map.h"
#include "hub/panels.h"

namespace hub_test {

using core::GamePrefsKey;
using hub::PLayerHouseGround;
using hub::PlayerSceneMainManager;

class HubTest : public ads_test::AdsTest {
protected:
    HubTest() {
        ResetCore();
        engine::Localization::SetLanguage("English");
        hub::RegisterHubScene();
    }
    ~HubTest() override {
        ResetCore();
        engine::Application::isQuitting = false;
    }
    static void ResetCore() {
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::SceneController::instance.reset();
        core::AudioManager::instance.reset();
        core::AudioManager::musicVolume = 0.75f;
        core::AudioManager::sfxVolume = 0.75f;
    }

    // Builds the hub and runs its first frame (every component has started).
    void EnterHub(bool closeMoreGames = true) {
        engine::SceneManager::LoadScene(core::kHubScene);
        world.Step();
        ASSERT_EQ(ActiveScene(), core::kHubScene);
        world.Step();
        if (closeMoreGames && ads::UIMoreGames::instance) ads::UIMoreGames::instance->CloseMore();
    }

    static PlayerSceneMainManager& Manager() { return *PlayerSceneMainManager::instance; }
    static PLayerHouseGround& House(int tag) { return *Manager()._house.at(size_t(tag)); }
    static hub::UIShop& Shop() { return *hub::UIShop::instance; }
    static hub::UIHouse& HousePanel() { return *hub::UIHouse::instance; }
    static hub::UITask& Board() { return *hub::UITask::instance; }
    static hub::UIControl& Menu() { return *hub::UIControl::instance; }

    // Where a house's tap box shows on the map camera's screen.
    static glm::vec2 ScreenOf(int tag) {
        engine::Camera* cam = Manager().maincamera.get();
        const glm::vec3 p =
            cam->WorldToScreenPoint(House(tag).transform().position() + glm::vec3(0, 1.0f, 0));
        return {p.x, p.y};
    }
    // A finger down at `from` and up at `to`, one frame each, then a frame for the tap handler.
    void Touch(glm::vec2 from, glm::vec2 to) {
        engine::UI::Layout();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, from.x, from.y);
        world.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Moved, to.x, to.y);
        world.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, to.x, to.y);
        world.Step();
        world.Step();
    }
    void TapHouse(int tag) {
        const glm::vec2 p = ScreenOf(tag);
        Touch(p, p);
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    static std::string Prompt() {
        return hub::UIPrompt::instance && hub::UIPrompt::instance->_panel->activeSelf()
                   ? hub::UIPrompt::instance->text()
                   : "";
    }
    static engine::Button* ButtonIn(engine::GameObject* root, const char* path) {
        engine::GameObject* o = root ? root->FindChild(path) : nullptr;
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
};

}  // namespace hub_test
