// PlayerTaskHook: the measuring half of the task system on every spawned animal. Once a second
// (its own accumulator of frame time) it credits the four time counters of its record (the record
// whose animal name is this object's name) and refreshes the task panel; the animal controller
// calls OnJumpBegin when a jump leaves the ground (the hip ray found it) and OnEnterWater when the
// animal falls into the water.
#pragma once

#include "engine/object/game_object.h"
#include "visit/visit_rules.h"

namespace core {
struct PlayerData;
}

namespace visit {

class AnimalController;

class PlayerTaskHook : public engine::Component {
    WT_COMPONENT(PlayerTaskHook)
public:
    SecondClock clock;

    void OnJumpBegin();
    void OnEnterWater();
    // This animal's record in the scene controller, or null.
    core::PlayerData* Record() const;

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<PlayerTaskHook>& t);

private:
    static void Refresh();
    AnimalController* controller_ = nullptr;
};

}  // namespace visit
