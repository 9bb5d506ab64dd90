// The hub's panels: the house panel and the shop with purchases, the task board and its card,
// the level and level-up panels, the menu's experience bar, the settings with the town rename,
// prompts, and the buttons that lead to scenes this build may not have.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/ui_panel_top_ads.h"
#include "engine/ui/graphics.h"
#include "hub_fixture.h"

namespace hub_test {
namespace {

std::string LabelText(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root ? root->FindChild(path) : nullptr;
    auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : "<none " + std::string(path) + ">";
}
bool Active(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root ? root->FindChild(path) : nullptr;
    return o && o->activeSelf();
}

TEST_F(HubTest, TheDeerHouseOfANewPlayer) {
    EnterHub();
    GamePrefsKey::CurrentSelectPlayerTag = 1;
    HousePanel().ShowHouseInfo();
    EXPECT_EQ(HousePanel().housename->text, "Deer");
    struct Row {
        const char* state;
        bool buy, lock, unlock;
        const char* lockText;
    };
    const Row rows[] = {{"forsale", true, false, false, ""},
                        {"locked", false, true, false, "2 Lv. to unlock"},
                        {"locked", false, true, false, "7 Lv. to unlock"},
                        {"locked", false, true, false, "9 Lv. to unlock"}};
    const auto states = HousePanel().entryStates();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* e = HousePanel().petlist[size_t(i)].get();
        EXPECT_EQ(e->name, std::to_string(i));
        EXPECT_EQ(states[size_t(i)], rows[i].state);
        EXPECT_EQ(Active(e, "ButtonBuy"), rows[i].buy);
        EXPECT_EQ(Active(e, "Lock"), rows[i].lock);
        EXPECT_EQ(Active(e, "UnLock"), rows[i].unlock);
        if (rows[i].lock) {
            EXPECT_EQ(LabelText(e, "Lock/Label"), rows[i].lockText);
        }
        EXPECT_EQ(e->FindChild("Portrait")->GetComponent<engine::Image>()->sprite,
                  GamePrefsKey::GetPlayerName(4 + i));
    }
    EXPECT_FALSE(Shown(HousePanel().lockedhint));
    GamePrefsKey::CurrentSelectPlayerTag = 5;  // the Moose house, still closed
    HousePanel().InitHouseInfo();
    EXPECT_TRUE(Shown(HousePanel().lockedhint)) << "says how a closed house opens";
    EXPECT_EQ(HousePanel().entryStates(), (std::vector<std::string>{"locked", "locked", "locked", "locked"}));

    // The shop says the same: Deer Albine for 500.
    Shop().ButtonShop();
    engine::GameObject* albine = Shop()._allplayer[4].get();
    EXPECT_TRUE(Active(albine, "ButtonBuy"));
    EXPECT_EQ(LabelText(albine, "ButtonBuy/Label"), "500");
    EXPECT_FALSE(Active(albine, "UILabelBuy"));
    EXPECT_EQ(LabelText(Shop()._allplayer[5].get(), "UILabelBuy"), "2 Lv. to unlock");
    EXPECT_EQ(LabelText(Shop()._allplayer[0].get(), "UILabelBuy"), "Owned");
}

TEST_F(HubTest, BuyingWithTooFewCoinsOrExactlyThePrice) {
    struct Case {
        int coins;
        bool buys;
    };
    for (const Case& c : {Case{200, false}, Case{499, false}, Case{500, true}}) {
        SCOPED_TRACE(c.coins);
        engine::SavedPrefs::Use(nullptr);
        GamePrefsKey::AddGameCoins(c.coins - 200);
        EnterHub();
        GamePrefsKey::CurrentSelectPlayerTag = 1;
        HousePanel().ShowHouseInfo();
        HousePanel().ButtonBuy("0");
        ASSERT_TRUE(Shown(Shop().panelshop));
        Shop().ButtonBuy("5");  // Deer Albine
        EXPECT_EQ(Shown(Shop().Panel_NoCoin), !c.buys);
        EXPECT_EQ(GamePrefsKey::GetGameCoins(), c.buys ? 0 : c.coins);
        EXPECT_EQ(GamePrefsKey::getPlayerIsBuy("Deer Albine"), c.buys);
        EXPECT_EQ(House(1).spawnedCount(), c.buys ? 1 : 0);
        EXPECT_EQ(Menu()._coin_label->text, std::to_string(c.buys ? 0 : c.coins));
        if (c.buys) {
            EXPECT_EQ(LabelText(Shop()._allplayer[4].get(), "UILabelBuy"), "Owned");
            EXPECT_FALSE(Active(Shop()._allplayer[4].get(), "ButtonBuy"));
            EXPECT_TRUE(Active(HousePanel().petlist[0].get(), "UnLock")) << "the house panel follows at once";
        } else {
            Shop().CloseNoCoin();
            EXPECT_FALSE(Shown(Shop().Panel_NoCoin));
        }
    }
}

TEST_F(HubTest, BuyingTheAnimalOfCurrentTasksCompletesThemWithoutTheirRewards) {
    GamePrefsKey::SetGameCurrentLevelData(1);  // slots 1 and 2 of level 1 name Deer Albine
    GamePrefsKey::AddGameCoins(300);
    EnterHub();
    ASSERT_EQ(Board().tasktaglist, (std::vector<int>{0, 1, 2}));
    Shop().Purchase(4);
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 0) << "no coin reward paid";
    for (int slot : {1, 2}) {
        EXPECT_TRUE(GamePrefsKey::GetTaskIsFinshed(slot)) << slot;
        EXPECT_TRUE(GamePrefsKey::GetTaskIsReward(slot)) << slot;
    }
    EXPECT_FALSE(GamePrefsKey::GetTaskIsReward(0));
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 2);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 1);
    EXPECT_EQ(Board().tasktaglist, (std::vector<int>{0})) << "the board is rebuilt";
    EXPECT_EQ(Menu()._currentlevel_sliderlabel->text, "2/3");
}

