// Contacts and triggers: bounces, enter/exit pairs, triggers, the layer matrix and objects
// leaving mid-contact.
#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/object/scene.h"
#include "physics_fixture.h"

using namespace physics_test;

namespace {

// A breaker-like ball: no gravity, no friction, full bounce, continuous, kept in the y = 0 plane.
Rigidbody* BreakerBall(GameObject* ball, glm::vec3 velocity) {
    ball->GetComponent<SphereCollider>()->material = PhysicsTest::Bouncy();
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity(velocity);
    return rb;
}

}  // namespace

// The speed after a bounce must not depend on where, between two steps, the wall is met.
TEST_F(PhysicsTest, BouncyBallKeepsItsSpeedOffWallsAtAnyPhase) {
    for (float start : {0.0f, 0.13f, 0.26f, 0.37f, 0.49f}) {
        SCOPED_TRACE("start x " + std::to_string(start));
        engine::testing::TestWorld fresh(0.02f);
        Box("Wall", {5, 0, 0}, {0.2f, 10, 100});  // thinner than one step of travel
        Box("Back", {-5, 0, 0}, {0.2f, 10, 100});
        GameObject* ball = Ball("Ball", {start, 0, 0}, 0.25f);
        Rigidbody* rb = BreakerBall(ball, glm::vec3(28, 0, 6));
        int reversals = 0;
        float lastVx = 28;
        for (int i = 0; i < 150; ++i) {
            world.Step();
            glm::vec3 v = rb->velocity();
            if ((v.x > 0) != (lastVx > 0)) ++reversals;
            lastVx = v.x;
            ASSERT_NEAR(glm::length(v), glm::length(glm::vec3(28, 0, 6)), 0.3f) << "step " << i;
            ASSERT_LT(std::abs(ball->transform().position().x), 5.0f) << "went through a wall at step " << i;
            ASSERT_FLOAT_EQ(ball->transform().position().y, 0.0f);
        }
        EXPECT_GE(reversals, 8);
        EXPECT_NEAR(std::abs(rb->velocity().x), 28, 0.3f);
        EXPECT_NEAR(rb->velocity().z, 6, 0.3f);  // no friction: the tangential part stays
    }
}

TEST_F(PhysicsTest, MaterialsCombineByTheStrongerMode) {
    // Average by default: a bouncy ball on a dead floor keeps half its bounce.
    Physics::gravity = glm::vec3(0);
    Box("Floor", {0, -1, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {0, 0.2f, 0}, 0.5f);
    auto mat = Bouncy();
    mat->bounceCombine = PhysicMaterialCombine::Average;
    ball->GetComponent<SphereCollider>()->material = mat;
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({0, -10, 0});
    world.Step(10);
    EXPECT_NEAR(rb->velocity().y, 5.0f, 0.2f);

    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Minimum, 0.8f, PhysicMaterialCombine::Maximum),
        0.8f);
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Multiply, 0.8f, PhysicMaterialCombine::Minimum),
        0.16f);
}

TEST_F(PhysicsTest, EachContactBeginsAndEndsOnceOnBothSides) {
    Physics::gravity = glm::vec3(0);
    GameObject* wall = Box("Wall", {3, 0, 0}, {1, 4, 4});
    Record(wall);
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Recorder* rec = Record(ball);
    Rigidbody* rb = BreakerBall(ball, {10, 0, 0});
    world.Step(30);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Wall: enter Ball", "Ball: enter Wall", "Wall: exit Ball",
                                                  "Ball: exit Wall"}));
    // What the ball was told about the wall as they met.
    EXPECT_EQ(rec->lastEnter.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(rec->lastEnter.rigidbody, nullptr);
    EXPECT_NEAR(rec->lastEnter.relativeVelocity.x, -10, 0.01f);  // the wall's velocity minus the ball's
    ASSERT_FALSE(rec->lastContacts.empty());
    EXPECT_NEAR(rec->lastContacts[0].point.x, 2.5f, 0.05f);
    EXPECT_NEAR(rec->lastContacts[0].normal.x, -1, 1e-3f);  // from the wall towards the ball
    EXPECT_EQ(rec->lastContacts[0].thisCollider, ball->GetComponent<SphereCollider>());
    EXPECT_LT(rb->velocity().x, 0);
}

