// The visit scene built and played through its controller and panel: who spawns and who is
// controlled, the areas a visit shows, the panel's timed start, the eat action, the task windows
// and the way back to the hub.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "visit/action_zone.h"
#include "visit_fixture.h"

namespace visit_test {
namespace {

TEST_F(VisitTest, BuildsWithoutAComplaintAndEveryButtonIsBound) {
    Enter(0, 0, {0});
    // Four seconds take in the panel's timed start at three, so whatever that start logs is
    // counted too.
    world.StepSeconds(4.0f);
    EXPECT_EQ(Complaints(), 0);
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
        for (const engine::BoundCall& call : b->onClick) {
            // Calls are bound by operation name and looked up at run time, so a wrong name would
            // still compile. The target must be alive and at least one of its components must know
            // the operation.
            ASSERT_TRUE(call.target) << b->gameObject()->name;
            bool found = false;
            for (const auto& c : call.target->components())
                if (c->Type().FindOp(call.operation)) found = true;
            EXPECT_TRUE(found) << b->gameObject()->name << " -> " << call.operation;
        }
}

TEST_F(VisitTest, TwoAnimalsBoughtAndTheSecondChosen) {
    Enter(0, 2, {0, 2});
    // The list holds only the bought animals, in order: Boar Black at 0 and Boar Grey at 1. Small
    // tag 2 therefore becomes current_player_tag 1, which is a place in this list and not the
    // small tag.
    ASSERT_EQ(m->GetPlayerLength(), 2);
    EXPECT_EQ(m->GetCurrentPlayerName(), "Boar Grey");
    EXPECT_EQ(m->current_player_tag, 1);
    // Each animal carries its catalogue name, which is how the records find it.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* a = m->GetCurrentPlayer(i)->gameObject();
        EXPECT_EQ(a->GetComponent<core::PlayerInfo>()->PlayerName, a->name);
        // Only the animal under control may listen to input; otherwise one stick would move both.
        EXPECT_EQ(a->GetComponent<AnimalInput>()->enabled(), i == 1);
    }
    EXPECT_NE(Record("Boar Black"), nullptr);
    EXPECT_NE(Record("Boar Grey"), nullptr);
    // An index past the end gives null; with two animals the last valid one is 1.
    EXPECT_EQ(m->GetCurrentPlayer(2), nullptr);

