// The board's look: the HUD panels and the dialog boxes are solid, the boxes over a dimmed veil,
// and every text fits its box on every screen in both languages with the widest numbers a game
// reaches.
#include <string>
#include <vector>

#include "../selector/look_checks.h"
#include "core/look/palette.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

float DrawnAlpha(engine::GameObject* obj) {
    const std::optional<glm::vec4> c = minigames_test::DrawnColour(obj);
    EXPECT_TRUE(c) << (obj ? obj->name : "<none>") << " is not drawn";
    return c ? c->a : 0.0f;
}

TEST_F(TilesTest, PanelsAreSolidAndTheDialogsSitOnAVeil) {
    EnterGame();
    world.Step();
    for (const char* name : {"ScorePanel", "BestPanel", "CoinPanel"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DrawnAlpha(Find(name)), 1.0f);
    }
    game().ButtonIsExitGame();
    world.StepSeconds(0.5f);
    EXPECT_EQ(minigames_test::DrawnColour(Find("Game_IsExit")), std::optional<glm::vec4>(core::look::Veil()));
    EXPECT_EQ(DrawnAlpha(Find("Game_IsExitBox")), 1.0f);
    game().ButtonYes();
    world.StepSeconds(0.5f);
    EXPECT_EQ(minigames_test::DrawnColour(Find("Game_Over")), std::optional<glm::vec4>(core::look::Veil()));
    EXPECT_EQ(DrawnAlpha(Find("Game_OverBox")), 1.0f);
}

TEST_F(TilesTest, EveryTextFitsItsBoxInBothLanguages) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        engine::SavedPrefs::DeleteKey(Game::kSaveKey);
        engine::SavedPrefs::SetInt("hiscore", 3932156);  // about the most a board can score
        EnterGame();
        game().score = 3932156;
        game().coin = 99999;
        game().RefreshLabels();
        world.Step();
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{}) << "board";
        game().ButtonIsExitGame();
        world.StepSeconds(0.5f);
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{}) << "exit question";
        game().ButtonYes();
        world.StepSeconds(0.5f);
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{}) << "game over";
    }
}

}  // namespace
}  // namespace tiles_test
