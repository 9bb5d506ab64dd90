/*
 * Turns what one animal does into counters on its record: jumps and dives at once, time once a
 * second. After each change Refresh passes control to the panel, which ends in the manager's
 * ChangeTaskResult, so a task can complete on the very event that reaches its target.
 */
#include "visit/player_task_hook.h"

#include "core/state/player_data.h"
#include "engine/time/time.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/ui_player_move.h"

namespace visit {

void PlayerTaskHook::Awake() { controller_ = GetComponent<AnimalController>(); }

core::PlayerData* PlayerTaskHook::Record() const {
    auto* manager = PlayerSceneVisitManager::instance.get();
    return manager ? manager->RecordFor(gameObject()->name) : nullptr;
}

// Only one path is taken, because the panel's refresh itself ends with ChangeTaskResult.
void PlayerTaskHook::Refresh() {
    if (UIPlayerMove::instance)
        UIPlayerMove::instance->ChangePanelTaskData();
    else if (PlayerSceneVisitManager::instance)
        PlayerSceneVisitManager::instance->ChangeTaskResult();  // no panel: completion still works
}

void PlayerTaskHook::OnJumpBegin() {
    if (core::PlayerData* r = Record()) {
        ++r->JumpCount;
        Refresh();
    }
}

void PlayerTaskHook::OnEnterWater() {
    if (core::PlayerData* r = Record()) {
        ++r->DivingCount;
        Refresh();
    }
}

void PlayerTaskHook::Update() {
    if (!clock.Advance(engine::Time::deltaTime)) return;
    // Looked up anew each second, as the manager may have rebuilt its records.
    core::PlayerData* r = Record();
    if (!r) return;
    AnimalMoment now;
    // Tried again here in case the controller was added after Awake.
    if (!controller_) controller_ = GetComponent<AnimalController>();
    if (controller_) {
        now.speedValue = controller_->speed;
        now.swimming = controller_->isSwimming;
        now.inWater = controller_->inWater;
    }
    CountSecond(*r, now);
    Refresh();
}

void PlayerTaskHook::Reflect(engine::TypeBuilder<PlayerTaskHook>& t) {
    t.Get("accumulator", [](const PlayerTaskHook& h) { return h.clock.accumulated; });
}

}  // namespace visit
