// The quiz scene played through its controller and buttons: questions on the buttons, answers,
// the bar, levels, the best score, game over with its payout, and the way out.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "minigames/mathquiz/quiz_rules.h"
#include "quiz_fixture.h"

namespace mathquiz_test {
namespace {

using mathquiz::GameMathController;

// Fetches the picture of button i, from 0 to 3. The result is dereferenced directly, so the quiz
// scene must already be entered when this is called.
engine::Image* ButtonImage(int i) {
    return engine::GameObject::FindIncludingInactive("Answer" + std::to_string(i))
        ->GetComponent<engine::Image>();
}

// Compares all four channels exactly, with no tolerance, so two colours that differ slightly in
// one channel count as different.
bool SameColor(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::equal(a, b)); }

TEST_F(QuizTest, TheSceneOpensOnTheMenu) {
    Enter();
    EXPECT_TRUE(Active("MenuWindow"));
    EXPECT_FALSE(Active("GameWindow"));
    EXPECT_FALSE(Active("FailWindow"));
    EXPECT_FALSE(Active("ExitWindow"));
    EXPECT_TRUE(ctl->inMenu);
    EXPECT_FALSE(ctl->isPlaying);
    // Nothing drains while the menu shows.
    world.StepSeconds(2.0f);
    // Two seconds of draining would have taken about 0.2 off the bar, so an exact 1.0 shows that
    // it did not move at all.
    EXPECT_EQ(ctl->bar, 1.0f);
    EXPECT_EQ(ctl->ticks, 0);
}

TEST_F(QuizTest, PlayStartsAFreshGameWithTheStoredBest) {
    // The store is written before the scene loads, so the value is in place whenever the
    // controller reads it.
    engine::SavedPrefs::SetInt("bestScore", 120);
    Enter();
    ASSERT_TRUE(Obj("ButtonPlay")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Active("GameWindow"));
    EXPECT_FALSE(Active("MenuWindow"));
    EXPECT_TRUE(ctl->isPlaying);
    EXPECT_FALSE(ctl->inMenu);
    EXPECT_EQ(ctl->bar, 1.0f);
    EXPECT_EQ(ctl->score, 0);
    EXPECT_EQ(ctl->coin, 0);
    EXPECT_EQ(ctl->currentLevel, 1);
    EXPECT_EQ(ctl->bestScore, 120);
    EXPECT_EQ(Obj("BestScoreValue")->GetComponent<engine::Label>()->text, "120");
    // Obj also finds inactive objects, so a label can be read whether or not its panel is showing.
    EXPECT_EQ(Obj("ResultBestValue")->GetComponent<engine::Label>()->text, "120");
    EXPECT_EQ(Obj("ScoreValue")->GetComponent<engine::Label>()->text, "0");
    EXPECT_FALSE(ctl->questionText().empty());
}

// Over many questions: the right answer sits on button trueID and nowhere else, the other three show
// the wrong candidates (each used once), sizes follow the text, and the four colours are all used.
TEST_F(QuizTest, EveryQuestionPutsItsCandidatesOnTheButtons) {
    EnterAndPlay();
    // Seeding comes after the scene is entered, so the draws made while it was built and started
    // do not shift the questions checked below.
    engine::Random::InitState(77);
    std::set<int> trueIds;
    // Level 1 asks additions only and the higher levels mix all four operations, so these levels
    // cover every kind of question, with 600 questions in all.
    for (int level : {1, 2, 3, 6}) {
        ctl->currentLevel = level;
        for (int n = 0; n < 150; ++n) {
            ctl->Generate();
            const std::vector<std::string> texts = ctl->answerTexts();
            // These four checks are fatal because the code below indexes both lists, and trueID is
            // itself used as an index.
            ASSERT_EQ(texts.size(), 4u);
            ASSERT_EQ(ctl->tempAnswers.size(), 4u);
            ASSERT_GE(ctl->trueID, 0);
            ASSERT_LE(ctl->trueID, 3);
            trueIds.insert(ctl->trueID);
            // Entry 0 of tempAnswers is the right answer and entries 1 to 3 are the wrong ones,
            // whatever buttons they land on.
            const std::string right = mathquiz::AnswerText(ctl->tempAnswers[0]);
            EXPECT_EQ(texts[size_t(ctl->trueID)], right);
            std::vector<std::string> shownWrong, wrong;
            for (int i = 0; i < 4; ++i) {
                // The two lists skip different positions. With trueID 2, shownWrong takes buttons
                // 0, 1 and 3, while wrong takes candidates 1, 2 and 3.
                if (i != ctl->trueID) shownWrong.push_back(texts[size_t(i)]);
                if (i > 0) wrong.push_back(mathquiz::AnswerText(ctl->tempAnswers[size_t(i)]));
                auto* label = Obj(("AnswerLabel" + std::to_string(i)).c_str())->GetComponent<engine::Label>();
                // The size must match the text the label holds now, so it has to be updated with
                // each question: "42" gets 200 and "100" gets 140.
                EXPECT_EQ(label->fontSize, mathquiz::AnswerFontSize(label->text));
            }
            // The wrong answers may be shuffled among the buttons, so both lists are sorted first.
            // The comparison then ignores order but still catches a candidate that is missing or
            // shown twice.
            std::sort(shownWrong.begin(), shownWrong.end());
            std::sort(wrong.begin(), wrong.end());
            EXPECT_EQ(shownWrong, wrong) << ctl->questionText();
            // Exactly one holder for each of the four colours means that the buttons carry a
            // permutation of them. Two equal entries in randomColors would fail too, since each
            // would then count two holders.
            for (int k = 0; k < 4; ++k) {
                int holders = 0;
                for (int i = 0; i < 4; ++i)
                    holders += SameColor(ButtonImage(i)->color, ctl->randomColors[size_t(k)]);
                EXPECT_EQ(holders, 1) << "colour " << k;
            }
        }
    }
    // All four positions must have held the right answer at some point, which rules out a button
    // that is left out of the shuffle.
    EXPECT_EQ(trueIds.size(), 4u);
}

TEST_F(QuizTest, ARightAnswerScoresRefillsAndAsksAgain) {
    EnterAndPlay();
    world.StepSeconds(0.25f);
    // A low bar leaves room for the whole gain: 0.05 + 0.17 = 0.22. Nearer to full, the cap at 1
    // would hide part of it.
    ctl->bar = 0.05f;
    // Kept before the click, because a right answer brings a new question and with it a new
    // trueID.
    const int right = ctl->trueID;
    // Clicks the real button instead of calling CheckAnswer, so the link from each button to its
    // own index is tested as well.
    ASSERT_TRUE(Obj(("Answer" + std::to_string(right)).c_str())->GetComponent<engine::Button>()->Click());
    EXPECT_NEAR(ctl->bar, 0.22f, 1e-6f);
    EXPECT_EQ(ctl->score, 10);
    EXPECT_EQ(ctl->coin, 1);
    EXPECT_EQ(Obj("ScoreValue")->GetComponent<engine::Label>()->text, "10");
    EXPECT_EQ(Obj("CoinValue")->GetComponent<engine::Label>()->text, "1");
    // The best is stored the moment it is reached.
    EXPECT_EQ(engine::SavedPrefs::GetInt("bestScore", -1), 10);
    EXPECT_EQ(ctl->bestScore, 10);
    // A full bar stays full.
    world.StepSeconds(0.25f);
    // 0.95 + 0.17 would be 1.12, so the result below shows the bar being held at exactly 1.
    ctl->bar = 0.95f;
    ctl->CheckAnswer(ctl->trueID);
    EXPECT_EQ(ctl->bar, 1.0f);
}

TEST_F(QuizTest, AWrongAnswerCostsTimeAndKeepsTheQuestion) {
    EnterAndPlay();
    world.StepSeconds(0.25f);
    ctl->bar = 0.5f;
    // The question, the answers and trueID are copied before the press, to be compared with what
    // the controller holds afterwards.
    const std::string question = ctl->questionText();
    const std::vector<std::string> answers = ctl->answerTexts();
    const int id = ctl->trueID;
    // Adding 2 modulo 4 gives another valid button for any trueID; 3, for example, becomes 1.
    ctl->CheckAnswer((id + 2) % 4);
    // A wrong answer costs 0.075 of the bar: 0.5 - 0.075 = 0.425. No frame runs between the press
    // and the check, so no drain is mixed in.
    EXPECT_NEAR(ctl->bar, 0.425f, 1e-6f);
    EXPECT_EQ(ctl->score, 0);
    EXPECT_EQ(ctl->coin, 0);
    EXPECT_EQ(ctl->questionText(), question);
    EXPECT_EQ(ctl->answerTexts(), answers);
    EXPECT_EQ(ctl->trueID, id);
    EXPECT_EQ(sound->wrongCount, 1);
}

TEST_F(QuizTest, APressWithinAFifthOfASecondOfTheLastCountsAsWrong) {
    EnterAndPlay();
    world.StepSeconds(0.25f);
    ctl->CheckAnswer(ctl->trueID);
    ASSERT_EQ(ctl->score, 10);
    // Only 0.1 s has passed since the accepted answer, which is inside the 0.2 s window.
    world.StepSeconds(0.1f);
    ctl->bar = 0.5f;
    ctl->CheckAnswer(ctl->trueID);  // the right button of the new question, but too soon
    EXPECT_EQ(ctl->score, 10);
    EXPECT_NEAR(ctl->bar, 0.425f, 1e-6f);
    EXPECT_EQ(sound->wrongCount, 1);
    // A wrong press restarts the window too.
    world.StepSeconds(0.1f);
    // This press comes about 0.2 s after the accepted answer but only 0.1 s after the early one.
    // It is refused because the window is measured from the latest press, whether that one counted
    // or not.
    ctl->CheckAnswer(ctl->trueID);
    EXPECT_EQ(ctl->score, 10);
    world.StepSeconds(0.25f);
    ctl->CheckAnswer(ctl->trueID);
    EXPECT_EQ(ctl->score, 20);
}

TEST_F(QuizTest, FiveRightAnswersReachLevelTwoWhichPaysTwenty) {
    EnterAndPlay();
    // Four answers at 10 points make 40, still short of the 50 that ends level 1.
    for (int i = 0; i < 4; ++i) AnswerRight();
    EXPECT_EQ(ctl->currentLevel, 1);
    EXPECT_EQ(sound->levelUpCount, 0);
    AnswerRight();
    EXPECT_EQ(ctl->score, 50);
    EXPECT_EQ(ctl->currentLevel, 2);
    EXPECT_EQ(sound->levelUpCount, 1);
    EXPECT_EQ(Obj("LevelValue")->GetComponent<engine::Label>()->text, "2");
    world.StepSeconds(0.25f);
    // The bar is set after the wait, so the gain is measured from exactly 0.5 without any drain.
    ctl->bar = 0.5f;
    ctl->CheckAnswer(ctl->trueID);
    // A right answer pays 20 points at level 2, so 50 becomes 70. The answer that reached the
    // level was still paid at the level 1 rate of 10.
    EXPECT_EQ(ctl->score, 70);
    EXPECT_NEAR(ctl->bar, 0.5f + 0.163f, 1e-6f);
    // Coins do not grow with the level: six right answers have paid one coin each.
    EXPECT_EQ(ctl->coin, 6);
}

TEST_F(QuizTest, AtMostOneLevelPerAnswer) {
    EnterAndPlay();
    ctl->score = 2000;  // past the thresholds of levels 1 to 5
    // The score becomes 2010, above the level 5 threshold of 1500, yet the level moves from 1 to 2
    // only. The next answer takes it to 3, so the level catches up one step per right answer.
    AnswerRight();
    EXPECT_EQ(ctl->currentLevel, 2);
    AnswerRight();
    EXPECT_EQ(ctl->currentLevel, 3);
    EXPECT_EQ(sound->levelUpCount, 2);
}

TEST_F(QuizTest, TheBestScoreSoundsOnEveryRightAnswerAtOrAboveTheBest) {
    engine::SavedPrefs::SetInt("bestScore", 20);
    EnterAndPlay();
    AnswerRight();  // 10: below the best
    EXPECT_EQ(sound->bestScoreCount, 0);
    AnswerRight();  // 20: level with it
    EXPECT_EQ(sound->bestScoreCount, 1);
    // A wrong answer must not add to the count; the total of 3 below comes from the answers that
    // reached 20, 30 and 40.
    AnswerWrong();
    AnswerRight();  // 30
    AnswerRight();  // 40
    EXPECT_EQ(sound->bestScoreCount, 3);
    EXPECT_EQ(engine::SavedPrefs::GetInt("bestScore", 0), 40);
    EXPECT_EQ(Obj("BestScoreValue")->GetComponent<engine::Label>()->text, "40");
}

TEST_F(QuizTest, AFullBarLastsTenSeconds) {
    EnterAndPlay();
    world.StepSeconds(1.0f);
    EXPECT_NEAR(ctl->bar, 1.0f - 1.3f / 10.0f, 0.01f);  // 0.3 s of EnterAndPlay, then 1 s
    EXPECT_NEAR(Obj("TimeBar")->GetComponent<engine::ProgressBar>()->value, ctl->bar, 1e-6f);
    // This brings the time played to about 9.8 s, leaving roughly 0.02 on the bar, so the game
    // must still be running.
    world.StepSeconds(8.5f);
    EXPECT_TRUE(ctl->isPlaying);
    // At about 10.1 s the bar has run out. Together with the check before it, this pins the end of
    // the game to a narrow span around ten seconds.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(ctl->isPlaying);
    EXPECT_TRUE(Active("FailWindow"));
}

TEST_F(QuizTest, AWrongAnswerOnANearlyEmptyBarEndsTheGameOnTheNextFrame) {
    EnterAndPlay();
    world.StepSeconds(0.25f);
    ctl->bar = 0.05f;
    ctl->CheckAnswer((ctl->trueID + 1) % 4);
    // 0.05 - 0.075 would be below zero, so the exact 0 shows that the bar is held at its lower
    // end.
    EXPECT_EQ(ctl->bar, 0.0f);
    // CheckAnswer empties the bar but does not end the game itself; the next frame finds the empty
    // bar and does so.
    EXPECT_TRUE(ctl->isPlaying);
    world.Step();
    EXPECT_FALSE(ctl->isPlaying);
    EXPECT_TRUE(Active("FailWindow"));
    EXPECT_FALSE(Active("GameWindow"));
    EXPECT_EQ(sound->gameOverCount, 1);
}

TEST_F(QuizTest, GameOverShowsTheResultAndPaysTheCoinsOnce) {
    EnterAndPlay();
    // The wallet is read before any coin is earned, and the payout is checked as a difference, so
    // the test does not depend on the starting balance.
    const int wallet = core::GamePrefsKey::GetGameCoins();
    for (int i = 0; i < 3; ++i) AnswerRight();
    // Emptying the bar by hand and stepping one frame is the short way to a game over, without
    // playing out the ten seconds.
    ctl->bar = 0.0f;
    world.Step();
    ASSERT_TRUE(Active("FailWindow"));
    EXPECT_EQ(Obj("ResultScoreValue")->GetComponent<engine::Label>()->text, "30");
    EXPECT_EQ(Obj("ResultCoinValue")->GetComponent<engine::Label>()->text, "3");
    EXPECT_EQ(Obj("ResultBestValue")->GetComponent<engine::Label>()->text, "30");
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 3);
    // Leaving from the result panel pays nothing more.
    ASSERT_TRUE(Obj("ButtonLeave")->GetComponent<engine::Button>()->Click());
    // The click asks for the selector scene, and the step lets the change happen before the active
    // scene is read.
    world.Step();
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 3);
}

