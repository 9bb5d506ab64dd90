// The manager in the boot chain: made in the logo scene, alive through the splash and the loading
// screen (which shows its interstitial) into the hub, and the banner hidden by a scene change.
#include <gtest/gtest.h>

#include "ads/ads_boot.h"
#include "ads/ads_test_fixture.h"
#include "core/audio/audio_manager.h"
#include "core/boot/analytics.h"
#include "core/boot/boot_hooks.h"
#include "core/boot/boot_scenes.h"
#include "hub/hub_scene.h"
#include "core/boot/scene_controller.h"
#include "core/state/state_hooks.h"
#include "engine/object/static_reset.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"

namespace ads_test {
namespace {

using ads::MobileAdsManager;

class AdsBootTest : public AdsTest {
protected:
    AdsBootTest() {
        ResetCore();
        core::RegisterBootScenes();
        hub::RegisterHubScene();
        ads::InstallBootHooks();
    }
    ~AdsBootTest() override { ResetCore(); }
    static void ResetCore() {
        engine::ResetStatics();
        engine::SetSystemLanguageOverride("English");
    }
};

TEST_F(AdsBootTest, TheLogoMakesTheManagerAndTheLoadingScreenShowsItsInterstitial) {
    engine::SceneManager::LoadScene(core::kLogoScene);
    world.Step();
    ASSERT_EQ(ActiveScene(), core::kLogoScene);
    MobileAdsManager* m = MobileAdsManager::Instance.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name, ads::kAdsManagerObjectName);

    bool shownOnLoading = false;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            if (ActiveScene() == core::kLoadingScene && Showing() == "interstitial") shownOnLoading = true;
            return ActiveScene() == core::kHubScene;
        },
        2000));
    EXPECT_TRUE(shownOnLoading);
    EXPECT_EQ(NetState()["shown"]["interstitial"].get<int>(), 1);
    EXPECT_EQ(MobileAdsManager::Instance.get(), m) << "the same manager in the hub";
    CloseAd();
    world.Step(2);

    // A scene change through the loading panel hides the banner; it stays loaded.
    m->ShowBannerAds(engine::TextAnchor::LowerCenter);
    ASSERT_TRUE(m->bannerViewDown && m->bannerViewDown->isVisible());
    ASSERT_TRUE(core::SceneController::instance);
    core::SceneController::instance->LoadingScene(core::kHubScene);
    world.Step();
    EXPECT_FALSE(m->IsLowerBanner);
    EXPECT_FALSE(m->bannerViewDown->isVisible());
    EXPECT_TRUE(m->bannerViewDown->isLoaded());
}

TEST_F(AdsBootTest, HooksDoNothingWithoutAManager) {
    EXPECT_FALSE(core::BootHooks::InterstitialReady());
    core::BootHooks::ShowInterstitial();
    core::BootHooks::HideBanner();
    world.Step();
    EXPECT_EQ(Showing(), "");
}

}  // namespace
}  // namespace ads_test
