// The follow rig: offsets in world and target space, damping over frames, aiming, snapping;
// and the minimap camera that hovers over its target.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object/game_object.h"
#include "engine/render/scene/camera.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/render/texture.h"
#include "engine/testing/test_world.h"
#include "engine/ui/sprites.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class FollowRigTest : public ::testing::Test {
protected:
    FollowRigTest() {
        target = GameObject::Create("Animal");
        target->transform().SetPosition({5, 0, 5});
        cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraFollowRig>();
    }
    engine::testing::TestWorld world{0.02f};
    GameObject* target;
    GameObject* cam;
    CameraFollowRig* rig;
};

TEST_F(FollowRigTest, RigidRigSitsAtTheOffsetInTheChosenSpace) {
    struct Case {
        const char* what;
        bool targetSpace, keepWorldUp;
        glm::vec3 targetEuler, expectedOffset;
    };
    const Case cases[] = {
        {"world offset ignores the target's turn", false, true, {0, 90, 0}, {0, 3, -6}},
        {"target space turns with the heading", true, true, {0, 90, 0}, {-6, 3, 0}},
        {"world up keeps the camera level on a slope", true, true, {-30, 90, 0}, {-6, 3, 0}},
        {"full rotation tilts with the target", true, false, {0, 180, 0}, {0, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->transform().SetEulerAngles(c.targetEuler);
        rig->follow = &target->transform();
        rig->followOffset = {0, 3, -6};
        rig->offsetInTargetSpace = c.targetSpace;
        rig->keepWorldUp = c.keepWorldUp;
        world.Step();
        ExpectNear(cam->transform().position(), glm::vec3(5, 0, 5) + c.expectedOffset);
        target->transform().SetPosition({5, 0, 9});  // rigid: the next frame is there at once
        world.Step();
        ExpectNear(cam->transform().position(), glm::vec3(5, 0, 9) + c.expectedOffset);
        target->transform().SetPosition({5, 0, 5});
    }
}

TEST_F(FollowRigTest, PositionDampingClosesTheGapOverFrames) {
    rig->follow = &target->transform();
    rig->offsetInTargetSpace = false;
    rig->followOffset = {0, 2, -4};
    rig->positionDamping = 0.5f;
    world.Step();  // snaps on the first frame after being enabled
    ExpectNear(cam->transform().position(), {5, 2, 1});

    target->transform().SetPosition({15, 0, 5});  // 10 units to the right
    const glm::vec3 goal(15, 2, 1);
    float gap = 10.0f;
    world.Step();
    float first = glm::distance(cam->transform().position(), goal);
    EXPECT_GT(first, 8.0f);  // one frame covers only a little
    EXPECT_LT(first, gap);
    for (int i = 0; i < 10; ++i) {
        world.Step();
        float now = glm::distance(cam->transform().position(), goal);
        EXPECT_LT(now, gap);
        gap = now;
    }
    world.StepSeconds(0.3f);  // 0.52 s since the move: 1 % of the gap left or less
    EXPECT_LT(glm::distance(cam->transform().position(), goal), 0.1f);
    world.StepSeconds(2.0f);
    ExpectNear(cam->transform().position(), goal, 1e-3f);
}

TEST_F(FollowRigTest, LookAtAimsAtTheOffsetPointAndDampsItsTurn) {
    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({-10, 0, 20});
    other->transform().SetEulerAngles({0, 90, 0});
    cam->transform().SetPosition({0, 5, 0});
    rig->lookAt = &other->transform();
    rig->aimOffset = {0, 1, 2};  // along the target's own axes: +Z is world +X here
    world.Step();
    glm::vec3 aim(-8, 1, 20);
    ExpectNear(rig->AimPoint(), aim);
    ExpectNear(cam->transform().position(), {0, 5, 0});  // no follow target: it stays
    ExpectNear(cam->transform().forward(), glm::normalize(aim - glm::vec3(0, 5, 0)));
    EXPECT_NEAR(cam->transform().right().y, 0.0f, 1e-4f);  // no roll

    rig->rotationDamping = 0.4f;
    other->transform().SetPosition({20, 0, 20});
    glm::vec3 want = glm::normalize(rig->AimPoint() - glm::vec3(0, 5, 0));
    world.Step();
    float angle1 = std::acos(std::clamp(glm::dot(cam->transform().forward(), want), -1.0f, 1.0f));
    EXPECT_GT(angle1, 0.3f);  // still turning
    world.StepSeconds(1.0f);
    ExpectNear(cam->transform().forward(), want, 1e-3f);
}

TEST_F(FollowRigTest, SnapNowSkipsTheDampingAndAGoneTargetFreezesTheRig) {
    rig->SetTarget(&target->transform());
    rig->offsetInTargetSpace = false;
    rig->positionDamping = 1.0f;
    rig->rotationDamping = 1.0f;
    world.Step();
    target->transform().SetPosition({-20, 0, 0});
    world.Step();
    EXPECT_GT(glm::distance(cam->transform().position(), rig->DesiredPosition()), 5.0f);
    rig->SnapNow();
    ExpectNear(cam->transform().position(), {-20, 3, -6});
    ExpectNear(cam->transform().forward(), glm::normalize(glm::vec3(0, -3, 6)));

    Destroy(target);
    world.Step(2);
    EXPECT_FALSE(rig->follow);
    ExpectNear(cam->transform().position(), {-20, 3, -6});
}

TEST_F(FollowRigTest, MinimapHoversAboveItsTargetLookingDown) {
    GameObject* mapGo = GameObject::Create("Minimap");
    auto* map = mapGo->AddComponent<MinimapCamera>();
    map->target = &target->transform();
    map->height = 40;
    map->size = 12;
    Camera* mapCam = map->camera();
    ASSERT_NE(mapCam, nullptr);
    world.Step();
    EXPECT_TRUE(mapCam->orthographic);
    EXPECT_FLOAT_EQ(mapCam->orthographicSize, 12.0f);
    EXPECT_EQ(mapCam->rect, map->viewport);
    EXPECT_GT(mapCam->depth, 0.0f);
    ExpectNear(mapGo->transform().position(), {5, 40, 5});
    ExpectNear(mapGo->transform().forward(), {0, -1, 0});
    ExpectNear(mapGo->transform().up(), {0, 0, 1});  // north is up on the map
    // The target sits in the middle of the view; a point 12 units north is at the top edge.
    glm::vec3 mid = mapCam->WorldToViewportPoint({5, 0, 5});
    EXPECT_NEAR(mid.x, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.y, 0.5f, 1e-4f);
    EXPECT_NEAR(mapCam->WorldToViewportPoint({5, 0, 17}).y, 1.0f, 1e-4f);

    map->rotateWithTarget = true;
    target->transform().SetPosition({-3, 1, 8});
    target->transform().SetEulerAngles({0, 90, 0});
    world.Step();
    ExpectNear(mapGo->transform().position(), {-3, 41, 8});
    ExpectNear(mapGo->transform().up(), {1, 0, 0});  // the heading points up
}

TEST_F(FollowRigTest, MinimapIntoATextureRegistersItAsASprite) {
    GameObject* mapGo = nullptr;
    {
        ActivationBatch batch;  // set the fields before Awake, as scene assembly does
        mapGo = GameObject::Create("Minimap");
        auto* map = mapGo->AddComponent<MinimapCamera>();
        map->textureSize = 256;
        map->spriteName = "MinimapView";
        map->target = &target->transform();
    }
    auto* map = mapGo->GetComponent<MinimapCamera>();
    ASSERT_TRUE(map->texture());
    EXPECT_TRUE(map->texture()->IsRenderTarget());
    EXPECT_EQ(map->texture()->width(), 256);
    EXPECT_EQ(map->camera()->targetTexture, map->texture());
    const Sprite* s = SpriteRegistry::Find("MinimapView");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->textureId, map->texture()->Id());
    Destroy(mapGo);
    world.Step();
    EXPECT_EQ(SpriteRegistry::Find("MinimapView"), nullptr);
}

}  // namespace
