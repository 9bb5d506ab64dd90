// The town map: a new player's houses, spawning after a purchase, the lock clouds and their
// markers, taps (the 15-pixel rule, taps through the interface, a second tap during a flight),
// the flights and their markers, the volcano and the gift.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_vedio.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/rigs/camera_rigs.h"
#include "hub_fixture.h"

namespace hub_test {
namespace {

TEST_F(HubTest, ANewPlayersHubHasBoarBlackAndMarkersOverTheOtherHouses) {
    EnterHub();
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy("Boar Black"))
        << "the first build stores the free animal as owned";
    ASSERT_EQ(Manager()._house.size(), 7u);
    for (int tag = 0; tag < 7; ++tag) EXPECT_EQ(House(tag).player_tag, tag) << "houses in animal-tag order";
    ASSERT_EQ(House(0).spawnedCount(), 1);
    EXPECT_EQ(House(0)._player_move_snap[0]->name, "Boar Black");
    world.StepSeconds(2.1f);  // the marker sequences' random 1 to 2 s
    EXPECT_FALSE(Shown(House(0).petavator));
    for (int tag = 1; tag < 7; ++tag) {
        EXPECT_EQ(House(tag).spawnedCount(), 0) << tag;
        EXPECT_TRUE(Shown(House(tag).petavator)) << tag;
        EXPECT_EQ(Shown(House(tag).lockobj), tag >= 5) << tag;
    }
    // The locked houses' markers float 6 units above where they started.
    for (int tag : {5, 6}) {
        engine::Transform* holder = House(tag).petavator->transform().parent();
        EXPECT_NEAR(holder->position().y - House(tag).startavatorposition.y, 6.0f, 1e-4f) << tag;
    }
    // The Boar Black roams: after its 3 to 10 s wait it walks to its targets.
    auto* roam = House(0)._player_move_snap[0]->GetComponent<hub::AnimalRoam>();
    ASSERT_NE(roam, nullptr);
    EXPECT_TRUE(roam->waiting);
    world.StepSeconds(10.5f);
    EXPECT_FALSE(roam->waiting);
    EXPECT_GE(roam->dwell, 10.0f);
    EXPECT_LE(roam->dwell, 39.0f);
}

TEST_F(HubTest, APurchaseSpawnsTheAnimalAtOnceAndNeverTwice) {
    GamePrefsKey::AddGameCoins(400);  // 600: the price of Boar Gold
    EnterHub();
    Shop().ButtonShop();
    Shop().ButtonBuy("2");  // the entry of animal index 1, Boar Gold
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 0);
    ASSERT_EQ(House(0).spawnedCount(), 2);
    EXPECT_EQ(House(0)._player_move_snap[1]->name, "Boar Gold");
    Manager().InitPlayerVisible();
    Shop().ButtonBuy("2");  // a stale press: owned already, nothing paid
    EXPECT_EQ(House(0).spawnedCount(), 2);
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 0);
    int boarGold = 0;
    for (auto* roam : engine::FindObjectsOfType<hub::AnimalRoam>())
        if (roam->gameObject()->name == "Boar Gold") ++boarGold;
    EXPECT_EQ(boarGold, 1);
}

TEST_F(HubTest, TouchesShorterThanFifteenPixelsTapAHouse) {
    struct Case {
        float moved;
        bool opens;
    };
    for (const Case& c :
         {Case{0, true}, Case{10, true}, Case{14.5f, true}, Case{15, false}, Case{20, false}}) {
        SCOPED_TRACE(c.moved);
        EnterHub();
        engine::MapCameraController* map = Manager().maincamera->GetComponent<engine::MapCameraController>();
        map->inputLocked = true;  // the camera stays put, so the house stays under the finger
        const glm::vec2 p = ScreenOf(1);
        Touch(p, p + glm::vec2(c.moved, 0));
        EXPECT_EQ(hub::GLIptController::instance->beClick, c.opens);
        EXPECT_EQ(Manager().is_movecamera, c.opens);
        EXPECT_EQ(Manager().flights, c.opens ? 1 : 0);
    }
}

TEST_F(HubTest, ATapSeenThroughAPanelOfTheInterfaceDoesNothing) {
    EnterHub();
    const glm::vec2 p = ScreenOf(2);
    Shop().ButtonShop();  // its veil covers the map
    world.Step();
    Touch(p, p);
    EXPECT_EQ(Manager().flights, 0);
    EXPECT_FALSE(Manager().is_movecamera);
}

