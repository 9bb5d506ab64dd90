// The road game's rules on their own: laying the road, where the road is, moving along it in
// sub-steps, the score with its speed steps, and which panel a game over shows.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "minigames/zigzag/zigzag_rules.h"

namespace {

using namespace zigzag;

// Draws in a scripted order; Range takes the next scripted value (clamped into the range), Pick
// the next scripted index.
struct Scripted final : Draw {
    std::deque<float> ranges;
    std::deque<int> picks;
    float Range(float lo, float hi) override {
        if (ranges.empty()) return lo;
        float v = ranges.front();
        ranges.pop_front();
        const float a = std::min(lo, hi), b = std::max(lo, hi);
        return v < a ? a : (v > b ? b : v);
    }
    int Pick(int count) override {
        if (picks.empty() || count <= 0) return 0;
        int v = picks.front();
        picks.pop_front();
        return v % count;
    }
};

std::vector<Piece> Build(Layout& layout, const LayoutSettings& s, Draw& draw, int sections) {
    std::vector<Piece> out;
    std::array<Piece, kMaxPiecesPerSection> buf{};
    for (int i = 0; i < sections; ++i) {
        const int n = BuildSection(layout, s, draw, buf);
        out.insert(out.end(), buf.begin(), buf.begin() + n);
    }
    return out;
}

TEST(ZigzagRules, RoundingHalvesGoToTheEvenNeighbour) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.0f, 0}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {4.5f, 4}, {4.6f, 5}, {5.0f, 5}, {1.49f, 1}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(ZigzagRules, TheRoadAlternatesCornersAndStraightRunsBetweenTheTwoHeadings) {
    LayoutSettings s;
    s.dropKinds = 3;
    s.detailKinds = 2;
    Scripted draw;
    // Runs of 3, then 1 (offsets drawn after each length).
    draw.ranges = {3.0f, 0.25f, 2.0f, 2.0f, 2.0f, 1.0f, -0.5f, 2.0f};
    Layout layout;
    const std::vector<Piece> road = Build(layout, s, draw, 4);
    ASSERT_EQ(road.size(), 1u + 3u + 1u + 1u);
    // First a corner straight ahead (+z) that turns the road to +x.
    EXPECT_TRUE(road[0].corner);
    EXPECT_EQ(road[0].position, glm::vec3(0, 0, 2));
    EXPECT_EQ(road[0].entry, 0.0f);
    EXPECT_EQ(road[0].heading, 90.0f);
    EXPECT_EQ(road[0].rotation, 0.0f);
    // A straight run along +x, turned to 90, every piece two units on, all pickups at one offset:
    // the piece's right is -z, so an offset of 0.25 puts them at z - 0.25.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(road[size_t(i)].corner);
        EXPECT_EQ(road[size_t(i)].position, glm::vec3(2.0f * float(i), 0, 2)) << i;
        EXPECT_EQ(road[size_t(i)].rotation, 90.0f);
        EXPECT_NEAR(road[size_t(i)].dropPosition.z, 2.0f - 0.25f, 1e-5f);
        // Decorations on the far side (moved by a negative distance along -z: towards +z).
        EXPECT_GE(road[size_t(i)].detailPosition.z, 2.0f + s.roadSize - 1e-4f);
    }
    // The corner back to +z sits at +x, turned to 180.
    EXPECT_TRUE(road[4].corner);
    EXPECT_EQ(road[4].position, glm::vec3(8, 0, 2));
    EXPECT_EQ(road[4].rotation, 180.0f);
    EXPECT_EQ(road[4].entry, 90.0f);
    EXPECT_EQ(road[4].heading, 0.0f);
    // A run along +z, in the template's own turn: the pickups' offset of -0.5 is along +x.
    EXPECT_EQ(road[5].position, glm::vec3(8, 0, 4));
    EXPECT_EQ(road[5].rotation, 0.0f);
    EXPECT_NEAR(road[5].dropPosition.x, 7.5f, 1e-5f);
    EXPECT_GE(road[5].detailPosition.x, 8.0f + s.roadSize - 1e-4f);
}

