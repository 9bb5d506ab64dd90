// UILoading: the loading screen between the splash and the hub. When created it loads
// `_sceneToLoad` asynchronously with the activation held back; the bar's fill follows the load's
// progress at `ProgressBarSpeed` fill units per second (never past its target, either way), runs
// on to 1 once the load reaches 0.9, and when it is full the hub replaces the loading screen.
//
// The first frame in which the fill is at least 0.6 and the ads manager reports an interstitial
// ready (BootHooks), it shows the interstitial, once. Without an ads manager there is no ad.
#pragma once

#include <memory>
#include <string>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace engine {
struct AsyncOperation;
class Image;
}  // namespace engine

namespace core {

class UILoading : public engine::Component {
    WT_COMPONENT(UILoading)
public:
    static constexpr float kAdsFill = 0.6f;

    engine::Ref<engine::Image> LoadingProgressBar;  // a filled image; set per scene
    float ProgressBarSpeed = 2.0f;                  // fill units per second
    std::string _sceneToLoad = "SceneMain";
    float _fillTarget = 0.0f;
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;
    bool IsShowAds = false;  // the interstitial has been shown

    // The bar's fill, 0..1 (kept here too, so the screen also finishes without a bar).
    float fill() const { return fill_; }

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<UILoading>& t);

private:
    engine::Coroutine LoadRoutine();
    float fill_ = 0.0f;
};

}  // namespace core
