// The look of the models: shadows that follow what casts them, pose names that are checked,
// extra poses added by name, water that moves and a volcano that smokes.
#include <cmath>
#include <string>

#include "art_fixture.h"
#include "core/art/animal_pose.h"
#include "engine/anim/animator_controller.h"
#include "engine/log/log.h"
#include "engine/object/transform.h"
#include "core/art/props.h"
#include "engine/render/scene/blob_shadow.h"
#include "engine/render/scene/particle_system.h"

namespace {

using art_test::ArtTest;
using engine::BlobShadow;

int ErrorsMentioning(const std::string& word) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Recent(200))
        n += l.level == engine::LogLevel::Error && l.text.find(word) != std::string::npos;
    return n;
}

using LookTest = ArtTest;

TEST_F(LookTest, AnAnimalsShadowFollowsItAndShrinksAndFadesAsItJumps) {
    engine::GameObject* fox = Animal(10);  // Fox Orange
    auto* shadow = fox->GetComponent<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    auto* poser = fox->GetComponent<core::AnimalPoser>();
    world.Step();
    const glm::vec2 restSize = shadow->currentSize();
    const float restStrength = shadow->currentStrength();
    EXPECT_GT(restStrength, 0.2f);
    EXPECT_NEAR(shadow->center().y, 0.0f, 0.05f) << "on the ground";

    // Moved and turned, the patch goes with it and stays on the ground under the body.
    fox->transform().SetPosition({3.0f, 0.0f, -2.0f});
    fox->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    world.Step();
    const glm::vec3 body = fox->FindChild("Body")->transform().position();
    EXPECT_NEAR(shadow->center().x, body.x, 0.2f);
    EXPECT_NEAR(shadow->center().z, body.z, 0.2f);
    EXPECT_NEAR(shadow->center().y, 0.0f, 0.05f);
    EXPECT_TRUE(shadow->bounds().Contains(shadow->center()));

    // A jump lifts the body: the patch shrinks and fades with the height, and comes back on
    // landing. (Set here as a pose would; the poser's Update writes it back on the next step.)
    engine::Transform& bodyT = fox->FindChild("Body")->transform();
    const glm::vec3 rest = bodyT.localPosition();
    bodyT.SetLocalPosition(rest + glm::vec3(0.0f, 0.5f, 0.0f));
    const glm::vec2 upSize = shadow->currentSize();
    const float upStrength = shadow->currentStrength();
    EXPECT_LT(upSize.x, restSize.x * 0.9f);
    EXPECT_LT(upStrength, restStrength * 0.75f);
    bodyT.SetLocalPosition(rest + glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(shadow->currentStrength(), 0.0f) << "gone high up";
    poser->Play("Jump");
    for (int i = 0; i < 90; ++i) world.Step();
    EXPECT_NEAR(shadow->currentSize().x, restSize.x, 0.02f);
    EXPECT_NEAR(shadow->currentStrength(), restStrength, 0.02f);

    // Standing on a raised floor the patch lies under its feet there, not at y = 0.
    fox->transform().SetPosition({0.0f, 2.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(shadow->center().y, 2.0f, 0.05f);
    EXPECT_NEAR(shadow->currentStrength(), restStrength, 0.02f);

    // On a fixed ground (the runner), a jump of the whole animal leaves the patch on the
    // ground, smaller and fainter.
    shadow->LieOnGround(0.0f);
    fox->transform().SetPosition({1.0f, 0.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(shadow->currentStrength(), restStrength, 0.02f);
    fox->transform().SetPosition({1.0f, 0.6f, 0.0f});
    EXPECT_NEAR(shadow->center().y, 0.0f, 0.05f);
    EXPECT_NEAR(shadow->center().x, 1.0f, 0.2f);
    EXPECT_LT(shadow->currentSize().x, restSize.x * 0.9f);
    EXPECT_LT(shadow->currentStrength(), restStrength * 0.75f);
}

TEST_F(LookTest, PropsAndHousesCastAPatchTheSizeOfTheirFootprint) {
    for (const char* name : {"HouseFox", "TreePine", "Rock"}) {
        SCOPED_TRACE(name);
        engine::GameObject* prop = Make(name);
        prop->transform().SetPosition({5.0f, 0.0f, 5.0f});
        auto* shadow = prop->GetComponent<BlobShadow>();
        ASSERT_NE(shadow, nullptr);
        world.Step();
        const engine::Bounds drawn = art_test::DrawnBounds(prop);
        EXPECT_NEAR(shadow->center().x, drawn.center().x, 0.3f);
        EXPECT_NEAR(shadow->center().z, drawn.center().z, 0.3f);
        EXPECT_GT(shadow->currentSize().x, drawn.size().x * 0.8f);
        // Scaled down (fitted to a place), the patch follows the scale.
        const float before = shadow->currentSize().x;
        prop->transform().SetLocalScale(glm::vec3(0.5f));
        EXPECT_NEAR(shadow->currentSize().x, before * 0.5f, before * 0.02f);
    }
    EXPECT_EQ(Make("Cloud")->GetComponent<BlobShadow>(), nullptr) << "clouds float too high";
}

TEST_F(LookTest, AnUnknownPoseNameIsAnErrorOnceAndTheAnimalStandsIdle) {
    engine::GameObject* wolf = Animal(16);
    auto* poser = wolf->GetComponent<core::AnimalPoser>();
    auto* model = wolf->GetComponent<core::AnimalModel>();
    engine::Log::Clear();
    poser->Play("Wlak");  // a typo
    for (int i = 0; i < 5; ++i) world.Step();
    EXPECT_EQ(ErrorsMentioning("'Wlak'"), 1) << "said once, not every frame";
    const core::AnimalPose idle = core::SampleAnimalPose(model->rig, "Idle", poser->phase());
    EXPECT_NEAR(model->rig.pose.legEuler[0].x, idle.legEuler[0].x, 0.5f);

    // Known names, synonyms and the layer prefix are no error.
    engine::Log::Clear();
    for (const char* ok : {"Walk", "run", "Base Layer.Eat", "Gallop", "Dead"}) {
        core::SampleAnimalPose(model->rig, ok, 0.3f);
        EXPECT_TRUE(core::IsAnimalPoseName(ok)) << ok;
    }
    EXPECT_EQ(engine::Log::Recent(50).size(), 0u);
    EXPECT_FALSE(core::IsAnimalPoseName("Wlak"));
}

core::AnimalPose Crouch(const core::AnimalRig&, float t) {
    core::AnimalPose p;
    p.bodyOffset.y = -0.2f * t;
    return p;
}

TEST_F(LookTest, ExtraPosesAreFoundByNameWithTheirLengthAndLooping) {
    ASSERT_TRUE(core::RegisterAnimalPose("TestCrouch", 0.5f, false, Crouch));
    struct Unregister {
        ~Unregister() { core::UnregisterAnimalPose("TestCrouch"); }
    } unregister;  // the table is the process's: leave it as it was
    EXPECT_FALSE(core::RegisterAnimalPose("TestCrouch", 0.5f, false, Crouch)) << "a name once";
    EXPECT_FALSE(core::RegisterAnimalPose("Walk", 0.5f, true, Crouch)) << "no built-in name";
    EXPECT_FALSE(core::RegisterAnimalPose("Bad", 0.0f, true, Crouch));
    EXPECT_TRUE(core::IsAnimalPoseName("base layer.testcrouch"));
    EXPECT_FLOAT_EQ(core::AnimalPoseLength("TestCrouch"), 0.5f);
    EXPECT_FALSE(core::AnimalPoseLoops("TestCrouch"));

    engine::GameObject* deer = Animal(6);
    auto* model = deer->GetComponent<core::AnimalModel>();
    engine::Log::Clear();
    core::ApplyAnimalPose(model->rig, "TestCrouch", 2.0f);  // clamped: not a loop
    EXPECT_FLOAT_EQ(model->rig.pose.bodyOffset.y, -0.2f);
    EXPECT_EQ(ErrorsMentioning("TestCrouch"), 0);
    auto controller = std::make_shared<engine::AnimatorController>("Animal");
    core::AddAnimalPoseStates(*controller);
    EXPECT_GE(controller->FindState("TestCrouch"), 0) << "controllers get the extra states";
}

TEST_F(LookTest, PondsShimmerAndTheVolcanoSmokes) {
    engine::GameObject* pond = Make("WaterPatch");
    auto* shimmer = pond->GetComponent<core::WaterShimmer>();
    ASSERT_NE(shimmer, nullptr);
    auto* surface = pond->FindChild("Surface")->GetComponent<engine::MeshRenderer>();
    engine::GameObject* other = Make("WaterPatch");
    EXPECT_NE(surface->mesh, other->FindChild("Surface")->GetComponent<engine::MeshRenderer>()->mesh)
        << "each pond shades its own copy";
    shimmer->Shade(0.0f);
    const std::vector<glm::vec4> before = surface->mesh->colors;
    const std::uint64_t version = surface->mesh->Version();
    shimmer->Shade(1.3f);
    EXPECT_NE(surface->mesh->colors, before) << "the light moves over the water";
    EXPECT_GT(surface->mesh->Version(), version) << "and the renderer hears of it";
    // A gentle shimmer: no facet goes far from its colour at rest.
    float most = 0.0f;
    for (std::size_t i = 0; i < before.size(); ++i)
        most = std::max(most, glm::length(glm::vec3(surface->mesh->colors[i] - before[i])));
    EXPECT_LT(most, 0.15f);

    engine::GameObject* volcano = Make("Volcano");
    auto* smoke = volcano->FindChild("Smoke")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    world.StepSeconds(3.0f);
    EXPECT_GT(smoke->particleCount(), 3);
    EXPECT_LE(smoke->particleCount(), 16);
    float highest = 0.0f;
    for (const auto& p : smoke->particles()) highest = std::max(highest, p.position.z);  // emits along +Z
    EXPECT_GT(highest, 0.3f) << "the smoke rises";
}

}  // namespace
