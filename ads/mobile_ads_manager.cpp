#include "ads/mobile_ads_manager.h"

#include <cstdio>
#include <utility>

#include "ads/ads_clock.h"
#include "engine/log/log.h"
#include "engine/net/ad_networks.h"
#include "engine/net/ad_settings.h"
#include "engine/object/scene.h"
#include "engine/time/time.h"

namespace ads {

using engine::Log::Info;
using engine::Log::Warning;

// ---- the date gate -----------------------------------------------------------------------------

bool MobileAdsManager::IsCanRequestAds() { return AdsClock::AdsAllowedToday(); }

// ---- start-up ------------------------------------------------------------------------------------

MobileAdsManager::MobileAdsManager() : queue_(std::make_shared<EventQueue>()) {
    const engine::AdSettings& s = engine::AdNetworks::settings();
    BannerId = s.bannerUnitId;
    InterstitalId = s.interstitialUnitId;
    RewardAdId = s.rewardedUnitId;
}

MobileAdsManager::~MobileAdsManager() {
    if (listening_) engine::VideoAdNetwork::RemoveListener(this);
}

void MobileAdsManager::Awake() {
    // One manager per process: a second one (a boot scene entered again) removes itself.
    int live = 0;
    for (MobileAdsManager* m : engine::FindObjectsOfType<MobileAdsManager>())
        if (!m->duplicate_ && !m->gameObject()->destroyQueued()) ++live;
    MobileAdsManager* current = Instance.get();
    if (live > 1 || (current && current != this)) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }

    engine::KeepAcrossLoads(gameObject());
    Instance = this;

    Info("MobileAdsManager: initialising the display ad network");
    engine::Ref<MobileAdsManager> self(this);
    engine::DisplayAdNetwork::Initialize([self](const engine::AdInitStatus&) {
        // Possibly on the network's thread: the rest happens in the frame.
        engine::DisplayAdNetwork::RunOnMainThread([self] {
            if (MobileAdsManager* m = self.get()) m->OnDisplayInitialized();
        });
    });

    engine::VideoAdNetwork::AddListener(this);
    listening_ = true;
    if (!engine::VideoAdNetwork::isInitialized()) {
        const engine::AdSettings& s = engine::AdNetworks::settings();
        engine::VideoAdNetwork::Initialize(s.videoGameId, s.videoTestMode);
    }
}

void MobileAdsManager::OnDisplayInitialized() {
    AdsInitComplete = true;
    // Loaded early; it stays hidden until some scene marks it as wanted.
    RequestBannerDown();
    RequestInterstitial();
}

void MobileAdsManager::OnDestroy() {
    if (duplicate_) return;
    if (listening_) {
        engine::VideoAdNetwork::RemoveListener(this);
        listening_ = false;
    }
    std::lock_guard lock(queue_->mutex);
    queue_->events.clear();
}

engine::AdRequest MobileAdsManager::CreateAdRequest() {
    engine::AdRequest request;
    request.tagForChildDirectedTreatment = true;
    return request;
}

std::function<void()> MobileAdsManager::Signal(
    EventKind kind, const std::shared_ptr<engine::ad_detail::DisplayAd>& ad) const {
    std::weak_ptr<EventQueue> queue = queue_;
    std::weak_ptr<engine::ad_detail::DisplayAd> weakAd = ad;  // the ad holds this handler
    return [queue, weakAd, kind] {
        if (auto q = queue.lock()) q->Push(Event{kind, weakAd.lock(), {}, {}});
    };
}

std::function<void(const std::string&)> MobileAdsManager::SignalMessage(
    EventKind kind, const std::shared_ptr<engine::ad_detail::DisplayAd>& ad) const {
    std::weak_ptr<EventQueue> queue = queue_;
    std::weak_ptr<engine::ad_detail::DisplayAd> weakAd = ad;
    return [queue, weakAd, kind](const std::string& message) {
        if (auto q = queue.lock()) q->Push(Event{kind, weakAd.lock(), message, {}});
    };
}

// ---- banners -------------------------------------------------------------------------------------

void MobileAdsManager::ShowBannerAds(engine::TextAnchor anchor) {
    const bool top = anchor == engine::TextAnchor::UpperCenter;
    if (!top && anchor != engine::TextAnchor::LowerCenter) return;
    if (!IsCanRequestAds()) return;
    if (top) {
        IsUpperBanner = true;
        if (bannerViewTop)
            bannerViewTop->Show();
        else
            RequestBannerTop();
    } else {
        IsLowerBanner = true;
        if (bannerViewDown)
            bannerViewDown->Show();
        else
            RequestBannerDown();
    }
}

