/*
 * Watches the Escape key and passes it to the visit screen's back button, with is_back as a gate
 * that Rearm opens again after half a second.
 */
#include "visit/game_control.h"

#include "core/boot/scene_controller.h"
#include "core/scene_names.h"
#include "engine/flow/coroutine.h"
#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "visit/ui_player_move.h"

namespace visit {

void GameControl::Awake() {
    is_back = true;
    engine::Application::targetFrameRate = 30;
    // The time scale is global, so a value left by an earlier scene would otherwise carry over.
    engine::Time::timeScale = 1.0f;
}

void GameControl::Update() {
    // GetKey stays true while the key is held; the gate limits a long press to one pass per 0.5 s.
    if (!is_back || !engine::Input::GetKey(engine::KeyCode::Escape)) return;
    is_back = false;
    StartCoroutine(Rearm());
    auto* sc = core::SceneController::instance.get();
    if (!sc || !sc->Is_Loading) return;
    if (engine::SceneManager::GetActiveScene().name() == core::kVisitScene && UIPlayerMove::instance)
        UIPlayerMove::instance->ButtonBack();
}

engine::Coroutine GameControl::Rearm() {
    co_await engine::Wait(0.5f);
    is_back = true;
}

void GameControl::Reflect(engine::TypeBuilder<GameControl>& t) { t.Field("is_back", &GameControl::is_back); }

}  // namespace visit
