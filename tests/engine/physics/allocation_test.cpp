// Steady physics steps allocate nothing: a runner (controller, ground ray, trigger pick-ups
// switched off as they are taken), a breaker ball bouncing in a box and a resting stack.
// Counts both operator new and Bullet's own allocator.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/object/game_object.h"
#include "support/allocation_counter.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"

namespace {
using testsupport::gAllocations;  // operator new is counted by the test binary's counter
void* CountedAlloc(size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void CountedFree(void* p) { std::free(p); }
}  // namespace

namespace {

using namespace engine;

class Runner : public Component {
    WT_COMPONENT(Runner)
public:
    float vertical = 0;
    int pickups = 0;
    int steps = 0, groundHits = 0;
    void FixedUpdate() override {
        ++steps;
        auto* cc = GetComponent<CharacterController>();
        if (cc->isGrounded()) vertical = 0;
        vertical -= 20 * Time::deltaTime;
        cc->Move(glm::vec3(0, vertical, 10) * Time::deltaTime);
        RaycastHit hit;
        if (Physics::Raycast(transform().position(), {0, -1, 0}, hit, 5)) ++groundHits;
    }
    void OnTriggerEnter(Collider* other) override {
        ++pickups;
        other->SetEnabled(false);
    }
};

}  // namespace

TEST(PhysicsAllocation, SteadyStepsAllocateNothing) {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    engine::testing::TestWorld world(0.02f);

    auto box = [](glm::vec3 pos, glm::vec3 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    };
    // The runner's track and its coins.
    box({0, -0.5f, 500}, {10, 1, 1100});
    for (int i = 0; i < 300; ++i) {
        GameObject* coin = box({0, 1, 3.0f + float(i) * 1.5f}, {0.5f, 0.5f, 0.5f});
        coin->GetComponent<BoxCollider>()->isTrigger = true;
    }
    GameObject* runner = GameObject::Create("Runner");
    runner->transform().SetPosition({0, 1.1f, 0});
    runner->AddComponent<CharacterController>();
    auto* r = runner->AddComponent<Runner>();

    // A breaker box far away, with a ball that never stops.
    auto bouncy = std::make_shared<PhysicMaterial>();
    bouncy->bounciness = 1;
    bouncy->dynamicFriction = 0;
    bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
    bouncy->frictionCombine = PhysicMaterialCombine::Minimum;
    box({100, 0, -10}, {21, 2, 1});
    box({100, 0, 10}, {21, 2, 1});
    box({90, 0, 0}, {1, 2, 21});
    box({110, 0, 0}, {1, 2, 21});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({100, 0, 0});
    ball->AddComponent<SphereCollider>()->material = bouncy;
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({23, 0, 17});

    // A small resting stack.
    box({-100, -0.5f, 0}, {10, 1, 10});
    for (int i = 0; i < 3; ++i) box({-100, 0.5f + float(i), 0}, {1, 1, 1})->AddComponent<Rigidbody>();

    world.Step(150);  // warm up: pools and lists reach their working size
    int pickupsBefore = r->pickups, hitsBefore = r->groundHits, stepsBefore = r->steps;
    long before = gAllocations.load();
    world.Step(250);
    long allocations = gAllocations.load() - before;
    EXPECT_GT(r->pickups - pickupsBefore, 20);                      // the measured steps did take coins
    EXPECT_EQ(r->groundHits - hitsBefore, r->steps - stepsBefore);  // the ground ray never missed
    EXPECT_EQ(r->steps - stepsBefore, 250);
    EXPECT_NEAR(glm::length(rb->velocity()), glm::length(glm::vec3(23, 0, 17)), 0.3f);
    EXPECT_EQ(allocations, 0);
}