TEST_F(QuizTest, RestartFromTheResultStartsOverAndMenuGoesBack) {
    EnterAndPlay();
    // Five right answers reach level 2, so the return to level 1 after the restart is a visible
    // change.
    for (int i = 0; i < 5; ++i) AnswerRight();
    ASSERT_EQ(ctl->currentLevel, 2);
    ctl->bar = 0.0f;
    world.Step();
    ASSERT_TRUE(Obj("ButtonRestart")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Active("GameWindow"));
    EXPECT_FALSE(Active("FailWindow"));
    EXPECT_EQ(ctl->score, 0);
    EXPECT_EQ(ctl->coin, 0);
    EXPECT_EQ(ctl->currentLevel, 1);
    // The best score outlives the restart, while score, coins and level go back to their starting
    // values.
    EXPECT_EQ(ctl->bestScore, 50);
    // A second game over brings the result panel back, so that its menu button can be tried as
    // well.
    ctl->bar = 0.0f;
    world.Step();
    ASSERT_TRUE(Obj("ButtonMenu")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Active("MenuWindow"));
    EXPECT_FALSE(Active("FailWindow"));
    EXPECT_TRUE(ctl->inMenu);
    EXPECT_FALSE(ctl->isPlaying);
}

TEST_F(QuizTest, TicksComeFasterAsTheBarEmpties) {
    EnterAndPlay();
    const int start = ctl->ticks;
    world.StepSeconds(3.0f);
    const int full = ctl->ticks - start;
    // The range allows for where in the tick interval the count happens to start.
    EXPECT_GE(full, 2);
    EXPECT_LE(full, 4);  // about 1.06 s apart
    // One second drains 0.1, so the bar goes from 0.14 to about 0.04 and the game is still running
    // when the ticks are counted.
    ctl->bar = 0.14f;
    // Gives the second count a known starting point instead of whatever the first three seconds
    // left in the timer.
    ctl->timer = 0.0f;
    const int before = ctl->ticks;
    world.StepSeconds(1.0f);
    EXPECT_GE(ctl->ticks - before, 6);  // about 0.15 s apart
}