TEST_F(HubTest, ASecondTapDuringAFlightChangesNothing) {
    EnterHub();
    TapHouse(1);  // Deer
    ASSERT_TRUE(Manager().is_movecamera);
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 1);
    House(2).ClickGround();  // the Fox, while the camera flies to the Deer
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 1) << "the selection stays with the house flown to";
    EXPECT_EQ(Manager().flights, 1);
    world.StepSeconds(2.4f);  // 1 s behind the fade, then the 1.2 s tween
    ASSERT_TRUE(HousePanel().isOpen());
    EXPECT_EQ(HousePanel().housename->text, "Deer");
    EXPECT_TRUE(Manager().movecamera->gameObject()->activeSelf());
    EXPECT_FALSE(Manager().maincamera->gameObject()->activeSelf());
    EXPECT_FALSE(Manager().uiobj->activeSelf());
    // A tap while the panel is open is ignored too.
    House(3).ClickGround();
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 1);
}

TEST_F(HubTest, TheReturnFlightShowsTheMarkersAgainAndFreesTheMap) {
    EnterHub();
    world.StepSeconds(2.1f);
    TapHouse(3);
    for (int tag = 0; tag < 7; ++tag) EXPECT_FALSE(Shown(House(tag).petavator)) << "hidden for the flight";
    world.StepSeconds(2.4f);
    ASSERT_TRUE(HousePanel().isOpen());
    HousePanel().ButtonBack();
    EXPECT_FALSE(HousePanel().isOpen());
    world.StepSeconds(1.1f);  // the tween back has ended
    EXPECT_FALSE(Manager().is_movecamera);
    EXPECT_FALSE(Manager().maincamera->gameObject()->activeSelf()) << "0.5 s more before the map camera";
    world.StepSeconds(2.1f);
    EXPECT_TRUE(Manager().maincamera->gameObject()->activeSelf());
    EXPECT_FALSE(Manager().movecamera->gameObject()->activeSelf());
    EXPECT_TRUE(Manager().uiobj->activeSelf());
    EXPECT_FALSE(Manager().maincamera->GetComponent<engine::MapCameraController>()->inputLocked);
    EXPECT_FALSE(Shown(House(0).petavator)) << "a house with an animal keeps its marker hidden";
    for (int tag = 1; tag < 7; ++tag) EXPECT_TRUE(Shown(House(tag).petavator)) << tag;
}

TEST_F(HubTest, AHouseRewardOpensTheCloudAndLowersTheMarkerAtOnce) {
    GamePrefsKey::SetGameCurrentLevelData(3);  // slot 2 of level 3 opens the Moose house
    GamePrefsKey::SetTaskIsFinshed(2);
    EnterHub();
    world.StepSeconds(2.1f);
    ASSERT_TRUE(Shown(House(5).lockobj));
    engine::Transform* holder = House(5).petavator->transform().parent();
    const glm::vec3 start = House(5).startavatorposition;
    ASSERT_NEAR(holder->position().y, start.y + 6.0f, 1e-4f);

    const std::vector<int> slots = Board().tasktaglist;
    const auto icon = std::find(slots.begin(), slots.end(), 2) - slots.begin();
    Board().ButtonTask(std::to_string(icon));
    Board().ButtonTaskGet();
    EXPECT_TRUE(GamePrefsKey::GetMapIsUnLock(5));
    auto* cloud = House(5).lockobj->FindChild("Cloud")->GetComponent<engine::Animator>();
    world.Step(2);
    EXPECT_EQ(cloud->GetCurrentAnimatorStateInfo().name, "Open") << "the cloud plays OpenCloud";
    EXPECT_TRUE(Shown(House(5).lockobj)) << "still there while it opens";
    world.StepSeconds(1.0f + 2.1f);  // 1 s, then the marker sequence's 1 to 2 s
    EXPECT_FALSE(Shown(House(5).lockobj));
    EXPECT_TRUE(Shown(House(5).petavator));
    EXPECT_NEAR(holder->position().y, start.y, 1e-4f) << "lowered without rebuilding the hub";
    EXPECT_TRUE(Shown(House(6).lockobj)) << "the Cougar house stays locked";
}

