// GameControl of the visit scene: the back key. When the scene starts it sets the frame rate to
// 30 and the time scale to 1; while Escape (the phone's back key) is held it runs the controls'
// ButtonBack at most once every 0.5 s, and never while a scene change is under way or without a
// scene controller.
#pragma once

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace visit {

class GameControl : public engine::Component {
    WT_COMPONENT(GameControl)
public:
    bool is_back = true;

    void Awake() override;
    void Start() override { is_back = true; }
    void Update() override;
    static void Reflect(engine::TypeBuilder<GameControl>& t);

private:
    engine::Coroutine Rearm();
};

}  // namespace visit