TEST(ZigzagRules, AnEmptyRunMakesTwoCornersFollowEachOther) {
    LayoutSettings s;
    Scripted draw;
    draw.ranges = {0.4f, 0.0f, 0.4f, 0.0f};  // runs of 0 pieces
    Layout layout;
    const std::vector<Piece> road = Build(layout, s, draw, 5);
    ASSERT_EQ(road.size(), 3u);
    // The third corner, from +z again, has the template's turn whatever came before.
    EXPECT_EQ(road[2].rotation, 0.0f);
    EXPECT_EQ(road[2].position, glm::vec3(2, 0, 4));
    EXPECT_TRUE(road[0].corner);
    EXPECT_TRUE(road[1].corner);
    EXPECT_EQ(road[1].position, glm::vec3(2, 0, 2));
    EXPECT_EQ(road[1].entry, 90.0f);
    EXPECT_EQ(road[1].heading, 0.0f);
}

TEST(ZigzagRules, RunsHoldZeroToFivePiecesWithTheEngineRangeOfLengths) {
    LayoutSettings s;
    struct Uniform final : Draw {
        unsigned x = 12345;
        float Range(float lo, float hi) override {
            x = x * 1664525u + 1013904223u;
            return lo + (hi - lo) * float(x >> 8) / float(1u << 24);
        }
        int Pick(int) override { return 0; }
    } draw;
    Layout layout;
    std::array<Piece, kMaxPiecesPerSection> buf{};
    int seen[6] = {};
    for (int i = 0; i < 4000; ++i) {
        const bool corner = !layout.previousWasATurn;
        const int n = BuildSection(layout, s, draw, buf);
        if (corner) continue;
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 5);
        ++seen[n];
    }
    for (int k = 0; k <= 5; ++k) EXPECT_GT(seen[k], 0) << k;
    // Halves go to even: 0 and 5 are the rarest (a half-width bucket each).
    EXPECT_LT(seen[0], seen[2]);
    EXPECT_LT(seen[5], seen[3]);
}

// A straight start along +z and then the road a scripted builder lays.
Road MakeRoad(const std::vector<float>& runLengths, int startPieces = 3) {
    Road road(64, 2.0f);
    for (int i = 0; i < startPieces; ++i) {
        Piece p;
        p.position = {0, 0, 2.0f * float(i)};
        road.Push(p);
    }
    LayoutSettings s;
    Scripted draw;
    for (float k : runLengths) {
        draw.ranges.push_back(k);
        draw.ranges.push_back(0.0f);
    }
    Layout layout;
    layout.next = {0, 0, 2.0f * float(startPieces - 1)};
    std::array<Piece, kMaxPiecesPerSection> buf{};
    for (size_t i = 0; i < runLengths.size() * 2; ++i) {
        const int n = BuildSection(layout, s, draw, buf);
        for (int k = 0; k < n; ++k) road.Push(buf[size_t(k)]);
    }
    return road;
}

auto NoVisit = [](std::int64_t, glm::vec3) { return true; };

