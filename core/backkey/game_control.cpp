#include "core/backkey/game_control.h"

#include "core/boot/scene_controller.h"
#include "core/scene_names.h"
#include "engine/flow/coroutine.h"
#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/time/application.h"
#include "engine/time/time.h"

namespace core {

void GameControl::Awake() {
    is_back = true;
    engine::Application::targetFrameRate = kFrameRate;
    engine::Screen::neverSleep = true;
    engine::Time::timeScale = 1.0f;
}

void GameControl::Start() { is_back = true; }

void GameControl::Update() {
    if (is_back && engine::Input::GetKey(engine::KeyCode::Escape)) BackAction();
}

void GameControl::BackAction() {
    is_back = false;
    StartCoroutine(Rearm());
    SceneController* controller = SceneController::instance.get();
    if (!controller || !controller->Is_Loading) return;
    ++actions;
    const std::string& scene = engine::SceneManager::GetActiveScene().name();
    if (scene == kSelectorScene) {
        controller->LoadingScene(kHubScene);
    } else if (scene == kHubScene || scene == kVisitScene) {
        if (sceneBack) sceneBack();
    }
}

engine::Coroutine GameControl::Rearm() {
    // Real time: the key re-arms even if a panel paused the game.
    co_await engine::WaitRealtime(kRearmSeconds);
    is_back = true;
}

void GameControl::Reflect(engine::TypeBuilder<GameControl>& t) {
    t.Op("BackAction", &GameControl::BackAction);
    t.Field("is_back", &GameControl::is_back);
    t.Field("actions", &GameControl::actions);
}

}  // namespace core