TEST_F(PhysicsTest, RestingContactStaysOneContact) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Record(crate);
    world.Step(300);  // falls, settles, sleeps
    EXPECT_EQ(Events(), (std::vector<std::string>{"Crate: enter Floor"}));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(PhysicsTest, TriggersReportEnterAndLeaveButDoNotBlock) {
    Physics::gravity = glm::vec3(0);
    GameObject* zone = Box("Zone", {3, 0, 0}, {1, 4, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Record(zone);
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Record(ball);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({10, 0, 0});
    world.Step(60);
    // Both sides, each once; both enters before both exits.
    ASSERT_EQ(Events().size(), 4u);
    std::vector<std::string> enters(Events().begin(), Events().begin() + 2);
    std::vector<std::string> exits(Events().begin() + 2, Events().end());
    std::sort(enters.begin(), enters.end());
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(enters, (std::vector<std::string>{"Ball: trigger+ Zone", "Zone: trigger+ Ball"}));
    EXPECT_EQ(exits, (std::vector<std::string>{"Ball: trigger- Zone", "Zone: trigger- Ball"}));
    EXPECT_NEAR(rb->velocity().x, 10, 1e-3f);
    EXPECT_GT(ball->transform().position().x, 10);
}

TEST_F(PhysicsTest, StaticCollidersTellEachOtherNothing) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Record(zone);
    GameObject* wall = Box("Wall", {0.5f, 0, 0}, {1, 1, 1});
    Record(wall);
    GameObject* moved = Box("Moved", {5, 0, 0}, {1, 1, 1});  // moved by its transform, no body
    world.Step(2);
    moved->transform().SetPosition({0, 0, 0});
    world.Step(2);
    EXPECT_TRUE(Events().empty());
    // A kinematic body is enough for a trigger.
    moved->AddComponent<Rigidbody>()->isKinematic = true;
    world.Step(2);
    EXPECT_EQ(Count("Zone: trigger+ Moved"), 1);
    EXPECT_EQ(Count("Wall: enter Moved"), 0);  // kinematic against static: no contact
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    int ghosts = LayerMask::Define("Ghost");
    ASSERT_GE(ghosts, 8);
    Physics::gravity = glm::vec3(0);
    Box("Wall", {3, 0, 0}, {1, 4, 4});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball->layer = ghosts;
    Record(ball);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({10, 0, 0});
    Physics::IgnoreLayerCollision(0, ghosts);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghosts, 0));
    world.Step(60);
    EXPECT_TRUE(Events().empty());
    EXPECT_GT(ball->transform().position().x, 5);

    // Turning the rule off again blocks it on the way back.
    Physics::IgnoreLayerCollision(0, ghosts, false);
    rb->SetVelocity({-10, 0, 0});
    world.Step(60);
    EXPECT_EQ(Count("Ball: enter Wall"), 1);
    EXPECT_NEAR(ball->transform().position().x, 4, 0.05f);  // stopped against the wall's far face
}

TEST_F(PhysicsTest, IgnoringALayerEndsContactsInProgress) {
    int ghosts = LayerMask::Define("Ghost");
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1});
    crate->layer = ghosts;
    crate->AddComponent<Rigidbody>();
    Record(crate);
    world.Step(20);
    ASSERT_EQ(Events(), (std::vector<std::string>{"Crate: enter Floor"}));
    Physics::IgnoreLayerCollision(0, ghosts);
    world.Step(40);
    EXPECT_EQ(Count("Crate: exit Floor"), 1);
    EXPECT_LT(crate->transform().position().y, -1);  // falls through
}

TEST_F(PhysicsTest, DestroyedOrDeactivatedMidContactTellsTheOtherSideOnce) {
    enum class Leave { Destroy, Deactivate, DisableCollider };
    for (Leave how : {Leave::Destroy, Leave::Deactivate, Leave::DisableCollider}) {
        SCOPED_TRACE(int(how));
        engine::testing::TestWorld fresh(0.02f);
        Events().clear();
        GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        Record(floor);
        GameObject* zone = Box("Zone", {0, 0.5f, 0}, {3, 3, 3});
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        Record(zone);
        GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
        Recorder* crateRec = Record(crate);
        world.Step(10);
        ASSERT_EQ(Count("Floor: enter Crate"), 1);
        ASSERT_EQ(Count("Zone: trigger+ Crate"), 1);
        Events().clear();

        if (how == Leave::Destroy) Destroy(crate);
        if (how == Leave::Deactivate) crate->SetActive(false);
        if (how == Leave::DisableCollider) crate->GetComponent<BoxCollider>()->SetEnabled(false);
        world.Step(10);
        EXPECT_EQ(Count("Floor: exit Crate"), 1);
        EXPECT_EQ(Count("Zone: trigger- Crate"), 1);
        // The crate itself hears of it only while its object still takes part.
        EXPECT_EQ(Count("Crate: exit Floor"), how == Leave::DisableCollider ? 1 : 0);
        (void)crateRec;
        Events().clear();
        world.Step(10);
        EXPECT_TRUE(Events().empty());
    }
}

