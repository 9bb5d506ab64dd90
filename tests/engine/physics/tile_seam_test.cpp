// Large static boxes are built from tiles inside the physics world. A body touching such a box
// must see one flat face: the seams between tiles never change a bounce or a slide.
#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kBallLayer = 8;
constexpr float kPi = 3.14159265f;

// A 120-unit wall (three tiles of 40, seams at x = -20 and x = +20), its face towards -z at z = -0.5.
// Without the fix in the physics world, balls within about 0.6 of a seam came back up to 70 degrees off.
constexpr float kSeams[] = {-20.0f, 20.0f};

struct Shot {
    Rigidbody* body = nullptr;
    glm::vec3 in{0.0f};   // velocity fired
    glm::vec3 out{0.0f};  // velocity once it came back off the wall
    bool bounced = false;
    float impactX = 0.0f;
};

float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * 180.0f / kPi;
}

class TileSeamTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Time::fixedDeltaTime = 0.02f;
        Physics::gravity = glm::vec3(0.0f);
        Physics::IgnoreLayerCollision(kBallLayer, kBallLayer);
    }

    GameObject* Wall(glm::vec3 size) {
        GameObject* wall = Box("Wall", {0, 0, 0}, size);
        wall->GetComponent<BoxCollider>()->material = Bouncy();
        return wall;
    }

    // A ball in the playing plane (y frozen, no spin) that will meet the wall's face at impactX.
    Shot Fire(float impactX, float angleDeg, float speed, float radius) {
        const float a = angleDeg * kPi / 180.0f;
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        // Spread over the wall's height so that the balls seldom share a broadphase cell.
        const float y = -7.0f + 14.0f * float((fired_++ * 37) % 101) / 100.0f;
        const glm::vec3 impact(impactX, y, -0.5f - radius);
        GameObject* go = Ball("Ball", impact - dir * (0.4f * speed), radius);
        go->layer = kBallLayer;
        go->GetComponent<SphereCollider>()->material = Bouncy();
        auto* rb = go->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        rb->SetVelocity(dir * speed);
        return {rb, dir * speed, {}, false, impactX};
    }
    int fired_ = 0;
};

// Hundreds of balls at every phase across both seams, at slow, game and fast speeds and at steep
// and grazing angles: each leaves as the mirror image of how it came, at the same speed.
TEST_F(TileSeamTest, BallsBounceOffALongWallAsOffOneFaceAcrossItsSeams) {
    Wall({120.0f, 16.0f, 1.0f});
    std::vector<Shot> shots;
    const float angles[] = {-70.0f, -40.0f, -15.0f, 0.0f, 20.0f, 50.0f, 78.0f};
    const float speeds[] = {10.0f, 45.0f};
    for (float seam : kSeams)
        for (int i = -14; i <= 14; ++i)
            for (float angle : angles)
                for (float speed : speeds) {
                    const float radius = (i & 1) ? 0.6f : 0.25f;
                    shots.push_back(Fire(seam + 0.05f * float(i), angle, speed, radius));
                }
    ASSERT_GT(shots.size(), 800u);

    for (int step = 0; step < 60; ++step) {
        world.Step();
        for (Shot& s : shots)
            if (!s.bounced && s.body->velocity().z < 0.0f) {
                s.bounced = true;
                s.out = s.body->velocity();
            }
    }
    float worst = 0.0f;
    int bad = 0;
    for (const Shot& s : shots) {
        ASSERT_TRUE(s.bounced) << "ball aimed at x=" << s.impactX << " never came back";
        const glm::vec3 mirror(s.in.x, 0.0f, -s.in.z);
        const float off = AngleDegrees(s.out, mirror);
        worst = std::fmax(worst, off);
        if (off > 0.5f || std::abs(glm::length(s.out) - glm::length(s.in)) > 0.02f * glm::length(s.in)) {
            ++bad;
            ADD_FAILURE() << "aimed at x=" << s.impactX << " in (" << s.in.x << ", " << s.in.z << ") out ("
                          << s.out.x << ", " << s.out.z << "): " << off << " degrees off";
            if (bad > 10) break;
        }
    }
    EXPECT_LT(worst, 0.5f);
}

