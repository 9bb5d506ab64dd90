// The breaker scene played through its controller, pieces and buttons: the start press, the combo,
// the ball's speed rule, completion and failure (also in one frame), the payout, the back key and
// its panel, and the boards remembered between visits.
#include <cmath>

#include <glm/geometric.hpp>

#include "breaker_fixture.h"
#include "core/state/game_data.h"
#include "engine/physics/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "minigames/breaker/hit_effects.h"

namespace breaker_test {
namespace {

using breaker::Block;
using breaker::GameBreakManager;
using breaker::GameState;

std::string LabelText(const std::string& name) {
    engine::GameObject* o = engine::GameObject::FindIncludingInactive(name);
    auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : std::string("<none>");
}

void HitBlock(Block* b, glm::vec3 partingVelocity = {0.0f, 0.0f, -25.0f}) {
    engine::Collision c;
    c.relativeVelocity = partingVelocity;
    b->OnCollisionExit(c);
}

TEST_F(BreakerTest, TheSceneWaitsForAPressOnTheBoard) {
    Enter();
    EXPECT_EQ(ctl->currentState, GameState::NotStarted);
    EXPECT_EQ(LabelText("FeedbackText"), "Tap the board to launch the ball");
    EXPECT_TRUE(Active("HUD"));
    EXPECT_FALSE(Active("ResultWindow"));
    EXPECT_FALSE(Active("ExitWindow"));
    EXPECT_EQ(ctl->allBlocks.size(), 36u);  // the first board
    EXPECT_EQ(ctl->allBalls.size(), 1u);
    EXPECT_FALSE(ball->hasBeenLaunched);

    // A press on the board launches the ball towards it at 25, up the board.
    const glm::vec3 target(10.0f, 0.0f, 4.0f);
    Tap(ScreenOf(target));
    EXPECT_EQ(ctl->currentState, GameState::Playing);
    EXPECT_EQ(LabelText("FeedbackText"), "");
    EXPECT_TRUE(ball->hasBeenLaunched);
    const glm::vec3 v = ball->velocity();
    EXPECT_NEAR(glm::length(v), 25.0f, 0.5f);
    const glm::vec3 aim = glm::normalize(target - glm::vec3(0.0f, 0.0f, breaker::kBallStartZ));
    EXPECT_GT(glm::dot(glm::normalize(v), aim), 0.99f);
    // The press that started the game did not move the paddle.
    EXPECT_EQ(paddle->x(), 0.0f);

    // A press on a HUD card does not start the game.
    Enter();
    Tap(*engine::UI::FindWidgetScreenPoint(Obj("Score")));
    EXPECT_EQ(ctl->currentState, GameState::NotStarted);
    EXPECT_FALSE(ball->hasBeenLaunched);
}

TEST_F(BreakerTest, SuccessiveBlocksScoreTheComboUntilThePaddleEndsIt) {
    EnterAndPlay();
    const int expected[] = {5, 5, 10, 15};
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        HitBlock(ctl->allBlocks[size_t(i)].get());
        total += expected[i];
        EXPECT_EQ(ctl->score, total) << "hit " << i;
    }
    EXPECT_EQ(LabelText("ScoreValue"), "35");
    EXPECT_EQ(ctl->best_score, 35);
    EXPECT_EQ(engine::SavedPrefs::GetInt("GameBreakBestScore"), 35);
    // A block takes one hit only.
    HitBlock(ctl->allBlocks[0].get());
    EXPECT_EQ(ctl->score, 35);
    EXPECT_FALSE(ctl->allBlocks[0]->GetComponent<engine::BoxCollider>()->enabled());

    // The burst on the paddle ends the combo: the next block scores 5 again.
    engine::GameObject::Find("Paddle")->GetComponent<breaker::EmitParticlesOnHit>()->OnCollisionEnter({});
    HitBlock(ctl->allBlocks[4].get());
    EXPECT_EQ(ctl->score, 40);

