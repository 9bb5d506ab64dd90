// The runner scene end to end: streaming, distance tasks, crash and continue, the tutorial, the HUD,
// input, leaving with the coins, pools and poses.
#include <algorithm>
#include <set>
#include <vector>

#include "core/art/animal_models.h"
#include "core/art/animal_pose.h"
#include "engine/input/input.h"
#include "engine/time/application.h"
#include "engine/ui/graphics.h"
#include "runner/monsters_control.h"
#include "runner/runner_art.h"
#include "runner_fixture.h"

namespace runner_test {
namespace {

using runner::PlayerStates;

TEST_F(RunnerTest, TheTrackStreamsAheadAndIsTakenAwayBehindWithoutCrashesOnAutopilot) {
    Enter();
    EXPECT_EQ(gc->newWay_Index, 2);
    EXPECT_EQ(int(gc->live.size()), 2);
    Autopilot(true);
    world.StepSeconds(40.0f);
    EXPECT_EQ(player->crashes, 0);
    EXPECT_GT(player->sim.z, 700.0f);
    EXPECT_GE(gc->segmentsPlaced, 12);
    EXPECT_GT(gc->segmentsRemoved, 0);
    // Nothing is kept more than the removal distance (plus one check's travel) behind the runner.
    for (runner::RunnerSegment* s : gc->live) EXPECT_GT(s->placed.z + 128.0f + 64.0f, player->sim.z);
    EXPECT_GT(player->Coin, 0);
    EXPECT_EQ(ui->coinsText(), runner::FormatCoins(player->Coin));
    // A segment ahead (many of them reused from the pool by now) shows everything it holds.
    for (runner::RunnerSegment* s : gc->live) {
        if (s->placed.z <= player->sim.z) continue;
        for (engine::Transform* child : s->transform().children())
            EXPECT_TRUE(child->gameObject()->activeSelf())
                << child->gameObject()->name << " at " << s->placed.z;
    }
}

TEST_F(RunnerTest, AfterSegmentFourComeFiveAndSixInPlay) {
    Enter();
    Autopilot(true);
    std::vector<int> order;
    int lastPlaced = gc->segmentsPlaced;
    for (int f = 0; f < 60 * 90 && order.size() < 30; ++f) {
        world.Step();
        if (gc->segmentsPlaced != lastPlaced) {
            lastPlaced = gc->segmentsPlaced;
            order.push_back(gc->selectedGroundIndex);
        }
    }
    ASSERT_GE(order.size(), 20u);
    bool sawFour = false;
    for (std::size_t i = 0; i + 2 < order.size(); ++i)
        if (order[i] == 4) {
            sawFour = true;
            EXPECT_EQ(order[i + 1], 5);
            EXPECT_EQ(order[i + 2], 6);
            if (i + 3 < order.size()) {
                EXPECT_LE(order[i + 3], 3);
            }
        }
    EXPECT_TRUE(sawFour);
}

TEST_F(RunnerTest, NoSegmentPastTheStartOnesWhenTheStopDistanceIsShorterThanASegment) {
    Enter();
    gc->distanceToStopWorlds = gc->NewWayDistance - 1.0f;
    Autopilot(true);
    world.StepSeconds(9.0f);  // past both start segments
    EXPECT_GT(player->sim.z, 2.0f * gc->NewWayDistance);
    EXPECT_EQ(gc->segmentsPlaced, 2);
    EXPECT_EQ(gc->newWay_Index, 2);
}

TEST_F(RunnerTest, A300MeterTaskCompletesOnceInTheFrameTheDistanceReaches300AndNotInASecondRun) {
    core::GamePrefsKey::SetGameCurrentLevelData(0);  // level 0, slot 0: run 300 m
    ASSERT_EQ(core::GameCatalogue::TaskAt(0, 0)[core::kTaskType], 1);
    ASSERT_EQ(core::GameCatalogue::TaskAt(0, 0)[core::kTaskTarget], 300);
    Enter();
    Autopilot(true);
    bool reached = false;
    for (int f = 0; f < 60 * 30 && !reached; ++f) {
        world.Step();
        if (ui->inGameDistance >= 300.0f) {
            reached = true;
            EXPECT_TRUE(core::GamePrefsKey::GetTaskIsFinshed(0));
            EXPECT_TRUE(Active("UnlockPanel"));
            EXPECT_EQ(gc->tasksCompleted, 1);
        } else {
            ASSERT_FALSE(core::GamePrefsKey::GetTaskIsFinshed(0))
                << "finished early at " << ui->inGameDistance;
        }
    }
    ASSERT_TRUE(reached);
    world.StepSeconds(10.0f);
    EXPECT_EQ(gc->tasksCompleted, 1);
    EXPECT_FALSE(Active("UnlockPanel"));  // slid away after its three seconds

    // A second run: the task is finished already, so no banner.
    Enter();
    Autopilot(true);
    world.StepSeconds(20.0f);
    EXPECT_GT(ui->inGameDistance, 300.0f);
    EXPECT_EQ(gc->tasksCompleted, 0);
    EXPECT_FALSE(Active("UnlockPanel"));
}

TEST_F(RunnerTest, ACrashOffersTheContinueAndExactlyEnoughCoinsPayForIt) {
    Enter();
    core::GamePrefsKey::AddGameCoins(50 - Coins());
    ASSERT_TRUE(RunIntoSomething());
    world.Step();
    EXPECT_EQ(player->state(), "crashed");
    EXPECT_TRUE(ui->continueShowing());
    EXPECT_FALSE(Active("HUD"));
    EXPECT_TRUE(runner::UIControl::isGameEnd);
    ui->OnButtonClick("CoinContinue");
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(ui->continueShowing());
    EXPECT_FALSE(Active("NotEnoughCoins"));
    EXPECT_TRUE(player->IgnoreCollisions);
    world.StepSeconds(1.1f);
    EXPECT_EQ(player->CurrentState, PlayerStates::PlayerAlive);
    const float z = player->sim.z;
    world.StepSeconds(1.0f);
    EXPECT_GT(player->sim.z, z + 15.0f);  // running again
    world.StepSeconds(1.5f);
    EXPECT_FALSE(player->IgnoreCollisions);
}

TEST_F(RunnerTest, OneCoinShortShowsTheNotEnoughCoinsWindowAndTheRunStaysEnded) {
    Enter();
    core::GamePrefsKey::AddGameCoins(49 - Coins());
    ASSERT_TRUE(RunIntoSomething());
    world.Step();
    ui->OnButtonClick("CoinContinue");
    EXPECT_EQ(Coins(), 49);
    EXPECT_TRUE(Active("NotEnoughCoins"));
    EXPECT_FALSE(ui->continueShowing());
    world.StepSeconds(2.0f);
    EXPECT_NE(player->CurrentState, PlayerStates::PlayerAlive);
    ui->OnButtonClick("Okay");
    EXPECT_TRUE(ui->gameEndShowing());
    EXPECT_FALSE(Active("NotEnoughCoins"));
}

TEST_F(RunnerTest, TheCountdownEndsTheRunAndTheGameEndCountsUpAndStoresTheBest) {
    Enter();
    ASSERT_TRUE(RunIntoSomething());
    const float distance = player->sim.z;
    world.StepSeconds(runner::UIControl::kCountdown + 0.2f);
    EXPECT_TRUE(ui->gameEndShowing());
    EXPECT_FALSE(ui->continueShowing());
    world.StepSeconds(2.0f);
    EXPECT_EQ(engine::GameObject::Find("FinalScore")->GetComponent<engine::Label>()->text,
              std::to_string(long(std::lround(ui->inGameDistance))));
    EXPECT_TRUE(Active("NewBest"));
    EXPECT_TRUE(Active("ButtonEndHome"));
    EXPECT_NEAR(engine::SavedPrefs::GetFloat("BestDistance", 0.0f), distance, 1.0f);
    EXPECT_EQ(engine::SavedPrefs::Store().TypeOf("BestDistance"), engine::KvType::Float);
}

TEST_F(RunnerTest, HomePaysTheRunsCoinsIntoTheWalletOnce) {
    Enter();
    const int before = Coins();
    Autopilot(true);
    world.StepSeconds(8.0f);
    const int run = player->Coin;
    ASSERT_GT(run, 0);
    ui->OnButtonClick("Pause");
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(ui->pauseShowing());
    const float z = player->sim.z;
    world.Step(40);
    EXPECT_EQ(player->sim.z, z) << "the game stands still";
    // The menu opens although the game stands still.
    EXPECT_NEAR(engine::GameObject::Find("PauseMenu/Box")->transform().localScale().x, 1.0f, 0.01f);
    ui->OnButtonClick("Home");
    world.Step(10);
    EXPECT_EQ(ActiveScene(), core::kHubScene);
    EXPECT_EQ(Coins(), before + run);
}

TEST_F(RunnerTest, TheBackKeyPausesARunAndThenLeadsOut) {
    Enter();
    engine::Input::InjectKey("escape", true);
    world.Step();
    engine::Input::InjectKey("escape", false);
    world.Step();
    EXPECT_TRUE(ui->pauseShowing());
    engine::Input::InjectKey("escape", true);
    world.Step();
    engine::Input::InjectKey("escape", false);
    world.Step(10);
    EXPECT_EQ(ActiveScene(), core::kHubScene);
}

TEST_F(RunnerTest, TheBackKeyDeclinesTheContinueAndLeavesTheGameEnd) {
    Enter();
    const int before = Coins();
    ASSERT_TRUE(RunIntoSomething());
    world.Step();
    const int run = player->Coin;
    auto escape = [&] {
        engine::Input::InjectKey("escape", true);
        world.Step();
        engine::Input::InjectKey("escape", false);
        world.Step();
    };
    escape();
    EXPECT_TRUE(ui->gameEndShowing());
    EXPECT_EQ(Coins(), before + run) << "paid when the run ended";
    escape();
    world.Step(10);
    EXPECT_EQ(ActiveScene(), core::kHubScene);
    EXPECT_EQ(Coins(), before + run) << "and only once";
}

TEST_F(RunnerTest, TheTutorialShowsOnTheFirstTwoRunsOnly) {
    Enter(true);
    auto* tutorial = engine::GameObject::FindIncludingInactive("Tutorial")->GetComponent<runner::Tutorials>();
    EXPECT_TRUE(tutorial->showing);
    EXPECT_FALSE(Active("HUD"));
    EXPECT_EQ(engine::SavedPrefs::GetInt("tutorials"), 1);
    // Left, right, up: the tutorial ends and the HUD comes back.
    runner::InputController::Static->Act(runner::Swipe::Left);
    world.Step();
    EXPECT_TRUE(tutorial->waitRight);
    runner::InputController::Static->Act(runner::Swipe::Right);
    world.Step();
    runner::InputController::Static->Act(runner::Swipe::Up);
    world.Step();
    EXPECT_FALSE(tutorial->showing);
    EXPECT_TRUE(Active("HUD"));

    Enter(true);
    tutorial = engine::GameObject::FindIncludingInactive("Tutorial")->GetComponent<runner::Tutorials>();
    EXPECT_TRUE(tutorial->showing);
    EXPECT_EQ(engine::SavedPrefs::GetInt("tutorials"), 2);
    Enter(true);
    tutorial = engine::GameObject::FindIncludingInactive("Tutorial")->GetComponent<runner::Tutorials>();
    EXPECT_FALSE(tutorial->showing);
    EXPECT_TRUE(Active("HUD"));
    EXPECT_EQ(engine::SavedPrefs::GetInt("tutorials"), 2);
}

TEST_F(RunnerTest, TheFirstCoinShowsOneOnTheHud) {
    Enter();
    Autopilot(true);
    ASSERT_TRUE(world.StepUntil([&] { return player->Coin >= 1; }, 600));
    world.Step();
    EXPECT_EQ(ui->coinsText(), player->Coin == 1 ? "001" : runner::FormatCoins(player->Coin));
    EXPECT_EQ(ui->distanceText().size(), 6u);
}

TEST_F(RunnerTest, SwipesByPointerChangeLanesJumpAndRollAndAreNotLostDuringALaneChange) {
    Enter();
    player->IgnoreCollisions = true;  // input only: nothing in the way
    const float w = float(engine::Screen::width), h = float(engine::Screen::height);
    auto drag = [&](glm::vec2 from, glm::vec2 to) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, from.x, from.y);
        world.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Moved, to.x, to.y);
        world.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, to.x, to.y);
        world.Step();
    };
    const glm::vec2 mid{w * 0.5f, h * 0.4f};
    // Two quick swipes left: the second arrives while the first lane change is still under way.
    drag(mid, mid + glm::vec2(-200, 10));
    EXPECT_EQ(player->lane(), 0) << "lane one is the leftmost";
    drag(mid, mid + glm::vec2(200, 0));
    drag(mid, mid + glm::vec2(200, 0));
    EXPECT_EQ(player->lane(), 2);
    EXPECT_NE(player->sim.x, 2.0f) << "still moving when the second swipe came";
    // A purely vertical swipe reads as up: a jump, not a division by zero.
    drag(mid, mid + glm::vec2(0, 150));
    world.Step(2);
    EXPECT_EQ(player->state(), "jumping");
    // Up again in the air: served on landing.
    drag(mid, mid + glm::vec2(0, 150));
    EXPECT_TRUE(player->sim.pendingJump);
    ASSERT_TRUE(world.StepUntil([&] { return player->sim.jumps == 2; }, 120));
    ASSERT_TRUE(world.StepUntil([&] { return player->sim.grounded; }, 120));
    // Straight down: a roll.
    drag(mid, mid + glm::vec2(0, -150));
    EXPECT_EQ(player->state(), "rolling");
    // A short swipe does nothing.
    const int swipes = runner::InputController::Static->swipes;
    drag(mid, mid + glm::vec2(w / 40.0f, 0));
    EXPECT_EQ(runner::InputController::Static->swipes, swipes);
}