TEST(ZigzagRules, AMissedCornerDropsTheVehicleJustPastTheCornerAndATakenOneNever) {
    const Road road = MakeRoad({3, 3});  // start 0..2, corner 3 at z = 6, run along +x
    ASSERT_TRUE(road.At(3).corner);
    // Missed: straight on along +z, in frames of 1/60 s at 3 units per second.
    glm::vec3 pos{0, 0, 0};
    std::int64_t piece = 0;
    Advance a;
    for (int f = 0; f < 600 && a.onRoad; ++f) {
        a = MoveAlongRoad(road, pos, HeadingForward(0), 3.0f / 60.0f, piece, NoVisit);
        piece = a.piece;
    }
    ASSERT_FALSE(a.onRoad);
    EXPECT_EQ(a.piece, 3) << "the last piece it was on is the corner";
    EXPECT_GT(pos.z, 7.0f) << "not before the corner's far edge";
    EXPECT_LE(pos.z, 7.0f + kMaxSubStep + 1e-4f) << "a moment after it";

    // Taken: turned anywhere on the corner, it runs on along the next run.
    for (float turnAt : {5.05f, 6.0f, 6.95f}) {
        pos = {0, 0, 0};
        piece = 0;
        float heading = 0.0f;
        a = Advance{};
        for (int f = 0; f < 300 && a.onRoad; ++f) {
            if (heading == 0.0f && pos.z >= turnAt) heading = 90.0f;
            a = MoveAlongRoad(road, pos, HeadingForward(heading), 3.0f / 60.0f, piece, NoVisit);
            piece = a.piece;
            if (pos.x > 7.5f) break;
        }
        EXPECT_TRUE(a.onRoad) << turnAt;
        EXPECT_GT(pos.x, 7.5f) << turnAt;
    }
}

TEST(ZigzagRules, ATurnBeforeTheCornerLeavesTheRoadAtTheSide) {
    const Road road = MakeRoad({3, 3});
    glm::vec3 pos{0, 0, 3.0f};  // on piece 1 (z 1..3) edge... piece 2 (z 3..5)
    const Advance a = MoveAlongRoad(road, pos, HeadingForward(90), 5.0f, 1, NoVisit);
    EXPECT_FALSE(a.onRoad);
    EXPECT_GT(pos.x, 1.0f);
    EXPECT_LE(pos.x, 1.0f + kMaxSubStep + 1e-4f);
}

TEST(ZigzagRules, SubStepsKeepAFastVehicleOnTheRoadAndNeverSkipACorner) {
    const Road road = MakeRoad({5, 5, 5});
    // 40 units in one move along the straight start is stopped at the first point off the road:
    // the corner's far edge, not somewhere beyond on later pieces.
    glm::vec3 pos{0, 0, 0};
    Advance a = MoveAlongRoad(road, pos, HeadingForward(0), 40.0f, 0, NoVisit);
    EXPECT_FALSE(a.onRoad);
    EXPECT_EQ(a.piece, 3);
    EXPECT_NEAR(pos.z, 7.0f, kMaxSubStep + 1e-4f);
    // Along a run a huge move stays on every piece it crosses and visits each in order.
    pos = road.At(4).position;
    std::vector<std::int64_t> visited;
    a = MoveAlongRoad(road, pos, HeadingForward(90), 9.0f, 4, [&](std::int64_t s, glm::vec3) {
        if (visited.empty() || visited.back() != s) visited.push_back(s);
        return true;
    });
    EXPECT_TRUE(a.onRoad);
    EXPECT_EQ(a.piece, 8);
    EXPECT_EQ(visited, (std::vector<std::int64_t>{4, 5, 6, 7, 8}));
}

TEST(ZigzagRules, TheRingDropsTheOldestPieceAndLocatesOnlyNearTheHint) {
    Road road(4, 2.0f);
    for (int i = 0; i < 6; ++i) {
        Piece p;
        p.position = {0, 0, 2.0f * float(i)};
        road.Push(p);
    }
    EXPECT_EQ(road.size(), 4);
    EXPECT_EQ(road.firstSeq(), 2);
    EXPECT_FALSE(road.Has(1));
    EXPECT_EQ(road.Locate({0, 0, 10.0f}, 4), 5);
    EXPECT_EQ(road.Locate({0, 0, 4.0f}, 3), 2);
    EXPECT_EQ(road.Locate({0, 0, 2.0f}, 3), -1) << "dropped from the ring";
    EXPECT_EQ(road.Locate({1.2f, 0, 8.0f}, 4), -1) << "beside the road";
}