    // From place 1 this goes to place 0, and the second change below goes back to 1. Input and
    // camera are checked without a step between, so they must switch inside the call itself; the
    // name label is given one frame.
    m->ChangeCurrentPlayer();
    EXPECT_EQ(m->GetCurrentPlayerName(), "Boar Black");
    EXPECT_TRUE(m->GetCurrentPlayer(0)->gameObject()->GetComponent<AnimalInput>()->enabled());
    EXPECT_FALSE(m->GetCurrentPlayer(1)->gameObject()->GetComponent<AnimalInput>()->enabled());
    EXPECT_EQ(m->VirtualCamera->follow.get(), m->GetCurrentPlayer(0));
    world.Step(1);
    EXPECT_EQ(engine::GameObject::Find("NameLabel")->GetComponent<engine::Label>()->text, "Boar Black");
    m->ChangeCurrentPlayer();  // wraps round
    EXPECT_EQ(m->GetCurrentPlayerName(), "Boar Grey");
}

TEST_F(VisitTest, AChosenAnimalNotBoughtGivesTheFirstOne) {
    // Small tag 3 is not among the bought 1 and 2, so the choice falls back to the first in the
    // list, small tag 1.
    Enter(1, 3, {1, 2});
    EXPECT_EQ(m->GetCurrentPlayerName(), "Deer Fawn");
}

TEST_F(VisitTest, DeerShowsThePlantFoodAndBoarTheMeat) {
    Enter(1, 0, {0});
    EXPECT_TRUE(Active("EatFoodPlant"));
    EXPECT_FALSE(Active("EatFoodMeat"));
    // The second visit in the same test shows that the food is chosen anew at each load and that
    // nothing stays from the deer's visit.
    Enter(0, 0, {0});
    EXPECT_TRUE(Active("EatFoodMeat"));
    EXPECT_FALSE(Active("EatFoodPlant"));
}

TEST_F(VisitTest, OnlyTheAreasOfOpenTasksShow) {
    struct Case {
        int tag, level;
        bool search, adventure, crashed;
    };
    // The two moose rows differ only in level, so it is the level's tasks and not the animal that
    // open an area.
    const Case cases[] = {{2, 3, true, false, false},   // Fox Black: treasure (type 7)
                          {5, 5, false, true, false},   // Moose Albino: adventure (type 8)
                          {5, 6, false, false, true},   // Moose Albino: crates (type 10)
                          {0, 0, false, false, false}}; // Boar Black: a walk needs no area
    for (const Case& c : cases) {
        Enter(c.tag, 0, {0}, c.level);
        EXPECT_EQ(Active("SearchObj"), c.search) << c.level;
        EXPECT_EQ(Active("AdventureObj"), c.adventure) << c.level;
        EXPECT_EQ(Active("CrashedObj"), c.crashed) << c.level;
    }
    // A rewarded task shows no area even though its counter could still change.
    K::SetGameCurrentLevelData(3);
    // The call takes only a task number and relies on the current level. The loop above ended on
    // level 0, so level 3 has to be set first or the reward would go to another level's task.
    K::SetTaskIsReward(1);
    Enter(2, 0, {0}, 3);
    EXPECT_FALSE(Active("SearchObj"));
}

TEST_F(VisitTest, TheSwitchButtonShowsAfterThreeSecondsOnlyWithTwoAnimals) {
    // The visit with one animal comes first because Enter never removes a purchase. The second
    // visit then brackets the moment: hidden at 2.8 s, shown at 3.2 s.
    Enter(0, 0, {0});
    world.StepSeconds(3.2f);
    EXPECT_FALSE(Active("ButtonExchange"));
    Enter(0, 0, {0, 1});
    world.StepSeconds(2.8f);
    EXPECT_FALSE(Active("ButtonExchange"));
    world.StepSeconds(0.4f);
    EXPECT_TRUE(Active("ButtonExchange"));
}

TEST_F(VisitTest, RunModeThreeSecondsAfterTheStartAndTheButtonShowsTheOtherMode) {
    Enter(0, 0, {0});
    // Looks the button up at each call, so it reads the sprite of that moment.
    auto sprite = [] { return engine::GameObject::Find("ButtonRunWalk")->GetComponent<engine::Image>()->sprite; };
    stick->Hold({0.0f, 1.0f, 0.0f});
    world.StepSeconds(2.5f);
    EXPECT_FALSE(ui->is_run);
    // With the stick held fully forward the walk gives 0.7071 and the run 1.0071, that is 0.3
    // more. The input value shows the mode at once, while the pace is taken from speed and is
    // checked a second after the switch.
    EXPECT_NEAR(Current()->vertical, 0.7071f, 1e-3f);
    EXPECT_EQ(visit::PaceOf(Current()->speed), visit::Pace::Walk);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(ui->is_run);
    // The button shows what a press would change to: the walk picture while running, the run
    // picture while walking.
    EXPECT_EQ(sprite(), "BoarWalk");
    EXPECT_NEAR(Current()->vertical, 1.0071f, 1e-3f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(visit::PaceOf(Current()->speed), visit::Pace::Run);
    ASSERT_TRUE(engine::GameObject::Find("ButtonRunWalk")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(ui->is_run);
    EXPECT_EQ(sprite(), "BoarRun");
    world.StepSeconds(0.2f);
    EXPECT_NEAR(Current()->vertical, 0.7071f, 1e-3f);
    // The task list was built with the start: the walk task of Boar Black.
    ASSERT_EQ(ui->tasklist.size(), 1u);
    EXPECT_EQ(ui->tasklist[0], 1);
    EXPECT_TRUE(Active("TaskList/1"));
    EXPECT_FALSE(Active("TaskList/2"));
}

// Puts the animal under control with its head in the first food zone.
void StandAtFood(AnimalController* c) {
    engine::GameObject* food = engine::GameObject::Find("Food0");
    ASSERT_NE(food, nullptr);
    const glm::vec3 p = food->transform().position();
    // The body stands 0.4 short of the food along z, so that the head in front of it reaches the
    // zone.
    c->PlaceAt({p.x, 0.0f, p.z - 0.4f});
}

TEST_F(VisitTest, EatingTwiceWithinTwoSecondsCountsOneMeal) {
    Enter(0, 0, {0});
    world.StepSeconds(3.5f);  // past the start of the panel
    // Outside a zone the eat button only clicks.
    ui->ButtonChangeEat();
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsBegin);
    StandAtFood(Current());
    // A few frames let the physics report the head entering the zone. TaskIsEnable says that an
    // action is possible here; TaskIsBegin says that one is running.
    world.Step(3);
    ASSERT_TRUE(PlayerSceneVisitManager::TaskIsEnable);
    EXPECT_TRUE(Active("EatFoodGuide"));  // the first time the head reaches food
    ui->ButtonChangeEat();
    EXPECT_TRUE(PlayerSceneVisitManager::TaskIsBegin);
    EXPECT_FALSE(Active("EatFoodGuide"));
    EXPECT_TRUE(K::GetGuideIsEatFood());
    world.StepSeconds(0.8f);
    EXPECT_TRUE(Current()->isEating);
    // The second press comes 0.8 s into the meal. At 2.3 s the meal is over with a count of 1, and
    // the further 2.5 s reach 4.0 s after this press, long enough for a second meal to show if the
    // press had been queued.
    ui->ButtonChangeEat();
    world.StepSeconds(1.5f);
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsBegin);
    EXPECT_EQ(Record("Boar Black")->EatCount, 1);
    EXPECT_FALSE(Active("Food0"));  // eaten up
    world.StepSeconds(2.5f);
    EXPECT_EQ(Record("Boar Black")->EatCount, 1);
}

TEST_F(VisitTest, ACompletedTaskOpensItsWindowAndKeepsItsEntryRising) {
    Enter(0, 0, {0});
    world.StepSeconds(3.5f);
    core::PlayerData* r = Record("Boar Black");
    // The counter is written directly to save walking for fifteen seconds; ChangePanelTaskData
    // then compares it with the target and opens the window.
    r->MoveTime = 15.0f;
    ui->ChangePanelTaskData();
    EXPECT_TRUE(K::GetTaskIsFinshed(1));
    EXPECT_TRUE(Active("PanelTaskEnd"));
    EXPECT_EQ(Obj("PanelTaskEnd")->FindChild("Task/RewardPart/Label")->GetComponent<engine::Label>()->text, "50");
    EXPECT_EQ(Obj("PanelTaskEnd")->FindChild("Task/RewardPart/PetTitle")->GetComponent<engine::Image>()->sprite, "Coin");
    // One past the target of 15: the entry must show 16 and not stop at the target.
    r->MoveTime = 16.0f;
    ui->ChangePanelTaskData();
    EXPECT_TRUE(Active("TaskList/1"));
    EXPECT_EQ(Obj("TaskList/1")->FindChild("LabelValue")->GetComponent<engine::Label>()->text, "16 seconds");
    ui->ButtonCloseTaskEnd();
    // The window is checked only after 0.6 s, as closing it need not hide it in the same frame.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(Active("PanelTaskEnd"));
}

TEST_F(VisitTest, TheTaskInformationWindowShowsTheTaskAndItsReward) {
    K::SetGameCurrentLevelData(1);
    Enter(1, 0, {0}, 1);  // Deer Albine: run 20 s, jump 3 times
    world.StepSeconds(3.5f);
    ASSERT_EQ(ui->tasklist.size(), 2u);
    // Entry 2 is the jump task. The expected text is built from the same table with type 4 and
    // amount 3, so the test does not depend on the wording.
    ASSERT_TRUE(Obj("TaskList/2")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Active("PanelTask"));
    engine::GameObject* task = Obj("PanelTask")->FindChild("Task");
    EXPECT_EQ(task->FindChild("TaskPart/Label")->GetComponent<engine::Label>()->text, "Deer Albine");
    EXPECT_EQ(task->FindChild("TaskPart/LabelContext")->GetComponent<engine::Label>()->text,
              K::GetTaskInfoString(4, 3));
    EXPECT_EQ(task->FindChild("RewardPart/Label")->GetComponent<engine::Label>()->text, "50");
    // Half a second lets the window's opening finish; by then its scale must have settled at 1.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(task->transform().localScale().x, 1.0f, 1e-3f);
    ui->ButtonCloseTask();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Active("PanelTask"));
}