void MobileAdsManager::HideBannerAds() {
    if (IsUpperBanner) {
        IsUpperBanner = false;
        if (bannerViewTop) bannerViewTop->Hide();
    }
    if (IsLowerBanner) {
        IsLowerBanner = false;
        if (bannerViewDown) bannerViewDown->Hide();
    }
}

void MobileAdsManager::DestroyBanner() {
    IsUpperBanner = IsLowerBanner = false;
    if (bannerViewTop) bannerViewTop->Destroy();
    if (bannerViewDown) bannerViewDown->Destroy();
    bannerViewTop.reset();
    bannerViewDown.reset();
}

void MobileAdsManager::RequestBannerTop() { RequestBanner(engine::AdPosition::Top); }
void MobileAdsManager::RequestBannerDown() { RequestBanner(engine::AdPosition::Bottom); }

std::shared_ptr<engine::BannerView> MobileAdsManager::RequestBanner(engine::AdPosition position) {
    if (!IsCanRequestAds() || !AdsInitComplete) return nullptr;
    const bool top = position == engine::AdPosition::Top;
    Info(top ? "RequestBannerTop" : "RequestBannerDown");
    std::shared_ptr<engine::BannerView>& slot = top ? bannerViewTop : bannerViewDown;
    if (slot) slot->Destroy();
    slot = engine::DisplayAdNetwork::CreateBanner(BannerId, engine::AdSize::Banner(), position);
    // A banner shows itself when it loads; one nobody wants stays off the screen from the start
    // rather than flashing up until its loaded event is handled in the next frame.
    if (!(top ? IsUpperBanner : IsLowerBanner)) slot->Hide();
    slot->OnAdLoaded.Add(Signal(EventKind::BannerLoaded, slot));
    slot->LoadAd(CreateAdRequest());
    return slot;
}

// ---- interstitial --------------------------------------------------------------------------------

void MobileAdsManager::RequestInterstitial() {
    if (!IsCanRequestAds() || !AdsInitComplete) return;
    const float now = engine::Time::time;
    if (IsInterstitialLoading && now - beforeTime < kRequestTimeoutSeconds) {
        Info("Interstitial Is Loading");
        return;
    }
    Info("RequestInterstitial");
    IsInterstitialLoading = true;
    beforeTime = now;

    if (interstitial) interstitial->Destroy();
    interstitial = engine::DisplayAdNetwork::CreateInterstitial(InterstitalId);
    interstitial->OnAdLoaded.Add(Signal(EventKind::InterstitialLoaded, interstitial));
    interstitial->OnAdClosed.Add(Signal(EventKind::InterstitialClosed, interstitial));
    interstitial->OnAdFailedToLoad.Add(SignalMessage(EventKind::InterstitialFailedToLoad, interstitial));
    interstitial->OnAdFailedToShow.Add(SignalMessage(EventKind::InterstitialFailedToShow, interstitial));
    interstitial->LoadAd(CreateAdRequest());
}

void MobileAdsManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        RequestInterstitial();
}

bool MobileAdsManager::IsInterstitialReady() const {
    return IsCanRequestAds() && interstitial && interstitial->IsLoaded();
}

// An interstitial that closed, or that could not be shown at all: either way it is over, so the
// next one is requested and whoever waits for the close hears of it (a scene change waiting on an
// ad that never appeared would otherwise never happen). Each ad ends once.
void MobileAdsManager::HandleInterstitialEnded(const std::shared_ptr<engine::ad_detail::DisplayAd>& ad) {
    if (ad && ad == lastEndedInterstitial_.lock()) return;
    lastEndedInterstitial_ = ad;
    IsInterstitialLoading = false;
    RequestInterstitial();
    IsInterstitialClosed = true;
}

// ---- full-screen ads with a scene change ----------------------------------------------------------

void MobileAdsManager::ShowInterstitialAds(const std::string& nextScene) {
    NextSceneName = nextScene;
    if (IsInterstitialReady()) {
        // Once: a second call before the close must not load the scene twice.
        if (!InterstitialClosed.Contains(ownCloseToken_))
            ownCloseToken_ = InterstitialClosed.Add([this] { OnOwnInterstitialClosed(); });
        ShowInterstitial();
        return;
    }
    const bool videoReady = IsVideoReady();
    RequestInterstitial();  // for next time
    if (videoReady)
        ShowSpecialVideo(nextScene);
    else if (!NextSceneName.empty())
        engine::SceneManager::LoadSceneAsync(NextSceneName);
}