TEST_F(QuizTest, TheExitPanelHoldsTheBarUntilNo) {
    EnterAndPlay();
    ASSERT_TRUE(Obj("ButtonGameBack")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Active("ExitWindow"));
    EXPECT_FALSE(ctl->isPlaying);
    // Read while the panel is open; two seconds of play would take 0.2 off it, so an exact match
    // afterwards shows that the drain has stopped.
    const float held = ctl->bar;
    world.StepSeconds(2.0f);
    EXPECT_EQ(ctl->bar, held);
    ASSERT_TRUE(Obj("ButtonNo")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Active("ExitWindow"));
    EXPECT_TRUE(ctl->isPlaying);
    world.StepSeconds(1.0f);
    EXPECT_LT(ctl->bar, held);
}

TEST_F(QuizTest, YesOnTheExitPanelEndsTheGameAndTheBackKeyThenLeaves) {
    EnterAndPlay();
    const int wallet = core::GamePrefsKey::GetGameCoins();
    AnswerRight();
    AnswerRight();
    engine::Input::InjectKey("escape", true);
    world.Step();
    // The key is released after one frame, so the later injection is a new press and not the same
    // key still held down.
    engine::Input::InjectKey("escape", false);
    ASSERT_TRUE(Active("ExitWindow"));
    ASSERT_TRUE(Obj("ButtonYes")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Active("ExitWindow"));
    EXPECT_TRUE(Active("FailWindow"));
    // Choosing Yes ends the game at once and pays both coins, with no frame needed in between.
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 2);
    world.Step();
    engine::Input::InjectKey("escape", true);
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    // Leaving with the back key must not pay a second time for the same game.
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet + 2);
}

