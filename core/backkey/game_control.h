// GameControl: the phone's back key (escape) in the hub, the visit scene and the mini-game
// selector, one per scene. When it is created it sets the frame rate to 30, keeps the screen
// awake and sets the time scale back to 1 (a mini-game may have left it at 0).
//
// While the back key is held and the key is armed (`is_back`), the back action runs once and the
// key re-arms 0.5 s later, so a held key acts at most every 0.5 s. The action does nothing
// without a scene controller or while a scene change is under way (`Is_Loading` false); else, by
// the active scene:
//   "LittleGameSelector"  back to "SceneMain" through the loading panel
//   "SceneMain"           `sceneBack`: the hub's closes in their fixed order, else quit
//   "SceneVisit"          `sceneBack`: the visit controls' back action
//   any other scene       nothing
// `sceneBack` is set by the scene's assembly (core knows nothing of the hub or the visit scene).
#pragma once

#include <functional>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace core {

class GameControl : public engine::Component {
    WT_COMPONENT(GameControl)
public:
    static constexpr float kRearmSeconds = 0.5f;
    static constexpr int kFrameRate = 30;

    bool is_back = true;
    std::function<void()> sceneBack;  // set per scene (hub, visit)
    int actions = 0;                  // back actions run (inspection)

    // The back action now (what a held key does when armed), re-arming after 0.5 s.
    void BackAction();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<GameControl>& t);

private:
    engine::Coroutine Rearm();
};

}  // namespace core
