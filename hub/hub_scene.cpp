// The town map's assembly: ground, paths, river and scenery, the seven houses in animal-tag
// order with their yards, markers, close-up points and lock clouds, the volcano, the gift, the
// cameras and the hub's controllers. The interface is built in hub_ui.cpp.
#include "hub/hub_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "ads/ads_scene.h"
#include "ads/ads_vedio.h"
#include "ads/ui_more_games.h"
#include "ads/ui_panel_top_ads.h"
#include "core/art/props.h"
#include "core/audio/game_sounds.h"
#include "core/backkey/game_control.h"
#include "core/boot/fade_in.h"
#include "core/boot/scene_controller.h"
#include "core/look/look.h"
#include "core/scene_names.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/mesh.h"
#include "engine/render/scene/camera.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/time/application.h"

#include "core/state/game_prefs_key.h"
#include "engine/flow/static_ops.h"
#include "engine/object/static_reset.h"
#include "engine/text/localization.h"
#include "engine/time/time.h"
#include "engine/ui/tweens.h"
#include "hub/hub_rules.h"
#include "hub/hub_sounds.h"
#include "hub/map.h"
#include "hub/panels.h"

namespace hub {

using engine::GameObject;
namespace look = core::look;

namespace {

// BuildGround uses these positions as local to the map and BuildHouse as world positions. The two
// agree because the map root keeps its default transform.
struct HouseSpot {
    glm::vec3 at;
    float yaw;  // the house faces the camera (-Z) turned by this many degrees
};
// By animal tag: five houses on the main meadow, the Moose and Cougar across the river.
constexpr HouseSpot kHouses[7] = {
    {{-13.0f, 0, 5.5f}, 15}, {{-5.0f, 0, 8.0f}, 0},   {{2.5f, 0, 5.0f}, -10},   {{-11.0f, 0, -4.5f}, 20},
    {{-2.5f, 0, -4.0f}, 0},  {{12.0f, 0, 7.0f}, -15}, {{13.0f, 0, -4.0f}, -20},
};
// Centre line of the river. The water, the bridge, the far meadow and the path ends are all placed
// from it, and the houses with tags 5 and 6 must stay to its right, the others to its left.
constexpr float kRiverX = 7.0f;

// A prop at a local position and turn under its parent.
GameObject* Prop(const char* name, glm::vec3 at, float yaw, GameObject* parent, float scale = 1.0f) {
    // The result is null when the template cannot be instantiated, so callers that go on to use
    // the prop test it first.
    GameObject* p = engine::Templates::Instantiate(name, &parent->transform());
    if (!p) return nullptr;
    p->transform().SetLocalPosition(at);
    p->transform().SetLocalEulerAngles({0, yaw, 0});
    if (scale != 1.0f) p->transform().SetLocalScale(glm::vec3(scale));
    return p;
}

GameObject* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       glm::vec3 localPos, engine::Material material = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    o->transform().SetLocalPosition(localPos);
    return o;
}

std::shared_ptr<engine::AnimatorController> CloudController() {
    // Built on the first call and then shared by every lock cloud, also when the scene is built
    // again.
    static std::shared_ptr<engine::AnimatorController> c;
    if (c) return c;
    c = std::make_shared<engine::AnimatorController>("LockCloud");
    c->AddTrigger("OpenCloud");
    c->AddState("Idle", 4.0f, true);
    c->AddState("Open", 1.0f);
    // Without this a second trigger during the opening would start the "Open" state over.
    c->AddAnyStateTransition("Open").If("OpenCloud").CanTransitionToSelf(false);
    return c;
}

// The lock cloud: puffs that drift while idle and rise and swell when "Open" plays.
class CloudPuffs : public engine::Component {
    WT_COMPONENT(CloudPuffs)
public:
    glm::vec3 base{0.0f};
    float clock = 0.0f;
    // Update places the cloud relative to this point each frame. Adding the offsets to the current
    // position instead would make them pile up. BuildHouse sets the position before it adds this
    // component.
    void Start() override { base = transform().localPosition(); }
    void Update() override {
        clock += engine::Time::deltaTime;
        auto* anim = GetComponent<engine::Animator>();
        float open = 0.0f;
        if (anim) {
            const engine::AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo();
            // Capped at 1 so the cloud stops at its full height once the state has played through.
            // With no animator, or in another state, open stays 0 and the cloud only bobs.
            if (s.name == "Open") open = std::min(1.0f, s.normalizedTime);
        }
        // The bob is 0.15 units up and down, with a period of about 4.8 seconds (2 pi / 1.3).
        const float bob = 0.15f * std::sin(clock * 1.3f);
        // Halfway through the opening, open is 0.5: the cloud has risen 2 units and is scaled to
        // 1.4.
        transform().SetLocalPosition(base + glm::vec3(0, bob + 4.0f * open, 0));
        transform().SetLocalScale(glm::vec3(1.0f + 0.8f * open));
    }
};

void BuildGround(GameObject* map) {
    GameObject* ground =
        MeshObject("Ground", map, engine::MakePlane({96.0f, 76.0f}, look::GrassLight(), 16), {0, 0, 1.0f});
    // The walkable surface is taken from this plane alone. The river, houses, trees and ponds
    // shape it through their own obstacle components.
    ground->AddComponent<engine::NavMeshSurface>()->includeChildren = false;
    // Darker grass beyond the river.
    MeshObject("FarMeadow", map, engine::MakeBox({42.0f, 0.02f, 76.0f}, look::GrassDark()),
               {kRiverX + 22.5f, 0.005f, 1.0f});

    // The river, with its banks carved out of the walkable ground, and a bridge.
    GameObject* river = MeshObject("River", map, engine::MakeBox({3.0f, 0.04f, 76.0f}, look::WaterShallow()),
                                   {kRiverX, 0.01f, 1.0f});
    auto* ob = river->AddComponent<engine::NavMeshObstacle>();
    // The obstacle is 0.4 wider than the water, which keeps animals 0.2 away from each bank.
    ob->size = {3.4f, 2.0f, 76.0f};
    // Thicker and a little higher than the shallow water, so the deep strip shows on top of it.
    MeshObject("RiverDeep", map, engine::MakeBox({1.2f, 0.05f, 76.0f}, look::WaterDeep()),
               {kRiverX, 0.012f, 1.0f});
    MeshObject("Bridge", map, engine::MakeBox({4.4f, 0.25f, 2.2f}, look::Wood()), {kRiverX, 0.12f, 1.5f});

    // Soil paths from the square to every house.
    GameObject* paths = GameObject::Create("Paths", map);
    // The same point is written again in BuildHouse, which turns the fence gap towards it. Change
    // both together.
    const glm::vec3 square{-3.0f, 0.0f, 1.0f};
    MeshObject("Square", paths, engine::MakeCylinder(3.0f, 0.03f, look::Soil(), 24),
               square + glm::vec3(0, 0.015f, 0));
    for (int tag = 0; tag < 7; ++tag) {
        glm::vec3 to = kHouses[tag].at;
        // This first leg ends at x = 5, just under the near end of the bridge, which reaches from
        // 4.8 to 9.2. The second loop adds the leg from the far side to each house.
        if (tag >= 5) to = {kRiverX - 2.0f, 0, 1.5f};  // the houses over the river share the bridge
        const glm::vec3 d = to - square;
        const float len = glm::length(glm::vec2(d.x, d.z));
        GameObject* p =
            MeshObject("Path" + std::to_string(tag), paths, engine::MakeBox({1.3f, 0.02f, len}, look::Soil()),
                       square + d * 0.5f + glm::vec3(0, 0.012f, 0));
        // The box is long in z, and this yaw turns z onto the direction d. For the bridge d is (8,
        // 0, 0.5), which gives a turn of about 86 degrees and a length of about 8.02.
        p->transform().SetLocalEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
    }
    // The second leg for the two houses across the river, from x = 9 under the far end of the
    // bridge to the house.
    for (int tag = 5; tag < 7; ++tag) {
        const glm::vec3 from{kRiverX + 2.0f, 0, 1.5f};
        const glm::vec3 d = kHouses[tag].at - from;
        const float len = glm::length(glm::vec2(d.x, d.z));
        GameObject* p = MeshObject("Path" + std::to_string(tag) + "b", paths,
                                   engine::MakeBox({1.3f, 0.02f, len}, look::Soil()),
                                   from + d * 0.5f + glm::vec3(0, 0.012f, 0));
        p->transform().SetLocalEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
    }
}

void BuildScenery(GameObject* map) {
    GameObject* s = GameObject::Create("Scenery", map);
    // One row of the table below: template name, place on the map, turn in degrees and uniform
    // scale.
    struct Item {
        const char* name;
        glm::vec3 at;
        float yaw, scale;
    };
    const Item items[] = {
        {"TreePine", {-22, 0, 13}, 0, 1.3f},    {"TreeRound", {-18, 0, 14}, 30, 1.2f},
        {"TreePine", {-9, 0, 15}, 10, 1.4f},    {"TreeBirch", {-1, 0, 14}, 40, 1.2f},
        {"TreeRound", {4, 0, 13}, 0, 1.3f},     {"TreePine", {9, 0, 15}, 0, 1.4f},
        {"TreeRound", {17, 0, 14}, 60, 1.2f},   {"TreePine", {22, 0, 12}, 0, 1.3f},
        {"TreeBirch", {-24, 0, 3}, 0, 1.2f},    {"TreePine", {-23, 0, -7}, 20, 1.3f},
        {"TreeRound", {-19, 0, -12}, 0, 1.1f},  {"TreeBirch", {5, 0, -12}, 0, 1.1f},
        {"TreePine", {19, 0, -11}, 0, 1.2f},    {"TreeRound", {23, 0, 2}, 0, 1.2f},
        {"TreeBirch", {-7, 0, 2.5f}, 0, 0.9f},  {"Rock", {-16, 0, 0}, 0, 1.2f},
        {"Rock", {5, 0, -1}, 40, 1.0f},         {"RockSmall", {-8, 0, -9}, 0, 1.0f},
        {"RockSmall", {16, 0, 2}, 0, 1.2f},     {"Rock", {20, 0, -7}, 70, 1.3f},
        {"Bush", {-15, 0, -9}, 0, 1.2f},        {"Bush", {1, 0, -9}, 0, 1.1f},
        {"Bush", {9.5f, 0, 10}, 0, 1.1f},       {"Flowers", {-3, 0, 4}, 0, 1.2f},
        {"Flowers", {-9, 0, 1}, 30, 1.0f},      {"Flowers", {15, 0, -9}, 0, 1.1f},
        {"WaterPatch", {-19, 0, -3}, 20, 1.3f}, {"WaterPatch", {3, 0, -10.5f}, -10, 1.1f},
    };
    for (const Item& it : items) {
        GameObject* p = Prop(it.name, it.at, it.yaw, s, it.scale);
        if (!p) continue;
        // Trees, rocks and ponds stand in the animals' way.
        const std::string n = it.name;
        // The choice goes by template name, so a new kind of item gets the tree-sized obstacle
        // unless it is named here. Ponds get a wide, low one instead.
        if (n != "Flowers" && n != "Bush") {
            auto* ob = p->AddComponent<engine::NavMeshObstacle>();
            ob->size = n == "WaterPatch" ? glm::vec3(3.1f, 1.0f, 2.3f) : glm::vec3(1.0f, 3.0f, 1.0f);
            ob->center = {0, 0.5f, 0};
        }
    }
    // Clouds drift high over the map.
    const glm::vec3 clouds[] = {{-16, 11, 12}, {-2, 12.5f, 16}, {10, 11.5f, 13}, {20, 12, 5}, {-22, 12, -2}};
    for (const glm::vec3& at : clouds) Prop("Cloud", at, 180, s, 1.6f);
}

// Distance from p to the segment a-b on the ground plane.
float GroundDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec2 P(p.x, p.z), A(a.x, a.z), B(b.x, b.z);
    const glm::vec2 ab = B - A;
    // t is how far along the segment the nearest point lies, held between 0 and 1 so that it never
    // leaves the ends. The small floor avoids a division by zero when a and b coincide.
    const float t = glm::clamp(glm::dot(P - A, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(P - (A + ab * t));
}

void BuildFence(GameObject* house, glm::vec3 pathEnd) {
    // A yard behind and beside the house, open to the front: five sections along the back, two
    // down each side, leaving a gap where the path comes in. `pathEnd` is where the house's
    // path leads, in the house's own frame.
    GameObject* fence = GameObject::Create("Fence", house);
    auto section = [&](glm::vec3 at, float yaw) {
        // Sections closer than 1.2 to the path are left out. For the Wolf house the path runs to
        // (-0.5, 0, 5) in its own frame, out through the back row: the sections at x = 0 and x =
        // -1.5 lie 0.33 and 1.16 from it and are dropped, while the one at x = 1.5 lies 1.82 away
        // and stays.
        if (GroundDistance(at, glm::vec3(0.0f), pathEnd) < 1.2f) return;
        Prop("Fence", at, yaw, fence, 0.75f);
    };
    for (int i = -2; i <= 2; ++i) section({1.5f * float(i), 0, 3.3f}, 0);
    for (int side : {-1, 1})
        for (float z : {2.55f, 1.05f}) section({float(side) * 3.75f, 0, z}, 90);
}

// Builds a house under one root and hands its parts to PLayerHouseGround at the end, once they
// exist. A missing template costs the model or the marker, but the house is still made and
// returned.
PLayerHouseGround* BuildHouse(GameObject* map, int tag, int floorLayer) {
    const HouseSpot& spot = kHouses[tag];
    GameObject* root = GameObject::Create(HouseObjectName(tag), map);
    root->transform().SetPosition(spot.at);
    root->transform().SetEulerAngles({0, spot.yaw, 0});

    GameObject* model = Prop(core::HouseTemplateName(tag).c_str(), {0, 0, 0}, 180, root);
    if (model) {
        model->name = "Model";
        auto* ob = model->AddComponent<engine::NavMeshObstacle>();
        ob->size = {3.0f, 4.0f, 3.0f};
        ob->center = {0, 1.5f, 0};
    }
    {
        const glm::vec3 square{-3.0f, 0.0f, 1.0f};
        // Must follow the same split as the paths in BuildGround: houses with tags 5 and 6 look to
        // the far end of the bridge, the others to the square.
        const glm::vec3 to = tag >= 5 ? glm::vec3(kRiverX + 2.0f, 0, 1.5f) : square;
        // Subtracting the house's position and undoing its yaw turns a map point into the house's
        // own frame, in which the fence sections are given.
        BuildFence(root, glm::inverse(engine::QuatFromEuler({0, spot.yaw, 0})) * (to - spot.at));
    }

    // The tap box (the house's ground): a touch area on "Floor" covering house and yard.
    GameObject* tap = GameObject::Create("Ground", root);
    tap->layer = floorLayer;
    auto* box = tap->AddComponent<engine::BoxCollider>();
    // The box reaches from 3.4 in front of the house to 2.2 behind its centre, so more of the
    // front yard than of the back answers a tap.
    box->center = {0, 1.4f, -0.6f};
    box->size = {5.2f, 3.2f, 5.6f};

    GameObject* site =
        MeshObject("Site", root, engine::MakeCylinder(2.7f, 0.03f, look::Soil(), 28), {0, 0.02f, -1.0f});

    // The holder carries the height above the house, which leaves the marker's own position free
    // for the bobbing tween to run between 0 and 0.45.
    GameObject* holder = GameObject::Create("AvatorHolder", root);
    holder->transform().SetLocalPosition({0, 3.4f, -0.4f});
    GameObject* marker = Prop("Marker", {0, 0, 0}, 0, holder, 2.2f);
    if (marker) {
        marker->name = "Petavator";
        auto* bob = marker->AddComponent<engine::TweenPosition>();
        bob->from = {0, 0, 0};
        bob->to = {0, 0.45f, 0};
        bob->duration = 0.7f;
        bob->ease = engine::Ease::InOutSine;
        bob->style = engine::TweenStyle::PingPong;
        // Starts hidden; the house component receives it below as petavator.
        marker->SetActive(false);
    }

    // The close-up: in front of the house, a little to its right, so the house sits left of the
    // house panel.
    GameObject* close = GameObject::Create("CameraMove", root);
    // Eye and aim are offsets turned by the house's yaw, so every house is seen from the same
    // side. For the Deer house at (-5, 0, 8) with no turn, the eye is at (-2.6, 3.6, 0.6) and the
    // aim at (-2.4, 1.2, 8).
    const glm::vec3 eye =
        spot.at + glm::vec3(engine::QuatFromEuler({0, spot.yaw, 0}) * glm::vec3(2.4f, 3.6f, -7.4f));
    const glm::vec3 aim =
        spot.at + glm::vec3(engine::QuatFromEuler({0, spot.yaw, 0}) * glm::vec3(2.6f, 1.2f, 0.0f));
    // These are world positions, so the world setters are needed here; the local ones would apply
    // the root's place and turn a second time.
    close->transform().SetPosition(eye);
    close->transform().SetRotation(engine::LookRotation(aim - eye));

    // Roaming spots: stepping stones in the yard.
    GameObject* spots = GameObject::Create("RandomPosition", root);
    const glm::vec3 stones[] = {
        {-2.2f, 0, -2.4f}, {2.2f, 0, -2.6f}, {0.0f, 0, -3.4f}, {-2.6f, 0, 0.6f}, {2.6f, 0, 0.4f}};
    for (int i = 0; i < 5; ++i)
        MeshObject("Spot" + std::to_string(i), spots, engine::MakeCylinder(0.32f, 0.04f, look::Stone(), 10),
                   stones[i] + glm::vec3(0, 0.03f, 0));

    auto* house = root->AddComponent<PLayerHouseGround>();
    house->player_tag = tag;
    house->targetrandomposition = spots;
    house->cameramoveposition = close;
    // Null when the marker template could not be made.
    house->petavator = marker;
    house->site = site;

    // Houses below this tag get no lock object, and their lockobj is left as it was.
    if (tag >= core::GameCatalogue::kFirstLockedHouse) {
        GameObject* lock = GameObject::Create("Lock", root);
        GameObject* cloud = GameObject::Create("Cloud", lock);
        cloud->transform().SetLocalPosition({0, 2.2f, -0.4f});
        const glm::vec3 puffs[] = {
            {-1.4f, 0, 0}, {1.3f, 0.3f, 0.2f}, {0, 0.9f, -0.3f}, {0.2f, -0.2f, -1.2f}, {-0.4f, 0.4f, 1.2f}};
        int n = 0;
        for (const glm::vec3& p : puffs) {
            // Turns of 0, 70, 140, 210 and 280 degrees keep five copies of one template from
            // looking alike.
            GameObject* c = Prop("Cloud", p, float(n * 70), cloud, 1.4f);
            if (c) c->name = "Puff" + std::to_string(n);
            ++n;
        }
        // CloudPuffs looks for this animator on its own object, so both belong on the cloud and
        // not on the lock above it.
        cloud->AddComponent<engine::Animator>(CloudController());
        cloud->AddComponent<CloudPuffs>();
        // Shown from the first frame while the house is locked (the marker sequence keeps it so).
        lock->SetActive(!core::GamePrefsKey::GetMapIsUnLock(tag));
        house->lockobj = lock;
    }
    return house;
}

// Without the template there is no volcano at all: no tap box, sparks or Volcanic component.
void BuildVolcano(GameObject* map, int floorLayer) {
    GameObject* v = Prop("Volcano", {16.5f, 0, -10.5f}, 200, map, 1.4f);
    if (!v) return;
    v->layer = floorLayer;
    auto* box = v->AddComponent<engine::BoxCollider>();
    box->center = {0, 1.2f, 0};
    box->size = {3.0f, 2.6f, 3.0f};
    GameObject* sparks = GameObject::Create("Sparks", v);
    sparks->transform().SetLocalPosition({0, 2.3f, 0});
    // Tipped a quarter turn so that the sparks leave upwards.
    sparks->transform().SetLocalEulerAngles({-90, 0, 0});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // The system stays quiet until it is told to play, and does not repeat. With a rate of 0, all
    // its particles come from the single burst of 24.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 24}};
    ps->startLifetime = {0.6f, 1.1f};
    ps->startSpeed = {2.5f, 4.5f};
    ps->startSize = {0.15f, 0.3f};
    ps->startColor = {look::Lava(), look::Coin()};
    ps->gravityModifier = 0.8f;
    ps->shapeAngle = 30.0f;
    ps->shapeRadius = 0.3f;
    ps->colorOverLifetime = true;
    auto* vol = v->AddComponent<Volcanic>();
    vol->particlesystem = ps;
}

// The first visit of the run shows the more-games panel; later visits do not.
bool gMoreGamesShown = false;
// The flag lives outside the scene so that it survives a rebuild of the hub; only this reset puts
// it back.
void ResetRun() { gMoreGamesShown = false; }
WT_STATIC_RESET(ResetRun);

}  // namespace

const char* HouseObjectName(int tag) {
    // The order is the animal tag and must match kHouses. A tag outside 0 to 6 gives an empty
    // name.
    static const char* names[7] = {"BoarHouse", "DeerHouse",  "FoxHouse",   "TigerHouse",
                                   "WolfHouse", "MooseHouse", "CougarHouse"};
    return tag >= 0 && tag < 7 ? names[tag] : "";
}

// Notes which panels are showing, lets HubBackStep choose one and calls that panel's own close.
// GameControl calls it through sceneBack, which BuildHubScene sets.
void HubBackKey() {
    OpenPanels open;
    // A controller missing from the scene leaves its flags false. The switch below relies on this:
    // it uses an instance without a test because its step can be chosen only if that instance was
    // found here.
    if (UIControl* c = UIControl::instance.get()) {
        open.moreApp = IsShown(c->MoreAppPanel);
        open.ratePanel = IsShown(c->RatePanel);
    }
    if (UIShop* s = UIShop::instance.get()) open.shop = IsShown(s->panelshop);
    if (ads::UIMoreGames* m = ads::UIMoreGames::instance.get()) open.moreGames = IsShown(m->CloseButton);
    if (UIShop* s = UIShop::instance.get()) open.noCoin = IsShown(s->Panel_NoCoin);
    if (UIUpgrade* u = UIUpgrade::instance.get()) open.levelUp = IsShown(u->_panel);
    if (UITask* t = UITask::instance.get()) open.taskCard = IsShown(t->paneltask) && !t->rewarding;
    if (UILevel* l = UILevel::instance.get()) {
        open.levelInfo = IsShown(l->levelinfo);
        open.level = IsShown(l->panel);
    }
    if (UIControl* c = UIControl::instance.get()) {
        open.setting = IsShown(c->setting);
        open.social = IsShown(c->facebook);
    }
    // The close-up's panel, once the flight has ended (a flight under way finishes first).
    if (UIHouse* h = UIHouse::instance.get()) open.house = h->isOpen();
    // While the camera is flying and the house panel is not yet open, the press is dropped.
    // Otherwise a press in mid-flight could fall through to Quit.
    if (PlayerSceneMainManager* m = PlayerSceneMainManager::instance.get();
        m && m->is_movecamera && !open.house)
        return;
    switch (HubBackStep(open)) {
        case HubBack::MoreApp:
            UIControl::instance->CloseMoreApp();
            break;
        case HubBack::RatePanel:
            UIControl::instance->CloseRatePanel();
            break;
        case HubBack::Shop:
            UIShop::instance->ButtonClose();
            break;
        case HubBack::MoreGames:
            ads::UIMoreGames::instance->CloseMore();
            break;
        case HubBack::NoCoin:
            UIShop::instance->CloseNoCoin();
            break;
        case HubBack::LevelUp:
            UIUpgrade::instance->ButtonBack();
            break;
        case HubBack::TaskCard:
            UITask::instance->ButtonCloseTask();
            break;
        case HubBack::LevelInfo:
            UILevel::instance->ButtonCloseInfo();
            break;
        case HubBack::Level:
            UILevel::instance->ButtonClose();
            break;
        case HubBack::Setting:
            UIControl::instance->ButtonSetting();
            break;
        case HubBack::Social:
            UIControl::instance->CloseFaceBook();
            break;
        case HubBack::House:
            UIHouse::instance->ButtonBack();
            break;
        case HubBack::Quit:
            engine::Log::Info("Back key on the map: the game quits");
            engine::Application::Quit();
            break;
    }
}

// Creates the scene in dependency order: sound and shared controllers, cameras, the map with its
// houses, the navigation mesh, and last the interface, which needs the finished manager.
void BuildHubScene() {
    core::GameSounds::AddManager({engine::kMusicTown});  // first: every other object finds it live
    RegisterHubAnimalTemplates();
    // One layer for everything tappable on the map: the houses' ground boxes, the volcano and the
    // gift's box.
    const int floorLayer = engine::LayerMask::Define("Floor");

    auto* controller = GameObject::Create("SceneController")->AddComponent<core::SceneController>();
    GameObject::Create("GameControl")->AddComponent<core::GameControl>()->sceneBack = HubBackKey;
    ads::AddTopAdsPanel(nullptr, true);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles(engine::Light::kDefaultSunEuler);
    sun->AddComponent<engine::Light>();

    // The map camera, looking down on the square; the flight camera waits beside it.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({-1.0f, 19.0f, -19.0f});
    camObj->transform().LookAt({-1.0f, 0.0f, 1.5f});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 48.0f;
    cam->backgroundColor = look::Sky();
    auto* mapCam = camObj->AddComponent<engine::MapCameraController>();
    // Zooming changes the camera's height, between 8 and 28; it starts at 19.
    mapCam->zoomMode = engine::MapZoomMode::Height;
    mapCam->minHeight = 8.0f;
    mapCam->maxHeight = 28.0f;
    mapCam->inertia = true;
    mapCam->SetBounds(engine::Rect(-16.0f, -9.0f, 32.0f, 20.0f));

    GameObject* flyObj = GameObject::Create("MoveCamera");
    flyObj->tag = "MainCamera";
    auto* fly = flyObj->AddComponent<engine::Camera>();
    // Same field of view and background as the map camera, so the picture does not jump when one
    // takes over from the other.
    fly->fieldOfView = 48.0f;
    fly->backgroundColor = look::Sky();
    // Both cameras carry the "MainCamera" tag, so only one of them should be active at a time. The
    // map camera starts.
    flyObj->SetActive(false);

    GameObject* map = GameObject::Create("Map");
    BuildGround(map);
    BuildScenery(map);

    auto* manager = GameObject::Create("PlayerSceneMainManager")->AddComponent<PlayerSceneMainManager>();
    manager->maincamera = cam;
    manager->movecamera = fly;
    manager->_clipcameramove = HubSounds::Whoosh();
    for (int tag = 0; tag < 7; ++tag) {
        PLayerHouseGround* house = BuildHouse(map, tag, floorLayer);
        house->_clipsite = nullptr;
        // Pushed in tag order, so the position of a house in the list is its animal tag.
        manager->_house.push_back(house);
    }
    BuildVolcano(map, floorLayer);
    ads::AdsVedio* gift = ads::BuildGift(map, {-7.0f, 0.0f, 0.8f});  // beside the square, clear of the banner
    // The gift's box joins the layer of the houses' tap boxes. It may be missing, hence the test.
    if (GameObject* box = gift->panel.get()) box->layer = floorLayer;

    GameObject::Create("GLIptController")->AddComponent<GLIptController>();
    GameObject::Create("Fade")->AddComponent<core::FadeIn>()->AutoDestroy = false;

    // Must come after the ground, scenery, houses and volcano, whose surface and obstacles it
    // reads. Anything that blocks the way and is added later is not part of this build.
    engine::NavMesh::Build();

    RegisterHubTaskIconTemplate();
    // Takes the manager, so it runs after the cameras and the list of houses have been filled in.
    BuildHubInterface(*manager);
    if (GameObject* more = GameObject::Find("MoreGamesPanel")) {
        // The flag is read before it is set: the first build leaves the panel as it is, and each
        // later one in the same run hides it.
        if (gMoreGamesShown) more->SetActive(false);
        gMoreGamesShown = true;
    }
    core::look::AddLoadingPanel(*controller);
}

namespace {
// "call UIShop.ButtonBuy 6": every bound operation of the hub's components, on the component's
// instance in the current scene, also as a static operation for the automation driver.
template <class T>
void ForwardOps(const char* typeName, engine::Ref<T>& instance) {
    for (const auto& [op, info] : T::StaticType().ops()) {
        const std::string name = op;
        engine::StaticOps::Register(
            std::string(typeName) + "." + name,
            [&instance, name](const std::vector<std::string>& args, std::string& error) {
                T* target = instance.get();
                if (!target) {
                    error = "no " + std::string(T::StaticType().name()) + " in this scene";
                    return engine::Value();
                }
                const engine::OpInfo* o = T::StaticType().FindOp(name);
                bool ok = false;
                // Only the first argument is passed on and any further ones are ignored. With
                // none, the operation receives an empty value.
                engine::Value arg = args.empty() ? engine::Value() : engine::Value(args[0]);
                engine::Value out = o->call(*target, arg, ok);
                // A failed call reports through error, and whatever the operation returned is
                // still handed back.
                if (!ok) error = "bad argument for " + name;
                return out;
            });
    }
}
}  // namespace

// Meant to run once, before the hub is loaded: it only registers names, and the components behind
// them need not exist yet.
void RegisterHubScene() {
    // "call Hub.SetLanguage Chinese": the interface language, switched while the hub shows.
    engine::StaticOps::RegisterString("Hub.SetLanguage", [](const std::string& name) {
        const bool ok = engine::Localization::SetLanguage(name);
        // Texts already on screen are filled in again by these two calls. Outside the hub the
        // instances are empty and only the language changes. The refresh runs even if the language
        // was refused, and the caller learns of that from the returned value.
        if (UIControl::instance) UIControl::instance->ChangeGameInfo();
        if (UIShop::instance) UIShop::instance->InitAllPlayerData();
        return engine::Value(ok);
    });
    // The string is the prefix typed in a call, as in "UIShop.ButtonBuy", so changing it breaks
    // the scripts that use it.
    ForwardOps("UIControl", UIControl::instance);
    ForwardOps("UIShop", UIShop::instance);
    ForwardOps("UIHouse", UIHouse::instance);
    ForwardOps("UITask", UITask::instance);
    ForwardOps("UILevel", UILevel::instance);
    ForwardOps("UIUpgrade", UIUpgrade::instance);
    ForwardOps("UISetting", UISetting::instance);
    ForwardOps("UIPrompt", UIPrompt::instance);
    ForwardOps("PlayerSceneMainManager", PlayerSceneMainManager::instance);
    RegisterHubAnimalTemplates();
    // Hands over the builder without running it; the scene manager gets the function under the
    // hub's scene name.
    engine::SceneManager::Register(core::kHubScene, BuildHubScene);
}

}  // namespace hub
