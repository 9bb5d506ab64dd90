// Steady play allocates nothing: five balls at top speed on the fifth board with the autopilot at
// the paddle, frame after frame. Frames in which something new comes into being (a power-up
// dropped, an extra ball made) or the paddle changes size may allocate; every other frame, block
// hits, wobbles, sounds, bursts and bounces included, may not.
#include "../../support/allocation_counter.h"
#include "breaker_fixture.h"
#include "engine/physics/collider.h"
#include "minigames/breaker/breaker_autopilot.h"
#include "minigames/breaker/power_ups.h"

namespace breaker_test {
namespace {

int CountObjects() {
    int n = 0;
    engine::detail::VisitAllObjects(
        true, [](engine::GameObject*, void* p) { return ++*static_cast<int*>(p), true; }, &n);
    return n;
}

TEST_F(BreakerTest, SteadyFramesAllocateNothing) {
    engine::SavedPrefs::SetInt(breaker::kBoardKey, 4);
    Enter();
    Obj("Bottom")->SetActive(false);
    engine::GameObject* floor = engine::GameObject::Create("ClosedBottom");
    floor->transform().SetPosition({0.0f, 0.0f, breaker::kBottomZ - 1.0f});
    auto* col = floor->AddComponent<engine::BoxCollider>();
    col->size = {60.0f, 4.0f, 2.0f};
    col->material = Obj("WallLeft")->GetComponent<engine::BoxCollider>()->material;
    ctl->StartAutoplay();
    ctl->LaunchAll(false);
    for (int i = 1; i < 5; ++i)
        engine::Templates::Instantiate(breaker::kExtraBallTemplate, {-16.0f + 8.0f * float(i), 0.0f, -5.0f},
                                       glm::quat(1, 0, 0, 0))
            ->GetComponent<breaker::Ball>()
            ->LaunchRandom();
    for (breaker::Ball* b : engine::FindObjectsOfType<breaker::Ball>()) b->MinimumSpeed = b->MaximumSpeed;
    world.Step(120);  // warm: first contacts, first sounds, first bursts

    int allocatingFrames = 0, spawnFrames = 0, hits = 0, eventLeft = 0;
    for (int f = 0; f < 900; ++f) {
        const int objects = CountObjects();
        const glm::vec3 paddleScale = paddle->transform().localScale();
        const int scoreBefore = ctl->score;
        const long before = testsupport::AllocationCount();
        world.Step();
        const long made = testsupport::AllocationCount() - before;
        hits += ctl->score != scoreBefore;
        // A power-up dropped or an extra ball made (new objects), or the paddle resized (its
        // collider is rebuilt): events, not steady frames.
        // (A new object joins the physics world at the next physics step: that frame too.)
        if (CountObjects() != objects || paddle->transform().localScale() != paddleScale) {
            ++spawnFrames;
            eventLeft = 3;
            continue;
        }
        if (eventLeft > 0) {
            --eventLeft;
            continue;
        }
        if (made > 0) {
            ++allocatingFrames;
            ADD_FAILURE() << "frame " << f << " allocated " << made << " times";
            if (allocatingFrames > 5) break;
        }
    }
    EXPECT_GT(hits, 10);  // the frames measured include block hits
    EXPECT_EQ(allocatingFrames, 0);
    RecordProperty("spawn_frames", spawnFrames);
}

}  // namespace
}  // namespace breaker_test
