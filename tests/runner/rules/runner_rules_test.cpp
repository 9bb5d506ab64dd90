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
