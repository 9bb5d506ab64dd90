// The runner's ways in and out: a clean build, restart, the rewarded continue, the distance banner.
#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "engine/input/input.h"
#include "engine/net/ad_automation.h"
#include "engine/net/ad_networks.h"
#include "engine/net/ad_settings.h"
#include "runner_fixture.h"

namespace runner_test {
namespace {

// Adds an ads manager to the runner fixture for the tests that ask for one. Without InstallAds
// there is no manager, which is itself a case tested below.
class RunnerFlowTest : public RunnerTest {
protected:
    void TearDown() override {
        // The manager and the date override are static and would carry over into the next test, so
        // both are cleared before the base class resets the rest.
        ads::MobileAdsManager::Instance.reset();
        ads::AdsClock::ClearDateOverride();
        RunnerTest::TearDown();
    }
    // The ads manager as the boot chain leaves it, the networks answering quickly.
    void InstallAds() {
        // A fixed day keeps the ads logic independent of the date on which the test runs.
        ads::AdsClock::SetDateOverride(2024, 3, 1);
        engine::AdNetworks::Install();
        engine::AdSettings s;
        s.latencySeconds = 0.05f;
        engine::AdNetworks::Configure(s);
        engine::GameObject::Create("MobileAdsManager")->AddComponent<ads::MobileAdsManager>();
        world.Step(10);
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(ads::MobileAdsManager::Instance);
    }
    static int WarningsAndErrors() {
        int n = 0;
        // Each entry above Info adds 1. Only the latest 200 entries are looked at, so a test
        // clears the log first to count its own.
        for (const auto& l : engine::Log::Recent(200)) n += l.level != engine::LogLevel::Info;
        return n;
    }
};

TEST_F(RunnerFlowTest, EveryTrackSetBuildsAndRunsWithoutAWarning) {
    for (int tag = 0; tag < 7; ++tag) {
        core::GamePrefsKey::CurrentSelectPlayerTag = tag;
        // The small tag runs 0, 1, 2, 3, 0, 1, 2 over the seven track sets.
        core::GamePrefsKey::CurrentSelectPlayerSmallTag = tag % 4;
        // Clearing before Enter keeps the previous set's entries out while still counting warnings
        // raised during the build.
        engine::Log::Clear();
        Enter();
        EXPECT_EQ(gc->family, tag);
        EXPECT_EQ(gc->live[0]->family, tag);
        Autopilot(true);
        world.StepSeconds(15.0f);
        EXPECT_EQ(player->crashes, 0) << "World" << tag + 1;
        EXPECT_EQ(WarningsAndErrors(), 0) << "World" << tag + 1;
    }
}

TEST_F(RunnerFlowTest, RestartReloadsTheRunAndKeepsItsCoins) {
    Enter();
    const int before = Coins();
    Autopilot(true);
    world.StepSeconds(6.0f);
    // The run's coins are copied now because the reload replaces the player and its count.
    const int run = player->Coin;
    ASSERT_GT(run, 0);
    ui->OnButtonClick("Restart");
    EXPECT_TRUE(Active("LoadingPanel"));
    world.Step(10);
    EXPECT_EQ(ActiveScene(), core::kRunnerScene);
    EXPECT_EQ(Coins(), before + run);
    player = runner::PlayerController::Static.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Coin, 0);
    EXPECT_LT(player->sim.z, 5.0f);  // a new run from the start
    EXPECT_FALSE(runner::UIControl::isGameEnd);
    // The few frames since the reload may already have raised the speed slightly, so the check
    // allows a little over 1.
    EXPECT_LT(engine::Time::timeScale, 1.01f);  // the game speed starts again from 1
}

TEST_F(RunnerFlowTest, AWatchedVideoContinuesTheRunAndASkippedOneEndsIt) {
    InstallAds();
    Enter();
    ASSERT_TRUE(world.StepUntil([] { return ads::MobileAdsManager::Instance->IsRewardedVideoReady(); }, 600));
    const int coins = Coins();
    ASSERT_TRUE(RunIntoSomething());
    // The crash is seen in the simulation first; one more frame lets the interface react before
    // the button is pressed.
    world.Step();
    ui->OnButtonClick("YesBtn");
    EXPECT_TRUE(ui->VideoAdShow);
    EXPECT_FALSE(ui->continueShowing());
    world.Step();
    EXPECT_STREQ(engine::AdNetworks::fullScreenKind(), "rewardedVideo");
    std::string error;
    ASSERT_TRUE(engine::AdAutomation::Watch(error)) << error;
    world.Step(2);
    EXPECT_FALSE(ui->VideoAdShow);
    // Coins are compared with the amount before the crash, so any price taken for continuing would
    // show.
    EXPECT_EQ(Coins(), coins) << "a watched video costs no coins";
    // The runner is not back at once: the return to life is expected within 1.1 seconds.
    world.StepSeconds(1.1f);
    EXPECT_EQ(player->CurrentState, runner::PlayerStates::PlayerAlive);

    // The second crash: the video is skipped, the run ends.
    ASSERT_TRUE(world.StepUntil([] { return ads::MobileAdsManager::Instance->IsRewardedVideoReady(); }, 600));
    world.StepSeconds(3.0f);  // collisions back on
    ASSERT_TRUE(RunIntoSomething());
    world.Step();
    ui->OnButtonClick("YesBtn");
    world.Step();
    ASSERT_TRUE(engine::AdAutomation::Skip(error)) << error;
    world.Step(2);
    EXPECT_TRUE(ui->gameEndShowing());
    EXPECT_NE(player->CurrentState, runner::PlayerStates::PlayerAlive);
}

TEST_F(RunnerFlowTest, WithoutAVideoTheVideoButtonEndsTheRun) {
    // InstallAds is not called, so there is no video to show and the button has to end the run
    // instead of waiting for one.
    Enter();
    ASSERT_TRUE(RunIntoSomething());
    world.Step();
    ui->OnButtonClick("YesBtn");
    EXPECT_TRUE(ui->gameEndShowing());
    EXPECT_FALSE(ui->VideoAdShow);
}

TEST_F(RunnerFlowTest, TheDistanceBannersButtonGoesToTheBoardWithTheCoins) {
    core::GamePrefsKey::SetGameCurrentLevelData(0);
    Enter();
    Autopilot(true);
    // 60 * 30 is 1800 frames, or 30 seconds at 60 frames a second.
    ASSERT_TRUE(world.StepUntil([&] { return Active("UnlockPanel"); }, 60 * 30));
    // Both numbers are read before the button, since leaving moves the run's coins into the
    // wallet.
    const int before = Coins(), run = player->Coin;
    world.Step(40);  // slid in
    ui->OnButtonClick("YesBtnUnLock");
    world.Step(10);
    EXPECT_EQ(ActiveScene(), core::kHubScene);
    EXPECT_EQ(Coins(), before + run);
}

}  // namespace
}  // namespace runner_test

