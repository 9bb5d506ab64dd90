// The board in its scene: a move through the component, the automation's SetGrid and new tiles.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "minigames/tiles2048/tile_animator.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

// The component on top of the rules (board_rules_test.cpp): a move adds its score and coins to
// the running counters and slides the tile objects from their cells to where the rules sent them.
TEST_F(TilesTest, AMoveAddsToTheCountersAndSlidesTheTileObjects) {
    EnterGame();
    SetBoard({0, 0, 0, 0, 16, 16, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0});
    game().score = 100;
    game().coin = 3;
    EXPECT_TRUE(game().Move(Dir::left));
    EXPECT_EQ(Board(), (std::vector<int>{0, 0, 0, 0, 32, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game().score, 116);
    EXPECT_EQ(game().coin, 4);
    EXPECT_EQ(LabelText(game()._text_Score), "116");
    EXPECT_EQ(LabelText(game()._text_coin), "4");
    engine::GameObject* eight = engine::GameObject::Find("3_1");
    ASSERT_NE(eight, nullptr);
    const auto* animator = eight->GetComponent<tiles2048::TileAnimator>();
    EXPECT_NEAR(animator->newPosition.x, game().CellPosition(1, 1, 0).x, 1e-4f) << "the 8 goes to column 1";
    EXPECT_FALSE(game().Move(Dir::left)) << "nothing left to slide";
}

TEST_F(TilesTest, SetGridRefusesWhatNoBoardCanHold) {
    EnterGame();
    const std::vector<int> before = Board();
    EXPECT_FALSE(game().SetGrid("2,2,2"));                              // too few
    EXPECT_FALSE(game().SetGrid("2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));  // too many
    EXPECT_FALSE(game().SetGrid("3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));    // not a power of two
    EXPECT_FALSE(game().SetGrid("1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,x"));    // not a number
    EXPECT_EQ(Board(), before);
    EXPECT_TRUE(game().SetGrid("[2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4]"));  // the grid's own form
    EXPECT_EQ(Board(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Tile").size(), 2u) << "the tiles follow the grid";
}

TEST_F(TilesTest, NewTilesAreMostlyTwosOnEmptyCells) {
    EnterGame();
    int fours = 0, total = 0;
    for (int round = 0; round < 200; ++round) {
        SetBoard({2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 0, 4, 4, 2, 4, 2});
        game().AddRandomTile();
        const int v = Board()[10];
        ASSERT_TRUE(v == 2 || v == 4) << "the only empty cell gets the tile";
        fours += v == 4;
        ++total;
    }
    // A 4 about once in eleven draws.
    EXPECT_GT(fours, 5);
    EXPECT_LT(fours, 40);

    SetBoard({2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2});
    game().AddRandomTile();
    EXPECT_EQ(Filled(), 16) << "a full board takes no tile";
}

}  // namespace
}  // namespace tiles_test
