// LoadingRotation: when created, waits 2 seconds of game time and then loads the first scene of
// the build (index 0) asynchronously: the whole game starts over from the logo.
#pragma once

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace core {

class LoadingRotation : public engine::Component {
    WT_COMPONENT(LoadingRotation)
public:
    static constexpr float kWaitSeconds = 2.0f;

    void Awake() override;

private:
    engine::Coroutine WaitThenRestart();
};

}  // namespace core
