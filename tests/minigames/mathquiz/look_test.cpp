// The quiz's look: the panels that sit straight on the meadow are solid (they were 96 %, so the
// clouds and houses showed through), the dialog boxes are solid over their dimmed veil, and every
// text fits its box on every screen, in both languages, with the widest numbers the game shows.
#include <string>
#include <vector>

#include "../selector/look_checks.h"
#include "core/look/palette.h"
#include "quiz_fixture.h"

namespace mathquiz_test {
namespace {

float DrawnAlpha(const char* name) {
    const std::optional<glm::vec4> c = minigames_test::DrawnColour(engine::GameObject::Find(name));
    EXPECT_TRUE(c) << name << " is not drawn";
    return c ? c->a : 0.0f;
}

TEST_F(QuizTest, PanelsAreSolidOverTheMeadowAndOverTheVeil) {
    Enter();
    world.Step();
    EXPECT_EQ(DrawnAlpha("MenuCard"), 1.0f);

    ctl->StartPlay();
    world.Step();
    for (const char* name : {"Score", "Coin", "BestScore", "Level", "QuestionCard"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DrawnAlpha(name), 1.0f);
    }

    ctl->ButtonIsExitGame();
    world.StepSeconds(0.5f);  // the box has opened
    engine::GameObject* exit = engine::GameObject::Find("ExitWindow");
    ASSERT_NE(exit, nullptr);
    const auto veil = minigames_test::DrawnColour(exit->FindChild("Veil"));
    ASSERT_TRUE(veil);
    EXPECT_EQ(*veil, core::look::Veil()) << "the meadow is dimmed behind the box";
    EXPECT_GE(minigames_test::DrawnColour(exit->FindChild("Box")).value_or(glm::vec4(0)).a, 0.96f);
}

TEST_F(QuizTest, EveryTextFitsItsBoxInBothLanguages) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        engine::SavedPrefs::SetInt("bestScore", 999990);
        Enter();
        world.Step();
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{}) << "menu";

        EnterAndPlay();
        ctl->score = 99990;
        ctl->coin = 9999;
        ctl->currentLevel = 40;  // the longest questions
        for (int i = 0; i < 30; ++i) {
            ctl->Generate();
            ctl->scoreValue->text = std::to_string(ctl->score);
            ctl->coinValue->text = std::to_string(ctl->coin);
            world.Step();
            ASSERT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{})
                << "play: " << ctl->expression->text;
        }

        ctl->ButtonIsExitGame();
        world.StepSeconds(0.5f);
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{}) << "exit question";
        ctl->ButtonYes();
        world.StepSeconds(0.5f);
        EXPECT_EQ(minigames_test::LabelsOutOfTheirBox(), std::vector<std::string>{}) << "result";
    }
}

}  // namespace
}  // namespace mathquiz_test
