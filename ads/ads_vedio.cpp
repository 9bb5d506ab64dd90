#include "ads/ads_vedio.h"

#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/state/game_prefs_key.h"
#include "engine/flow/coroutine.h"
#include "engine/log/log.h"
#include "engine/time/random.h"

namespace ads {

AdsVedio::~AdsVedio() {
    if (listening_) engine::VideoAdNetwork::RemoveListener(this);
}

void AdsVedio::Awake() { instace = this; }

void AdsVedio::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    engine::VideoAdNetwork::AddListener(this);
    listening_ = true;
    StartCoroutine(WaitToGiftVisible());
}

void AdsVedio::OnDestroy() {
    if (listening_) {
        engine::VideoAdNetwork::RemoveListener(this);
        listening_ = false;
    }
}

engine::Coroutine AdsVedio::WaitToGiftVisible() {
    co_await engine::Wait(kGiftDelaySeconds);
    // Not hidden again here: the gift stays for further videos while the scene lives.
    if (MobileAdsManager* m = MobileAdsManager::Instance.get(); m && m->IsRewardedVideoReady())
        if (engine::GameObject* p = panel.get()) p->SetActive(true);
}

void AdsVedio::ShowVideo() {
    engine::GameObject* p = panel.get();
    if (!p || !p->activeInHierarchy()) return;
    core::AudioManager::PlayButtonClick();
    if (MobileAdsManager* m = MobileAdsManager::Instance.get(); m && m->IsRewardedVideoReady()) {
        VideoAdShow = true;
        engine::VideoAdNetwork::Show(engine::kRewardedVideoPlacement);
    }
}

void AdsVedio::OnVideoAdFinished(const std::string& placement, engine::ShowResult result) {
    const bool mine = VideoAdShow && placement == engine::kRewardedVideoPlacement;
    VideoAdShow = false;
    if (result == engine::ShowResult::Failed) {
        engine::Log::Warning(MobileAdsManager::kVideoFailedWarning);
        return;
    }
    if (!mine || result != engine::ShowResult::Finished) return;
    engine::Log::Info("The ad was successfully shown.");
    core::AudioManager::PlayButtonGetCoin();
    core::GamePrefsKey::AddGameCoins(engine::Random::Range(kMinCoins, kMaxCoins + 1));
}

void AdsVedio::Reflect(engine::TypeBuilder<AdsVedio>& t) {
    t.Op("ShowVideo", &AdsVedio::ShowVideo);
    t.Get("VideoAdShow", [](const AdsVedio& g) { return g.videoAdShow(); });
    t.Get("panelActive", [](const AdsVedio& g) {
        engine::GameObject* p = g.panel.get();
        return p != nullptr && p->activeInHierarchy();
    });
}

}  // namespace ads
