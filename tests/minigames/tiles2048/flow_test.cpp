// The game in its scene: moves through the state loop, a new tile only after a move that changed
// something, the game-over panel, the labels, the coins into the wallet, and the way out (back key,
// exit question, ads manager or not).
#include <gtest/gtest.h>

#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using core::GamePrefsKey;

TEST_F(TilesTest, StartsWithTwoTilesAndTheStoredBest) {
    engine::SavedPrefs::SetInt("hiscore", 480);
    EnterGame();
    EXPECT_EQ(Filled(), 2);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Tile").size(), 2u);
    EXPECT_EQ(game().best, 480);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().coin, 0);
    EXPECT_EQ(LabelText(game()._text_Best), "480");
    EXPECT_EQ(LabelText(game()._text_over_bestscore), "480");
    EXPECT_EQ(LabelText(game()._text_Score), "0");
}

TEST_F(TilesTest, AMoveSlidesMergesAndAddsOneTile) {
    EnterGame();
    SetBoard({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PressArrow("left");
    ASSERT_TRUE(Settle());
    const std::vector<int> b = Board();
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(Filled(), 2) << "the merged tile and one new tile";
    EXPECT_EQ(game().score, 2);
    EXPECT_EQ(LabelText(game()._text_Score), "2");
    EXPECT_EQ(LabelText(game()._text_over_score), "2");
    // The tile objects were rebuilt from the grid: one per filled cell, named after its cell.
    auto tiles = engine::GameObject::FindGameObjectsWithTag("Tile");
    ASSERT_EQ(tiles.size(), 2u);
    engine::GameObject* merged = engine::GameObject::Find("0_0");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetComponent<tiles2048::Tile>()->value, 4);
    EXPECT_NEAR(merged->transform().position().x, game().horizontalSpacing, 1e-4f);
    EXPECT_NEAR(merged->transform().position().y, game().verticalSpacing, 1e-4f);
}

TEST_F(TilesTest, TilesSlideToTheirCellBeforeTheBoardIsRebuilt) {
    EnterGame();
    SetBoard({0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    engine::GameObject* tile = engine::GameObject::Find("3_0");
    ASSERT_NE(tile, nullptr);
    const float start = tile->transform().position().x;
    PressArrow("left");
    EXPECT_EQ(game().gameState, State::checkAnimation);
    world.Step();  // the slide's first frame
    const float mid = tile->transform().position().x;
    EXPECT_LT(mid, start);
    EXPECT_GT(mid, game().horizontalSpacing);
    engine::Ref<engine::GameObject> slid(tile);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Board()[0], 8);
    world.Step();
    EXPECT_FALSE(slid) << "the slid tile gave way to one rebuilt from the grid";
    EXPECT_NE(engine::GameObject::Find("0_0"), nullptr);
}

TEST_F(TilesTest, AMoveThatChangesNothingAddsNoTile) {
    EnterGame();
    SetBoard({2, 4, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<int> before = Board();
    for (const char* key : {"left", "up"}) {
        PressArrow(key);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Board(), before) << key;
        EXPECT_EQ(game().gameState, State::waitingForInput);
    }
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Tile").size(), 3u);
}

TEST_F(TilesTest, AFullBoardEndsOnlyWithoutAnEqualPair) {
    EnterGame();
    // One equal pair (the two 8s): a move that cannot use it changes nothing and does not end it.
    SetBoard({2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 8, 8});
    PressArrow("up");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game().gameState, State::waitingForInput);
    EXPECT_FALSE(Shown(game().Game_Over));

    // No pair: the next move, which changes nothing, ends the game.
    SetBoard({2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2});
    engine::Log::Clear();
    PressArrow("up");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game().gameState, State::over);
    world.Step();
    EXPECT_TRUE(Shown(game().Game_Over));
    bool logged = false;
    for (const auto& line : engine::Log::Recent(50)) logged = logged || line.text == "Game Over";
    EXPECT_TRUE(logged);

    // Over means over: further input changes nothing.
    PressArrow("left");
    world.Step(5);
    EXPECT_EQ(game().gameState, State::over);
}

// A best is written the moment it is beaten: a restart or closing the game keeps it (it used to
// be written only at game over and on leaving, so both lost it). The best labels show the stored
// best, which from then on is the running score.
TEST_F(TilesTest, ANewBestIsStoredTheMomentItIsBeaten) {
    engine::SavedPrefs::SetInt("hiscore", 20);
    EnterGame();
    SetBoard({4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    game().score = 10;
    PressArrow("left");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game().score, 14);
    EXPECT_EQ(engine::SavedPrefs::GetInt("hiscore"), 20) << "not beaten yet";
    EXPECT_EQ(LabelText(game()._text_Best), "20");

    SetBoard({16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PressArrow("left");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game().score, 30);
    EXPECT_EQ(engine::SavedPrefs::GetInt("hiscore"), 30) << "stored at once";
    EXPECT_EQ(game().best, 30);
    EXPECT_EQ(LabelText(game()._text_Best), "30");
    EXPECT_EQ(LabelText(game()._text_over_bestscore), "30");

    game().RestartGame();
    world.Step();
    EXPECT_EQ(engine::SavedPrefs::GetInt("hiscore"), 30) << "a restart keeps it";
    EXPECT_EQ(LabelText(game()._text_Best), "30");

    // Beaten again, then the scene goes away without its exit button (the app is closed).
    SetBoard({32, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PressArrow("left");
    ASSERT_TRUE(Settle());
    engine::SceneManager::LoadScene("LittleGameSelector");
    world.Step(2);
    EXPECT_EQ(engine::SavedPrefs::GetInt("hiscore"), 32);
}

TEST_F(TilesTest, LeavingFromGameOverPaysTheCoinsOnce) {
    EnterGame();
    ASSERT_EQ(GamePrefsKey::GetGameCoins(), 200);
    SetBoard({512, 512, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PressArrow("left");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game().coin, 21);
    EXPECT_EQ(LabelText(game()._text_coin), "21");
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 200) << "nothing is paid during play";

    // Back key: the exit question; yes: game over; back key again: leave.
    engine::Input::InjectKey("escape", true);
    world.Step();
    engine::Input::InjectKey("escape", false);
    EXPECT_TRUE(Shown(game().Game_IsExit));
    game().ButtonYes();
    EXPECT_FALSE(Shown(game().Game_IsExit));
    world.Step();
    ASSERT_TRUE(Shown(game().Game_Over));
    EXPECT_EQ(LabelText(game()._text_over_coin), "21");

    game().ButtonIsExitGame();
    game().ButtonIsExitGame();  // a second back press before the selector comes
    game().ExitGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221);
    EXPECT_EQ(engine::SavedPrefs::GetInt("hiscore"), 528);
    world.Step();
    EXPECT_EQ(ActiveScene(), "LittleGameSelector") << "no ads manager: straight to the selector";
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221);
}

TEST_F(TilesTest, RestartPaysTheCoinsAndStartsFromZero) {
    engine::SavedPrefs::SetInt("hiscore", 10);
    EnterGame();
    SetBoard({32, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PressArrow("left");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(game().coin, 2);
    ASSERT_EQ(game().score, 32);

    game().RestartGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 202);
    EXPECT_EQ(game().coin, 0);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(LabelText(game()._text_coin), "0");
    EXPECT_EQ(LabelText(game()._text_Score), "0");
    EXPECT_EQ(engine::SavedPrefs::GetInt("hiscore"), 32) << "the best beaten before the restart stays";
    world.Step();
    EXPECT_EQ(game().gameState, State::waitingForInput);
    EXPECT_EQ(Filled(), 2);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Tile").size(), 2u);

    // A second restart has nothing left to pay; leaving afterwards pays nothing either.
    game().RestartGame();
    game().ExitGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 202);
}

TEST_F(TilesTest, RestartFromTheGameOverPanelHidesIt) {
    EnterGame();
    game().ButtonYes();
    world.Step();
    ASSERT_TRUE(Shown(game().Game_Over));
    game().RestartGame();
    EXPECT_FALSE(Shown(game().Game_Over));
    world.Step();
    EXPECT_EQ(game().gameState, State::waitingForInput);
}

TEST_F(TilesTest, NoOnTheExitQuestionGoesOnPlaying) {
    EnterGame();
    game().ButtonIsExitGame();
    ASSERT_TRUE(Shown(game().Game_IsExit));
    // Play is not held while the question shows.
    SetBoard({0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PressArrow("left");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Board()[0], 2);
    game().ButtonNo();
    EXPECT_FALSE(Shown(game().Game_IsExit));
    EXPECT_EQ(game().gameState, State::waitingForInput);
    EXPECT_EQ(ActiveScene(), tiles2048::kSceneName);
}

TEST_F(TilesTest, WithTheAdsManagerTheBannerFollowsThePanelsAndLeavingGoesThroughIt) {
    InstallAds();
    EnterGame();
    ads::MobileAdsManager& ads = *ads::MobileAdsManager::Instance;
    EXPECT_TRUE(ads.IsLowerBanner) << "the banner shows while playing";

    game().ButtonYes();
    world.Step();
    EXPECT_TRUE(Shown(game().Game_Over));
    EXPECT_FALSE(ads.IsLowerBanner) << "hidden behind the game-over panel";

    game().RestartGame();
    EXPECT_TRUE(ads.IsLowerBanner) << "back with the board";

    game().ButtonYes();
    world.Step();
    game().ExitGame();
    EXPECT_EQ(ads.NextSceneName, "LittleGameSelector");
    EXPECT_TRUE(world.StepUntil([] { return ActiveScene() == "LittleGameSelector"; }, 3000));
}

}  // namespace
}  // namespace tiles_test