void MobileAdsManager::OnOwnInterstitialClosed() {
    InterstitialClosed.Remove(ownCloseToken_);
    ownCloseToken_ = 0;
    if (!NextSceneName.empty()) engine::SceneManager::LoadSceneAsync(NextSceneName);
}

void MobileAdsManager::ShowSpecialVideo(const std::string& nextScene) {
    NextSceneName = nextScene;
    if (IsVideoReady()) {
        SceneVideo = true;
        engine::VideoAdNetwork::Show(engine::kVideoPlacement);
    } else if (!NextSceneName.empty()) {
        engine::SceneManager::LoadScene(NextSceneName);
    }
}

// ---- the video network -----------------------------------------------------------------------------

bool MobileAdsManager::IsVideoReady() const {
    return IsCanRequestAds() && engine::VideoAdNetwork::IsReady(engine::kVideoPlacement);
}

bool MobileAdsManager::IsRewardedVideoReady() const {
    return IsCanRequestAds() && engine::VideoAdNetwork::IsReady(engine::kRewardedVideoPlacement);
}

void MobileAdsManager::ShowVideoAd() {
    if (IsCanRequestAds()) engine::VideoAdNetwork::Show(engine::kVideoPlacement);
}

void MobileAdsManager::OnVideoAdFinished(const std::string&, engine::ShowResult result) {
    if (result == engine::ShowResult::Failed) Warning(kVideoFailedWarning);
    // Whatever the result: the player wanted to leave.
    if (SceneVideo && !NextSceneName.empty()) engine::SceneManager::LoadScene(NextSceneName);
    SceneVideo = false;
}

// ---- the display network's rewarded ad -------------------------------------------------------------

void MobileAdsManager::RequestRewardedAd() {
    const float now = engine::Time::time;
    if (IsRewardAdLoading && now - beforeRewardAdTime < kRequestTimeoutSeconds) {
        Info("RewardedAd Is Loading");
        return;
    }
    Info("RequestRewardedAd");
    IsRewardAdLoading = true;
    beforeRewardAdTime = now;

    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = engine::DisplayAdNetwork::CreateRewardedAd(RewardAdId);
    rewardedAd->OnAdLoaded.Add(Signal(EventKind::RewardedLoaded, rewardedAd));
    rewardedAd->OnAdFailedToLoad.Add(SignalMessage(EventKind::RewardedFailedToLoad, rewardedAd));
    rewardedAd->OnAdOpening.Add(Signal(EventKind::RewardedOpening, rewardedAd));
    rewardedAd->OnAdFailedToShow.Add(SignalMessage(EventKind::RewardedFailedToShow, rewardedAd));
    std::weak_ptr<EventQueue> queue = queue_;
    std::weak_ptr<engine::ad_detail::DisplayAd> weakAd = rewardedAd;
    rewardedAd->OnUserEarnedReward.Add([queue, weakAd](const engine::AdReward& reward) {
        if (auto q = queue.lock()) q->Push(Event{EventKind::RewardedEarned, weakAd.lock(), {}, reward});
    });
    rewardedAd->OnAdClosed.Add(Signal(EventKind::RewardedClosed, rewardedAd));
    rewardedAd->LoadAd(CreateAdRequest());
}

void MobileAdsManager::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        IsRewardFinished = false;
        rewardedAd->Show();
    } else {
        Info("Rewarded ad is not ready yet");
    }
}

bool MobileAdsManager::IsRewardedAdReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

// ---- the per-frame step ------------------------------------------------------------------------------

