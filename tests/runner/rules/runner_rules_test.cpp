// The runner's pure rules: the segment order, motion, the crash rule, the swipe rule, the HUD
// formats, and the passability of every segment of every track set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runner/runner_rules.h"

namespace {

using namespace runner;

// A draw that always gives the same number (clamped into the range asked for).
template <int N>
int Fixed(int lo, int hi) {
    return N < lo ? lo : (N >= hi ? hi - 1 : N);
}

TEST(RunnerRules, AfterFourComeFiveAndSixWhateverTheDraws) {
    RangeFn draws[] = {Fixed<0>, Fixed<3>, Fixed<4>, Fixed<5>, Fixed<6>, Fixed<9>};
    for (RangeFn draw : draws) {
        EXPECT_EQ(NextGroundIndex(4, draw), 5);
        EXPECT_EQ(NextGroundIndex(5, draw), 6);
        const int after6 = NextGroundIndex(6, draw);
        EXPECT_GE(after6, 0);
        EXPECT_LE(after6, 3);
    }
    // From an ordinary segment 5 and 6 become 4; 0..4 stay.
    EXPECT_EQ(NextGroundIndex(-1, Fixed<5>), 4);
    EXPECT_EQ(NextGroundIndex(2, Fixed<6>), 4);
    EXPECT_EQ(NextGroundIndex(0, Fixed<3>), 3);
    EXPECT_EQ(NextGroundIndex(6, Fixed<6>), 3);
}

TEST(RunnerRules, EverySegmentOfEverySetIsPassableFromEveryLane) {
    for (int f = 0; f < kFamilies; ++f)
        for (int i = 0; i < kSegmentsPerWorld; ++i)
            for (int lane = 0; lane < 3; ++lane) {
                const CheckResult r = CheckSegment(Segment(f, i), lane);
                EXPECT_TRUE(r.passable) << "World" << f + 1 << " segment " << i << ": " << r.why << "  ("
                                        << Segment(f, i).source << ")";
            }
}

TEST(RunnerRules, SegmentsAreAllDifferentAndWellFormed) {
    std::set<std::string> seen;
    for (int f = 0; f < kFamilies; ++f)
        for (int i = 0; i < kSegmentsPerWorld; ++i) {
            const SegmentDef& d = Segment(f, i);
            std::string error;
            ParseSegment(f, i, d.source, &error);
            EXPECT_EQ(error, "") << d.source;
            EXPECT_TRUE(seen.insert(d.source).second) << "World" << f + 1 << " segment " << i << " repeats";
            EXPECT_GE(d.obstacles.size(), 3u);
            EXPECT_GT(d.coinCount(), 0);
            EXPECT_LE(d.obstacles.size(), 64u);
            for (const Obstacle& o : d.obstacles) {
                EXPECT_GE(o.z - o.walk, kObstacleFreeStart) << d.source;
                EXPECT_LE(o.z + o.length, kSegmentLength - kObstacleFreeEnd) << d.source;
            }
        }
}

TEST(RunnerRules, TheCheckerFindsAnImpossibleSegment) {
    // A wall of blocks across the three lanes with no pad before it.
    const SegmentDef wall = ParseSegment(0, 0, "20:BBB");
    for (int lane = 0; lane < 3; ++lane) EXPECT_FALSE(CheckSegment(wall, lane).passable);
    // A barrier row is jumped, a high bar rolled under, a block with a free lane passed by it.
    EXPECT_TRUE(CheckSegment(ParseSegment(0, 0, "20:bbb"), 1).passable);
    EXPECT_TRUE(CheckSegment(ParseSegment(0, 0, "20:hhh"), 1).passable);
    EXPECT_TRUE(CheckSegment(ParseSegment(0, 0, "20:BB."), 0).passable);
    // A barrier just behind a high bar in every lane: too close to land and roll.
    EXPECT_FALSE(CheckSegment(ParseSegment(0, 0, "20:hhh 21:bbb"), 1).passable);
    std::string error;
    ParseSegment(0, 0, "20:bq.", &error);
    EXPECT_NE(error, "");
}
}  // namespace