// A ball sliding on a long floor (gravity on, no friction) crosses both seams without a hop or a
// kick: it keeps its height and its speed.
TEST_F(TileSeamTest, ABallSlidingAlongALongFloorCrossesTheSeamsSmoothly) {
    Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    GameObject* floor = Box("Floor", {0.0f, -0.5f, 0.0f}, {120.0f, 1.0f, 6.0f});
    floor->GetComponent<BoxCollider>()->material = Bouncy();
    floor->GetComponent<BoxCollider>()->material->bounciness = 0.0f;
    for (float radius : {0.25f, 0.5f}) {
        GameObject* go = Ball("Slider", {-50.0f, radius, radius < 0.4f ? -1.5f : 1.5f}, radius);
        go->layer = kBallLayer;
        go->GetComponent<SphereCollider>()->material = floor->GetComponent<BoxCollider>()->material;
        auto* rb = go->GetComponent<Rigidbody>();
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        rb->SetVelocity({24.0f, 0.0f, 0.0f});
    }
    std::vector<Rigidbody*> sliders;
    for (auto* rb : FindObjectsOfType<Rigidbody>()) sliders.push_back(rb);
    ASSERT_EQ(sliders.size(), 2u);
    float worstVy = 0.0f, worstVz = 0.0f, worstVx = 0.0f;
    for (int step = 0; step < 200; ++step) {  // 4 s: x from -50 to about +46
        world.Step();
        for (Rigidbody* rb : sliders) {
            glm::vec3 v = rb->velocity();
            worstVy = std::fmax(worstVy, std::abs(v.y));
            worstVz = std::fmax(worstVz, std::abs(v.z));
            worstVx = std::fmax(worstVx, std::abs(v.x - 24.0f));
        }
    }
    for (Rigidbody* rb : sliders) EXPECT_GT(rb->position().x, 40.0f);
    EXPECT_LT(worstVy, 0.25f);
    EXPECT_LT(worstVz, 0.01f);
    EXPECT_LT(worstVx, 0.05f);
}

// The seams are still there for queries: a ray and a sweep along the face meet the wall
// everywhere, seams included.
TEST_F(TileSeamTest, RaysAndSweepsStillMeetTheWallAtItsSeams) {
    Wall({120.0f, 2.0f, 1.0f});
    for (float seam : kSeams)
        for (int i = -4; i <= 4; ++i) {
            const float x = seam + 0.1f * float(i);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 0.0f, -5.0f}, {0, 0, 1}, hit, 10.0f));
            EXPECT_NEAR(hit.point.z, -0.5f, 5e-3f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
            ASSERT_TRUE(Physics::SphereCast({x, 0.0f, -5.0f}, 0.3f, {0, 0, 1}, hit, 10.0f));
            EXPECT_NEAR(hit.distance, 4.2f, 2e-2f);
        }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Sub-steps are sized again before each one: a small ball that a fast kinematic pusher sends off at
// twice its speed in the middle of a fixed step is stepped finely enough, for the rest of that
// step, to meet a thin wall instead of passing it.
TEST_F(PhysicsTest, ABallSpedUpWithinAStepStillMeetsAThinWall) {
    Physics::gravity = glm::vec3(0.0f);
    Physics::IgnoreLayerCollision(9, 0);
    int crossed = 0, pushed = 0;
    for (int trial = 0; trial < 8; ++trial) {
        // A fast ball far away makes the step start with fine sub-steps.
        GameObject* pacer = Ball("Pacer", {0.0f, 50.0f, 0.0f}, 0.5f);
        pacer->layer = 9;
        pacer->GetComponent<Rigidbody>()->useGravity = false;
        pacer->GetComponent<Rigidbody>()->collisionDetectionMode = CollisionDetectionMode::Continuous;
        pacer->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 200.0f});

        const float wallX = 3.0f + 0.013f * float(trial);
        GameObject* wall = Box("Wall", {wallX, 0.0f, 0.0f}, {0.05f, 4.0f, 4.0f});
        wall->GetComponent<BoxCollider>()->material = Bouncy();
        GameObject* pusher = Box("Pusher", {0.3f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f});
        pusher->GetComponent<BoxCollider>()->material = Bouncy();
        auto* kin = pusher->AddComponent<Rigidbody>();
        kin->isKinematic = true;
        GameObject* ball = Ball("Ball", {0.91f, 0.0f, 0.0f}, 0.1f);
        ball->GetComponent<SphereCollider>()->material = Bouncy();
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                          RigidbodyConstraints::FreezeRotation;
        world.Step();
        kin->MovePosition({1.8f, 0.0f, 0.0f});  // 75 units a second for one step
        float fastest = 0.0f;
        for (int i = 0; i < 3; ++i) {
            world.Step();
            fastest = std::fmax(fastest, std::abs(rb->velocity().x));
            if (ball->transform().position().x > wallX) ++crossed;
        }
        pushed += fastest > 100.0f;
        for (GameObject* g : {pacer, wall, pusher, ball}) Destroy(g);
        world.Step();
    }
    EXPECT_GT(pushed, 4);  // the pusher really threw the ball at well over its own speed
    EXPECT_EQ(crossed, 0);
}

}  // namespace
}  // namespace physics_test
