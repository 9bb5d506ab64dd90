// The breaker's pure rules: combo points, the ball's speed rule and launch, the paddle's limits and
// size change, the slow-motion curve, the hit pitch and the five boards.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "minigames/breaker/breaker_rules.h"

namespace breaker_test {
namespace {

using namespace breaker;

TEST(BreakerRules, TheComboScoresFiveFiveTenFifteenFromAReset) {
    bool touched = false;
    int count = 0;
    const int expected[] = {5, 5, 10, 15, 20, 25};
    for (int e : expected) {
        EXPECT_EQ(ComboPoints(touched, count), e);
        ++count;
        touched = true;
    }
}

struct SpeedCase {
    glm::vec3 in;
    glm::vec3 out;
    bool changed;
};

TEST(BreakerRules, TheSpeedRuleTurnsSidewaysFlightsAndKeepsTheSpeedInBounds) {
    const BallLimits L;
    const SpeedCase cases[] = {
        // Sideways at a speed within the bounds: turned to (+-0.9, 0, +-0.1) x speed, nothing more.
        {{25.0f, 0.0f, 1.0f}, glm::vec3(0.9f, 0.0f, 0.1f) * glm::length(glm::vec3(25, 0, 1)), true},
        {{-26.0f, 0.0f, -0.5f}, glm::vec3(-0.9f, 0.0f, -0.1f) * glm::length(glm::vec3(26, 0, 0.5f)), true},
        {{27.0f, 0.0f, 0.0f}, glm::vec3(0.9f, 0.0f, 0.1f) * 27.0f, true},
        // A fine direction at a fine speed is left alone.
        {{15.0f, 0.0f, 20.0f}, {15.0f, 0.0f, 20.0f}, false},
        // Too slow or too fast: the same direction at the bound.
        {{3.0f, 0.0f, 4.0f}, {15.0f, 0.0f, 20.0f}, true},
        {{30.0f, 0.0f, 40.0f}, {18.0f, 0.0f, 24.0f}, true},
        // Stopped (a launch at the ball's own point): (0.9, 0, 0.1) x 25 in one step.
        {{0.0f, 0.0f, 0.0f}, glm::vec3(0.9f, 0.0f, 0.1f) * 25.0f, true},
    };
    for (const SpeedCase& c : cases) {
        glm::vec3 v = c.in;
        EXPECT_EQ(ApplySpeedRule(v, L), c.changed) << c.in.x << "," << c.in.z;
        EXPECT_NEAR(v.x, c.out.x, 1e-3f) << c.in.x << "," << c.in.z;
        EXPECT_NEAR(v.z, c.out.z, 1e-3f) << c.in.x << "," << c.in.z;
    }
    // The turned direction is a little short of unit length; the next step brings it to 25.
    glm::vec3 v(0.0f);
    ApplySpeedRule(v, L);
    EXPECT_LT(glm::length(v), 25.0f);
    ApplySpeedRule(v, L);
    EXPECT_NEAR(glm::length(v), 25.0f, 1e-3f);
}

TEST(BreakerRules, ALaunchHeadsUpTheBoardTowardsTheTarget) {
    glm::vec3 v = LaunchVelocity({0, 0, -10}, {10, 0, 0}, true, {0, 0, 1}, 25.0f);
    EXPECT_NEAR(glm::length(v), 25.0f, 1e-4f);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_NEAR(v.x, v.z, 1e-4f);
    // A target below the ball still starts the ball upwards.
    v = LaunchVelocity({0, 0, 0}, {-3, 0, -4}, true, {0, 0, 1}, 25.0f);
    EXPECT_NEAR(v.x, -15.0f, 1e-4f);
    EXPECT_NEAR(v.z, 20.0f, 1e-4f);
    // Without a target, the fallback direction; on the ball itself, nothing.
    v = LaunchVelocity({0, 0, 0}, {}, false, {0, 0, 2}, 25.0f);
    EXPECT_NEAR(v.z, 25.0f, 1e-4f);
    EXPECT_EQ(LaunchVelocity({1, 0, 1}, {1, 0, 1}, true, {0, 0, 1}, 25.0f), glm::vec3(0.0f));
}

TEST(BreakerRules, ThePaddleStaysWithinItsFreedomAndNeverShrinksBelowTheMinimum) {
    EXPECT_EQ(ClampPaddleX(25.0f, 19.25f), 19.25f);
    EXPECT_EQ(ClampPaddleX(-30.0f, 19.25f), -19.25f);
    EXPECT_EQ(ClampPaddleX(3.0f, 19.25f), 3.0f);
    const glm::vec3 minimal(0.4f, 1.0f, 0.4f);
    glm::vec3 s(1.0f);
    for (int i = 0; i < 10; ++i) s = ResizedPaddle(s, {-0.3f, -0.3f, -0.3f}, minimal);
    EXPECT_EQ(s, minimal);
    s = ResizedPaddle(glm::vec3(1.0f), {0.5f, 0.0f, 0.0f}, minimal);
    EXPECT_EQ(s, glm::vec3(1.5f, 1.0f, 1.0f));
    for (int i = 0; i < 20; ++i) s = ResizedPaddle(s, {0.5f, 0.0f, 0.0f}, minimal);
    EXPECT_FLOAT_EQ(s.x, 11.5f);  // no upper limit
}

TEST(BreakerRules, TheEaseStartsAndEndsFlatAndHoldsPastItsEnd) {
    EXPECT_EQ(EaseInOut(1.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(EaseInOut(1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(EaseInOut(1.0f, 0.0f, 1.7f), 0.0f);
    EXPECT_NEAR(EaseInOut(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseInOut(0.0f, 1.0f, 0.01f), 3e-4f, 1e-4f);  // flat start
    EXPECT_EQ(Lerp(0.5f, 1.0f, EaseInOut(1.0f, 0.0f, 1.0f)), 0.5f);
}

TEST(BreakerRules, ThePitchRisesInStepsAndWrapsPastItsTop) {
    float p = 1.0f;
    const float expected[] = {1.05f, 1.10f, 1.15f, 1.20f, 1.25f, 1.30f, 1.0f, 1.05f};
    for (float e : expected) {
        p = NextPitch(p, 0.05f, 1.3f + 1e-4f);
        EXPECT_NEAR(p, e, 1e-4f);
    }
}

TEST(BreakerRules, FiveBoardsOfRisingSizeWithTheSameDropsOnEveryVisit) {
    std::array<BlockPlace, kMaxBoardRows * kBoardColumns> a{}, b{};
    int previous = 0;
    std::set<int> colours;
    for (int i = 0; i < kBoardCount; ++i) {
        const int n = BoardBlocks(i, a);
        EXPECT_GT(n, previous) << "board " << i;
        previous = n;
        int drops = 0, falls = 0;
        for (int k = 0; k < n; ++k) {
            colours.insert(a[size_t(k)].colour);
            drops += a[size_t(k)].drop != PowerUpKind::None;
            falls += a[size_t(k)].fallDown;
            EXPECT_LT(a[size_t(k)].column, kBoardColumns);
        }
        EXPECT_GT(drops, 0) << "board " << i;
        if (i > 0) {
            EXPECT_GT(falls, 0) << "board " << i;
        }
        ASSERT_EQ(BoardBlocks(i, b), n);
        for (int k = 0; k < n; ++k) EXPECT_EQ(a[size_t(k)].drop, b[size_t(k)].drop);
    }
    EXPECT_EQ(colours.size(), 5u);  // every block colour is used
    EXPECT_GE(previous, 100);       // the last board is a full wall
}

TEST(BreakerRules, TheStoredBoardIsReadSafelyAndAdvancesInACircle) {
    EXPECT_EQ(SanitiseBoardIndex(3), 3);
    EXPECT_EQ(SanitiseBoardIndex(-1), 0);
    EXPECT_EQ(SanitiseBoardIndex(99), 0);
    EXPECT_EQ(NextBoard(0), 1);
    EXPECT_EQ(NextBoard(4), 0);
    EXPECT_EQ(NextBoard(77), 1);
}

}  // namespace
}  // namespace breaker_test