    // The combo belongs to the run: a new visit goes on counting (5 x 1 after one hit).
    Enter();
    EXPECT_EQ(GameBreakManager::touch_count, 1);
    HitBlock(ctl->allBlocks[0].get());
    EXPECT_EQ(ctl->score, 5);
    HitBlock(ctl->allBlocks[1].get());
    EXPECT_EQ(ctl->score, 15);
}

TEST_F(BreakerTest, AHitBlockWobblesThenVanishesOrFallsOffAndIsGoneOnceUnseen) {
    EnterAndPlay();
    Block* still = nullptr;
    for (auto& r : ctl->allBlocks)
        if (!r->FallDown) still = r.get();
    ASSERT_NE(still, nullptr);
    HitBlock(still);
    EXPECT_GT(still->wobbleLeft, 0.0f);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(still->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(still->BlockIsDestroyed);
    EXPECT_EQ(ctl->BlocksLeft(), 35);

    // A falling one flies off down the board with the ball's parting push.
    still->FallDown = true;  // the same path with the flag set on a fresh block
    Block* faller = ctl->allBlocks[1].get();
    faller->FallDown = true;
    const glm::vec3 start = faller->transform().position();
    HitBlock(faller, {10.0f, 0.0f, 0.0f});
    world.StepSeconds(0.4f);
    EXPECT_LT(faller->velocity.z, -29.0f);
    EXPECT_GE(faller->velocity.x, 10.0f);
    EXPECT_LE(faller->velocity.x, 20.0f);
    world.StepSeconds(2.0f);
    EXPECT_LT(faller->transform().position().z, start.z - 30.0f);
    EXPECT_TRUE(faller->BlockIsDestroyed);
}

TEST_F(BreakerTest, ASidewaysBallIsTurnedInTheSameFrameAndBroughtToSpeed) {
    EnterAndPlay();
    ball->SetVelocity({27.0f, 0.0f, 0.8f});
    world.Step();
    glm::vec3 v = ball->velocity();
    const float speed = glm::length(glm::vec3(27.0f, 0.0f, 0.8f));
    EXPECT_NEAR(v.x, 0.9f * speed, 1e-2f);
    EXPECT_NEAR(v.z, 0.1f * speed, 1e-2f);
    // A stopped ball (a launch on its own point) gets (0.9, 0, 0.1) x 25, then speed 25.
    ball->SetVelocity({0.0f, 0.0f, 0.0f});
    world.Step();
    v = ball->velocity();
    EXPECT_NEAR(v.x, 22.5f, 1e-2f);
    EXPECT_NEAR(v.z, 2.5f, 1e-2f);
    world.Step();
    EXPECT_NEAR(glm::length(ball->velocity()), 25.0f, 1e-2f);
}

TEST_F(BreakerTest, ClearingTheBoardCompletesPaysOnceAndStoresTheNextBoard) {
    const int wallet = core::GamePrefsKey::GetGameCoins();
    EnterAndPlay();
    ctl->SetCoin(3);
    EXPECT_EQ(LabelText("CoinValue"), "3");
    HitBlock(ctl->allBlocks[0].get());
    for (auto& r : ctl->allBlocks) r->BlockIsDestroyed = true;
    world.Step();
    EXPECT_EQ(ctl->currentState, GameState::Completed);
    EXPECT_TRUE(Active("ResultWindow"));
    EXPECT_FALSE(Active("HUD"));
    EXPECT_EQ(LabelText("ResultTitle"), "Board cleared!");
    EXPECT_EQ(LabelText("ResultCoinValue"), "3");
    EXPECT_EQ(LabelText("ResultScoreValue"), "5");
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 3);
    EXPECT_EQ(engine::SavedPrefs::GetInt(breaker::kBoardKey), 1);
    // Nothing more is paid, whatever follows.
    ctl->SwitchTo(GameState::Completed);
    world.Step(5);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 3);

