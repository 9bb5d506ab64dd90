// Logo: the first scene's component. When created it waits `sleepTime` seconds of game time and
// then loads "Main" (the splash).
#pragma once

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace core {

class Logo : public engine::Component {
    WT_COMPONENT(Logo)
public:
    float sleepTime = 5.0f;  // seconds on the logo

    void Awake() override;
    static void Reflect(engine::TypeBuilder<Logo>& t);

private:
    engine::Coroutine ShowThenLoad();
};

}  // namespace core
