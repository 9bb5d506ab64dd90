// Random play on the board scene: presses, drags and back keys anywhere for a few minutes of game
// time. Nothing may crash, log a warning, make coins go down, or grow the scene.
#include <gtest/gtest.h>

#include <random>

#include "drawlines_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/widget.h"

namespace drawlines_test {
namespace {

TEST_F(DrawLinesTest, RandomPlayKeepsItsInvariants) {
    std::mt19937 rng(7);
    Enter();
    int coins = core::GamePrefsKey::GetGameCoins();
    size_t widgets = 0;
    int leaves = 0;
    for (int step = 0; step < 1500; ++step) {
        if (ActiveScene() != drawlines::kSceneName) {
            ++leaves;
            Enter();
        }
        const float x = float(rng() % 1280), y = float(rng() % 720);
        const int action = int(rng() % 100);
        if (action < 2) {
            engine::Input::InjectKey("escape", true);
            world.Step(1);
            engine::Input::InjectKey("escape", false);
        } else {
            engine::Input::InjectMousePosition(x, y);
            engine::Input::InjectMouseButton(0, true);
            world.Step(1);
            for (int k = int(rng() % 6); k > 0; --k) {  // a short wander
                engine::Input::InjectMousePosition(x + float(int(rng() % 240) - 120),
                                                   y + float(int(rng() % 240) - 120));
                world.Step(1);
            }
            engine::Input::InjectMouseButton(0, false);
        }
        world.Step(1 + int(rng() % 20));
        const int now = core::GamePrefsKey::GetGameCoins();
        ASSERT_GE(now, coins) << "step " << step;  // only payouts move the wallet
        coins = now;
        ASSERT_EQ(WarningsLogged(), 0) << "step " << step;
        engine::Log::Clear();
        if (ActiveScene() == drawlines::kSceneName && step % 250 == 0) {
            const size_t n = engine::FindObjectsOfType<engine::Widget>(true).size();
            if (widgets == 0) widgets = n;
            EXPECT_LE(n, widgets + 400) << "step " << step;  // the level table's entries at most
        }
    }
    EXPECT_GT(leaves, 0);  // the back key found its way out
}

}  // namespace
}  // namespace drawlines_test