    // The next visit plays the second board; the back key on the result panel leaves at once.
    engine::Input::InjectKey("escape", true);
    world.Step();
    engine::Input::InjectKey("escape", false);
    world.Step();
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    Enter();
    EXPECT_EQ(ctl->boardIndex, 1);
    std::array<breaker::BlockPlace, breaker::kMaxBoardRows * breaker::kBoardColumns> places{};
    EXPECT_EQ(int(ctl->allBlocks.size()), breaker::BoardBlocks(1, places));
    EXPECT_EQ(LabelText("BoardValue"), "2 / 5");
}

TEST_F(BreakerTest, ABadStoredBoardStartsAtTheFirst) {
    engine::SavedPrefs::SetInt(breaker::kBoardKey, 42);
    Enter();
    EXPECT_EQ(ctl->boardIndex, 0);
    engine::SavedPrefs::SetInt(breaker::kBoardKey, 4);
    Enter();
    EXPECT_EQ(ctl->boardIndex, 4);
    EXPECT_GE(ctl->allBlocks.size(), 100u);
}

TEST_F(BreakerTest, LosingTheLastBallFailsAndPaysNothing) {
    const int wallet = core::GamePrefsKey::GetGameCoins();
    EnterAndPlay();
    ctl->SetCoin(2);
    ctl->SetScore(15);
    LoseAllBalls();
    world.Step(2);
    EXPECT_EQ(ctl->currentState, GameState::Failed);
    EXPECT_EQ(ctl->failureSteps, 1);
    EXPECT_EQ(LabelText("FeedbackText"), "No balls left");
    EXPECT_EQ(LabelText("ResultTitle"), "No balls left");
    EXPECT_EQ(LabelText("ResultScoreValue"), "15");  // the game's score, not a blank 0
    EXPECT_EQ(LabelText("ResultCoinValue"), "0");    // nothing is paid
    EXPECT_TRUE(Active("ResultWindow"));
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet);
    EXPECT_EQ(engine::SavedPrefs::GetInt(breaker::kBoardKey), 0);  // the same board again
    // The bottom trigger takes a real ball too.
    Enter();
    Tap(ScreenOf({0.0f, 0.0f, 5.0f}));
    ball->SetVelocity({0.0f, 0.0f, -25.0f});
    paddle->MoveTo(15.0f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(ctl->currentState, GameState::Failed);
}

TEST_F(BreakerTest, LastBlockAndLastBallInOneFrameFailThenComplete) {
    const int wallet = core::GamePrefsKey::GetGameCoins();
    EnterAndPlay();
    ctl->SetCoin(4);
    for (auto& r : ctl->allBlocks) r->BlockIsDestroyed = true;
    LoseAllBalls();
    world.Step();
    EXPECT_EQ(ctl->currentState, GameState::Completed);
    EXPECT_EQ(ctl->failureSteps, 1);  // it passed through Failed
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 4);
    EXPECT_EQ(engine::SavedPrefs::GetInt(breaker::kBoardKey), 1);
}

TEST_F(BreakerTest, WithAnInterstitialReadyTheFailureStepRunsAfterItCloses) {
    InstallAds();
    ads::MobileAdsManager& ads = *ads::MobileAdsManager::Instance;
    ASSERT_TRUE(world.StepUntil([&] { return ads.IsInterstitialReady(); }, 600));
    const int wallet = core::GamePrefsKey::GetGameCoins();
    EnterAndPlay();
    ASSERT_TRUE(world.StepUntil([&] { return ads.IsInterstitialReady(); }, 600));
    ctl->SetCoin(2);
    for (auto& r : ctl->allBlocks) r->BlockIsDestroyed = true;
    LoseAllBalls();
    world.Step();
    EXPECT_EQ(core::LittleGameData::Game_BreakOut_Ads_Num, 1);
    EXPECT_EQ(ctl->currentState, GameState::Completed);
    EXPECT_EQ(ctl->failureSteps, 0);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 2);
    // The back key does nothing while the ad shows and the game has ended.
    ASSERT_TRUE(world.StepUntil([&] { return ctl->failureSteps == 1; }, 60 * 30));
    EXPECT_EQ(LabelText("FeedbackText"), "No balls left");
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 2);
}

