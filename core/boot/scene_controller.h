// SceneController: the one way the hub, the visit scene, the task board and the mini-game
// selector change scene, behind a loading panel. Callers test that `instance` exists:
//
//   if (core::SceneController::instance) core::SceneController::instance->LoadingScene("SceneVisit");
//
// LoadingScene: hides the banner ad, shows `_panel`, waits 0.5 s, then loads the scene
// asynchronously with its activation held back while the panel's bar counts up by 0.01 per
// frame towards the load's progress (1 once the load reaches 0.9). When the bar is full the new
// scene replaces this one: a change lasts at least 0.5 s plus 100 frames. Without a panel or bar
// the scene still loads; only the display is skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace engine {
struct AsyncOperation;
class ProgressBar;
}  // namespace engine

namespace core {

class SceneController : public engine::Component {
    WT_COMPONENT(SceneController)
public:
    static constexpr float kPanelWait = 0.5f;  // seconds between the call and the load
    static constexpr int kSteps = 100;         // the bar moves 1/kSteps per frame

    static inline engine::Ref<SceneController> instance;  // the controller of the current scene

    engine::Ref<engine::GameObject> _panel;                // set per scene; may be absent
    engine::Ref<engine::ProgressBar> mLoadingProgressBar;  // the panel's bar
    // True while the controller accepts a change; false from the first accepted call on (the next
    // scene brings its own controller).
    bool Is_Loading = true;
    std::shared_ptr<engine::AsyncOperation> op;

    // Changes to the named scene. Ignored while a change is under way and for a name that is not
    // in the scene list (logged), so neither can leave the panel up for good.
    void LoadingScene(const std::string& name);

    // The value the bar shows, 0..1.
    float displayProgress() const { return float(displayed_) / float(kSteps); }

    void Awake() override;
    static void Reflect(engine::TypeBuilder<SceneController>& t);

private:
    engine::Coroutine LoadRoutine(std::string name);
    int displayed_ = 0;  // in steps of 1/kSteps, so 100 steps land on 1 exactly
};

}  // namespace core