TEST_F(HubTest, BuyingTheLastTaskOfALevelRaisesTheLevel) {
    GamePrefsKey::SetGameCurrentLevelData(2);  // slot 2 of level 2 names Fox Black (index 8)
    GamePrefsKey::SetGameCurrentExpData(2);
    GamePrefsKey::SetTaskIsReward(0);
    GamePrefsKey::SetTaskIsReward(1);
    GamePrefsKey::AddGameCoins(400);
    EnterHub();
    Shop().Purchase(8);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 3);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 0);
    EXPECT_TRUE(Shown(hub::UIUpgrade::instance->_panel));
    EXPECT_EQ(Board().tasktaglist, (std::vector<int>{0, 1, 2})) << "level 3's tasks";
}

TEST_F(HubTest, ANewPlayersTaskBoardAndCard) {
    EnterHub();
    ASSERT_EQ(Board().tasklist.size(), 2u);
    EXPECT_EQ(Board().tasktaglist, (std::vector<int>{0, 1}));
    for (size_t k = 0; k < 2; ++k) {
        engine::GameObject* icon = Board().tasklist[k].get();
        EXPECT_EQ(icon->name, std::to_string(k));
        EXPECT_EQ(icon->FindChild("Portrait")->GetComponent<engine::Image>()->sprite, "Boar Black");
        EXPECT_FALSE(icon->FindChild("Light")->activeSelf());
        EXPECT_NEAR(icon->transform().localPosition().y - Board().taskzero->transform().localPosition().y,
                    -75.0f * float(k), 1e-3f);
    }
    Board().ButtonTask("0");
    EXPECT_TRUE(Shown(Board().paneltask));
    EXPECT_TRUE(Shown(Board().buttontaskstart));
    EXPECT_TRUE(Shown(Board().buttontaskskip));
    EXPECT_FALSE(Shown(Board().buttontaskget));
    EXPECT_EQ(LabelText(Board().buttontaskskip.get(), "Label"), "Skip 30");
    EXPECT_EQ(LabelText(Board().levelInfotasklist.get(), "LabelContext"),
              GamePrefsKey::GetTaskInfoString(1, 300));
    EXPECT_NE(LabelText(Board().levelInfotasklist.get(), "LabelContext").find("300"), std::string::npos);
    EXPECT_EQ(Board().levelInforewardlist->FindChild("PetTitle")->GetComponent<engine::Image>()->sprite,
              "Deer Albine");
    EXPECT_EQ(LabelText(Board().levelInforewardlist.get(), "Label"), "Albino Deer");
    Board().ButtonCloseTask();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(Board().paneltask));
}

