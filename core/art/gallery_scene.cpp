// The gallery: scene assembly only (GalleryPoseCycle is the one behaviour).
#include "core/art/gallery_scene.h"

#include <algorithm>
#include <string>

#include "core/art/animal_models.h"
#include "core/art/animal_pose.h"
#include "core/art/art.h"
#include "core/look/palette.h"
#include "core/art/props.h"
#include "core/scene_names.h"
#include "core/state/game_catalogue.h"
#include "engine/object/scene.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/time/time.h"

namespace core {

namespace {
namespace palette = core::look;

constexpr float kColumnGap = 1.75f;
constexpr float kRowGap = 2.6f;
constexpr int kColumns = 8;
constexpr int kRows = 6;  // four of animals (two families each), two more of props and houses

float ColumnX(int column) { return (float(column) - float(kColumns - 1) * 0.5f) * kColumnGap; }
float RowZ(int row) { return float(row) * kRowGap; }

void AddLabel(engine::GameObject* parent, const std::string& text, glm::vec3 at, float size = 0.2f) {
    auto* go = engine::GameObject::Create("Label " + text, parent);
    go->transform().SetPosition(at);
    auto* label = go->AddComponent<engine::TextMesh>();
    // Long names go on two lines so neighbours do not run into each other.
    std::string shown = text;
    if (const auto space = shown.find(' '); shown.size() > 12 && space != std::string::npos)
        shown[space] = '\n';
    label->text = shown;
    label->size = size;
    label->color = palette::Text();
    label->anchor = engine::TextMesh::Anchor::LowerCenter;
    label->billboard = true;
}

engine::Bounds BoundsOf(engine::GameObject* root) {
    engine::Bounds box;
    for (auto* mr : root->GetComponentsInChildren<engine::MeshRenderer>(true)) box.Encapsulate(mr->bounds());
    return box;
}

// Places a prop so it fits a `footprint` square (never enlarged), standing on the ground.
void FitProp(engine::GameObject* prop, glm::vec3 at, float footprint) {
    engine::Bounds box = BoundsOf(prop);
    if (box.IsEmpty()) return;
    const glm::vec3 size = box.size();
    const float scale = std::min(1.0f, footprint / std::max(size.x, size.z));
    prop->transform().SetLocalScale(glm::vec3(scale));
    box = BoundsOf(prop);
    prop->transform().SetPosition(prop->transform().position() +
                                  glm::vec3(at.x - box.center().x, at.y - box.min.y, at.z - box.center().z));
}

engine::GameObject* AddProp(engine::GameObject* parent, const std::string& name, glm::vec3 at,
                            float footprint) {
    engine::GameObject* prop =
        engine::Templates::Instantiate(name, at, engine::QuatFromEuler({0, 160, 0}), &parent->transform());
    if (!prop) return nullptr;
    FitProp(prop, at, footprint);
    AddLabel(parent, name, at + glm::vec3(0.0f, 0.02f, -0.8f), 0.17f);
    return prop;
}

void AddGround() {
    auto* ground = engine::GameObject::Create("Ground");
    // Wide enough that its edge is lost in the fog.
    ground->AddComponent<engine::MeshRenderer>(engine::MakePlane({260.0f, 220.0f}, palette::GrassLight(), 8));
    ground->transform().SetPosition({0.0f, -0.01f, RowZ(kRows - 1) * 0.5f + 6.0f});
    // A soil path along each row of animals (the cougars share theirs with the small props).
    for (int row = 0; row < 4; ++row) {
        auto* path = engine::GameObject::Create("Path " + std::to_string(row), ground);
        const float width = float(kColumns) * kColumnGap + 0.6f;
        path->AddComponent<engine::MeshRenderer>(engine::MakeBox({width, 0.02f, 1.35f}, palette::Soil()));
        path->transform().SetPosition({0.0f, 0.0f, RowZ(row) - 0.1f});
    }
}

// Trees, rocks and flowers round the edges, a pond, a fence along the front, clouds above.
void AddScenery(engine::GameObject* parent) {
    const float left = ColumnX(0) - 1.9f, right = ColumnX(kColumns - 1) + 1.9f;
    struct Item {
        const char* name;
        glm::vec3 at;
        float yaw;
    };
    const Item items[] = {
        {"TreeRound", {left, 0, RowZ(1)}, 10},
        {"TreePine", {left - 0.6f, 0, RowZ(3)}, 0},
        {"TreeBirch", {right, 0, RowZ(2)}, 40},
        {"TreePine", {right + 0.5f, 0, RowZ(4)}, 20},
        {"TreeRound", {right + 0.4f, 0, RowZ(0)}, 80},
        {"Rock", {left + 0.2f, 0, RowZ(0) - 0.4f}, 30},
        {"RockSmall", {left + 0.8f, 0, RowZ(2)}, 0},
        {"Bush", {right - 0.3f, 0, RowZ(1)}, 0},
        {"Flowers", {left + 0.5f, 0, RowZ(2) + 0.9f}, 0},
        {"Flowers", {right - 0.2f, 0, RowZ(3) + 0.8f}, 90},
        {"WaterPatch", {left - 0.3f, 0, RowZ(5)}, 20},
        {"TreeBirch", {left - 1.2f, 0, RowZ(5) + 2.0f}, 0},
    };
    for (const Item& it : items)
        engine::Templates::Instantiate(it.name, it.at, engine::QuatFromEuler({0, it.yaw, 0}),
                                       &parent->transform());
    for (int i = 0; i < 8; ++i)
        engine::Templates::Instantiate("Fence", {ColumnX(0) - 0.9f + 2.1f * float(i), 0, RowZ(0) - 1.3f},
                                       engine::QuatFromEuler({0, 0, 0}), &parent->transform());
    const glm::vec3 clouds[] = {
        {-6.0f, 5.5f, RowZ(5) + 5.0f}, {2.0f, 6.5f, RowZ(5) + 8.0f}, {8.0f, 5.0f, RowZ(5) + 4.0f}};
    for (const glm::vec3& at : clouds)
        engine::Templates::Instantiate("Cloud", at, engine::QuatFromEuler({0, 180, 0}), &parent->transform());
}

}  // namespace

void GalleryPoseCycle::Start() {
    current_ = -1;
    clock_ = 0.0f;
}

void GalleryPoseCycle::Update() {
    if (poses.empty()) return;
    auto* poser = GetComponent<AnimalPoser>();
    if (!poser) return;
    const int step = int(clock_ / hold);
    const int index = (start + step) % int(poses.size());
    if (index != current_) {
        current_ = index;
        poser->Play(poses[std::size_t(index)]);
    }
    clock_ += engine::Time::deltaTime;
}

void BuildGalleryScene() {
    RegisterArtTemplates();

    auto* sun = engine::GameObject::Create("Sun");
    sun->transform().SetEulerAngles(engine::Light::kDefaultSunEuler);
    sun->AddComponent<engine::Light>();

    const float depth = RowZ(kRows - 1);
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0.0f, 8.0f, -7.0f});
    camGo->transform().LookAt({0.0f, 0.0f, depth * 0.5f - 0.2f});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 56.0f;
    cam->backgroundColor = palette::Sky();
    cam->fogStart = 22.0f;
    cam->fogEnd = 70.0f;

    AddGround();

    // The animals: two families a row, facing the camera three-quarters on.
    const std::vector<std::string> poses = {"Idle", "Walk", "Trot", "Run", "Jump",
                                            "Eat",  "Swim", "Fall", "Hurt"};
    auto* animals = engine::GameObject::Create("Animals");
    for (int i = 0; i < GameCatalogue::kAnimalCount; ++i) {
        const int family = i / GameCatalogue::kAnimalsPerFamily, small = i % GameCatalogue::kAnimalsPerFamily;
        const int row = family / 2, column = (family % 2) * 4 + small;
        const glm::vec3 at(ColumnX(column), 0.0f, RowZ(row));
        const std::string name(GameCatalogue::PlayerName[std::size_t(i)]);
        engine::GameObject* animal = engine::Templates::Instantiate(
            name, at, engine::QuatFromEuler({0, 145, 0}), &animals->transform());
        if (!animal) continue;
        auto* cycle = animal->AddComponent<GalleryPoseCycle>();
        cycle->poses = poses;
        cycle->start = column;
        if (auto* poser = animal->GetComponent<AnimalPoser>()) poser->time = 0.37f * float(i);
        AddLabel(animals, name, at + glm::vec3(0.0f, 0.02f, -0.62f));
    }

    // The props: small ones beside the cougars, the games' pieces behind, the houses at the back.
    auto* props = engine::GameObject::Create("Props");
    const char* small[] = {"Coin", "Marker", "FoodMeat", "FoodPlant"};
    for (int i = 0; i < 4; ++i) AddProp(props, small[i], {ColumnX(4 + i), 0.0f, RowZ(3)}, 1.0f);
    const char* pieces[] = {"ObstacleBarrier", "ObstacleLog",     "Monster",       "ZigzagRoad",
                            "ZigzagCorner",    "BreakerBlockRed", "BreakerPaddle", "BreakerBall"};
    for (int i = 0; i < kColumns; ++i) AddProp(props, pieces[i], {ColumnX(i), 0.0f, RowZ(4)}, 1.3f);
    for (int tag = 0; tag < GameCatalogue::kFamilyCount; ++tag)
        AddProp(props, HouseTemplateName(tag), {ColumnX(tag), 0.0f, RowZ(5)}, 1.6f);
    AddProp(props, "Volcano", {ColumnX(7), 0.0f, RowZ(5)}, 1.6f);
    AddScenery(props);
}

void RegisterGalleryScene() {
    RegisterArtTemplates();
    engine::SceneManager::Register(core::kGalleryScene, BuildGalleryScene);
}

}  // namespace core
