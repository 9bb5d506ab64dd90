#include "core/boot/scene_controller.h"

#include "core/boot/boot_hooks.h"
#include "engine/flow/coroutine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/ui/graphics.h"

namespace core {

void SceneController::Awake() { instance = this; }

void SceneController::LoadingScene(const std::string& name) {
    if (!Is_Loading) return;
    if (!engine::SceneManager::Exists(name)) {
        engine::Log::Error("SceneController: no scene named '" + name + "'");
        return;
    }
    Is_Loading = false;
    StartCoroutine(LoadRoutine(name));
}

engine::Coroutine SceneController::LoadRoutine(std::string name) {
    BootHooks::HideBanner();
    if (_panel) _panel->SetActive(true);
    co_await engine::Wait(kPanelWait);

    op = engine::SceneManager::LoadSceneAsync(name);
    op->allowSceneActivation = false;
    displayed_ = 0;
    if (engine::ProgressBar* bar = mLoadingProgressBar.get()) bar->value = 0.0f;
    for (;;) {
        // Target in whole steps: the load's progress until it reaches 0.9, then all of it.
        const int target = op->progress < 0.9f ? int(op->progress * float(kSteps)) : kSteps;
        if (displayed_ < target) {
            ++displayed_;
            if (engine::ProgressBar* bar = mLoadingProgressBar.get()) bar->value = displayProgress();
        }
        if (target == kSteps && displayed_ >= target) break;
        co_await engine::NextFrame();
    }
    op->allowSceneActivation = true;
}

void SceneController::Reflect(engine::TypeBuilder<SceneController>& t) {
    t.Field("Is_Loading", &SceneController::Is_Loading);
    t.Get("displayProgress", [](const SceneController& c) { return c.displayProgress(); });
    t.Op("LoadingScene", &SceneController::LoadingScene);
}

}  // namespace core

namespace core {
WT_STATIC_RESET(BootHooks::Reset)
}  // namespace core
