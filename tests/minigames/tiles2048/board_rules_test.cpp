// The rules of the board on their own, with no scene: the slide of one line in every direction
// (the rotation-based move must give the same result whichever edge the tiles go to), merge
// scores and coins, where the tiles went, the end of the game, new tiles, and the saved form of
// an unfinished game.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "minigames/tiles2048/board_rules.h"

namespace tiles_rules_test {
namespace {

using namespace tiles2048;
using Line = std::array<int, 4>;

Grid FromRows(const std::vector<int>& rows) {
    Grid g{};
    for (int i = 0; i < kCells; ++i) g[size_t(i % kSize)][size_t(i / kSize)] = rows[size_t(i)];
    return g;
}

struct SlideCase {
    Line line;      // from the edge the tiles move towards
    Line expected;  // after the move
    int score;      // added by the move
    int coins;      // added by the move
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.line[0] << " " << c.line[1] << " " << c.line[2] << " " << c.line[3];
}

// The board cell of the i-th value of a line laid towards the edge of `dir`: the second row for
// left (read from the left), reversed for right, the third column for up, reversed for down.
CellPos LineCell(int i, Movement dir) {
    switch (dir) {
        case Movement::left:
            return {i, 1};
        case Movement::right:
            return {3 - i, 1};
        case Movement::up:
            return {2, i};
        case Movement::down:
            return {2, 3 - i};
        case Movement::none:
            break;
    }
    return {0, 0};
}

Grid Lay(const Line& line, Movement dir) {
    Grid g{};
    for (int i = 0; i < 4; ++i) {
        const CellPos c = LineCell(i, dir);
        g[size_t(c.x)][size_t(c.y)] = line[size_t(i)];
    }
    return g;
}

class SlideTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideTest, EveryDirectionSlidesTheLineTheSameWay) {
    const SlideCase& c = GetParam();
    for (Movement dir : {Movement::left, Movement::right, Movement::up, Movement::down}) {
        SCOPED_TRACE("direction " + std::to_string(int(dir)));
        Grid g = Lay(c.line, dir);
        const MoveResult r = Move(g, dir);
        EXPECT_EQ(g, Lay(c.expected, dir));
        EXPECT_EQ(r.changed, c.line != c.expected);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.coins, c.coins);
        // Every recorded slide starts on a tile of the line and ends on a cell of the same line,
        // nearer the edge, in the cells of the board as it lies (not as it was turned).
        for (int i = 0; i < r.slideCount; ++i) {
            const TileSlide& s = r.slides[size_t(i)];
            int from = -1, to = -1;
            for (int k = 0; k < 4; ++k) {
                if (LineCell(k, dir) == s.from) from = k;
                if (LineCell(k, dir) == s.to) to = k;
            }
            ASSERT_GE(from, 0);
            ASSERT_GE(to, 0);
            EXPECT_LT(to, from);
            EXPECT_NE(c.line[size_t(from)], 0);
        }
        EXPECT_EQ(r.slideCount > 0, r.changed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SlideTest,
    ::testing::Values(
        // Each tile merges at most once per move, nearest the edge first.
        SlideCase{{2, 2, 2, 2}, {4, 4, 0, 0}, 4, 0}, SlideCase{{2, 2, 2, 0}, {4, 2, 0, 0}, 2, 0},
        SlideCase{{2, 2, 4, 0}, {4, 4, 0, 0}, 2, 0},  // the new 4 stays apart
        SlideCase{{4, 2, 2, 0}, {4, 4, 0, 0}, 2, 0}, SlideCase{{2, 0, 2, 0}, {4, 0, 0, 0}, 2, 0},
        SlideCase{{0, 0, 0, 2}, {2, 0, 0, 0}, 0, 0},
        SlideCase{{2, 4, 2, 4}, {2, 4, 2, 4}, 0, 0},  // nothing moves
        SlideCase{{8, 8, 8, 0}, {16, 8, 0, 0}, 8, 0}, SlideCase{{4, 4, 8, 8}, {8, 16, 0, 0}, 12, 0},
        SlideCase{{16, 16, 0, 0}, {32, 0, 0, 0}, 16, 1}, SlideCase{{0, 32, 0, 32}, {64, 0, 0, 0}, 32, 2},
        SlideCase{{512, 512, 0, 0}, {1024, 0, 0, 0}, 512, 20},
        SlideCase{{2048, 2048, 4, 4}, {4096, 8, 0, 0}, 2052, 80},
        SlideCase{{8192, 8192, 0, 0}, {16384, 0, 0, 0}, 8192, 320},
        SlideCase{{16384, 16384, 0, 0}, {32768, 0, 0, 0}, 16384, 0}));

TEST(BoardRules, AMoveSlidesEveryLineOfTheBoardAtOnce) {
    Grid g = FromRows({2, 2, 0, 0,  //
                       0, 4, 0, 4,  //
                       8, 8, 8, 8,  //
                       0, 0, 0, 16});
    const MoveResult r = Move(g, Movement::left);
    EXPECT_EQ(RowByRow(g), (std::vector<int>{4, 0, 0, 0, 8, 0, 0, 0, 16, 16, 0, 0, 16, 0, 0, 0}));
    EXPECT_EQ(r.score, 2 + 4 + 8 + 8);
    EXPECT_EQ(r.merges, 4);
    EXPECT_EQ(Move(g, Movement::none).changed, false);
}

TEST(BoardRules, TheRotationTableTurnsLikeTheBoard) {
    // Layer r names, for each cell of the board turned r times, the cell it came from.
    Grid g{};
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) g[size_t(x)][size_t(y)] = 1 + x + kSize * y;
    for (int r = 0; r < 4; ++r) {
        Grid turned = g;
        RotateGrid(turned, r);
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) {
                const CellPos c = Rotations()[size_t(r)][size_t(x)][size_t(y)];
                EXPECT_EQ(turned[size_t(x)][size_t(y)], g[size_t(c.x)][size_t(c.y)]) << r << " " << x << " " << y;
            }
    }
    Grid back = g;
    RotateGrid(back, 4);
    EXPECT_EQ(back, g) << "four turns are none";
}

