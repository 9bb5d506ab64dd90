// The visit played by its autopilot: three minutes of play gather coins, eat, jump and finish the
// walk task without a complaint or a growing scene; and the same seed and stick give the same run.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "visit/visit_autopilot.h"
#include "visit_fixture.h"

namespace visit_test {
namespace {

// Every scene object, shown or hidden.
int ObjectCount() {
    int n = 0;
    engine::detail::VisitAllObjects(
        true, [](engine::GameObject*, void* count) { return ++*static_cast<int*>(count) > 0; }, &n);
    return n;
}

TEST_F(VisitTest, SteeringTurnsTowardsTheTargetAndGoesWhenItIsAhead) {
    const glm::vec2 ahead = visit::SteerTowards({0, 0, 0}, 0.0f, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_EQ(ahead.y, 1.0f);
    EXPECT_GT(visit::SteerTowards({0, 0, 0}, 0.0f, {10, 0, 1}).x, 0.9f);  // right
    EXPECT_LT(visit::SteerTowards({0, 0, 0}, 0.0f, {-10, 0, 1}).x, -0.9f);
    EXPECT_EQ(visit::SteerTowards({0, 0, 0}, 0.0f, {0, 0, -10}).y, 0.0f);  // behind: turn first
    EXPECT_GT(visit::SteerTowards({0, 0, 0}, 170.0f, {1, 0, -10}).y, 0.0f);  // the wrap at 180
}

TEST_F(VisitTest, ThreeMinutesOfAutopilotPlay) {
    Enter(0, 0, {0, 1});
    auto* pilot = engine::GameObject::Create("Autopilot")->AddComponent<visit::VisitAutopilot>();
    pilot->stick = stick;
    world.StepSeconds(5.0f);
    const int objects = ObjectCount();
    const int coins = K::GetGameCoins();
    world.StepSeconds(180.0f);
    EXPECT_EQ(Complaints(), 0);
    EXPECT_GT(pilot->visited, 5);
    EXPECT_GT(pilot->jumps, 20);
    EXPECT_GT(K::GetGameCoins(), coins);
    EXPECT_TRUE(K::GetTaskIsFinshed(1));  // Boar Black's 15 s walk, on the way
    const core::PlayerData* r = Record("Boar Black");
    EXPECT_GT(r->JumpCount, 10);
    EXPECT_GT(r->RunTime, 30.0f);
    EXPECT_EQ(ObjectCount(), objects);  // pooled effects, no growth
}

std::uint64_t RunHash(VisitTest& t, engine::testing::TestWorld& world, engine::VirtualStick*& stick,
                      PlayerSceneVisitManager*& m) {
    (void)t;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        h = (h ^ bits) * 1099511628211ull;
    };
    stick->Hold({0.3f, 1.0f, 0.0f});
    for (int i = 0; i < 20 * 60; ++i) {
        world.Step(1);
        if (i % 30 == 0) {
            const glm::vec3 p = m->GetCurrentPlayer()->position();
            mix(p.x), mix(p.y), mix(p.z);
            for (auto* ai : engine::FindObjectsOfType<PlayerVisitAI>()) {
                const glm::vec3 q = ai->transform().position();
                mix(q.x), mix(q.z);
            }
        }
    }
    return h;
}

TEST_F(VisitTest, TheSameSeedAndStickGiveTheSameRun) {
    engine::Random::InitState(11);
    Enter(0, 0, {0});
    const std::uint64_t a = RunHash(*this, world, stick, m);
    engine::Random::InitState(11);
    Enter(0, 0, {0});
    const std::uint64_t b = RunHash(*this, world, stick, m);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace visit_test
