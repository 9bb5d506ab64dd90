// The animal models: every catalogue animal as a template with its rig, family shapes that
// differ, variants that differ in colour, the young smaller, antlers where they belong.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "art_fixture.h"
#include "engine/physics/collider.h"

namespace {

using art_test::ArtTest;
using art_test::DrawnBounds;
using art_test::MeanColor;
using core::AnimalModel;
using core::GameCatalogue;
using engine::GameObject;
using engine::MeshRenderer;

using ModelTest = ArtTest;

TEST_F(ModelTest, EveryCatalogueAnimalIsATemplateWithItsRig) {
    for (int i = 0; i < GameCatalogue::kAnimalCount; ++i) {
        const std::string name(GameCatalogue::PlayerName[std::size_t(i)]);
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::Templates::Exists(name));
        GameObject* root = Make(name);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, name);
        EXPECT_EQ(core::AnimalIndexOf(name), i);

        auto* model = root->GetComponent<AnimalModel>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->animalIndex, i);
        EXPECT_EQ(model->family, i / GameCatalogue::kAnimalsPerFamily);
        EXPECT_EQ(model->familyName, GameCatalogue::PetBigName[std::size_t(model->family)]);
        EXPECT_TRUE(model->rig.valid());
        EXPECT_NE(root->GetComponent<core::AnimalPoser>(), nullptr);

        // The parts other code looks for, by name, directly under the root.
        for (const char* part : {"Body", "Head", "Tail", "LegFrontLeft", "LegFrontRight", "LegBackLeft",
                                 "LegBackRight", "CameraTarget"}) {
            GameObject* child = root->FindChild(part);
            ASSERT_NE(child, nullptr) << part;
            EXPECT_EQ(child->transform().parent(), &root->transform()) << part;
        }
        GameObject* head = root->FindChild("Head");
        EXPECT_EQ(&head->transform(), model->rig.head.get());
        EXPECT_NE(head->FindChild("EarLeft"), nullptr);
        EXPECT_NE(head->FindChild("EarRight"), nullptr);
        // The head's own collider (task zones react to it by name) wraps the head.
        auto* headCollider = head->GetComponent<engine::SphereCollider>();
        ASSERT_NE(headCollider, nullptr);
        EXPECT_GT(headCollider->radius, 0.05f);

        // Every part but the camera target draws a valid, non-empty mesh.
        const auto renderers = root->GetComponentsInChildren<MeshRenderer>();
        // Each leg bends at a knee or hock: its lower part is its child, pivoting there.
        for (const char* leg : {"LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"}) {
            GameObject* lower = root->FindChild(leg)->FindChild(std::string(leg) + "Lower");
            ASSERT_NE(lower, nullptr) << leg;
            EXPECT_LT(lower->transform().localPosition().y, -0.05f) << leg << ": the knee is partway down";
        }
        // Long tails come in segments, a child of the piece before.
        const GameObject* mid = root->FindChild("Tail")->FindChild("TailMid");
        const std::size_t segments = mid ? (mid->FindChild("TailTip") ? 2u : 1u) : 0u;
        const int family = i / GameCatalogue::kAnimalsPerFamily;
        const bool longTail = family == 2 || family == 3 || family == 4 || family == 6;  // fox, cats, wolf
        EXPECT_EQ(segments, longTail ? 2u : 0u);
        // body, head, two ears, tail (and its segments), four legs with their lower parts
        EXPECT_EQ(renderers.size(), 13u + segments);
        for (const MeshRenderer* mr : renderers) {
            ASSERT_TRUE(mr->mesh);
            std::string why;
            EXPECT_TRUE(mr->mesh->IsValid(&why)) << mr->gameObject()->name << ": " << why;
            EXPECT_GT(mr->mesh->TriangleCount(), 0u);
        }
        EXPECT_EQ(root->FindChild("CameraTarget")->GetComponent<MeshRenderer>(), nullptr);
    }
}

TEST_F(ModelTest, StandsOnTheGroundFacingForwardWithTheCameraTargetAboveBehindTheHead) {
    for (int i = 0; i < GameCatalogue::kAnimalCount; ++i) {
        SCOPED_TRACE(std::string(GameCatalogue::PlayerName[std::size_t(i)]));
        GameObject* root = Animal(i);
        const engine::Bounds box = DrawnBounds(root);
        EXPECT_NEAR(box.min.y, 0.0f, 0.03f) << "feet on the ground";
        EXPECT_GT(box.size().z, box.size().x) << "longer than wide";
        auto* model = root->GetComponent<AnimalModel>();
        const glm::vec3 head = model->rig.head->position(), tail = model->rig.tail->position();
        EXPECT_GT(head.z, tail.z) << "the head is at the front (+Z)";
        const glm::vec3 target = root->FindChild("CameraTarget")->transform().position();
        const engine::Bounds headBox = root->FindChild("Head")->GetComponent<MeshRenderer>()->bounds();
        EXPECT_LT(target.z, head.z);
        if (!model->rig.valid()) continue;
        // Above the head itself (antlers may rise higher).
        EXPECT_GT(target.y, head.y + 0.1f * model->rig.size);
        EXPECT_LT(target.y, headBox.max.y + 1.0f);
        engine::Destroy(root);
        world.Step();
    }
}

