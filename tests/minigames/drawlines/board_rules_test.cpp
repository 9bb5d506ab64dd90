// The board's drawing rules, the countdown, the stars and the run counters, on the pure Board.
#include <gtest/gtest.h>

#include "minigames/drawlines/board_rules.h"

namespace {

using namespace drawlines;

// A 5 x 5 level:           pair 0: 0 - 4 (top row)
//   A . . . A              pair 1: 10 - 14 (middle row)
//   . . . . .              pair 2: 20 - 24 (bottom row)
//   B . . . B
//   . . . . .
//   C . . . C
Level RowsLevel() {
    Level l;
    for (auto [a, b] : {std::pair{0, 4}, std::pair{10, 14}, std::pair{20, 24}}) {
        Level::DotsPair p;
        p.firstDot.index = a;
        p.secondDot.index = b;
        l.dotsPairs.push_back(p);
    }
    return l;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { board.Setup(RowsLevel(), 5, 5); }
    void Drag(std::initializer_list<int> cells) {
        auto it = cells.begin();
        board.Press(*it);
        for (++it; it != cells.end(); ++it) board.Move(*it);
    }
    const std::vector<int>& Path(int line) const { return board.lines()[size_t(line)].path; }
    Board board;
};

TEST(GridTest, CellsRunRowByRowAndNeighboursComeRightLeftUpDown) {
    EXPECT_EQ(DefineAdjacents(0, 0, 5, 5), (std::vector<int>{1, 5}));
    EXPECT_EQ(DefineAdjacents(1, 1, 5, 5), (std::vector<int>{7, 5, 1, 11}));
    EXPECT_EQ(DefineAdjacents(4, 4, 5, 5), (std::vector<int>{23, 19}));
    EXPECT_TRUE(AreAdjacent(6, 11, 5, 5));
    EXPECT_FALSE(AreAdjacent(4, 5, 5, 5));  // end of a row, start of the next
    EXPECT_FALSE(AreAdjacent(0, 6, 5, 5));  // diagonal
}

TEST_F(BoardTest, ALineGrowsOnlyThroughOrthogonalNeighbours) {
    board.Press(0);
    EXPECT_TRUE(board.clickMoving());
    board.Move(6);  // diagonal
    board.Move(2);  // a jump
    EXPECT_EQ(Path(0), (std::vector<int>{0}));
    board.Move(1);
    board.Move(6);
    EXPECT_EQ(Path(0), (std::vector<int>{0, 1, 6}));
    EXPECT_TRUE(board.cells()[6].currentlyUsed);
    EXPECT_EQ(board.cells()[6].tragetIndex, 4);
    EXPECT_EQ(board.cells()[6].gridLineIndex, 0);
}

TEST_F(BoardTest, DraggingBackShortensTheLineAndBackOntoTheStartLeavesTheDot) {
    Drag({0, 1, 2, 7, 7});  // the repeated cell adds nothing
    EXPECT_EQ(Path(0), (std::vector<int>{0, 1, 2, 7}));
    board.Move(2);
    EXPECT_EQ(Path(0), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(board.cells()[7].currentlyUsed);
    EXPECT_EQ(board.cells()[7].gridLineIndex, -1);
    board.Move(1);
    board.Move(0);
    EXPECT_EQ(Path(0), (std::vector<int>{0}));
    board.Move(1);  // and it can grow again from there
    EXPECT_EQ(Path(0), (std::vector<int>{0, 1}));
}

TEST_F(BoardTest, CrossingAnotherLineErasesItAndGoesOn) {
    Drag({0, 1, 2, 3, 4});  // line 0 done along the top
    ASSERT_TRUE(board.lines()[0].completedLine);
    Drag({10, 5});                      // line 1 climbs into row 1 ...
    const Outcome out = board.Move(1);  // diagonal from 5: nothing, nothing erased
    EXPECT_TRUE(out.erased.empty());
    EXPECT_TRUE(board.lines()[0].completedLine);
    board.Move(6);
    board.Move(1);  // ... and crosses the top line at cell 1
    EXPECT_TRUE(Path(0).empty());
    EXPECT_FALSE(board.lines()[0].completedLine);
    EXPECT_EQ(Path(1), (std::vector<int>{10, 5, 6, 1}));
    EXPECT_EQ(board.cells()[1].gridLineIndex, 1);
    EXPECT_FALSE(board.cells()[0].currentlyUsed);  // the erased line's dots are free again
    EXPECT_EQ(board.cells()[0].gridLineIndex, 0);  // and keep their pair
}

TEST_F(BoardTest, AnotherPairsDotStopsTheLineAndAUsedOneIsErasedButNotEntered) {
    // A free dot of another pair: refused.
    Drag({10, 5});
    board.Move(0);
    EXPECT_EQ(Path(1), (std::vector<int>{10, 5}));
    EXPECT_FALSE(board.cells()[0].currentlyUsed);
    board.Release();
    // A dot that is part of a line: that line is erased, the dot is not entered.
    Drag({0, 1, 2, 3, 4});
    ASSERT_TRUE(board.lines()[0].completedLine);
    Drag({10, 5});
    const Outcome out = board.Move(0);
    EXPECT_EQ(out.erased, (std::vector<int>{0}));
    EXPECT_TRUE(Path(0).empty());
    EXPECT_EQ(Path(1), (std::vector<int>{10, 5}));
    EXPECT_FALSE(board.cells()[0].currentlyUsed);
}

TEST_F(BoardTest, LiftingBeforeTheTargetErasesTheUnfinishedLine) {
    Drag({0, 1, 2});
    const Outcome out = board.Release();
    EXPECT_EQ(out.erased, (std::vector<int>{0}));
    EXPECT_TRUE(Path(0).empty());
    EXPECT_EQ(board.CellsFilled(), 0);
    EXPECT_FALSE(board.clickMoving());
}

TEST_F(BoardTest, APressOnAConnectedLineErasesItAndOnEmptyCellsDoesNothing) {
    Drag({0, 1, 2, 3, 4});
    ASSERT_TRUE(board.lines()[0].completedLine);
    EXPECT_FALSE(board.Press(12).started);  // empty cell
    const Outcome out = board.Press(2);     // a middle cell of the connected line
    EXPECT_EQ(out.erased, (std::vector<int>{0}));
    EXPECT_TRUE(Path(0).empty());
    EXPECT_FALSE(board.clickMoving());
}

TEST_F(BoardTest, ALineReachingItsTargetConnectsFromEitherEnd) {
    Drag({4, 3, 2, 1});
    const Outcome out = board.Move(0);
    EXPECT_TRUE(out.connected);
    EXPECT_FALSE(out.levelComplete);
    EXPECT_TRUE(board.lines()[0].completedLine);
    EXPECT_FALSE(board.clickMoving());  // the drag ends at the target
    board.Move(5);                      // later moves do nothing
    EXPECT_EQ(Path(0).size(), 5u);
}

TEST_F(BoardTest, TheLevelIsSolvedWhenEveryPairIsJoinedEvenWithEmptyCells) {
    Drag({0, 1, 2, 3, 4});
    Drag({10, 11, 12, 13, 14});
    Drag({20, 21, 22, 23});
    const Outcome out = board.Move(24);
    EXPECT_TRUE(out.levelComplete);
    EXPECT_TRUE(board.AllConnected());
    EXPECT_EQ(board.CellsFilled(), 15);  // rows 1 and 3 stay empty
    EXPECT_EQ(board.movements(), 12);
}

TEST(CountdownTest, AFrameThatCompletesASecondDropsTheRest) {
    Countdown c;
    EXPECT_FALSE(c.Step(0.7f));
    EXPECT_FALSE(c.Step(0.7f));  // 1.4 s: one second off, the 0.4 s dropped
    EXPECT_FLOAT_EQ(c.current_time, 19.0f);
    EXPECT_FLOAT_EQ(c.time_add, 0.0f);
    EXPECT_FALSE(c.Step(0.7f));
    EXPECT_FLOAT_EQ(c.current_time, 19.0f);  // only 0.7 s towards the next
    // Frames of 0.3 s: every fourth frame takes a second off (1.2 s, 0.2 s dropped), so the
    // 20 seconds last 80 frames, 24 s of play.
    Countdown d;
    int frames = 1;
    while (!d.Step(0.3f)) ++frames;
    EXPECT_EQ(frames, 80);
    EXPECT_FLOAT_EQ(d.progress(), 0.0f);
    EXPECT_FALSE(d.Step(0.3f));  // runs out once
}

TEST(StarsTest, RatingAgainstTwiceAndThreeTimesTheCellCount) {
    struct Case {
        int time, moves, grid;
        StarsNumber want;
    };
    const Case cases[] = {
        {10, 40, 25, StarsNumber::THREE},                                  // s = 50 = 2g
        {10, 41, 25, StarsNumber::TWO},   {30, 44, 25, StarsNumber::TWO},  // 74 < 75
        {30, 45, 25, StarsNumber::ONE},                                    // s = 75 = 3g
        {99, 99, 25, StarsNumber::ONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarsRating::GetLevelStarsRating(c.time, c.moves, c.grid), c.want)
            << c.time << "+" << c.moves;
    }
    EXPECT_EQ(StarsRating::GetAwesomeDialogStarsRating(10, 40, 25), AwesomeStars::THREE);
    EXPECT_EQ(int(StarsRating::GetAwesomeDialogStarsRating(30, 45, 25)), 0);
}

TEST(RunTest, SolvedLevelsAdvanceThroughTheMissionsAndTheFourthRepeats) {
    RunCounters run;
    run.Current_Big_Level_Count = 2;
    int best = AdvanceAfterSolve(run, 5);
    EXPECT_EQ(run.Wantlevel_id, 2);
    EXPECT_EQ(run.Current_Cup, 1);
    EXPECT_EQ(run.Current_Coin, 1);
    EXPECT_EQ(best, 5);  // the stored best stays while it is higher
    AdvanceAfterSolve(run, 5);
    EXPECT_EQ(run.Wantlevel_id, 1);  // past the mission's last level: the next mission
    EXPECT_EQ(run.Current_Big_Level, 1);
    // The fourth mission's last level: level 1 of the fourth mission again, 4 coins a level.
    run.Current_Big_Level = 3;
    run.Current_Big_Level_Count = 24;
    run.Wantlevel_id = 24;
    const int coins = run.Current_Coin;
    best = AdvanceAfterSolve(run, 0);
    EXPECT_EQ(run.Current_Big_Level, 3);
    EXPECT_EQ(run.Wantlevel_id, 1);
    EXPECT_EQ(run.Current_Coin, coins + 4);
    EXPECT_EQ(best, run.Current_Cup);
}

}  // namespace
