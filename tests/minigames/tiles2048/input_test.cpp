// Input: arrow keys, touch and mouse swipes classified within 30° of an axis with no minimum
// length, and a replay of the same keys from the same seed giving the same game.
#include <gtest/gtest.h>

#include <cmath>

#include "tiles_fixture.h"

namespace tiles_test {
namespace {

// One 8 in cell (1, 1) (row by row index 5); new tiles are 2s and 4s, so the 8 shows where the
// move took it.
constexpr int kStart = 5;

int IndexOfEight() {
    const std::vector<int> b = game().GridRowByRow();
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == 8) return int(i);
    return -1;
}

int Destination(Dir d) {
    switch (d) {
        case Dir::left:
            return 4;  // (0, 1)
        case Dir::right:
            return 7;  // (3, 1)
        case Dir::up:
            return 1;  // (1, 0)
        case Dir::down:
            return 13;  // (1, 3)
        case Dir::none:
            break;
    }
    return kStart;
}

void PlaceEight() { SetBoard({0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }

struct SwipeCase {
    float degrees;  // counter-clockwise from the right, screen y up
    Dir expected;
};

class SwipeTest : public TilesTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, TouchSwipeCountsWithinThirtyDegreesOfAnAxis) {
    EnterGame();
    PlaceEight();
    const float a = GetParam().degrees * 3.14159265f / 180.0f;
    const glm::vec2 from{640, 360};
    Swipe(from, from + 200.0f * glm::vec2(std::cos(a), std::sin(a)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(IndexOfEight(), Destination(GetParam().expected));
    EXPECT_EQ(Filled(), GetParam().expected == Dir::none ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Angles, SwipeTest,
                         ::testing::Values(SwipeCase{0, Dir::right}, SwipeCase{29, Dir::right},
                                           SwipeCase{31, Dir::none}, SwipeCase{45, Dir::none},
                                           SwipeCase{59, Dir::none}, SwipeCase{61, Dir::up},
                                           SwipeCase{90, Dir::up}, SwipeCase{135, Dir::none},
                                           SwipeCase{180, Dir::left}, SwipeCase{-150, Dir::left},
                                           SwipeCase{-135, Dir::none}, SwipeCase{-90, Dir::down},
                                           SwipeCase{-45, Dir::none}));

TEST_F(TilesTest, AShortStraightSwipeMovesAndATapDoesNot) {
    EnterGame();
    PlaceEight();
    Swipe({500, 300}, {500, 300});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(IndexOfEight(), kStart);
    EXPECT_EQ(Filled(), 1);

    Swipe({500, 300}, {503, 300});  // three pixels to the right
    ASSERT_TRUE(Settle());
    EXPECT_EQ(IndexOfEight(), Destination(Dir::right));
}

TEST_F(TilesTest, MouseSwipeMovesTheBoard) {
    EnterGame();
    PlaceEight();
    engine::Input::InjectMousePosition(700, 500);
    engine::Input::InjectMouseButton(0, true);
    world.Step();
    engine::Input::InjectMousePosition(700, 380);
    world.Step();
    engine::Input::InjectMouseButton(0, false);
    world.Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(IndexOfEight(), Destination(Dir::down));
}

TEST_F(TilesTest, ArrowKeysMoveOnRelease) {
    EnterGame();
    const std::pair<const char*, Dir> keys[] = {
        {"left", Dir::left}, {"right", Dir::right}, {"up", Dir::up}, {"down", Dir::down}};
    for (auto [key, dir] : keys) {
        SCOPED_TRACE(key);
        PlaceEight();
        engine::Input::InjectKey(key, true);
        world.Step(3);
        EXPECT_EQ(IndexOfEight(), kStart) << "held, not yet released";
        engine::Input::InjectKey(key, false);
        world.Step();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(IndexOfEight(), Destination(dir));
    }
}

TEST_F(TilesTest, ASwipeBegunWhileTilesSlideKeepsItsStart) {
    EnterGame();
    PlaceEight();
    PressArrow("left");
    ASSERT_EQ(game().gameState, State::checkAnimation);
    // The finger goes down while the 8 slides, and lifts once the board waits again.
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, 600, 200);
    world.Step();
    ASSERT_TRUE(Settle());
    engine::Input::InjectTouch(0, engine::TouchPhase::Moved, 600, 500);
    world.Step();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, 600, 500);
    world.Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(IndexOfEight(), 0) << "left, then up";
}

// A key released while the tiles of the previous move still slide (0.05 s) is kept and played
// when the slide ends; it used to be dropped. Only one waits: the latest asked for.
TEST_F(TilesTest, AMoveAskedForDuringTheSlidePlaysWhenItEnds) {
    EnterGame();
    PlaceEight();
    engine::Input::InjectKey("left", true);
    world.Step();
    engine::Input::InjectKey("left", false);
    engine::Input::InjectKey("up", true);
    world.Step();  // left plays; the tiles begin to slide
    ASSERT_EQ(game().gameState, State::checkAnimation);
    engine::Input::InjectKey("up", false);
    world.Step();
    ASSERT_NE(game().gameState, State::waitingForInput) << "released during the slide";
    ASSERT_TRUE(Settle());
    world.Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(IndexOfEight(), 0) << "left, then the queued up";
    EXPECT_EQ(Filled(), 3) << "a new tile after each move";
    EXPECT_EQ(game().movement, Dir::none);

    // Nothing else was waiting: the board stays put.
    const std::vector<int> before = Board();
    world.Step(10);
    EXPECT_EQ(Board(), before);
}

TEST_F(TilesTest, NoInputReachesTheBoardUnderAFullScreenAd) {
    EnterGame();
    PlaceEight();
    engine::UI::inputBlocked = true;
    PressArrow("left");
    Swipe({600, 300}, {900, 300});
    engine::Input::InjectKey("escape", true);
    world.Step(2);
    EXPECT_EQ(IndexOfEight(), kStart);
    EXPECT_FALSE(Shown(game().Game_IsExit));
    engine::UI::inputBlocked = false;
}

std::pair<std::vector<int>, int> Replay(engine::testing::TestWorld& world) {
    const char* keys[] = {"left", "up", "right", "down", "left", "left", "up", "down", "right", "up"};
    for (int round = 0; round < 3; ++round)
        for (const char* key : keys) {
            engine::Input::InjectKey(key, true);
            world.Step();
            engine::Input::InjectKey(key, false);
            world.Step();
            world.StepUntil(
                [] { return game().gameState == State::waitingForInput || game().gameState == State::over; });
        }
    return {game().GridRowByRow(), game().score};
}

TEST_F(TilesTest, TheSameSeedAndKeysPlayTheSameGame) {
    engine::Random::InitState(7);
    EnterGame();
    auto first = Replay(world);
    EXPECT_GT(first.second, 0);

    engine::Random::InitState(7);
    engine::SavedPrefs::DeleteKey(Game::kSaveKey);  // a new game, not the first one resumed
    engine::SceneManager::LoadScene(tiles2048::kSceneName);
    world.Step(2);
    auto second = Replay(world);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace tiles_test