TEST_F(QuizTest, TheBackKeyOnTheMenuLeavesAtOnce) {
    Enter();
    engine::Input::InjectKey("escape", true);
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
}

TEST_F(QuizTest, WithTheAdsManagerLeavingGoesThroughItsInterstitial) {
    InstallAds();
    Enter();
    ads::MobileAdsManager& ads = *ads::MobileAdsManager::Instance;
    // The interstitial is requested from the network and takes some frames to load, so the test
    // waits for it. Without a ready ad, the click below could not show one.
    ASSERT_TRUE(world.StepUntil([&] { return ads.IsInterstitialReady(); }, 600));
    ctl->StartPlay();
    // Yes leads straight to the result panel even though the exit panel was never opened. No
    // question was answered, so there are no coins to pay.
    ctl->ButtonYes();
    const int wallet = core::GamePrefsKey::GetGameCoins();
    ASSERT_TRUE(Obj("ButtonLeave")->GetComponent<engine::Button>()->Click());
    // The manager holds the name of the scene to go to, and the change of scene waits for the ad.
    EXPECT_EQ(ads.NextSceneName, core::kSelectorScene);
    world.Step();
    ASSERT_TRUE(engine::UI::inputBlocked) << "the interstitial holds the screen";
    // The back key is not the quiz's while the ad shows.
    engine::Input::InjectKey("escape", true);
    world.Step();
    engine::Input::InjectKey("escape", false);
    // The limit is generous because the ad has to run its course before the selector scene loads.
    EXPECT_TRUE(world.StepUntil([] { return ActiveScene() == core::kSelectorScene; }, 3000));
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), wallet);
}

