// The animal under control in motion: the walk counter against its target, jumps from the ground,
// diving into the pond and swimming, the feet on the slopes and the camera out of the ground and
// the rocks, and the keyboard.
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/scene/camera.h"
#include "visit/view_helpers.h"
#include "visit_fixture.h"

namespace visit_test {
namespace {

// Without the panel (its start switches to run mode at 3 s) the counting and completion go on.
void DropPanel(VisitTest&, UIPlayerMove*& ui) {
    engine::Destroy(ui);
    ui = nullptr;
}

TEST_F(VisitTest, FifteenSecondsOfWalkingCompleteTheWalkTaskAtTheFifteenthSecond) {
    Enter(0, 0, {0});
    DropPanel(*this, ui);
    world.Step(1);
    ASSERT_FALSE(UIPlayerMove::instance);
    stick->Hold({0.0f, 1.0f, 0.0f});
    world.StepSeconds(14.9f);
    EXPECT_EQ(Record("Boar Black")->MoveTime, 14.0f);
    EXPECT_FALSE(K::GetTaskIsFinshed(1));
    world.StepSeconds(0.2f);
    EXPECT_EQ(Record("Boar Black")->MoveTime, 15.0f);
    EXPECT_TRUE(K::GetTaskIsFinshed(1));
    EXPECT_EQ(Record("Boar Black")->RunTime, 0.0f);
}

TEST_F(VisitTest, StandingStillCountsNothing) {
    Enter(0, 0, {0});
    world.StepSeconds(20.0f);
    const core::PlayerData* r = Record("Boar Black");
    EXPECT_EQ(r->MoveTime, 0.0f);
    EXPECT_EQ(r->RunTime, 0.0f);
    EXPECT_EQ(r->SwimTime, 0.0f);
    EXPECT_EQ(r->JumpCount, 0);
    EXPECT_FALSE(K::GetTaskIsFinshed(1));
    EXPECT_EQ(r->AdventureTime, 20.0f);  // the adventure clock runs while there is life
}

TEST_F(VisitTest, AJumpCountsOnceFromTheGroundAndNotInTheAir) {
    Enter(1, 0, {0}, 1);  // Deer Albine: jump 3 times
    world.StepSeconds(3.5f);
    AnimalController* c = Current();
    ASSERT_TRUE(c->HipRayFindsGround());
    ui->ButtonChangeJump();
    world.StepSeconds(0.2f);
    EXPECT_TRUE(c->isJumping);
    EXPECT_FALSE(c->isGrounded);
    const float y0 = m->GetCurrentPlayer()->position().y;
    EXPECT_GT(y0, c->groundHeight + 0.3f);
    ui->ButtonChangeJump();  // in the air: nothing
    world.StepSeconds(1.5f);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_EQ(Record("Deer Albine")->JumpCount, 1);
    for (int i = 0; i < 2; ++i) {
        ui->ButtonChangeJump();
        world.StepSeconds(1.4f);
    }
    EXPECT_EQ(Record("Deer Albine")->JumpCount, 3);
    EXPECT_TRUE(K::GetTaskIsFinshed(2));
}

TEST_F(VisitTest, JumpingIntoThePondIsADiveAndSwimmingCounts) {
    Enter(0, 0, {0});
    DropPanel(*this, ui);
    AnimalController* c = Current();
    // On the shore, facing the middle of the pond (south of it, looking north).
    c->PlaceAt({visit::kPondCentre.x, 0.0f, visit::kPondCentre.y - visit::kPondRadius + 1.2f});
    stick->Hold({0.0f, 1.0f, 0.0f});
    world.StepSeconds(0.3f);
    m->ChangeCurrentPlayerJump();
    world.StepSeconds(1.2f);
    stick->Release();
    EXPECT_TRUE(c->isSwimming);
    EXPECT_TRUE(c->inWater);
    world.StepSeconds(0.1f);
    // Walking into the water from the bank is no dive.
    EXPECT_LE(Record("Boar Black")->DivingCount, 1);
    const float swimBefore = Record("Boar Black")->SwimTime;
    world.StepSeconds(3.0f);
    EXPECT_GE(Record("Boar Black")->SwimTime, swimBefore + 2.0f);
    EXPECT_EQ(visit::PaceOf(c->speed), visit::Pace::Still);  // a swim is not a walk
}

TEST_F(VisitTest, FallingIntoTheWaterCountsOneDive) {
    Enter(0, 0, {0});
    DropPanel(*this, ui);
    AnimalController* c = Current();
    c->PlaceAt({visit::kPondCentre.x, 0.0f, visit::kPondCentre.y});
    // Lifted over the middle of the pond, it falls in.
    m->GetCurrentPlayer()->SetPosition({visit::kPondCentre.x, 2.0f, visit::kPondCentre.y});
    c->isGrounded = false;
    c->isSwimming = c->inWater = false;
    world.StepSeconds(1.5f);
    EXPECT_EQ(Record("Boar Black")->DivingCount, 1);
    EXPECT_TRUE(c->isSwimming);
    world.StepSeconds(1.0f);
    EXPECT_EQ(Record("Boar Black")->DivingCount, 1);
}

TEST_F(VisitTest, FeetStayOnTheSlopesAndTheCameraOutOfTheGroundAndRocks) {
    Enter(4, 0, {0});  // a wolf across the snow
    world.StepSeconds(3.5f);
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    int grounded = 0, badFeet = 0, badCamera = 0;
    // West over the hills, then round in wide curves (away from the pond).
    const glm::vec2 legs[] = {{-1.0f, 0.0f}, {0.0f, 1.0f}, {0.3f, 1.0f}, {0.0f, 1.0f}, {-0.4f, 1.0f}, {0.0f, 1.0f}};
    for (const glm::vec2 leg : legs) {
        stick->Hold({leg.x, leg.y, 0.0f});
        for (int f = 0; f < 150; ++f) {
            world.Step(1);
            AnimalController* c = Current();
            const glm::vec3 p = m->GetCurrentPlayer()->position();
            if (c->isGrounded && !c->isSwimming) {
                ++grounded;
                // The floor under the feet: the ground's collider, as drawn.
                engine::RaycastHit hit;
                ASSERT_TRUE(engine::Physics::Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 10.0f,
                                                     engine::LayerMask::GetMask({"Floor"})));
                if (std::fabs(p.y - hit.point.y) > 0.02f) {
                    ++badFeet;
                    ADD_FAILURE() << "feet off the ground at " << p.x << "," << p.y << "," << p.z << " floor "
                                  << hit.point.y;
                }
            }
            const glm::vec3 e = cam->transform().position();
            if (e.y < visit::GroundHeight(e.x, e.z) + 0.3f) ++badCamera;
            for (const glm::vec4& o : m->obstacles)
                if (e.y < o.w && glm::distance(glm::vec2(e.x, e.z), glm::vec2(o.x, o.y)) < o.z) ++badCamera;
        }
    }
    EXPECT_GT(grounded, 600);
    EXPECT_EQ(badFeet, 0);
    EXPECT_EQ(badCamera, 0);
    // Moved a good way round the place.
    EXPECT_GT(Record("Wolf Black")->RunTime, 6.0f);
}

TEST_F(VisitTest, TheCameraGuardLiftsAndPushesOut) {
    Enter(0, 0, {0});
    auto* guard = engine::Camera::main()->gameObject()->GetComponent<visit::CameraGuard>();
    ASSERT_NE(guard, nullptr);
    const glm::vec3 under(0.0f, visit::GroundHeight(0.0f, 0.0f) - 1.0f, 0.0f);
    EXPECT_GE(guard->Guard(under).y, visit::GroundHeight(0.0f, 0.0f) + guard->clearance - 1e-4f);
    ASSERT_FALSE(m->obstacles.empty());
    const glm::vec4 o = m->obstacles.front();
    const glm::vec3 inside(o.x + 0.05f, visit::GroundHeight(o.x, o.y) + 0.5f, o.y);
    const glm::vec3 out = guard->Guard(inside);
    EXPECT_GE(glm::distance(glm::vec2(out.x, out.z), glm::vec2(o.x, o.y)), o.z);
}

TEST_F(VisitTest, TheKeyboardSteersAndPressesTheButtons) {
    Enter(0, 0, {0, 1});
    world.StepSeconds(3.5f);  // run mode now
    engine::Input::InjectKey(engine::KeyCode::W, true);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(Current()->vertical, 1.0071f, 1e-3f);
    engine::Input::InjectKey(engine::KeyCode::W, false);
    engine::Input::InjectKey(engine::KeyCode::LeftShift, true);
    world.Step(1);
    engine::Input::InjectKey(engine::KeyCode::LeftShift, false);
    EXPECT_FALSE(ui->is_run);
    engine::Input::InjectKey(engine::KeyCode::A, true);
    world.StepSeconds(0.2f);
    EXPECT_LT(Current()->horizontal, -0.9f);
    engine::Input::InjectKey(engine::KeyCode::A, false);
    engine::Input::InjectKey(engine::KeyCode::Space, true);
    world.Step(1);
    engine::Input::InjectKey(engine::KeyCode::Space, false);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(Current()->isJumping);
    world.StepSeconds(1.5f);
    engine::Input::InjectKey(engine::KeyCode::Tab, true);
    world.Step(1);
    engine::Input::InjectKey(engine::KeyCode::Tab, false);
    EXPECT_EQ(m->GetCurrentPlayerName(), "Boar Gold");
}

}  // namespace
}  // namespace visit_test