TEST(BoardRules, MergeRewardByTileValue) {
    const std::pair<int, int> table[] = {{2, 0},     {4, 0},      {8, 0},      {16, 1},    {32, 2},
                                         {64, 2},    {128, 4},    {256, 5},    {512, 20},  {1024, 40},
                                         {2048, 80}, {4096, 160}, {8192, 320}, {16384, 0}, {32768, 0}};
    for (auto [v, coins] : table) EXPECT_EQ(MergeReward(v), coins) << v;
}

struct EndCase {
    const char* what;
    std::vector<int> board;
    bool over;
};

class GameEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameEndTest, OnlyAFullBoardWithoutEqualNeighboursIsOver) {
    EXPECT_EQ(IsGameOver(FromRows(GetParam().board)), GetParam().over);
}

// A checkerboard of 2s and 4s has no equal neighbours; each case changes one cell of it.
INSTANTIATE_TEST_SUITE_P(
    Boards, GameEndTest,
    ::testing::Values(
        EndCase{"full, no pair", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, true},
        EndCase{"one empty cell", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 0, 4, 4, 2, 4, 2}, false},
        EndCase{"one horizontal pair", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 8, 8}, false},
        EndCase{"one vertical pair", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 16, 4, 2, 4, 16}, false},
        EndCase{"pair on the left edge", {8, 4, 2, 4, 8, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, false},
        EndCase{"pair on the top edge", {16, 16, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, false},
        EndCase{"large values, no pair",
                {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 2, 4, 8, 16},
                true}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(BoardRules, NewTilesGoOnEmptyCellsRowByRow) {
    const Grid g = FromRows({2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8});
    EXPECT_EQ(EmptyCount(g), 13);
    EXPECT_EQ(NthEmptyCell(g, 0), (CellPos{1, 0}));
    EXPECT_EQ(NthEmptyCell(g, 1), (CellPos{3, 0}));
    EXPECT_EQ(NthEmptyCell(g, 2), (CellPos{0, 1}));
    EXPECT_EQ(NthEmptyCell(g, 12), (CellPos{2, 3}));
    EXPECT_FALSE(NthEmptyCell(g, 13));
    EXPECT_FALSE(NthEmptyCell(g, -1));
    EXPECT_EQ(NewTileValue(0.0f, 2, 4), 2);
    EXPECT_EQ(NewTileValue(0.899f, 2, 4), 2);
    EXPECT_EQ(NewTileValue(0.9f, 2, 4), 4);
    EXPECT_EQ(NewTileValue(0.99f, 2, 4), 4);
}

TEST(BoardRules, RowByRowTextRefusesWhatNoBoardCanHold) {
    EXPECT_FALSE(ParseRowByRow("2,2,2"));                              // too few
    EXPECT_FALSE(ParseRowByRow("2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));  // too many
    EXPECT_FALSE(ParseRowByRow("3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));    // not a power of two
    EXPECT_FALSE(ParseRowByRow("1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,x"));    // not a number
    EXPECT_FALSE(ParseRowByRow("-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
    const auto g = ParseRowByRow("[2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4]");
    ASSERT_TRUE(g);
    EXPECT_EQ(RowByRow(*g), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
}

TEST(BoardRules, ASavedGameReadsBackAndADamagedOneIsRefused) {
    const SavedGame game{FromRows({2, 4, 0, 0, 0, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 65536}), 123456, 77};
    const std::string text = FormatSavedGame(game);
    const std::optional<SavedGame> back = ParseSavedGame(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->grid, game.grid);
    EXPECT_EQ(back->score, 123456);
    EXPECT_EQ(back->coins, 77);

    const char* damaged[] = {
        "",
        "v2;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;0",  // an unknown form
        "v1;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0",    // no coins
        "v1;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;0",    // 15 cells
        "v1;3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;0",  // not a tile
        "v1;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;-5;0",
        "v1;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;-1",  // negative coins would take from the wallet
        "v1;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;1x",
        "v1;2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;99999999999",
    };
    for (const char* d : damaged) EXPECT_FALSE(ParseSavedGame(d)) << d;
}

}  // namespace
}  // namespace tiles_rules_test