TEST_F(RunnerTest, ArrowKeysAndWasdSteerTheRunner) {
    Enter();
    player->IgnoreCollisions = true;
    auto tap = [&](const char* key) {
        engine::Input::InjectKey(key, true);
        world.Step();
        engine::Input::InjectKey(key, false);
        world.Step();
    };
    tap("left");
    EXPECT_EQ(player->lane(), 0);
    tap("d");
    tap("right");
    EXPECT_EQ(player->lane(), 2);
    tap("up");
    world.Step();
    EXPECT_EQ(player->state(), "jumping");
    ASSERT_TRUE(world.StepUntil([&] { return player->sim.grounded; }, 120));
    tap("s");
    EXPECT_EQ(player->state(), "rolling");
}

TEST_F(RunnerTest, AnHourOfPlayIsFlatInObjectsAfterThePoolsAreWarm) {
    Enter();
    Autopilot(true);
    world.StepSeconds(60.0f);
    const std::size_t warm = engine::SceneManager::GetActiveScene().objectCount();
    world.StepSeconds(120.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().objectCount(), warm);
    EXPECT_EQ(player->crashes, 0);
}

TEST_F(RunnerTest, MonstersAttackEverySecondAndTheBoarWalksAfterTenSeconds) {
    engine::GameObject* root = engine::GameObject::Create("Holder");
    engine::GameObject* boar = nullptr;
    runner::MonstersControl* mc = nullptr;
    {
        engine::ActivationBatch batch;  // the fields are set before it wakes, as scene assembly does
        boar = runner::BuildMonsterModel(0, root);
        mc = boar->AddComponent<runner::MonstersControl>();
        mc->MonsterTypeSet = runner::MonsterType::LandWildBoar;
        mc->MonsterAni = boar->GetComponent<runner::MonsterPoser>();
        mc->CanMove = true;
        mc->homeZ = 20.0f;
        mc->MoveZTarget = 12.0f;
    }
    world.Step();
    world.StepSeconds(9.5f);
    EXPECT_EQ(mc->attacks, 0) << "a walking boar does not attack";
    EXPECT_FLOAT_EQ(boar->transform().localPosition().z, 20.0f);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(mc->Run);
    EXPECT_LT(boar->transform().localPosition().z, 20.0f);
    world.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(boar->transform().localPosition().z, 12.0f);
    EXPECT_FALSE(mc->Run);

    engine::GameObject* golem = runner::BuildMonsterModel(1, root);
    auto* gm = golem->AddComponent<runner::MonstersControl>();
    gm->MonsterTypeSet = runner::MonsterType::LandRockGolem;
    gm->MonsterAni = golem->GetComponent<runner::MonsterPoser>();
    world.Step();
    world.StepSeconds(3.05f);
    EXPECT_EQ(gm->attacks, 4);  // at 0, 1, 2 and 3 seconds
    EXPECT_EQ(gm->MonsterAni->unknownNames, 0);
    engine::Log::Clear();
    gm->MonsterAni->SetTrigger("Moonwalk");
    EXPECT_EQ(gm->MonsterAni->unknownNames, 1);
    bool logged = false;
    for (const auto& l : engine::Log::Recent(10)) logged |= l.level == engine::LogLevel::Error;
    EXPECT_TRUE(logged);
}

TEST_F(RunnerTest, TheRunnerPosesAreTheRigsOwnAndAnUnknownPoseIsAnError) {
    engine::GameObject* fox = core::BuildAnimalModel(8);
    auto* model = fox->GetComponent<core::AnimalModel>();
    engine::Log::Clear();
    for (const char* pose : {"Run", "Jump", "Double_Jump", "Roll", "CrashBack", "Fall"}) {
        core::ApplyAnimalPose(model->rig, pose, 0.5f);
        EXPECT_TRUE(engine::Log::Recent(5).empty() ||
                    engine::Log::Recent(1).back().level != engine::LogLevel::Error)
            << pose;
    }
    const glm::quat rolled = model->rig.body->localRotation();
    core::ApplyAnimalPose(model->rig, "Run", 0.5f);
    EXPECT_NE(rolled, model->rig.body->localRotation()) << "Roll is a pose of its own";
    core::ApplyAnimalPose(model->rig, "Moonwalk", 0.5f);
    ASSERT_FALSE(engine::Log::Recent(1).empty());
    EXPECT_EQ(engine::Log::Recent(1).back().level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace runner_test
