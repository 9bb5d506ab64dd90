// The wild animals: the waiting start, the chase band round their home, holding and biting, life
// running out with the game-over window, and the bites following the animal under control.
#include <cmath>

#include "core/boot/scene_controller.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "visit_fixture.h"

namespace visit_test {
namespace {

// Wild3 lives alone in the south-west corner.
constexpr int kLoner = 3;

void StartAll(engine::testing::TestWorld& world) {
    world.StepSeconds(10.5f);  // every wild animal has waited its 3 to 10 s
    for (auto* ai : engine::FindObjectsOfType<PlayerVisitAI>()) ASSERT_FALSE(ai->is_startupdate) << ai->gameObject()->name;
}

// Puts an animal of the family beside the wild animal (a couple of units away, on the ground).
void Beside(AnimalController* c, PlayerVisitAI* ai, float dx) {
    const glm::vec3 p = ai->transform().position();
    c->PlaceAt({p.x + dx, 0.0f, p.z + 1.0f});
}

TEST_F(VisitTest, WildAnimalsWaitThenRoamOnTheMesh) {
    Enter(0, 0, {0});
    ASSERT_TRUE(engine::NavMesh::isBuilt());
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(Wild(k)->is_startupdate);
        EXPECT_EQ(Wild(k)->state, PlayerVisitAI::kWaiting);
    }
    StartAll(world);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(Wild(k)->agent->isOnNavMesh()) << k;
    // A roaming point comes up after timemax seconds and the animal walks there.
    PlayerVisitAI* ai = Wild(kLoner);
    ai->timeadd = ai->timemax;
    const glm::vec3 before = ai->transform().position();
    world.StepSeconds(4.0f);
    EXPECT_GE(ai->timemax, 10.0f);
    EXPECT_LT(ai->timemax, 40.0f);
    EXPECT_GT(glm::distance(before, ai->transform().position()), 1.0f);
    EXPECT_TRUE(Obj("Wild" + std::to_string(kLoner))->GetComponent<engine::Animator>()->GetBool("Stand") == false ||
                ai->agent->remainingDistance() <= ai->agent->stoppingDistance);
}

TEST_F(VisitTest, ThirtyUnitsFromHomeIsNotChasedEvenNearTheWildAnimal) {
    Enter(0, 0, {0});
    StartAll(world);
    PlayerVisitAI* ai = Wild(kLoner);
    // The wild animal has roamed 20 units out towards the middle; the player stands 30 from its
    // home, 10 from the animal.
    const glm::vec3 home = ai->startposition;
    const glm::vec3 out = glm::normalize(glm::vec3(-home.x, 0.0f, -home.z));
    ai->agent->Warp(home + out * 20.0f);
    ai->target->SetPosition(ai->transform().position());
    const glm::vec3 spot = home + out * 30.0f;
    Current()->PlaceAt(spot);
    world.StepSeconds(3.0f);
    EXPECT_NE(ai->state, PlayerVisitAI::kChasing);
    EXPECT_GT(glm::distance(ai->target->position(), m->GetCurrentPlayer()->position()), 5.0f);
    EXPECT_EQ(Record("Boar Black")->life, 100.0f);
    // Within 25 units of the home it runs after the player.
    Current()->PlaceAt(home + out * 12.0f);
    world.Step(2);
    EXPECT_EQ(ai->state, PlayerVisitAI::kChasing);
    EXPECT_LT(glm::distance(ai->target->position(), m->GetCurrentPlayer()->position()), 0.2f);
}

TEST_F(VisitTest, TwentyBitesInFortySecondsBringLifeToZero) {
    Enter(0, 0, {0});
    StartAll(world);
    PlayerVisitAI* ai = Wild(kLoner);
    Beside(Current(), ai, 1.5f);
    world.Step(2);
    EXPECT_EQ(ai->state, PlayerVisitAI::kHolding);
    EXPECT_TRUE(ai->Is_Distance_Stop);
    // The timer ran on while the player was away: the first bite comes within 2 s.
    ASSERT_TRUE(world.StepUntil([&] { return ai->bites == 1; }, 130));
    EXPECT_EQ(Record("Boar Black")->life, 95.0f);
    EXPECT_TRUE(Active("Damage"));
    world.StepSeconds(1.0f);
    EXPECT_FALSE(Active("Damage"));  // the flash faded out
    world.StepSeconds(36.9f);        // 38 s after the first bite, one bite every 2 s
    EXPECT_EQ(ai->bites, 19);
    EXPECT_EQ(Record("Boar Black")->life, 5.0f);
    world.StepSeconds(1.0f);  // 20 bites within 40 s of contact
    EXPECT_EQ(ai->bites, 20);
    EXPECT_EQ(Record("Boar Black")->life, 0.0f);
    EXPECT_EQ(ui->gameOverShown, 0);  // no adventure task: no game over
}

TEST_F(VisitTest, TheGameOverWindowComesAtEveryCheckWhileLifeStaysAtZero) {
    Enter(5, 0, {0}, 5);  // Moose Albino: survive an adventure of 30 s
    world.StepSeconds(3.5f);
    core::PlayerData* r = Record("Moose Albino");
    ASSERT_NE(r, nullptr);
    r->life = 0.0f;
    const float adventure = r->AdventureTime;
    world.StepSeconds(1.05f);
    EXPECT_TRUE(Active("PanelGameOver"));
    EXPECT_EQ(ui->gameOverShown, 1);
    world.StepSeconds(3.0f);
    EXPECT_EQ(ui->gameOverShown, 4);
    EXPECT_EQ(r->AdventureTime, adventure);  // the adventure clock stopped
    EXPECT_FALSE(K::GetTaskIsFinshed(2));
}

TEST_F(VisitTest, SwitchingAnimalsMovesTheBites) {
    Enter(0, 0, {0, 1});
    StartAll(world);
    PlayerVisitAI* ai = Wild(kLoner);
    Beside(Current(), ai, 1.5f);
    m->ChangeCurrentPlayer();
    Beside(Current(), ai, -1.5f);
    m->ChangeCurrentPlayer();  // Boar Black again, both beside the wild animal
    ASSERT_TRUE(world.StepUntil([&] { return ai->bites == 1; }, 130));
    EXPECT_EQ(Record("Boar Black")->life, 95.0f);
    EXPECT_EQ(Record("Boar Gold")->life, 100.0f);
    m->ChangeCurrentPlayer();
    world.StepSeconds(2.05f);
    EXPECT_EQ(Record("Boar Black")->life, 95.0f);
    EXPECT_EQ(Record("Boar Gold")->life, 95.0f);
    // A bite with no record for the controlled animal's name changes nothing.
    m->playerdatalist.clear();
    ai->Attack();
    EXPECT_EQ(ai->attack_add, 0.0f);
}

}  // namespace
}  // namespace visit_test

namespace visit_test {
namespace {

TEST_F(VisitTest, ComingFromTheHubThroughTheLoadingPanelKeepsTheWalkableMesh) {
    engine::SceneManager::Register("StandInHub", [] {
        engine::GameObject::Create("SceneController")->AddComponent<core::SceneController>();
    });
    K::SavePlayerIsBuy(0, 0, true);
    engine::SceneManager::LoadScene("StandInHub");
    world.Step(2);
    ASSERT_TRUE(core::SceneController::instance);
    core::SceneController::instance->LoadingScene(core::kVisitScene);
    ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::GetActiveScene().name() == core::kVisitScene; }, 600));
    world.StepSeconds(10.5f);
    ASSERT_TRUE(engine::NavMesh::isBuilt());
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(Wild(k)->agent->isOnNavMesh()) << k;
    ASSERT_TRUE(PlayerSceneVisitManager::instance);
    EXPECT_EQ(PlayerSceneVisitManager::instance->GetCurrentPlayerName(), "Boar Black");
}

}  // namespace
}  // namespace visit_test
