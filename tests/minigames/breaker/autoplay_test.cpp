// Headless autoplay: the paddle follows the ball. It clears the first board, and over ten simulated
// minutes at the highest speed (every ball at MaximumSpeed, extra balls and slow motions as they
// come) no ball ever passes through a block or out of the walled board.
#include <cmath>

#include "breaker_fixture.h"
#include "minigames/breaker/breaker_autopilot.h"

namespace breaker_test {
namespace {

using breaker::GameState;

// The watch itself: a ball carried through a block between two frames, or over a wall, counts.
TEST_F(BreakerTest, TheTunnelWatchSeesABallPassThroughABlockOrAWall) {
    EnterAndPlay();
    ctl->StartAutoplay();
    ctl->GetComponent<breaker::BreakerAutopilot>()->active = false;
    auto* watch = ctl->GetComponent<breaker::TunnelWatch>();
    const glm::vec3 at = ctl->allBlocks.back()->transform().position();  // bottom row: nothing below
    ball->SetVelocity({0.0f, 0.0f, 0.0f});
    ball->transform().SetPosition(at + glm::vec3(0.0f, 0.0f, -2.0f));
    world.Step(2);
    EXPECT_EQ(watch->events, 0);
    ball->transform().SetPosition(at + glm::vec3(0.0f, 0.0f, 2.0f));
    world.Step();
    EXPECT_GE(watch->events, 1);
    const int through = watch->events;
    ball->transform().SetPosition({breaker::kWallInnerX + 1.0f, 0.0f, 0.0f});
    world.Step();
    EXPECT_EQ(watch->events, through + 1);
}

TEST_F(BreakerTest, AutoplayClearsTheFirstBoardWithoutTunnellingOverTenMinutes) {
    constexpr float kMinutes = 10.0f;
    const int frames = int(kMinutes * 60.0f / world.frameSeconds());
    int cleared = 0, failed = 0, firstBoardClearedAt = -1, maxBalls = 0, slowFrames = 0;
    int watchedFrames = 0;
    Enter();
    ctl->StartAutoplay();
    for (int f = 0; f < frames; ++f) {
        int balls = 0;
        for (breaker::Ball* b : engine::FindObjectsOfType<breaker::Ball>()) {
            b->MinimumSpeed = b->MaximumSpeed;  // the highest speed the game reaches
            ++balls;
        }
        maxBalls = std::max(maxBalls, balls);
        slowFrames += engine::Time::timeScale < 0.99f;
        world.Step();
        ctl = breaker::GameBreakManager::instance.get();
        ASSERT_NE(ctl, nullptr);
        if (ctl->currentState == GameState::Completed || ctl->currentState == GameState::Failed) {
            if (ctl->currentState == GameState::Completed) {
                ++cleared;
                if (ctl->boardIndex == 0 && firstBoardClearedAt < 0) firstBoardClearedAt = f;
            } else {
                ++failed;
            }
            if (auto* w = ctl->GetComponent<breaker::TunnelWatch>()) watchedFrames += w->framesWatched;
            ctl->Restart();
            world.Step(2);
            ctl = breaker::GameBreakManager::instance.get();
            ASSERT_NE(ctl, nullptr);
            ctl->StartAutoplay();
        }
    }
    if (auto* w = ctl->GetComponent<breaker::TunnelWatch>()) watchedFrames += w->framesWatched;
    RecordProperty("boards_cleared", cleared);
    RecordProperty("games_failed", failed);
    EXPECT_GE(firstBoardClearedAt, 0) << "the first board was never cleared";
    EXPECT_GE(cleared, 2);
    EXPECT_GT(watchedFrames, frames * 9 / 10);
    EXPECT_EQ(breaker::TunnelWatch::totalEvents, 0);
    std::printf("autoplay: %d boards cleared, %d games lost, up to %d balls, %d slow-motion frames\n", cleared,
                failed, maxBalls, slowFrames);
}

}  // namespace
}  // namespace breaker_test