void MobileAdsManager::HandleEvent(Event& e) {
    using K = EventKind;
    const bool currentInterstitial = e.ad && e.ad == interstitial;
    const bool currentRewarded = e.ad && e.ad == rewardedAd;
    switch (e.kind) {
        case K::BannerLoaded: {
            const bool top = e.ad && e.ad == bannerViewTop;
            const bool down = e.ad && e.ad == bannerViewDown;
            if (!top && !down) return;  // replaced or destroyed since
            engine::BannerView& banner = *(top ? bannerViewTop : bannerViewDown);
            if (top ? IsUpperBanner : IsLowerBanner)
                banner.Show();
            else
                banner.Hide();
            Info(top ? "HandleAdLoaded Top event received" : "HandleAdLoaded Down event received");
            return;
        }
        case K::InterstitialLoaded:
            if (currentInterstitial) Info("HandleInterstitialLoaded event received");
            return;
        case K::InterstitialFailedToLoad:
            if (!currentInterstitial) return;
            IsInterstitialLoading = false;  // no retry: the next call that wants one asks again
            Info("HandleInterstitialFailedToLoad event received with message: " + e.message);
            return;
        case K::InterstitialFailedToShow:
            Info("HandleInterstitialFailedToShow event received with message: " + e.message);
            HandleInterstitialEnded(e.ad);
            return;
        case K::InterstitialClosed:
            Info("HandleInterstitialClosed event received");
            HandleInterstitialEnded(e.ad);
            return;
        case K::RewardedLoaded:
            Info("HandleRewardedAdLoaded event received");
            return;
        case K::RewardedFailedToLoad:
            Info("HandleRewardedAdFailedToLoad event received with message: " + e.message);
            if (currentRewarded) IsRewardAdLoading = false;
            return;
        case K::RewardedOpening:
            Info("HandleRewardedAdOpening event received");
            return;
        case K::RewardedFailedToShow:
            Info("HandleRewardedAdFailedToShow event received with message: " + e.message);
            return;
        case K::RewardedEarned: {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%g", e.reward.amount);
            Info("HandleRewardedAdRewarded event received for " + std::string(amount) + " " + e.reward.type);
            IsRewardFinished = true;
            return;
        }
        case K::RewardedClosed:
            Info("HandleRewardedAdClosed event received");
            IsRewardAdLoading = false;
            RequestRewardedAd();
            IsRewardAdClosed = true;
            return;
    }
}

void MobileAdsManager::Update() {
    if (duplicate_) return;
    {
        std::lock_guard lock(queue_->mutex);
        draining_.swap(queue_->events);  // the queue keeps the emptied vector's room
    }
    for (Event& e : draining_) HandleEvent(e);
    draining_.clear();

    if (IsInterstitialClosed) {
        IsInterstitialClosed = false;
        if (!InterstitialClosed.empty()) InterstitialClosed.Invoke();
    }
    if (IsRewardAdClosed) {
        IsRewardAdClosed = false;
        if (!RewardAdClosed.empty()) RewardAdClosed.Invoke();
    }
}

void MobileAdsManager::Reflect(engine::TypeBuilder<MobileAdsManager>& t) {
    t.Field("BannerId", &MobileAdsManager::BannerId);
    t.Field("InterstitalId", &MobileAdsManager::InterstitalId);
    t.Field("RewardAdId", &MobileAdsManager::RewardAdId);
    t.Field("NextSceneName", &MobileAdsManager::NextSceneName);
    t.Field("beforeTime", &MobileAdsManager::beforeTime);
    t.Field("IsInterstitialLoading", &MobileAdsManager::IsInterstitialLoading);
    t.Field("beforeRewardAdTime", &MobileAdsManager::beforeRewardAdTime);
    t.Field("IsRewardAdLoading", &MobileAdsManager::IsRewardAdLoading);
    t.Field("IsRewardFinished", &MobileAdsManager::IsRewardFinished);
    t.Field("AdsInitComplete", &MobileAdsManager::AdsInitComplete);
    t.Field("IsUpperBanner", &MobileAdsManager::IsUpperBanner);
    t.Field("IsLowerBanner", &MobileAdsManager::IsLowerBanner);
    t.Field("SceneVideo", &MobileAdsManager::SceneVideo);
    t.Get("interstitialReady", [](const MobileAdsManager& m) { return m.IsInterstitialReady(); });
    t.Get("videoReady", [](const MobileAdsManager& m) { return m.IsVideoReady(); });
    t.Get("rewardedVideoReady", [](const MobileAdsManager& m) { return m.IsRewardedVideoReady(); });
    t.Get("rewardedAdReady", [](const MobileAdsManager& m) { return m.IsRewardedAdReady(); });
    t.Get("interstitialClosedSubscribers",
          [](const MobileAdsManager& m) { return int(m.InterstitialClosed.size()); });
    t.Op("HideBannerAds", &MobileAdsManager::HideBannerAds);
    t.Op("DestroyBanner", &MobileAdsManager::DestroyBanner);
    t.Op("RequestInterstitial", &MobileAdsManager::RequestInterstitial);
    t.Op("ShowInterstitial", &MobileAdsManager::ShowInterstitial);
    t.Op("ShowVideoAd", &MobileAdsManager::ShowVideoAd);
    t.Op("RequestRewardedAd", &MobileAdsManager::RequestRewardedAd);
    t.Op("ShowRewardedAd", &MobileAdsManager::ShowRewardedAd);
}

}  // namespace ads