TEST_F(QuizTest, MoreGamesAsksForItsAddress) {
    Enter();
    ASSERT_TRUE(Obj("ButtonMoreGames")->GetComponent<engine::Button>()->Click());
    // The controller keeps the address it asked for in lastUrl, so the request can be checked
    // here; the quiz itself stays the active scene.
    EXPECT_EQ(ctl->lastUrl, mathquiz::kMoreGamesUrl);
    EXPECT_EQ(ActiveScene(), mathquiz::kSceneName);
}

// The same seed and the same presses give the same game, frame for frame.
TEST_F(QuizTest, ASeededGameReplaysExactly) {
    auto play = [this] {
        // Seeding before the scene is entered makes the draws of its building and start repeat
        // too, not just those of the questions.
        engine::Random::InitState(4242);
        EnterAndPlay();
        std::string log;
        for (int i = 0; i < 40; ++i) {
            // The waits cycle through 0.30, 0.35 and 0.40 s, which varies the frames between
            // presses while staying beyond the 0.2 s window.
            world.StepSeconds(0.3f + 0.05f * float(i % 3));
            // Presses 3, 10, 17, 24, 31 and 38 are wrong on purpose, so the replay covers both
            // outcomes.
            const int id = (i % 7 == 3) ? (ctl->trueID + 1) % 4 : ctl->trueID;
            ctl->CheckAnswer(id);
            if (!ctl->isPlaying) break;
            // Logged after the press, so a right answer records the next question. The bar is
            // written with six decimals, which makes a small drift in timing show up as a
            // difference.
            log += ctl->questionText() + "|" + std::to_string(ctl->trueID) + "|" +
                   std::to_string(ctl->score) + "|" + std::to_string(ctl->bar) + ";";
        }
        return log;
    };
    const std::string first = play();
    // The quiz is left and the store reset, so the second run builds the scene anew and starts
    // without the best score saved by the first.
    engine::SceneManager::LoadScene(core::kSelectorScene);
    world.Step();
    engine::SavedPrefs::Use(nullptr);
    EXPECT_EQ(play(), first);
    // Guards against a hollow pass: two empty logs would also be equal.
    EXPECT_NE(first.find(";"), std::string::npos);
}

}  // namespace
}  // namespace mathquiz_test
