// AdsVedio: the gift on the hub map. Five seconds after it starts it shows `panel` when a rewarded
// video is available; a tap on the gift (the map's tap handling calls ShowVideo) plays the
// "rewardedVideo" placement and, when that video is watched to the end, pays 30 to 49 coins.
//
// The rewarded-video protocol: every registered listener hears every finished callback, whoever
// started the video. The gift pays only when its own flag (VideoAdShow) is set, the placement is
// "rewardedVideo" and the result is Finished; any finished callback clears the flag.
//
// Put the component on an object that stays active, with `panel` (the visible gift) under it or
// elsewhere: the timed sequence runs on this object.
#pragma once

#include <string>

#include "engine/flow/coroutine.h"
#include "engine/net/video_ad_network.h"
#include "engine/object/game_object.h"

namespace ads {

class AdsVedio : public engine::Component, public engine::VideoAdListener {
    WT_COMPONENT(AdsVedio)
public:
    static constexpr float kGiftDelaySeconds = 5.0f;
    static constexpr int kMinCoins = 30;  // inclusive
    static constexpr int kMaxCoins = 49;  // inclusive

    static inline engine::Ref<AdsVedio> instace;  // the last created

    engine::Ref<engine::GameObject> panel;  // the gift object to show; set per scene

    // The tap on the gift: nothing unless `panel` is active.
    void ShowVideo();
    bool videoAdShow() const { return VideoAdShow; }

    void OnVideoAdFinished(const std::string& placement, engine::ShowResult result) override;

    ~AdsVedio() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<AdsVedio>& t);

private:
    engine::Coroutine WaitToGiftVisible();

    bool VideoAdShow = false;  // a rewarded video this gift started is playing
    bool enabledOnce_ = false;
    bool listening_ = false;
};

}  // namespace ads
