// The unfinished game kept between visits: saved with every move in a store file, resumed after the
// process was killed, and its coins paid exactly once whichever way the player leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/store/sqlite_store.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

namespace fs = std::filesystem;
using core::GamePrefsKey;

class ResumeTest : public TilesTest {
protected:
    void SetUp() override {
        TilesTest::SetUp();
        dir_ = fs::temp_directory_path() /
               ("wt_2048_resume_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        OpenStore();
    }
    void TearDown() override {
        TilesTest::TearDown();
        fs::remove_all(dir_);
    }

    void OpenStore() {
        auto store = engine::SqliteStore::Open((dir_ / "prefs.db").string());
        ASSERT_TRUE(store);
        engine::SavedPrefs::Use(std::move(store));
    }

    // The process dies: nothing of the scene's leaving runs, the store file is all that is left.
    // A new process opens the store and the player comes back to the game.
    void KillAndComeBack() {
        engine::SavedPrefs::Use(nullptr);  // closes the file as it stands
        Game::instance.reset();
        engine::SceneManager::LoadScene("LittleGameSelector");  // a fresh run starts elsewhere
        world.Step();
        OpenStore();
        EnterGame();
    }

    // Plays one merge of two 512s and two 16s (21 coins).
    void EarnCoins() {
        SetBoard({512, 512, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        PressArrow("left");
        ASSERT_TRUE(Settle());
        ASSERT_EQ(game().coin, 21);
    }

    fs::path dir_;
};

TEST_F(ResumeTest, AGameCutShortResumesWithItsBoardScoreAndCoins) {
    EnterGame();
    ASSERT_EQ(GamePrefsKey::GetGameCoins(), 200);
    EarnCoins();
    const std::vector<int> board = Board();
    const int score = game().score;
    ASSERT_GT(score, 0);

    KillAndComeBack();
    EXPECT_EQ(Board(), board) << "the board as it was after the last move, new tile included";
    EXPECT_EQ(game().score, score);
    EXPECT_EQ(game().coin, 21) << "the unpaid coins are back in the game's counter";
    EXPECT_EQ(LabelText(game()._text_coin), "21");
    EXPECT_EQ(LabelText(game()._text_Score), std::to_string(score));
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Tile").size(), size_t(Filled()));
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 200) << "nothing paid by coming back";

    // Play goes on from there, and leaving pays the coins once.
    PressArrow("right");
    ASSERT_TRUE(Settle());
    game().ExitGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221);
    world.Step(2);
    ASSERT_EQ(ActiveScene(), "LittleGameSelector");

    // The board is still there next time, but its coins were paid: a kill now pays nothing more.
    EXPECT_TRUE(engine::SavedPrefs::HasKey(Game::kSaveKey)) << "the game is kept after leaving";
    KillAndComeBack();
    EXPECT_EQ(game().coin, 0);
    EXPECT_NE(Board(), std::vector<int>(16, 0));
    game().ExitGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221);
}

TEST_F(ResumeTest, EveryMoveIsSavedBeforeTheNextOne) {
    EnterGame();
    for (const char* key : {"left", "up", "right", "down", "left"}) {
        PressArrow(key);
        ASSERT_TRUE(Settle());
        const auto saved = tiles2048::ParseSavedGame(engine::SavedPrefs::GetString(Game::kSaveKey));
        ASSERT_TRUE(saved) << key;
        EXPECT_EQ(tiles2048::RowByRow(saved->grid), Board()) << key;
        EXPECT_EQ(saved->score, game().score);
        EXPECT_EQ(saved->coins, game().coin);
    }
}

TEST_F(ResumeTest, RestartPaysOnceAndStartsABoardThatIsSavedAfresh) {
    EnterGame();
    EarnCoins();
    game().RestartGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221);
    world.Step();
    ASSERT_EQ(Filled(), 2);
    const std::vector<int> fresh = Board();

    KillAndComeBack();
    EXPECT_EQ(Board(), fresh) << "the new board, not the old one";
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().coin, 0);
    game().ExitGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221) << "the restart's payout is not repeated";
}

TEST_F(ResumeTest, AFinishedGameIsNotResumedButItsUnpaidCoinsAre) {
    EnterGame();
    EarnCoins();
    game().ButtonYes();  // the player ends the game: the game-over panel shows
    world.Step();
    ASSERT_TRUE(Shown(game().Game_Over));

    KillAndComeBack();  // killed on the game-over panel, before leaving paid anything
    EXPECT_EQ(Filled(), 2) << "a new board";
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().coin, 21);
    EXPECT_FALSE(Shown(game().Game_Over));
    game().ExitGame();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 221);

    KillAndComeBack();
    EXPECT_EQ(game().coin, 0) << "paid once";
}

TEST_F(ResumeTest, ADamagedSavedGameStartsANewOne) {
    engine::SavedPrefs::SetString(Game::kSaveKey, "v1;2,2,2;oops;-40");
    engine::Log::Clear();
    EnterGame();
    EXPECT_EQ(Filled(), 2);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().coin, 0);
    bool warned = false;
    for (const auto& line : engine::Log::Recent(20)) warned = warned || line.text.find("damaged") != std::string::npos;
    EXPECT_TRUE(warned);
    // The damaged value is replaced by the new game at once.
    EXPECT_TRUE(tiles2048::ParseSavedGame(engine::SavedPrefs::GetString(Game::kSaveKey)));
}

}  // namespace
}  // namespace tiles_test
