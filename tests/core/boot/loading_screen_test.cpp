// The loading screen: the bar's speed rule, the hand-over to the hub, and the interstitial that
// shows at most once, only once the bar has reached 0.6, and only with an ads manager.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "boot_fixture.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/ui_loading.h"

namespace boot_test {
namespace {

class LoadingScreenTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        core::RegisterBootScenes();
        hub::RegisterHubScene();  // the chain ends on the hub
    }
    // Steps the loading screen to the hub, recording the fill after every frame it is still up.
    void RunToHub() {
        Enter(core::kLoadingScene);
        loading_ = engine::FindObjectOfType<core::UILoading>();
        ASSERT_NE(loading_, nullptr);
        ASSERT_TRUE(loading_->LoadingProgressBar);
        op_ = loading_->_asyncOperation;
        ASSERT_NE(op_, nullptr);
        fills.push_back(loading_->fill());
        for (int i = 0; i < 600; ++i) {
            world.Step();
            if (ActiveScene() != core::kLoadingScene) break;
            fills.push_back(loading_->fill());
            EXPECT_FLOAT_EQ(loading_->LoadingProgressBar->fillAmount, loading_->fill());
            EXPECT_FALSE(op_->allowSceneActivation) << "released before the bar was full";
        }
        ASSERT_EQ(ActiveScene(), core::kHubScene);
    }

    core::UILoading* loading_ = nullptr;
    std::shared_ptr<engine::AsyncOperation> op_;
    std::vector<float> fills;
};

TEST_F(LoadingScreenTest, BarMovesAtItsSpeedToFullThenTheHubComes) {
    RunToHub();
    const float maxStep = 2.0f * world.frameSeconds();
    for (size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]) << i;  // the load's progress only grows
        EXPECT_LE(fills[i] - fills[i - 1], maxStep + 1e-5f) << i;
    }
    // Released in the frame the bar became full: one step short of it before.
    EXPECT_LT(fills.back(), 1.0f);
    EXPECT_GE(fills.back() + maxStep, 1.0f);
    EXPECT_TRUE(op_->isDone);
    EXPECT_GE(fills.size(), size_t(std::ceil(1.0f / maxStep)) - 1);
}

TEST_F(LoadingScreenTest, FillNeverPassesItsTargetEitherWay) {
    Enter(core::kLoadingScene);
    auto* loading = engine::FindObjectOfType<core::UILoading>();
    ASSERT_NE(loading, nullptr);
    loading->StopAllCoroutines();  // hold the target where the test puts it
    loading->_fillTarget = 0.05f;
    world.Step(10);
    EXPECT_EQ(loading->fill(), 0.05f);
    loading->_fillTarget = 0.0f;
    world.Step(2);
    EXPECT_EQ(loading->fill(), 0.0f);  // back down at the same speed, and not below
    EXPECT_EQ(ActiveScene(), core::kLoadingScene);
}

struct AdsCase {
    const char* name;
    int readyFromFrame;  // the interstitial reports ready from this frame of the screen on
    bool shown;
};

TEST_F(LoadingScreenTest, InterstitialOnceAtSixTenths) {
    const AdsCase cases[] = {
        {"ready all along", 0, true},
        {"ready only late in the fill", 26, true},
        {"never ready", 100000, false},
    };
    for (const AdsCase& c : cases) {
        int frame = 0, shown = 0;
        float fillWhenShown = -1, fillBefore = -1;
        core::BootHooks::interstitialReady = [&] { return frame >= c.readyFromFrame; };
        core::BootHooks::showInterstitial = [&] {
            ++shown;
            fillWhenShown = loading_->fill();
            EXPECT_TRUE(loading_->IsShowAds) << c.name;
        };
        Enter(core::kLoadingScene);
        loading_ = engine::FindObjectOfType<core::UILoading>();
        ASSERT_NE(loading_, nullptr);
        for (; frame < 600 && ActiveScene() == core::kLoadingScene; ++frame) {
            if (shown == 0) fillBefore = loading_->fill();
            world.Step();
        }
        ASSERT_EQ(ActiveScene(), core::kHubScene) << c.name;
        EXPECT_EQ(shown, c.shown ? 1 : 0) << c.name;
        if (c.shown) {
            EXPECT_GE(fillWhenShown, core::UILoading::kAdsFill) << c.name;
            if (c.readyFromFrame == 0) {
                EXPECT_LT(fillBefore, core::UILoading::kAdsFill) << c.name;
            }
        }
        core::BootHooks::Reset();  // the next case sets its own hooks
    }
}

TEST_F(LoadingScreenTest, WithoutABarTheHubStillLoads) {
    engine::SceneManager::Register(
        "BareLoading", [] { engine::GameObject::Create("UILoading")->AddComponent<core::UILoading>(); });
    Enter("BareLoading");
    const int frames = FramesUntilScene(core::kHubScene, 120);
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 40);
}

}  // namespace
}  // namespace boot_test
