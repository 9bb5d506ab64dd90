// Shared set-up for the ads tests: a fresh headless runtime with an empty store, the interface and
// both simulated ad networks installed, deterministic delivery in the frame with a short latency,
// a fixed date outside the ads blackout, store links recorded instead of opened, a few scenes to
// change to (with a record of every load), and helpers to find log lines and drive the networks.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_clock.h"
#include "ads/ads_scene.h"
#include "ads/mobile_ads_manager.h"
#include "ads/store_link.h"
#include "core/state/game_prefs_key.h"
#include "engine/log/log.h"
#include "engine/net/ad_automation.h"
#include "engine/net/ad_networks.h"
#include "engine/net/ad_settings.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/application.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace ads_test {

class AdsTest : public ::testing::Test {
protected:
    static constexpr float kLatency = 0.1f;  // six frames

    AdsTest() {
        engine::SavedPrefs::Use(nullptr);
        core::GamePrefsKey::ResetRunTimeFields();
        ads::AdsClock::SetDateOverride(2024, 5, 1);
        ads::StoreLink::ResetRecord();
        ads::StoreLink::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ads::MobileAdsManager::Instance.reset();
        engine::Random::InitState(7);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::UI::Install();
        engine::AdNetworks::Install();
        settings.latencySeconds = kLatency;
        settings.backgroundDelivery = false;
        settings.videoBackgroundDelivery = false;
        engine::AdNetworks::Configure(settings);

        for (const char* name : {"Start", "SceneA", "SceneB"}) engine::SceneManager::Register(name, [] {});
        loadListener_ = engine::SceneManager::SubscribeSceneLoaded(
            [this](engine::Scene& s) { loads.push_back(s.name()); });
        engine::SceneManager::LoadScene("Start");
        world.Step();
        loads.clear();
    }
    ~AdsTest() override {
        engine::SceneManager::Unsubscribe(loadListener_);
        ads::AdsClock::ClearDateOverride();
        ads::StoreLink::SetOpener(nullptr);
        engine::Time::timeScale = 1.0f;
    }

    void Apply() { engine::AdNetworks::Configure(settings); }

    // A manager made the way the boot chain makes it, woken up.
    ads::MobileAdsManager* MakeManager() {
        ads::CreateAdsManagerObject();
        return ads::MobileAdsManager::Instance.get();
    }
    // A manager whose display network has finished initialising (its first requests are out).
    ads::MobileAdsManager* ReadyManager() {
        ads::MobileAdsManager* m = MakeManager();
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        EXPECT_TRUE(world.StepUntil([m] { return m->AdsInitComplete; }, 600));
        return m;
    }
    // Steps until the interstitial and both video placements are ready.
    bool StepUntilAllReady(ads::MobileAdsManager* m, int maxFrames = 600) {
        return world.StepUntil(
            [m] { return m->IsInterstitialReady() && m->IsVideoReady() && m->IsRewardedVideoReady(); },
            maxFrames);
    }

    static void Force(const char* kind, const char* value) {
        std::string error;
        ASSERT_TRUE(engine::AdAutomation::SetReady(kind, value, error)) << error;
    }
    static void CloseAd() {
        std::string error;
        ASSERT_TRUE(engine::AdAutomation::Close(error)) << error;
    }
    static void WatchAd() {
        std::string error;
        ASSERT_TRUE(engine::AdAutomation::Watch(error)) << error;
    }
    static void SkipAd() {
        std::string error;
        ASSERT_TRUE(engine::AdAutomation::Skip(error)) << error;
    }
    static nlohmann::json NetState() { return nlohmann::json::parse(engine::AdAutomation::StateJson()); }
    static int Requested(const char* kind) { return NetState()["requested"].value(kind, 0); }
    static std::string Showing() { return engine::AdNetworks::fullScreenKind(); }

    static int LogCount(std::string_view text, engine::LogLevel level = engine::LogLevel::Info) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::Recent(100000))
            if (line.text == text && line.level == level) ++n;
        return n;
    }
    static bool Logged(std::string_view text, engine::LogLevel level = engine::LogLevel::Info) {
        return LogCount(text, level) > 0;
    }
    static bool LoggedStartingWith(std::string_view prefix) {
        for (const engine::LogLine& line : engine::Log::Recent(100000))
            if (line.text.starts_with(prefix)) return true;
        return false;
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    engine::testing::TestWorld world;  // 60 frames per second; first member: resets everything
    engine::AdSettings settings;
    std::vector<std::string> loads;   // scenes loaded after the start scene
    std::vector<std::string> opened;  // store addresses handed to the platform

private:
    int loadListener_ = 0;
};

}  // namespace ads_test