TEST_F(PhysicsTest, DestroyingInsideAnEnterHandlerIsSafe) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Recorder* floorRec = Record(floor);
    std::vector<GameObject*> crates;
    for (int i = 0; i < 3; ++i) {
        GameObject* c = Box("Crate" + std::to_string(i), {float(i) * 2 - 2, 0.5f, 0}, {1, 1, 1});
        c->AddComponent<Rigidbody>();
        Record(c);
        crates.push_back(c);
    }
    // The three land in the same step. The first the floor hears of is destroyed, and the
    // other two are switched off at once, while their enters are still waiting to be told.
    GameObject* first = nullptr;
    std::string gone;
    floorRec->onEnter = [&](const Collision& c) {
        if (first) return;
        first = c.gameObject;
        gone = first->name;
        Destroy(c.gameObject);
        for (GameObject* o : crates)
            if (o != first) o->SetActive(false);
    };
    world.Step(3);
    ASSERT_NE(first, nullptr);
    int floorEnters = 0;
    for (auto& e : Events())
        if (e.rfind("Floor: enter", 0) == 0) ++floorEnters;
    EXPECT_EQ(floorEnters, 1);
    EXPECT_EQ(Count("Floor: enter " + gone), 1);
    // The destroyed one leaves at the end of the frame; nothing was told about the others, so
    // they leave without an exit.
    world.Step(3);
    EXPECT_EQ(Count("Floor: exit " + gone), 1);
    EXPECT_EQ(Count(gone + ": exit Floor"), 0);  // destroyed: hears nothing more
    for (auto& e : Events()) {
        if (e.find("exit") != std::string::npos) {
            EXPECT_EQ(e, "Floor: exit " + gone);
        }
    }
    Events().clear();
    world.Step(20);
    EXPECT_TRUE(Events().empty());
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyAndReportToBothObjects) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 3, 0});
    cart->AddComponent<Rigidbody>();
    Record(cart);
    GameObject* left = Box("Left", {0, 0, 0}, {1, 1, 1});
    left->transform().SetParent(&cart->transform(), false);
    left->transform().SetLocalPosition({-2, 0, 0});
    Record(left);
    GameObject* right = Box("Right", {0, 0, 0}, {1, 1, 1});
    right->transform().SetParent(&cart->transform(), false);
    right->transform().SetLocalPosition({2, 0, 0});
    GameObject* sensor = Box("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    sensor->GetComponent<BoxCollider>()->isTrigger = true;
    sensor->transform().SetParent(&cart->transform(), false);
    world.Step(150);
    // Both blocks rest on the floor: the cart stays level, 0.5 above it.
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    EXPECT_EQ(sensor->GetComponent<BoxCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    // The left block's contact goes to the block and to the body's object; the sensor, part of
    // the same body, never reports the body's own colliders.
    EXPECT_EQ(Count("Left: enter Floor"), 1);
    EXPECT_GE(Count("Cart: enter Floor"), 2);  // once per block
    for (auto& e : Events()) EXPECT_EQ(e.find("trigger"), std::string::npos) << e;
}

TEST_F(PhysicsTest, ScaledCollidersFollowTheirTransform) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {1, 1, 1});
    floor->transform().SetLocalScale({20, 1, 20});
    GameObject* ball = Ball("Ball", {6, 3, 0}, 0.5f);
    ball->transform().SetLocalScale({2, 2, 2});  // radius 1
    world.Step(200);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
    // Moving the static floor away lets the ball, asleep on it by now, fall.
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    floor->transform().SetPosition({0, -50, 0});
    world.Step(40);
    EXPECT_LT(ball->transform().position().y, 0.0f);
}

// A scene load takes its colliders away without telling the survivors (the scene is going,
// nothing of it should run), and the new scene's physics starts clean.
TEST_F(PhysicsTest, SceneLoadsLeaveQuietlyAndStartClean) {
    SceneManager::Register("A", [] {
        GameObject* crate = Box("Crate", {0, 0.55f, 0}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
        Record(crate);
    });
    SceneManager::Register("B", [] {
        GameObject* ball = Ball("Ball", {3, 0.6f, 0}, 0.5f);
        Record(ball);
    });
    // A floor and a zone that survive loads.
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    KeepAcrossLoads(floor);
    Record(floor);
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {3, 3, 3});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    KeepAcrossLoads(zone);
    Record(zone);

    SceneManager::LoadScene("A");
    world.Step(20);
    ASSERT_EQ(Count("Floor: enter Crate"), 1);
    ASSERT_EQ(Count("Zone: trigger+ Crate"), 1);
    Events().clear();
    SceneManager::LoadScene("B");
    world.Step(30);
    EXPECT_EQ(Count("Floor: exit Crate"), 0);
    EXPECT_EQ(Count("Zone: trigger- Crate"), 0);
    EXPECT_EQ(Count("Floor: enter Ball"), 1);
    EXPECT_EQ(Count("Zone: trigger+ Ball"), 0);  // outside the zone
    // Exits are told again once the load is over.
    Destroy(GameObject::Find("Ball"));
    world.Step(2);
    EXPECT_EQ(Count("Floor: exit Ball"), 1);
}
