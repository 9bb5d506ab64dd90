// The back key: its settings when a scene starts, the held-key rule, the hub's order of closes
// and the way back from the selector to the hub.
#include <gtest/gtest.h>

#include "core/backkey/game_control.h"
#include "hub/scene/hub_fixture.h"
#include "minigames/selector/selector_scene.h"

namespace backkey_test {
namespace {

using core::GameControl;

class GameControlTest : public hub_test::HubTest {
protected:
    static void HoldBack(bool down) { engine::Input::InjectKey(engine::KeyCode::Escape, down); }
    static GameControl* Control() { return engine::FindObjectOfType<GameControl>(); }
};

TEST_F(GameControlTest, EnteringTheHubOrTheSelectorSetsTimeScaleFrameRateAndNeverSleep) {
    minigames::RegisterSelectorScene();
    for (const char* scene : {core::kHubScene, core::kSelectorScene}) {
        SCOPED_TRACE(scene);
        engine::Time::timeScale = 0.0f;  // left by a paused mini-game
        engine::Application::targetFrameRate = 60;
        engine::Screen::neverSleep = false;
        engine::SceneManager::LoadScene(scene);
        world.Step();
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_EQ(engine::Application::targetFrameRate, 30);
        EXPECT_TRUE(engine::Screen::neverSleep);
        ASSERT_NE(Control(), nullptr);
        EXPECT_TRUE(Control()->is_back);
    }
}

TEST_F(GameControlTest, HoldingBackInTheHubClosesRatingThenShopThenQuits) {
    EnterHub();  // the more-games panel closed
    Shop().ButtonShop();
    Menu().ShowRatePanel();
    world.Step();
    HoldBack(true);
    world.Step();
    EXPECT_EQ(Control()->actions, 1);
    EXPECT_TRUE(Shown(Shop().panelshop));
    world.StepSeconds(0.45f);
    EXPECT_EQ(Control()->actions, 1) << "a held key acts at most every 0.5 s";
    EXPECT_TRUE(Shown(Shop().panelshop));
    world.StepSeconds(0.1f);
    EXPECT_FALSE(Shown(Menu().RatePanel)) << "first the rating panel";
    EXPECT_EQ(Control()->actions, 2);
    EXPECT_FALSE(engine::Application::isQuitting);
    world.StepSeconds(0.4f);
    EXPECT_FALSE(Shown(Shop().panelshop)) << "then the shop";
    EXPECT_FALSE(engine::Application::isQuitting);
    world.StepSeconds(0.15f);
    EXPECT_EQ(Control()->actions, 3);
    EXPECT_TRUE(engine::Application::isQuitting) << "then the game quits";
    HoldBack(false);
}

TEST_F(GameControlTest, TheHubsFourClosesInTheirOrder) {
    // More apps before rating before shop before more games; each press closes one.
    EnterHub(false);
    Menu().ShowMoreApp();
    Menu().ShowRatePanel();
    Shop().ButtonShop();
    world.Step();
    ASSERT_TRUE(Shown(ads::UIMoreGames::instance->CloseButton));
    const char* expected[] = {"MoreAppPanel", "RatePanel", "ShopPanel", "MoreGamesPanel"};
    for (const char* panel : expected) {
        SCOPED_TRACE(panel);
        engine::GameObject* obj = engine::GameObject::FindIncludingInactive(panel);
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->activeInHierarchy());
        Control()->BackAction();
        world.StepSeconds(0.6f);
        EXPECT_FALSE(obj->activeInHierarchy());
        EXPECT_FALSE(engine::Application::isQuitting);
    }
    Control()->BackAction();
    EXPECT_TRUE(engine::Application::isQuitting);
}

TEST_F(GameControlTest, BackClosesTheHubsOtherPanelsBeforeItQuits) {
    EnterHub();
    TapHouse(1);
    Control()->BackAction();  // during the flight: nothing yet
    EXPECT_FALSE(engine::Application::isQuitting);
    world.StepSeconds(2.4f);
    ASSERT_TRUE(HousePanel().isOpen());
    hub::UILevel::instance->Show();  // the level panel over the close-up
    Control()->BackAction();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(hub::UILevel::instance->panel)) << "the level panel first";
    EXPECT_TRUE(HousePanel().isOpen());
    Control()->BackAction();
    EXPECT_FALSE(HousePanel().isOpen()) << "then the house panel, flying back";
    Control()->BackAction();  // the return flight: nothing
    EXPECT_FALSE(engine::Application::isQuitting);
    world.StepSeconds(3.0f);
    Control()->BackAction();
    EXPECT_TRUE(engine::Application::isQuitting);
}

TEST_F(GameControlTest, ABackPressDuringASceneChangeOrWithoutAControllerDoesNothing) {
    EnterHub();
    engine::SceneManager::Register(core::kSelectorScene, [] {});
    Menu().ButtonLittleGame();  // a change under way
    Control()->BackAction();
    EXPECT_EQ(Control()->actions, 0);
    EXPECT_FALSE(engine::Application::isQuitting);

    engine::SceneManager::Register(
        "Bare", [] { engine::GameObject::Create("GameControl")->AddComponent<GameControl>(); });
    engine::SceneManager::LoadScene("Bare");
    world.Step();
    core::SceneController::instance.reset();
    Control()->BackAction();
    EXPECT_EQ(Control()->actions, 0);
    EXPECT_FALSE(engine::Application::isQuitting);
}

TEST_F(GameControlTest, BackInTheSelectorGoesToTheHubOnce) {
    minigames::RegisterSelectorScene();
    engine::SceneManager::LoadScene(core::kSelectorScene);
    world.Step();
    loads.clear();
    HoldBack(true);
    world.Step();
    HoldBack(false);
    world.StepSeconds(0.3f);
    Control()->BackAction();  // a second press while the change runs
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == core::kHubScene; }, 600));
    world.StepSeconds(1.0f);
    EXPECT_EQ(loads, (std::vector<std::string>{core::kHubScene}));
}

}  // namespace
}  // namespace backkey_test