TEST_F(VisitTest, BackAndEscapeLeaveForTheHub) {
    Enter(0, 0, {0});
    world.StepSeconds(1.0f);
    // The key has to stay down across one step to be seen, and is let go afterwards so that it is
    // not still held in the next scene.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    world.Step(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    // The minimap and its camera go off in the frame that handles the key, while the change to the
    // hub may take up to the five seconds below.
    EXPECT_FALSE(Active("Minimap"));
    EXPECT_FALSE(Active("MinimapCamera"));
    world.StepSeconds(5.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), core::kHubScene);
}

TEST_F(VisitTest, ACoinPaysOneAndItsSparkleComesFromThePool) {
    Enter(0, 0, {0});
    const int before = K::GetGameCoins();
    const glm::vec3 coin = Obj("Coin0")->transform().position();
    // The animal is set right on the coin; three frames are enough for the pick-up, the payment
    // and the label.
    Current()->PlaceAt({coin.x, 0.0f, coin.z});
    world.Step(3);
    EXPECT_EQ(K::GetGameCoins(), before + 1);
    EXPECT_FALSE(Active("Coin0"));
    EXPECT_EQ(engine::GameObject::Find("CoinsLabel")->GetComponent<engine::Label>()->text, std::to_string(before + 1));
    world.StepSeconds(1.5f);  // the sparkle went back into its pool
    int shown = 0;
    for (auto* fx : engine::FindObjectsOfType<visit::PooledEffect>()) shown += fx->gameObject()->activeInHierarchy();
    EXPECT_EQ(shown, 0);
    // The animal has stood on the same spot all the while, so this also shows that a taken coin
    // does not pay again.
    EXPECT_EQ(K::GetGameCoins(), before + 1);
}