namespace runner_test {
namespace {

// Random taps, drags and keys for a while: nothing is logged as a warning or an error, the wallet
// never goes below zero, and the back key always gets the player out.
TEST_F(RunnerFlowTest, RandomPlayKeepsTheWalletSaneAndTheBackKeyLeadsOut) {
    // A fixed seed makes the random play repeatable: the same taps, drags and keys on each run of
    // the test.
    engine::Random::InitState(99);
    const char* keys[] = {"left", "right", "up", "down", "a", "d", "w", "s", "space"};
    for (int round = 0; round < 3; ++round) {
        engine::Log::Clear();
        Enter();
        // The loop also stops when a tap on some button leaves the runner scene.
        for (int i = 0; i < 400 && ActiveScene() == core::kRunnerScene; ++i) {
            // The upper bound is exclusive, so the values are 0 to 3: one tap, one drag and two
            // key presses in four on average.
            const int what = engine::Random::Range(0, 4);
            const float x = engine::Random::Range(0.0f, 1280.0f), y = engine::Random::Range(0.0f, 720.0f);
            if (what == 0) {  // a tap anywhere (buttons included)
                engine::Input::InjectTouch(0, engine::TouchPhase::Began, x, y);
                // A frame between the phases lets the game see the touch begin before it ends.
                world.Step();
                engine::Input::InjectTouch(0, engine::TouchPhase::Ended, x, y);
            } else if (what == 1) {  // a drag
                engine::Input::InjectTouch(0, engine::TouchPhase::Began, x, y);
                world.Step();
                engine::Input::InjectTouch(0, engine::TouchPhase::Moved,
                                           x + engine::Random::Range(-300.0f, 300.0f),
                                           y + engine::Random::Range(-300.0f, 300.0f));
                world.Step();
                // The finger lifts at its starting point, so the drag's offset is present only in
                // the Moved frame.
                engine::Input::InjectTouch(0, engine::TouchPhase::Ended, x, y);
            } else {
                const char* k = keys[engine::Random::Range(0, 9)];
                engine::Input::InjectKey(k, true);
                world.Step();
                engine::Input::InjectKey(k, false);
            }
            // The pause of 1 to 19 frames lets inputs land at varied moments, such as during a
            // jump or a lane change.
            world.Step(engine::Random::Range(1, 20));
            ASSERT_GE(Coins(), 0);
        }
        EXPECT_EQ(WarningsAndErrors(), 0) << "round " << round;
        if (ActiveScene() != core::kRunnerScene) continue;  // a tap found the way home
        // Random play can stop in different states, so up to three presses are allowed, with 15
        // frames after each for panels and scene changes.
        for (int press = 0; press < 3 && ActiveScene() == core::kRunnerScene; ++press) {
            engine::Input::InjectKey("escape", true);
            world.Step();
            engine::Input::InjectKey("escape", false);
            world.Step(15);
        }
        EXPECT_EQ(ActiveScene(), core::kHubScene) << "round " << round;
    }
}

}  // namespace
}  // namespace runner_test