TEST_F(HubTest, TheLastCoinRewardOfLevelZeroLevelsUp) {
    GamePrefsKey::SetTaskIsFinshed(0);
    GamePrefsKey::SetTaskIsReward(0);
    GamePrefsKey::SetGameCurrentExpData(1);
    GamePrefsKey::SetTaskIsFinshed(1);
    EnterHub();
    ASSERT_EQ(Board().tasktaglist, (std::vector<int>{1}));
    EXPECT_TRUE(Board().tasklist[0]->FindChild("Light")->activeSelf()) << "finished: it shines";
    Board().ButtonTask("0");
    EXPECT_TRUE(Shown(Board().buttontaskget));
    EXPECT_FALSE(Shown(Board().buttontaskstart));
    Board().ButtonTaskGet();
    Board().ButtonTaskGet();  // a second press during the effect pays nothing more
    EXPECT_TRUE(Shown(Board().labelcoin));
    EXPECT_EQ(Board().labelcoin->GetComponent<engine::Label>()->text, "+50");
    world.StepSeconds(0.55f);
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 250);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 1);
    hub::UIUpgrade& up = *hub::UIUpgrade::instance;
    ASSERT_TRUE(Shown(up._panel));
    EXPECT_EQ(up._label_coin->text, "60");
    EXPECT_EQ(up.addsprite, (std::vector<std::string>{"Deer Fawn", "Fox Black"}));
    EXPECT_TRUE(up.spriteicon[1]->gameObject()->activeSelf());
    EXPECT_FALSE(up.spriteicon[2]->gameObject()->activeSelf());
    EXPECT_EQ(Board().tasktaglist, (std::vector<int>{0, 1, 2})) << "level 1's board";
    EXPECT_EQ(Menu()._currentlevel_label->text, "2");
    up.ButtonBack();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(up._panel));
}

TEST_F(HubTest, SkippingWithExactlyTheCostLeavesNothingAndPaysTheReward) {
    GamePrefsKey::AddGameCoins(30 - 200);
    EnterHub();
    Board().ButtonTask("0");  // slot 0: skip 30, reward Deer Albine
    Board().ButtonTaskSkip();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 0);
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy("Deer Albine"));
    EXPECT_EQ(House(1).spawnedCount(), 1) << "the reward animal appears at once";
    world.StepSeconds(0.55f);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 1);
    EXPECT_EQ(Board().tasktaglist, (std::vector<int>{1}));

    // One coin short: nothing happens.
    GamePrefsKey::AddGameCoins(49);
    Board().ButtonTask("0");  // slot 1: skip 50
    Board().ButtonTaskSkip();
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 49);
    EXPECT_FALSE(GamePrefsKey::GetTaskIsReward(1));
}

TEST_F(HubTest, StartingATaskGoesToItsSceneOrSaysItIsComing) {
    EnterHub();
    Board().ButtonTask("0");  // type 1: the runner, which this build may not have
    Board().ButtonTaskStart();
    EXPECT_EQ(Prompt(), "This place opens in a coming update!");
    EXPECT_TRUE(core::SceneController::instance->Is_Loading) << "no change started";

    engine::SceneManager::Register(core::kRunnerScene, [] {});
    GamePrefsKey::CurrentSelectPlayerTag = 5;
    Board().ButtonTaskStart();
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 0);
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerSmallTag, 0);
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == core::kRunnerScene; }, 400));
}

TEST_F(HubTest, StartingAnyOtherTaskTypeGoesToTheVisitScene) {
    engine::SceneManager::Register(core::kVisitScene, [] {});
    engine::SceneManager::Register(core::kRunnerScene, [] {});
    GamePrefsKey::SetGameCurrentLevelData(1);  // slot 2: type 4 (jumps) for Deer Albine
    EnterHub();
    Board().ButtonTask("2");
    ASSERT_EQ(Board().cardSlot(), 2);
    Board().ButtonTaskStart();
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 1);
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerSmallTag, 0);
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == core::kVisitScene; }, 400));
}