namespace {
using namespace runner;

TEST(RunnerRules, TheCrashRule) {
    struct Case {
        bool doubleJump;
        float height;
        bool found, way;
        bool pass, offer;
        float stays;
    };
    const Case cases[] = {
        {true, 2.5f, true, false, true, false, 2.5f},     // in the power-jump animation: through
        {false, 2.5f, true, false, false, true, 0.0f},    // 2.5 is put on the ground
        {false, -1.0f, true, false, false, true, 0.0f},   // from -1 ...
        {false, 3.0f, true, false, false, true, 3.0f},    // ... up to, not including, 3
        {false, 4.0f, true, false, false, true, 4.0f},    // 4 stays in the air
        {false, 0.0f, false, false, false, false, 0.0f},  // nothing recognisable: game end at once
        {false, 0.0f, true, true, false, false, 0.0f},    // a part of the track itself: game end
    };
    for (const Case& c : cases) {
        const CrashOutcome o = ResolveCrash(c.doubleJump, c.height, c.found, c.way);
        EXPECT_EQ(o.passThrough, c.pass) << c.height;
        if (!c.pass) {
            EXPECT_EQ(o.continueOffer, c.offer) << c.height;
        }
        EXPECT_FLOAT_EQ(o.height, c.stays) << c.height;
    }
}

TEST(RunnerRules, TheHudNumberFormats) {
    EXPECT_EQ(FormatCoins(7), "007");
    EXPECT_EQ(FormatCoins(0), "000");
    EXPECT_EQ(FormatCoins(1234), "1234");
    EXPECT_EQ(FormatDistance(1234.6f), "001235");
    EXPECT_EQ(FormatDistance(0.4f), "000000");
    EXPECT_EQ(FormatDistance(1234567.0f), "1234567");
    EXPECT_EQ(FormatMultiplier(1.0f), "x 1");
    EXPECT_EQ(FormatMultiplier(2.0f), "x 2");
    EXPECT_EQ(FormatMultiplier(2.5f), "x 2.5");
    EXPECT_EQ(ShortestDecimal(1234.0f), "1234");
    EXPECT_TRUE(CanPayContinue(50, 50));
    EXPECT_FALSE(CanPayContinue(49, 50));
    EXPECT_TRUE(TutorialShows(0));
    EXPECT_TRUE(TutorialShows(1));
    EXPECT_FALSE(TutorialShows(2));
}

TEST(RunnerRules, TheSwipeRule) {
    const float min = 1280.0f / 30.0f;
    EXPECT_EQ(ClassifySwipe(0.0f, 100.0f, min), Swipe::Up);  // purely vertical: no division
    EXPECT_EQ(ClassifySwipe(0.0f, -100.0f, min), Swipe::Down);
    EXPECT_EQ(ClassifySwipe(100.0f, 20.0f, min), Swipe::Right);
    EXPECT_EQ(ClassifySwipe(-100.0f, -99.0f, min), Swipe::Left);
    EXPECT_EQ(ClassifySwipe(30.0f, 0.0f, min), Swipe::None);         // shorter than 1/30 of the width
    EXPECT_EQ(ClassifySwipe(100.0f, 100.0f, min), Swipe::Diagonal);  // exactly 45 degrees
    EXPECT_EQ(ClassifySwipe(-100.0f, 100.0f, min), Swipe::Diagonal);
}

TEST(RunnerRules, InputsDuringAJumpOrALaneChangeAreKept) {
    RunnerSim s;
    ApplyAction(s, Action::Left);
    StepRunner(s);
    EXPECT_EQ(s.lane, 0);
    EXPECT_GT(s.x, -2.0f);          // on the way
    ApplyAction(s, Action::Right);  // mid-change: turned round at once
    ApplyAction(s, Action::Right);
    EXPECT_EQ(s.lane, 2);
    EXPECT_FALSE(ApplyAction(s, Action::Right));  // off the track: nothing, counted nothing
    EXPECT_EQ(s.laneChanges, 3);
    for (int i = 0; i < 40; ++i) StepRunner(s);
    EXPECT_FLOAT_EQ(s.x, 2.0f);

    ApplyAction(s, Action::Jump);
    StepRunner(s);
    ASSERT_FALSE(s.grounded);
    ApplyAction(s, Action::Jump);  // asked for in the air
    EXPECT_TRUE(s.pendingJump);
    int steps = 0;
    while (s.jumps < 2 && steps++ < 200) StepRunner(s);
    EXPECT_EQ(s.jumps, 2) << "served on landing";
    // A roll in the air pulls the animal down and rolls.
    ApplyAction(s, Action::Roll);
    EXPECT_EQ(s.state(), RunnerState::Rolling);
    steps = 0;
    while (!s.grounded && steps++ < 100) StepRunner(s);
    EXPECT_LT(steps, 20);
    // A blocked side does nothing.
    const int lane = s.lane;
    EXPECT_FALSE(ApplyAction(s, Action::Left, true));
    EXPECT_EQ(s.lane, lane);
}

TEST(RunnerRules, APadGivesAPowerJumpThatPassesThroughObstacles) {
    const SegmentDef d = ParseSegment(0, 0, "20:p.. 24:B..");
    RunnerSim s;
    s.lane = 0;
    s.x = -2.0f;
    PlacedSegment seg{&d, 0.0f, 0, 0, nullptr};
    bool crashedThrough = false;
    while (s.z < 40.0f) {
        StepRunner(s);
        TouchPad(s, seg);
        const PlacedSegment one[1] = {seg};
        if (FindHit(s, one).obstacle >= 0) {
            EXPECT_GT(s.doubleJumpLeft, 0.0f) << "hit outside the power-jump animation at z " << s.z;
            crashedThrough = true;
        }
    }
    EXPECT_EQ(s.powerJumps, 1);
    EXPECT_EQ(seg.padsUsed, 1u);
    (void)crashedThrough;
}

}  // namespace

