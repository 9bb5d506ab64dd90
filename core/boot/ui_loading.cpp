#include "core/boot/ui_loading.h"

#include <algorithm>

#include "core/boot/boot_hooks.h"
#include "engine/flow/coroutine.h"
#include "engine/object/scene.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"

namespace core {

void UILoading::Awake() {
    if (engine::Image* bar = LoadingProgressBar.get()) fill_ = bar->fillAmount;
    StartCoroutine(LoadRoutine());
}

engine::Coroutine UILoading::LoadRoutine() {
    _asyncOperation = engine::SceneManager::LoadSceneAsync(_sceneToLoad);
    _asyncOperation->allowSceneActivation = false;
    while (_asyncOperation->progress < 0.9f) {
        _fillTarget = _asyncOperation->progress;
        co_await engine::NextFrame();
    }
    _fillTarget = 1.0f;
    while (fill_ != _fillTarget) co_await engine::NextFrame();
    _asyncOperation->allowSceneActivation = true;
}

void UILoading::Update() {
    const float step = ProgressBarSpeed * engine::Time::deltaTime;
    if (fill_ < _fillTarget)
        fill_ = std::min(_fillTarget, fill_ + step);
    else if (fill_ > _fillTarget)
        fill_ = std::max(_fillTarget, fill_ - step);
    if (engine::Image* bar = LoadingProgressBar.get()) bar->fillAmount = fill_;

    if (fill_ >= kAdsFill && !IsShowAds && BootHooks::InterstitialReady()) {
        IsShowAds = true;
        BootHooks::ShowInterstitial();
    }
}

void UILoading::Reflect(engine::TypeBuilder<UILoading>& t) {
    t.Field("ProgressBarSpeed", &UILoading::ProgressBarSpeed);
    t.Field("_sceneToLoad", &UILoading::_sceneToLoad);
    t.Field("_fillTarget", &UILoading::_fillTarget);
    t.Field("IsShowAds", &UILoading::IsShowAds);
    t.Get("fill", [](const UILoading& l) { return l.fill(); });
}

}  // namespace core