TEST_F(HubTest, TheVolcanoJumpsWhenTapped) {
    EnterHub();
    auto* volcano = engine::FindObjectOfType<hub::Volcanic>();
    ASSERT_NE(volcano, nullptr);
    engine::Camera* cam = Manager().maincamera.get();
    const glm::vec3 s = cam->WorldToScreenPoint(volcano->transform().position() + glm::vec3(0, 1.2f, 0));
    Touch({s.x, s.y}, {s.x, s.y});
    EXPECT_EQ(volcano->clicks, 1);
    world.StepSeconds(0.4f);
    EXPECT_NEAR(glm::distance(volcano->transform().position(), volcano->startpos), 0.0f, 1e-3f);
}

TEST_F(HubTest, EveryVisitBuildsTheSameHubAndOnlyTheFirstGreetsWithMoreGames) {
    EnterHub(false);
    EXPECT_TRUE(Shown(ads::UIMoreGames::instance->CloseButton)) << "the first visit of the run";
    world.StepSeconds(3.0f);
    const size_t objects = engine::SceneManager::GetActiveScene().objectCount();
    for (int visit = 2; visit <= 3; ++visit) {
        engine::SceneManager::LoadScene("SceneA");
        world.Step();
        EnterHub(false);
        world.StepSeconds(3.0f);
        engine::GameObject* more = engine::GameObject::FindIncludingInactive("MoreGamesPanel");
        ASSERT_NE(more, nullptr);
        EXPECT_FALSE(more->activeSelf()) << visit;
        EXPECT_EQ(engine::SceneManager::GetActiveScene().objectCount(), objects) << visit;
        EXPECT_EQ(House(0).spawnedCount(), 1) << "the owned animal is spawned again, once";
    }
}

TEST_F(HubTest, TappingTheGiftPlaysTheRewardedVideoThatPays) {
    ads::MobileAdsManager* m = ReadyManager();
    ASSERT_TRUE(StepUntilAllReady(m));
    EnterHub();
    world.StepSeconds(5.2f);
    ads::AdsVedio* gift = ads::AdsVedio::instace.get();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(Shown(gift->panel)) << "shown once a rewarded video is ready";
    engine::Camera* cam = Manager().maincamera.get();
    const glm::vec3 s = cam->WorldToScreenPoint(gift->panel->transform().position() + glm::vec3(0, 0.6f, 0));
    Touch({s.x, s.y}, {s.x, s.y});
    EXPECT_EQ(hub::GLIptController::instance->lastHit, "gift");
    ASSERT_EQ(Showing(), "rewardedVideo");
    WatchAd();
    world.Step(3);
    EXPECT_GE(GamePrefsKey::GetGameCoins(), 200 + 30);
    EXPECT_LE(GamePrefsKey::GetGameCoins(), 200 + 49);
    EXPECT_EQ(Manager().flights, 0) << "the gift is not a house";
}

TEST_F(HubTest, WithEveryAnimalOwnedEachHouseRoamsItsFourOnTheNavigationMesh) {
    for (int i = 0; i < core::GameCatalogue::kAnimalCount; ++i)
        GamePrefsKey::SavePlayerIsBuy(GamePrefsKey::GetPlayerName(i), true);
    GamePrefsKey::SetMapIsUnLock(5);
    GamePrefsKey::SetMapIsUnLock(6);
    EnterHub();
    for (int tag = 0; tag < 7; ++tag) EXPECT_EQ(House(tag).spawnedCount(), 4) << tag;
    world.StepSeconds(12.0f);
    int walking = 0;
    for (auto* roam : engine::FindObjectsOfType<hub::AnimalRoam>()) {
        auto* agent = roam->GetComponent<engine::NavMeshAgent>();
        EXPECT_TRUE(agent->isOnNavMesh()) << roam->gameObject()->name;
        if (!roam->GetComponent<engine::Animator>()->GetBool("Stand")) ++walking;
    }
    EXPECT_GT(walking, 0) << "some are on their way to a target";
    for (int tag = 0; tag < 7; ++tag) EXPECT_FALSE(Shown(House(tag).petavator)) << tag;
    EXPECT_FALSE(Shown(House(5).lockobj));
}

}  // namespace
}  // namespace hub_test