TEST_F(VisitTest, ATreasureCountsForTheAnimalUnderControlAndFinishesItsTask) {
    Enter(2, 0, {0}, 3);  // Fox Black: find 1 treasure
    world.StepSeconds(3.5f);
    const glm::vec3 p = Obj("Treasure0")->transform().position();
    Current()->PlaceAt({p.x, 0.0f, p.z - 0.3f});
    // Count, finished task and end window must all follow within these three frames, with no call
    // to the panel from the test. The 3.5 s before put the panel past its timed start.
    world.Step(3);
    EXPECT_EQ(Record("Fox Black")->SearchCount, 1);
    EXPECT_FALSE(Active("Treasure0"));
    EXPECT_FALSE(Active("EatFoodGuide"));  // the eat guide belongs to the food
    EXPECT_TRUE(K::GetTaskIsFinshed(1));
    EXPECT_TRUE(Active("PanelTaskEnd"));
}

}  // namespace
}  // namespace visit_test

namespace visit_test {
namespace {

TEST_F(VisitTest, AZoneForTheWholeBodySendsItsEmotionAndAnAutomaticOneStartsTheAction) {
    Enter(0, 0, {0});
    world.StepSeconds(0.5f);
    engine::GameObject* animal = m->GetCurrentPlayer()->gameObject();
    auto* body = animal->GetComponent<engine::CapsuleCollider>();
    engine::GameObject* head = animal->FindChild("Head");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);

    auto* zone = engine::GameObject::Create("Puddle")->AddComponent<visit::ActionZone>();
    zone->ID = 5;
    zone->HeadOnly = false;
    zone->automatic = true;
    // The trigger calls are made by hand, so the place and shape of the new zones do not matter
    // and only the choice between body and head is tested.
    zone->OnTriggerEnter(body);
    EXPECT_EQ(Current()->emotion, 5);
    EXPECT_TRUE(Current()->isEating);
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsEnable);  // not a task zone for the head
    // Entering set the emotion to the zone's ID, 5; leaving puts it back to -1, which stands for
    // none.
    zone->OnTriggerExit(body);
    EXPECT_EQ(Current()->emotion, -1);

    // A head-only zone ignores the body and answers the head.
    auto* headOnly = engine::GameObject::Create("Sniff")->AddComponent<visit::ActionZone>();
    // HeadOnly and automatic are left as they are: a new zone answers only the head and starts
    // nothing until the eat button is pressed.
    headOnly->ID = 2;
    headOnly->OnTriggerEnter(body);
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsEnable);
    headOnly->OnTriggerEnter(head->GetComponent<engine::SphereCollider>());
    EXPECT_TRUE(PlayerSceneVisitManager::TaskIsEnable);
    EXPECT_TRUE(headOnly->ZoneIsUse);
    headOnly->OnTriggerExit(head->GetComponent<engine::SphereCollider>());
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsEnable);
    EXPECT_FALSE(headOnly->ZoneIsUse);
}

}  // namespace
}  // namespace visit_test