namespace {
TEST(RunnerRules, EveryRunOpensWithAClearMiddleLane) {
    // The runner starts in the middle lane of entry 0 while a first run's tutorial is on screen.
    for (int f = 0; f < runner::kFamilies; ++f) {
        const runner::SegmentDef& d = runner::Segment(f, 0);
        runner::RunnerSim s;
        const runner::PlacedSegment one[1] = {{&d, 0.0f, 0, 0, nullptr}};
        while (s.z < runner::kSegmentLength) {
            runner::StepRunner(s);
            ASSERT_LT(runner::FindHit(s, one, true).obstacle, 0) << "World" << f + 1 << " at z " << s.z;
        }
    }
}
}  // namespace

namespace {
TEST(RunnerRules, TheSideCheckSeesObstaclesBesideTheRunnerButNotMonsters) {
    const runner::SegmentDef d = runner::ParseSegment(0, 0, "20:B.g");
    const runner::PlacedSegment one[1] = {{&d, 0.0f, 0, 0, nullptr}};
    runner::RunnerSim s;
    s.z = 23.0f;  // beside the block (20..26) in lane one and the golem in lane three
    EXPECT_TRUE(runner::SideBlocked(s, -1, one));
    EXPECT_FALSE(runner::SideBlocked(s, 1, one)) << "monsters are not \"Obstacle\"s";
    s.z = 30.0f;
    EXPECT_FALSE(runner::SideBlocked(s, -1, one));
    // Above the block's reach a jumping runner's side is free.
    s.z = 23.0f;
    s.y = 2.7f;
    EXPECT_FALSE(runner::SideBlocked(s, -1, one));
}
}  // namespace