TEST(ZigzagRules, EveryFiveHundredPointsTheSpeedStepsByATenthOneStepPerCall) {
    Progress p;
    std::vector<float> speeds;
    for (int pickup = 1; pickup <= 15; ++pickup) {
        const ScoreChange c = ChangeScore(p, 100, 500, 0.1f);
        EXPECT_EQ(c.speedStep, pickup % 5 == 0) << pickup;
        if (c.speedStep) speeds.push_back(p.gameSpeed);
    }
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_NEAR(speeds[0], 1.1f, 1e-5f);
    EXPECT_NEAR(speeds[1], 1.2f, 1e-5f);
    EXPECT_NEAR(speeds[2], 1.3f, 1e-5f);
    EXPECT_EQ(p.coin, 15);
    // A big pickup makes one step only; the rest waits for the next call.
    Progress q;
    ChangeScore(q, 1200, 500, 0.1f);
    EXPECT_NEAR(q.gameSpeed, 1.1f, 1e-5f);
    EXPECT_EQ(q.increaseCount, 700);
    ChangeScore(q, 0, 500, 0.1f);
    EXPECT_NEAR(q.gameSpeed, 1.2f, 1e-5f);
}

TEST(ZigzagRules, TheBestFollowsOnlyAHigherScore) {
    Progress p;
    p.highScore = 300;
    EXPECT_FALSE(ChangeScore(p, 200, 500, 0.1f).bestBeaten);
    EXPECT_FALSE(ChangeScore(p, 100, 500, 0.1f).bestBeaten) << "equal is not beaten";
    EXPECT_EQ(p.highScore, 300);
    EXPECT_TRUE(ChangeScore(p, 1, 500, 0.1f).bestBeaten);
    EXPECT_EQ(p.highScore, 301);
}

TEST(ZigzagRules, TheContinueOfferComesAtTheThirdGameOverWithAVideoReady) {
    const struct {
        int counterBefore;
        bool ready;
        GameOverPanel panel;
        int counterAfter;
    } cases[] = {
        {0, true, GameOverPanel::Result, 1},        {1, true, GameOverPanel::Result, 2},
        {2, true, GameOverPanel::ContinueOffer, 3}, {2, false, GameOverPanel::Result, 2},
        {3, true, GameOverPanel::Result, 4},        {7, true, GameOverPanel::Result, 8},
    };
    for (const auto& c : cases) {
        int counter = c.counterBefore;
        EXPECT_EQ(DecideGameOver(counter, true, c.ready), c.panel) << c.counterBefore << " " << c.ready;
        EXPECT_EQ(counter, c.counterAfter) << c.counterBefore << " " << c.ready;
    }
    int counter = 0;
    EXPECT_EQ(DecideGameOver(counter, false, true), GameOverPanel::None);
    EXPECT_EQ(counter, 0);
}

TEST(ZigzagRules, TheAutopilotTurnsOntoTheRunsPickupsAndClearOfItsHazard) {
    Road road = MakeRoad({3, 3});
    // Pickups on the run after corner 3 at z = 6.3; a hazard on the next run at x = 8.2.
    for (std::int64_t s = 4; s <= 6; ++s) {
        road.At(s).drop = 0;
        road.At(s).dropPosition = road.At(s).position + glm::vec3(0, 0, 0.3f);
    }
    auto hazard = [](int drop) { return drop == 1; };
    TurnPlan plan = PlanTurn(road, 0, 0.0f, hazard);
    ASSERT_TRUE(plan.valid);
    EXPECT_EQ(plan.corner, 3);
    EXPECT_NEAR(plan.at, 6.3f, 1e-5f);
    ASSERT_TRUE(road.At(7).corner);
    road.At(8).drop = 1;
    road.At(8).dropPosition = road.At(8).position + glm::vec3(0.2f, 0, 0);
    plan = PlanTurn(road, 4, 90.0f, hazard);
    ASSERT_TRUE(plan.valid);
    EXPECT_EQ(plan.corner, 7);
    EXPECT_GE(std::fabs(plan.at - 8.2f), 0.69f);
    EXPECT_LE(std::fabs(plan.at - road.At(7).position.x), 0.8f + 1e-5f) << "on the corner";
}

}  // namespace
