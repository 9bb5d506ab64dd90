#include "ads/ads_automation.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

#include "ads/ads_clock.h"
#include "ads/ads_vedio.h"
#include "ads/mobile_ads_manager.h"
#include "ads/store_link.h"
#include "ads/ui_more_games.h"
#include "ads/ui_panel_top_ads.h"
#include "core/state/game_prefs_key.h"
#include "engine/flow/static_ops.h"

namespace ads {
namespace {

using engine::Value;
using Args = std::vector<std::string>;
namespace ops = engine::StaticOps;

constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};

std::optional<engine::TextAnchor> AnchorArg(const std::string& name) {
    for (size_t i = 0; i < kAnchorNames.size(); ++i)
        if (name == kAnchorNames[i]) return engine::TextAnchor(i);
    return std::nullopt;
}

bool Arity(const Args& a, size_t min, size_t max, std::string& error) {
    if (a.size() >= min && a.size() <= max) return true;
    error = "expects " + std::to_string(min) + (max != min ? " to " + std::to_string(max) : "") +
            " argument" + (max == 1 ? "" : "s") + ", got " + std::to_string(a.size());
    return false;
}

MobileAdsManager* Manager(std::string& error) {
    MobileAdsManager* m = MobileAdsManager::Instance.get();
    if (!m) error = "no ads manager";
    return m;
}

// "MobileAdsManager.<name>" without arguments, answering what `fn` answers.
template <class F>
void ManagerOp(const std::string& name, F fn) {
    ops::Register("MobileAdsManager." + name, ops::Fn([fn](const Args& a, std::string& e) -> Value {
                      if (!Arity(a, 0, 0, e)) return {};
                      MobileAdsManager* m = Manager(e);
                      if (!m) return {};
                      if constexpr (std::is_void_v<decltype(fn(*m))>) {
                          fn(*m);
                          return {};
                      } else {
                          return Value(fn(*m));
                      }
                  }));
}

// "MobileAdsManager.<name> [scene]".
void SceneOp(const std::string& name, void (MobileAdsManager::*op)(const std::string&)) {
    ops::Register("MobileAdsManager." + name, ops::Fn([op](const Args& a, std::string& e) -> Value {
                      if (!Arity(a, 0, 1, e)) return {};
                      MobileAdsManager* m = Manager(e);
                      if (!m) return {};
                      (m->*op)(a.empty() ? std::string() : a[0]);
                      return {};
                  }));
}

template <class T, class F>
void ComponentOp(const std::string& name, const engine::Ref<T>& instance, const char* missing, F fn) {
    const engine::Ref<T>* ref = &instance;
    ops::Register(name, ops::Fn([ref, missing, fn](const Args& a, std::string& e) -> Value {
                      if (!Arity(a, 0, 0, e)) return {};
                      T* c = ref->get();
                      if (!c) {
                          e = missing;
                          return {};
                      }
                      return fn(*c);
                  }));
}

nlohmann::json BannerJson(const std::shared_ptr<engine::BannerView>& b) {
    if (!b) return nullptr;
    return {{"loaded", b->isLoaded()}, {"visible", b->isVisible()}};
}

}  // namespace