TEST_F(HubTest, VisitAndRunFromTheHousePanel) {
    GamePrefsKey::SetGameCurrentLevelData(13);
    GamePrefsKey::SavePlayerIsBuy("Fox Orange", true);
    EnterHub();
    GamePrefsKey::CurrentSelectPlayerTag = 2;
    HousePanel().ShowHouseInfo();
    ASSERT_TRUE(Active(HousePanel().petlist[2].get(), "UnLock"));
    HousePanel().ButtonHouseInfoVisit("2");
    EXPECT_EQ(Prompt(), "This place opens in a coming update!") << "no visit scene in this build";
    EXPECT_TRUE(core::SceneController::instance->Is_Loading);
    EXPECT_EQ(ActiveScene(), core::kHubScene);

    engine::SceneManager::Register(core::kVisitScene, [] {});
    GamePrefsKey::CurrentVistSceneGameModel = core::VistSceneGameModel::Crashed;
    HousePanel().ButtonHouseInfoVisit("2");
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 2);
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerSmallTag, 2);
    EXPECT_EQ(GamePrefsKey::CurrentVistSceneGameModel, core::VistSceneGameModel::Default);
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == core::kVisitScene; }, 400));
}

TEST_F(HubTest, TheExperienceBarAtOneOfThree) {
    GamePrefsKey::SetGameCurrentLevelData(1);
    GamePrefsKey::SetGameCurrentExpData(1);
    EnterHub();
    EXPECT_EQ(Menu()._currentlevel_sliderlabel->text, "1/3");
    EXPECT_NEAR(Menu()._currentlevel_slider->value, 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(Menu()._currentlevel_label->text, "2");
    EXPECT_EQ(Menu()._townname_label->text, "Oak Glen");
}

TEST_F(HubTest, TheStoredMusicSwitchIsAppliedHalfASecondAfterTheHubOpens) {
    GamePrefsKey::SaveIsMusic(false);
    EnterHub();
    hub::UISetting& set = *hub::UISetting::instance;
    EXPECT_FALSE(set.applied);
    EXPECT_FLOAT_EQ(core::AudioManager::GetMusicVolume(), 0.75f) << "not before 0.5 s";
    world.StepSeconds(0.5f);
    EXPECT_TRUE(set.applied);
    EXPECT_FLOAT_EQ(core::AudioManager::GetMusicVolume(), 0.0f);
    EXPECT_TRUE(set._musicclose->activeSelf()) << "the off mark";
    EXPECT_FLOAT_EQ(core::AudioManager::GetSFXVolume(), 1.0f);
    EXPECT_FALSE(set._soundclose->activeSelf());
    set.ButtonMusic();
    EXPECT_TRUE(GamePrefsKey::GetIsMusic());
    EXPECT_FLOAT_EQ(core::AudioManager::GetMusicVolume(), 1.0f);
    EXPECT_FALSE(set._musicclose->activeSelf());
}

TEST_F(HubTest, TheSettingsButtonShowsAndHidesThePanelWithItsGroup) {
    EnterHub();
    hub::UISetting& set = *hub::UISetting::instance;
    Menu().ButtonSetting();
    EXPECT_TRUE(Shown(Menu().setting));
    EXPECT_TRUE(Shown(set.panel));
    Menu().ButtonSetting();
    EXPECT_FALSE(Shown(Menu().setting));
    EXPECT_FALSE(Shown(set.panel));
}

TEST_F(HubTest, RenamingTheTown) {
    EnterHub();
    hub::UISetting& set = *hub::UISetting::instance;
    struct Case {
        std::string input;
        bool ok;
        std::string stored;  // the town name after the attempt
        std::string prompt;
    };
    const Case cases[] = {
        {"  Fern Hollow  ", true, "Fern Hollow", "Your town has a new name!"},
        {"松鼠小镇", true, "松鼠小镇", "Your town has a new name!"},
        {"ABCDEFGHIJKLMNOP", true, "ABCDEFGHIJKLMNOP", "Your town has a new name!"},
        {"ABCDEFGHIJKLMNOPQ", false, "ABCDEFGHIJKLMNOP", "The name can have at most 16 letters"},
        {"   ", false, "ABCDEFGHIJKLMNOP", "The name needs at least one letter"},
        {"", false, "ABCDEFGHIJKLMNOP", "The name needs at least one letter"},
        {"Bad\x01Name", false, "ABCDEFGHIJKLMNOP", "The name cannot hold control characters"},
        {"Two\nLines", false, "ABCDEFGHIJKLMNOP", "The name cannot hold control characters"},
        {"\xff\xfe", false, "ABCDEFGHIJKLMNOP", "The name cannot hold control characters"},
    };
    Menu().ButtonSetting();
    EXPECT_EQ(set.townInput->text, "Oak Glen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        set.townInput->SetText(c.input);
        set.ButtonRename();
        EXPECT_EQ(GamePrefsKey::GetTownName(), c.stored);
        EXPECT_EQ(Prompt(), c.prompt);
        EXPECT_EQ(Menu()._townname_label->text, c.stored) << "the menu follows";
    }
}

TEST_F(HubTest, ASecondPromptStaysItsFullThreeSeconds) {
    EnterHub();
    hub::UIPrompt& p = *hub::UIPrompt::instance;
    p.ShowPaomptBg("first");
    world.StepSeconds(2.0f);
    p.ShowPaomptBg("second");
    world.StepSeconds(2.9f);
    EXPECT_EQ(Prompt(), "second");
    world.StepSeconds(0.8f);  // 3 s, then 0.6 s to hide
    EXPECT_EQ(Prompt(), "");
}

TEST_F(HubTest, LevelPanelAtTheTopLevelAndALevelsDetail) {
    GamePrefsKey::SetGameCurrentLevelData(13);
    EnterHub();
    hub::UILevel& level = *hub::UILevel::instance;
    Menu().ButtonLevel();
    EXPECT_TRUE(Shown(level.panel));
    EXPECT_EQ(level.toplabel->text, "Level 14");
    for (const std::string& s : level.buttonSprites()) EXPECT_EQ(s, "LevelButtonShow");
    level.ButtonLevel("4");  // stored level 3: slot 2 opens the Moose house
    EXPECT_TRUE(Shown(level.levelinfo));
    EXPECT_EQ(level.levelinfolevel->text, "Level 4");
    EXPECT_EQ(level.levelInforewardlist[2]->FindChild("PetTitle")->GetComponent<engine::Image>()->sprite,
              "Map5");
    EXPECT_FALSE(level.levelInfotasklist[3]->activeSelf()) << "an empty slot";
    level.ButtonCloseInfo();
    EXPECT_FALSE(Shown(level.levelinfo));
    level.ButtonClose();
    world.StepSeconds(0.35f);
    EXPECT_FALSE(Shown(level.panel));

    GamePrefsKey::SetGameCurrentLevelData(0);
    level.Show();
    const auto sprites = level.buttonSprites();
    EXPECT_EQ(sprites[0], "LevelButtonShow");
    EXPECT_EQ(sprites[1], "LevelButtonHide");
}

TEST_F(HubTest, MoreAppsShareAndRate) {
    EnterHub();
    Menu().ShowMoreApp();
    EXPECT_TRUE(Shown(Menu().MoreAppPanel));
    Menu().ClickMoreApp("16");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), hub::UIControl::MoreAppLink(16));
    Menu().ClickMoreApp("17");  // no such button: nothing opens
    EXPECT_EQ(opened.size(), 1u);
    Menu().CloseMoreApp();
    world.StepSeconds(0.55f);
    EXPECT_FALSE(Shown(Menu().MoreAppPanel));

    Menu().ShowRatePanel();
    Menu().Share();
    EXPECT_EQ(Menu().lastOpened,
              "I find a cool Talking Game, the link is market://details?id=com.wildtown.game . Wish play "
              "with you.Come join me! ");
    EXPECT_EQ(Prompt(), "Share text copied to the clipboard");
    world.StepSeconds(0.55f);
    EXPECT_FALSE(Shown(Menu().RatePanel));
    Menu().Rate();
    EXPECT_EQ(opened.back(), "market://details?id=com.wildtown.game");

    Menu().ShowFaceBook();
    EXPECT_TRUE(Shown(Menu().facebook));
    Menu().CloseFaceBook();
    world.StepSeconds(0.45f);
    EXPECT_FALSE(Shown(Menu().facebook));
}

TEST_F(HubTest, TheMiniGamesButtonShowsTheExitAdOnVisitsOneElevenThirtyOneSixtyOne) {
    ads::MobileAdsManager* m = ReadyManager();
    ASSERT_NE(m, nullptr);
    engine::SceneManager::Register(core::kSelectorScene, [] {});
    std::vector<int> adVisits;
    for (int visit = 1; visit <= 65; ++visit) {
        ASSERT_TRUE(StepUntilAllReady(m)) << visit;
        EnterHub(false);
        Menu().ButtonLittleGame();
        world.Step();
        if (!Showing().empty()) {
            adVisits.push_back(visit);
            CloseAd();
        }
        ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == core::kSelectorScene; }, 400)) << visit;
    }
    EXPECT_EQ(adVisits, (std::vector<int>{1, 11, 31, 61}));
}

}  // namespace
}  // namespace hub_test