namespace visit_test {
namespace {

TEST_F(VisitTest, LeavingInTheMiddleOfAMealDoesNotLockTheEatButtonNextTime) {
    Enter(0, 0, {0});
    world.StepSeconds(3.5f);
    const glm::vec3 p = Obj("Food0")->transform().position();
    Current()->PlaceAt({p.x, 0.0f, p.z - 0.4f});
    world.Step(3);
    ui->ButtonChangeEat();
    ASSERT_TRUE(PlayerSceneVisitManager::TaskIsBegin);
    // Both flags are static members of the manager and outlive the scene. Leaving now means the
    // meal never reaches its normal end, so the flags must be cleared by other means, or the eat
    // button would stay blocked in the next visit.
    ui->ButtonBack();  // gone before the meal ends
    world.StepSeconds(3.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), core::kHubScene);
    Enter(0, 0, {0});
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsBegin);
    EXPECT_FALSE(PlayerSceneVisitManager::TaskIsEnable);
    world.StepSeconds(3.5f);
    // Read again rather than reusing p, because the scene has been built anew.
    const glm::vec3 q = Obj("Food0")->transform().position();
    Current()->PlaceAt({q.x, 0.0f, q.z - 0.4f});
    world.Step(3);
    ui->ButtonChangeEat();
    world.StepSeconds(2.2f);
    // The meal of the second visit ran to its end within 2.2 s, which proves the button works
    // again.
    EXPECT_EQ(Record("Boar Black")->EatCount, 1);
}

}  // namespace
}  // namespace visit_test

namespace visit_test {
namespace {

// Every button pressed in a shuffled order over a minute (two animals, a level with two tasks):
// nothing complains, the coins never move without a pick-up, and the back key still leaves.
TEST_F(VisitTest, EveryButtonInAnyOrderThenBackStillLeaves) {
    K::SetGameCurrentLevelData(1);
    Enter(1, 0, {0, 1}, 1);
    std::uint32_t seed = 12345;
    // The fixed seed gives the same shuffle in each run, so a failure can be repeated. The product
    // wraps at 32 bits on purpose. The low bits of such a generator repeat very quickly, the
    // lowest one simply alternating, so the shift drops eight of them before the remainders are
    // taken.
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    const int coins = K::GetGameCoins();
    // 240 steps of 0.25 s make the minute.
    for (int step = 0; step < 240; ++step) {
        // Gathered anew at each step, since a click can open or close windows and so change which
        // buttons can be pressed. The names left out are never pressed here; leaving is tested by
        // the key at the end.
        std::vector<engine::Button*> live;
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->activeInHierarchy() && b->gameObject()->name.rfind("Button", 0) == 0 &&
                b->gameObject()->name != "ButtonBack" && b->gameObject()->name != "ButtonGet" &&
                b->gameObject()->name != "ButtonGameOverBack")
                live.push_back(b);
        // Task entries are named by number, such as 1 or 2, so the name test above misses them;
        // they are found by their parent instead.
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->activeInHierarchy() && b->gameObject()->transform().parent() &&
                b->gameObject()->transform().parent()->gameObject()->name == "TaskList")
                live.push_back(b);
        // The check also guards the remainder, which would divide by zero on an empty list.
        if (!live.empty()) live[next() % live.size()]->Click();
        // Each axis gets -1, 0 or 1. Values in braces are evaluated from left to right, so x takes
        // the earlier number and the run stays repeatable.
        stick->Hold({float(int(next() % 3) - 1), float(int(next() % 3) - 1), 0.0f});
        world.StepSeconds(0.25f);
    }
    EXPECT_EQ(Complaints(), 0);
    // The scene starts with 14 coins and a taken one is hidden, so it is no longer found. If 11
    // still lie there, the purse must have grown by exactly 3; a button that paid or charged coins
    // would break the balance.
    EXPECT_EQ(K::GetGameCoins() - coins, 14 - int([&] {
                  int lying = 0;
                  for (visit::Coin* c : engine::FindObjectsOfType<visit::Coin>()) lying += c != nullptr;
                  return lying;
              }()));
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    world.Step(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    // Whatever windows and modes the minute left behind, the key must bring the hub within four
    // seconds.
    world.StepSeconds(4.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), core::kHubScene);
}

}  // namespace
}  // namespace visit_test