std::string AdsManagerStateJson() {
    using nlohmann::json;
    json j;
    MobileAdsManager* m = MobileAdsManager::Instance.get();
    j["exists"] = m != nullptr;
    j["date"] = AdsClock::Format(AdsClock::Today());
    j["gate"] = MobileAdsManager::IsCanRequestAds();
    j["adsShowCount"] = core::GamePrefsKey::ads_show_count;
    j["adsShowMax"] = core::GamePrefsKey::ads_show_max;
    j["lastStoreUrl"] = StoreLink::lastUrl();
    if (m) {
        j["initComplete"] = m->AdsInitComplete;
        j["upperBanner"] = m->IsUpperBanner;
        j["lowerBanner"] = m->IsLowerBanner;
        j["bannerTop"] = BannerJson(m->bannerViewTop);
        j["bannerDown"] = BannerJson(m->bannerViewDown);
        j["interstitialLoading"] = m->IsInterstitialLoading;
        j["interstitialReady"] = m->IsInterstitialReady();
        j["videoReady"] = m->IsVideoReady();
        j["rewardedVideoReady"] = m->IsRewardedVideoReady();
        j["nextSceneName"] = m->NextSceneName;
        j["sceneVideo"] = m->SceneVideo;
        j["interstitialClosedSubscribers"] = m->InterstitialClosed.size();
    }
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

void RegisterAdsAutomation() {
    ops::Register("MobileAdsManager.Exists", [] { return Value(bool(MobileAdsManager::Instance)); });
    ops::Register("MobileAdsManager.ShowBannerAds", ops::Fn([](const Args& a, std::string& e) -> Value {
                      if (!Arity(a, 1, 1, e)) return {};
                      std::optional<engine::TextAnchor> anchor = AnchorArg(a[0]);
                      if (!anchor) {
                          e = "not an anchor name (UpperCenter, LowerCenter, ...): " + a[0];
                          return {};
                      }
                      MobileAdsManager* m = Manager(e);
                      if (m) m->ShowBannerAds(*anchor);
                      return {};
                  }));
    ManagerOp("HideBannerAds", [](MobileAdsManager& m) { m.HideBannerAds(); });
    ManagerOp("DestroyBanner", [](MobileAdsManager& m) { m.DestroyBanner(); });
    ManagerOp("RequestInterstitial", [](MobileAdsManager& m) { m.RequestInterstitial(); });
    ManagerOp("ShowInterstitial", [](MobileAdsManager& m) { m.ShowInterstitial(); });
    ManagerOp("ShowVideoAd", [](MobileAdsManager& m) { m.ShowVideoAd(); });
    ManagerOp("RequestRewardedAd", [](MobileAdsManager& m) { m.RequestRewardedAd(); });
    ManagerOp("ShowRewardedAd", [](MobileAdsManager& m) { m.ShowRewardedAd(); });
    ManagerOp("IsInterstitialReady", [](MobileAdsManager& m) { return m.IsInterstitialReady(); });
    ManagerOp("IsVideoReady", [](MobileAdsManager& m) { return m.IsVideoReady(); });
    ManagerOp("IsRewardedVideoReady", [](MobileAdsManager& m) { return m.IsRewardedVideoReady(); });
    ManagerOp("IsRewardedAdReady", [](MobileAdsManager& m) { return m.IsRewardedAdReady(); });
    ManagerOp("IsRewardFinished", [](MobileAdsManager& m) { return m.IsRewardFinished; });
    SceneOp("ShowInterstitialAds", &MobileAdsManager::ShowInterstitialAds);
    SceneOp("ShowSpecialVideo", &MobileAdsManager::ShowSpecialVideo);

    ComponentOp("UIPanelTopAds.ShowInitInterstitalOrAdsVedio", UIPanelTopAds::instance, "no ads panel",
                [](UIPanelTopAds& p) {
                    p.ShowInitInterstitalOrAdsVedio();
                    return Value();
                });
    ComponentOp("UIPanelTopAds.OutdoorIndoorShowAds", UIPanelTopAds::instance, "no ads panel",
                [](UIPanelTopAds& p) { return Value(p.OutdoorIndoorShowAds()); });
    ComponentOp("AdsVedio.ShowVideo", AdsVedio::instace, "no gift", [](AdsVedio& g) {
        g.ShowVideo();
        return Value();
    });
    ComponentOp("UIMoreGames.ClickDownLoad", UIMoreGames::instance, "no more-games panel",
                [](UIMoreGames& g) { return Value(g.ClickDownLoad()); });
    ComponentOp("UIMoreGames.CloseMore", UIMoreGames::instance, "no more-games panel", [](UIMoreGames& g) {
        g.CloseMore();
        return Value();
    });

    ops::Register("AdsClock.SetDate", ops::Fn([](const Args& a, std::string& e) -> Value {
                      if (!Arity(a, 1, 1, e)) return {};
                      if (a[0] == "none") {
                          AdsClock::ClearDateOverride();
                      } else if (!AdsClock::SetDateOverride(a[0], e)) {
                          return {};
                      }
                      return Value(AdsClock::Format(AdsClock::Today()));
                  }));
    ops::Register("AdsClock.Today", [] { return Value(AdsClock::Format(AdsClock::Today())); });
    ops::Register("StoreLink.LastUrl", [] { return Value(StoreLink::lastUrl()); });

    ops::RegisterCommand(
        "adsmanager",
        [](const Args& a, std::string& e) -> std::string {
            if (!a.empty()) {
                e = "adsmanager takes no arguments";
                return {};
            }
            return AdsManagerStateJson();
        },
        "adsmanager", "the ads manager's flags and counters");
}

}  // namespace ads
