// The visit scene's pure rules: paces, the stick mapping, the once-a-second counting, the
// completion check, the areas a level needs and the companions' distances.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "visit/visit_rules.h"

namespace {

using namespace visit;

TEST(VisitRules, PacesFollowTheAnimatorSpeedBands) {
    struct Case {
        float v;
        Pace pace;
    };
    const Case cases[] = {{0.0f, Pace::Still}, {0.99f, Pace::Still}, {1.0f, Pace::Walk}, {1.7f, Pace::Walk},
                          {2.0f, Pace::Walk},  {2.001f, Pace::Run},  {3.0f, Pace::Run},  {3.01f, Pace::Still}};
    for (const Case& c : cases) EXPECT_EQ(PaceOf(c.v), c.pace) << c.v;
    // The speed values an animal settles at land inside the bands the counters read.
    EXPECT_EQ(PaceOf(TargetSpeedValue(0.7071f, false)), Pace::Walk);
    EXPECT_EQ(PaceOf(TargetSpeedValue(1.0071f, true)), Pace::Run);
    EXPECT_EQ(PaceOf(TargetSpeedValue(0.3f, true)), Pace::Run);
    EXPECT_EQ(PaceOf(TargetSpeedValue(-0.7f, true)), Pace::Walk);  // backing up is a walk
    EXPECT_EQ(TargetSpeedValue(0.01f, true), 0.0f);
    EXPECT_GT(GroundSpeed(3.0f), 2.0f * GroundSpeed(1.7f));
}

TEST(VisitRules, StickForwardGivesAbout071AndInRunModeAbout101) {
    SteerInput walk = SteerFromStick({0.0f, 1.0f}, false);
    EXPECT_NEAR(walk.forward, 0.7071f, 1e-3f);
    EXPECT_NEAR(walk.horizontal, 0.0f, 1e-6f);
    SteerInput run = SteerFromStick({0.0f, 1.0f}, true);
    EXPECT_NEAR(run.forward, 1.0071f, 1e-3f);
    // Sideways only turns; backwards is not raised in run mode; a free stick gives nothing.
    SteerInput side = SteerFromStick({1.0f, 0.0f}, true);
    EXPECT_NEAR(side.horizontal, 1.0f, 1e-6f);
    EXPECT_NEAR(side.forward, 0.0f, 1e-6f);
    EXPECT_NEAR(SteerFromStick({0.0f, -1.0f}, true).forward, -0.7071f, 1e-3f);
    SteerInput none = SteerFromStick({0.0f, 0.0f}, true);
    EXPECT_EQ(none.forward, 0.0f);
    EXPECT_EQ(none.horizontal, 0.0f);
    EXPECT_EQ(StickFromKeys(true, false, true, false), glm::vec2(-1.0f, 1.0f));
    EXPECT_EQ(StickFromKeys(true, true, true, true), glm::vec2(0.0f, 0.0f));
}

TEST(VisitRules, ASecondIsCreditedToThePaceOfItsLastMoment) {
    core::PlayerData r;
    CountSecond(r, {0.0f, false, false});  // standing: only the adventure clock runs
    EXPECT_EQ(r.MoveTime, 0.0f);
    EXPECT_EQ(r.RunTime, 0.0f);
    EXPECT_EQ(r.AdventureTime, 1.0f);
    CountSecond(r, {1.5f, false, false});
    CountSecond(r, {2.0f, false, false});
    CountSecond(r, {2.5f, false, false});
    EXPECT_EQ(r.MoveTime, 2.0f);
    EXPECT_EQ(r.RunTime, 1.0f);
    CountSecond(r, {0.6f, true, true});
    CountSecond(r, {0.6f, true, false});  // swimming counts only in the water
    EXPECT_EQ(r.SwimTime, 1.0f);
    r.life = 0.0f;
    CountSecond(r, {1.5f, false, false});
    EXPECT_EQ(r.AdventureTime, 6.0f);  // no life, no adventure; the other counters go on
    EXPECT_EQ(r.MoveTime, 3.0f);

    SecondClock clock;
    int seconds = 0;
    for (int frame = 0; frame < 60 * 15; ++frame) seconds += clock.Advance(1.0f / 60.0f);
    EXPECT_EQ(seconds, 15);  // 15 s of frames: 15 whole seconds, none lost to rounding
    SecondClock fresh;
    for (int frame = 0; frame < 59; ++frame) EXPECT_FALSE(fresh.Advance(1.0f / 60.0f));
    EXPECT_TRUE(fresh.Advance(1.0f / 60.0f));  // the 60th frame fills the first second
}

TEST(VisitRules, CountersReachTheirTargetsByType) {
    core::PlayerData r;
    r.MoveTime = 14.0f;
    r.JumpCount = 3;
    EXPECT_FALSE(CounterReached(r, 2, 15));
    r.MoveTime = 15.0f;
    EXPECT_TRUE(CounterReached(r, 2, 15));
    EXPECT_TRUE(CounterReached(r, 4, 3));
    EXPECT_FALSE(CounterReached(r, 5, 1));
    EXPECT_FALSE(CounterReached(r, 1, 0));   // runner distance: never here
    EXPECT_FALSE(CounterReached(r, 11, 0));  // unknown type
    EXPECT_TRUE(IsFloatCounter(8));
    EXPECT_FALSE(IsFloatCounter(9));
    EXPECT_EQ(FormatCounter(15.0f), "15");
    EXPECT_EQ(FormatCounter(0.0f), "0");
    EXPECT_EQ(FormatCounter(2.5f), "2.5");
    EXPECT_EQ(FormatCounter(0.1f), "0.1");
}

TEST(VisitRules, PlantFoodForDeerAndMooseMeatForTheRest) {
    for (const char* f : {"Deer", "Moose"}) EXPECT_EQ(FoodFor(f), FoodKind::Plant) << f;
    for (const char* f : {"Boar", "Fox", "Tiger", "Wolf", "Cougar"}) EXPECT_EQ(FoodFor(f), FoodKind::Meat) << f;
}

TEST(VisitRules, OnlyTheAreasOfOpenTasksOfTypes7_8_10) {
    auto open = [](int) { return true; };
    struct Case {
        int level;
        std::vector<int> spawned;
        bool search, adventure, crashed;
    };
    const Case cases[] = {
        {3, {8}, true, false, false},       // Fox Black: find treasure
        {5, {20}, false, true, false},      // Moose Albino: adventure
        {6, {20}, false, false, true},      // Moose Albino: smash crates
        {6, {21, 22}, false, false, false}, // the task's animal is not here
        {0, {0}, false, false, false},      // walking needs no area
    };
    for (const Case& c : cases) {
        TaskAreas a = AreasForLevel(c.level, c.spawned, open);
        EXPECT_EQ(a.search, c.search) << c.level;
        EXPECT_EQ(a.adventure, c.adventure) << c.level;
        EXPECT_EQ(a.crashed, c.crashed) << c.level;
    }
    // A task already rewarded (or finished) shows nothing.
    TaskAreas none = AreasForLevel(3, std::vector<int>{8}, [](int slot) { return slot != 1; });
    EXPECT_FALSE(none.search);
}

TEST(VisitRules, ChaseBandAndTheGround) {
    EXPECT_FALSE(InChaseBand(30.0f));
    EXPECT_TRUE(InChaseBand(25.0f));
    EXPECT_TRUE(InChaseBand(1.0f));
    EXPECT_FALSE(InChaseBand(0.5f));
    // The pond is deep enough to swim in at its middle and dry away from it.
    EXPECT_TRUE(OverDeepWater(kPondCentre.x, kPondCentre.y));
    EXPECT_LT(GroundHeight(kPondCentre.x, kPondCentre.y), kWaterLevel - 1.5f);
    EXPECT_FALSE(OverDeepWater(-3.0f, -20.0f));
    EXPECT_GT(GroundHeight(-3.0f, -20.0f), kWaterLevel);
    // The rim of the place rises.
    EXPECT_GT(GroundHeight(46.0f, 0.0f), GroundHeight(30.0f, 0.0f) + 3.0f);
}

}  // namespace