TEST_F(ModelTest, FamiliesHaveDistinctSilhouettes) {
    // The plainest grown animal of each family: proportions (height/length, width/length) and size.
    const int kStandard[GameCatalogue::kFamilyCount] = {0, 6, 10, 13, 18, 23, 24};
    std::array<glm::vec3, GameCatalogue::kFamilyCount> shape{};
    for (int f = 0; f < GameCatalogue::kFamilyCount; ++f) {
        const glm::vec3 s = DrawnBounds(Animal(kStandard[f])).size();
        shape[std::size_t(f)] = {s.y / s.z, s.x / s.z, s.z};
    }
    for (int a = 0; a < GameCatalogue::kFamilyCount; ++a)
        for (int b = a + 1; b < GameCatalogue::kFamilyCount; ++b) {
            const glm::vec3 d = shape[std::size_t(a)] - shape[std::size_t(b)];
            EXPECT_GT(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.05f)
                << GameCatalogue::PetBigName[std::size_t(a)] << " vs "
                << GameCatalogue::PetBigName[std::size_t(b)];
        }
    // A few facts anyone would check: deer stand tall, boars are stocky, moose are the biggest.
    EXPECT_GT(shape[1].x, shape[0].x * 1.5f) << "deer taller for their length than boars";
    const float moose = DrawnBounds(Animal(kStandard[5])).size().y;
    for (int f = 0; f < GameCatalogue::kFamilyCount; ++f) {
        if (f == 5) continue;
        EXPECT_GT(moose, DrawnBounds(Animal(kStandard[f])).size().y)
            << GameCatalogue::PetBigName[std::size_t(f)];
    }
}

TEST_F(ModelTest, VariantsDifferInColour) {
    for (int f = 0; f < GameCatalogue::kFamilyCount; ++f) {
        std::array<glm::vec4, 4> coat{};
        for (int s = 0; s < GameCatalogue::kAnimalsPerFamily; ++s) {
            GameObject* root = Animal(GameCatalogue::AnimalIndex(f, s));
            coat[std::size_t(s)] = MeanColor(root->FindChild("Body")->GetComponent<MeshRenderer>());
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_GT(art_test::Distance(coat[std::size_t(a)], coat[std::size_t(b)]), 0.04f)
                    << GameCatalogue::PlayerName[std::size_t(GameCatalogue::AnimalIndex(f, a))] << " vs "
                    << GameCatalogue::PlayerName[std::size_t(GameCatalogue::AnimalIndex(f, b))];
    }
    // The pale ones are pale, the black ones dark.
    auto brightness = [&](const char* name) {
        const glm::vec4 c = MeanColor(Make(name)->FindChild("Body")->GetComponent<MeshRenderer>());
        return (c.r + c.g + c.b) / 3.0f;
    };
    for (const char* pale :
         {"Deer Albine", "Fox Snow", "Tiger White", "Tiger Albine", "Wolf White", "Moose Albino"})
        EXPECT_GT(brightness(pale), 0.8f) << pale;
    for (const char* dark : {"Boar Black", "Fox Black", "Wolf Black", "Moose Black", "Cougar Thin Panther"})
        EXPECT_LT(brightness(dark), 0.35f) << dark;
}

TEST_F(ModelTest, TheYoungAreSmallAndOnlyBullsAndTheStagCarryAntlers) {
    struct Pair {
        const char* young;
        const char* adult;
    };
    for (const Pair& p : {Pair{"Deer Fawn", "Deer Female"}, Pair{"Moose Baby", "Moose Female"},
                          Pair{"Cougar Cub", "Cougar"}}) {
        const float young = DrawnBounds(Make(p.young)).size().z, adult = DrawnBounds(Make(p.adult)).size().z;
        EXPECT_LT(young, adult * 0.75f) << p.young;
    }
    // Antlers make the head much taller than the same family's without.
    auto headHeight = [&](const char* name) {
        return Make(name)->FindChild("Head")->GetComponent<MeshRenderer>()->mesh->GetBounds().size().y;
    };
    EXPECT_GT(headHeight("Deer Male"), headHeight("Deer Female") * 1.4f);
    EXPECT_GT(headHeight("Moose Black"), headHeight("Moose Female") * 1.3f);
    EXPECT_GT(headHeight("Moose Albino"), headHeight("Moose Female") * 1.3f);
    // The fennec's ears are far bigger than the other foxes'.
    auto earHeight = [&](const char* name) {
        return Make(name)
            ->FindChild("Head/EarLeft")
            ->GetComponent<MeshRenderer>()
            ->mesh->GetBounds()
            .size()
            .y;
    };
    EXPECT_GT(earHeight("Fox Fennec"), earHeight("Fox Orange") * 1.5f);
}

TEST_F(ModelTest, CopiesShareMeshesAndUnknownIndexesBuildNothing) {
    GameObject* a = Animal(3);
    GameObject* b = Animal(3);
    EXPECT_EQ(a->FindChild("Body")->GetComponent<MeshRenderer>()->mesh,
              b->FindChild("Body")->GetComponent<MeshRenderer>()->mesh);
    EXPECT_EQ(core::BuildAnimalModel(-1), nullptr);
    EXPECT_EQ(core::BuildAnimalModel(GameCatalogue::kAnimalCount), nullptr);
    EXPECT_EQ(core::AnimalIndexOf("Boar Purple"), -1);
}

}  // namespace