TEST_F(BreakerTest, TheBackKeyHoldsTheGameBehindItsPanel) {
    EnterAndPlay();
    world.Step(10);
    engine::Input::InjectKey("escape", true);
    world.Step();
    engine::Input::InjectKey("escape", false);
    world.Step();
    const glm::vec3 before = ball->transform().position();
    EXPECT_TRUE(Active("ExitWindow"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    world.Step(30);
    // The panel opened fully although time stands still.
    EXPECT_NEAR(Obj("ExitWindow")->FindChild("Box")->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(ball->transform().position(), before);  // frozen
    // "No": waits in NotStarted with time stopped; the next press relaunches towards it.
    ASSERT_TRUE(Obj("ButtonNo")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Active("ExitWindow"));
    EXPECT_EQ(ctl->currentState, GameState::NotStarted);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    world.Step(20);
    EXPECT_EQ(ball->transform().position(), before);
    const glm::vec3 target = before + glm::vec3(-8.0f, 0.0f, 8.0f);
    Tap(ScreenOf(target));
    EXPECT_EQ(ctl->currentState, GameState::Playing);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(ball->velocity()), glm::normalize(target - before)), 0.98f);

    // "Yes" ends the game as Completed with the coins so far.
    const int wallet = core::GamePrefsKey::GetGameCoins();
    ctl->SetCoin(5);
    ctl->ButtonIsExitGame();
    ASSERT_TRUE(Obj("ButtonYes")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(ctl->currentState, GameState::Completed);
    EXPECT_TRUE(Active("ResultWindow"));
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 5);
    EXPECT_EQ(engine::SavedPrefs::GetInt(breaker::kBoardKey), 0);  // not cleared: same board
    // The result panel's exit goes straight to the selector.
    ASSERT_TRUE(Obj("ButtonLeave")->GetComponent<engine::Button>()->Click());
    world.Step();
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 5);
}

TEST_F(BreakerTest, ThePaddleFollowsPointerAndKeysWithinItsFreedom) {
    EnterAndPlay();  // the starting press has been released: the next press moves the paddle
    EXPECT_FALSE(paddle->isFirstTap);
    const float reach = paddle->freedom;
    // No ball can pass between its end and a wall.
    EXPECT_LT(breaker::kWallInnerX - reach - 0.5f * paddle->width(), 1.2f);
    engine::Input::InjectMousePosition(ScreenOf({8.0f, 0.0f, -10.0f}).x, 300.0f);
    engine::Input::InjectMouseButton(0, true);
    world.Step(3);
    EXPECT_NEAR(paddle->targetX(), 8.0f, 0.1f);
    world.StepSeconds(0.2f);  // it gets there at its top speed
    EXPECT_NEAR(paddle->x(), 8.0f, 0.1f);
    engine::Input::InjectMousePosition(ScreenOf({30.0f, 0.0f, -10.0f}).x, 300.0f);
    world.StepSeconds(0.2f);
    EXPECT_NEAR(paddle->x(), reach, 1e-3f);
    engine::Input::InjectMouseButton(0, false);
    world.Step();
    engine::Input::InjectKey("left", true);
    world.StepSeconds(0.5f);
    engine::Input::InjectKey("left", false);
    world.StepSeconds(0.1f);
    EXPECT_NEAR(paddle->x(), reach - 0.5f * paddle->keySpeed, 1.5f);
    paddle->MoveTo(-40.0f);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(paddle->x(), -reach, 1e-3f);
}

TEST_F(BreakerTest, RestartReloadsTheSceneWithAFreshGame) {
    EnterAndPlay();
    ctl->SetScore(40);
    ASSERT_TRUE(Obj("ButtonRestart") != nullptr);
    ctl->Restart();
    world.Step(2);
    ctl = GameBreakManager::instance.get();
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->score, 0);
    EXPECT_EQ(ctl->best_score, 40);
    EXPECT_EQ(LabelText("BestValue"), "40");
    EXPECT_EQ(ctl->currentState, GameState::NotStarted);
}

}  // namespace
}  // namespace breaker_test
