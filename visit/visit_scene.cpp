// "SceneVisit" assembly: the place (ground, pond, trees, rocks, bushes), the food and task areas,
// the coins, the wild animals, the camera rig and minimap, and the controls panel with its
// windows. The values set here are the scene's content; the behaviour is in the components.
#include "visit/visit_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ads/ui_panel_top_ads.h"
#include "core/art/animal_pose.h"
#include "core/art/art.h"
#include "core/audio/game_sounds.h"
#include "core/backkey/game_control.h"
#include "core/boot/scene_controller.h"
#include "core/look/look.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/player_info.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/virtual_stick.h"
#include "engine/ui/widget.h"
#include "visit/action_zone.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/player_task_hook.h"
#include "visit/player_visit_ai.h"
#include "visit/ui_player_move.h"
#include "visit/view_helpers.h"
#include "visit/visit_rules.h"
#include "visit/visit_sounds.h"

namespace visit {

using engine::GameObject;
using engine::Rgb;
using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace look = core::look;
using K = core::GameCatalogue;

namespace {

// ---- the family's look --------------------------------------------------------------------------

struct FamilyPlace {
    // BuildPlace puts this colour into the material of the same index in the manager's material
    // list.
    std::uint32_t ground;  // the ground's colour (the vertex colours carry light and shade)
    // The flat background colour of the main camera, set in BuildScene.
    std::uint32_t sky;
    // Each scattered tree takes one of these two prop names on a half-and-half draw. Naming the
    // same prop twice, as the Tiger and Wolf rows do, gives a wood of one kind.
    const char* treeA;
    const char* treeB;
    vec4 propTint;
};
// Indexed by family tag, so the order of the rows has to stay that of the catalogue's tags.
// BuildPlace also copies the ground colours row by row into the manager's materials, and its loop
// bound of 7 has to change together with this array's size.
constexpr std::array<FamilyPlace, 7> kPlaces = {{
    {0x86B84A, 0xBFE6FF, "TreeRound", "TreePine", {1.0f, 0.95f, 0.88f, 1.0f}},   // Boar: oak wood
    {0x8CC63F, 0xC9ECFF, "TreeBirch", "TreeRound", {1.0f, 1.0f, 1.0f, 1.0f}},    // Deer: spring meadow
    {0xB7B04A, 0xF3DDB8, "TreeRound", "TreeBirch", {1.15f, 0.9f, 0.6f, 1.0f}},   // Fox: autumn
    {0x5E9E2F, 0xCDEFD8, "TreeRound", "TreeRound", {0.85f, 1.05f, 0.8f, 1.0f}},  // Tiger: jungle
    {0xDDE6EC, 0xDCE8F2, "TreePine", "TreePine", {0.95f, 1.0f, 1.08f, 1.0f}},    // Wolf: snow
    {0x6E9A5A, 0xC8DCE8, "TreePine", "TreeBirch", {0.9f, 1.0f, 0.95f, 1.0f}},    // Moose: taiga
    {0xC9A66B, 0xF2E2C4, "TreePine", "TreeRound", {1.1f, 0.95f, 0.8f, 1.0f}},    // Cougar: canyon
}};

// The tag is tested before it is used as an index: a negative one cast to size_t would land far
// outside the array. A tag that is no animal family gets row 0, the same fallback BuildScene uses.
const FamilyPlace& PlaceOf(int tag) { return kPlaces[std::size_t(K::IsAnimalTag(tag) ? tag : 0)]; }

// A small fixed generator for the layout, so the place is the same every visit and does not
// shift the game's random sequence.
struct Lcg {
    // The whole state of the sequence. The same seed gives the same draws, so an extra draw
    // anywhere in the layout shifts whatever is placed after it.
    std::uint32_t s;
    float Next() {
        // The unsigned product wraps modulo 2^32 by the rules of the language, which serves as the
        // generator's modulus.
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest 8 are
        // dropped. The 24 bits left fit a float exactly, and dividing by 2^24 gives 0 up to
        // 16777215/16777216, so 1 is never returned.
        return float(s >> 8) / 16777216.0f;
    }
    // Maps the draw linearly: Range(-43, 43) with a draw of 0.25 gives -43 + 86 * 0.25 = -21.5.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// ---- layout -------------------------------------------------------------------------------------

constexpr vec3 kStart{-3.0f, 0.0f, -20.0f};
// BuildScene reads x and z from here and takes the height from the ground. The points lie inside
// the 9-unit circle round kStart that ClearOfPlaces keeps free; the farthest, (4, -21.5), is about
// 7.2 from it. Moving one further out could put a tree on it.
const std::array<vec3, 4> kSpawn = {vec3{-5.0f, 0, -21.0f}, vec3{-2.0f, 0, -21.5f}, vec3{1.0f, 0, -21.0f},
                                    vec3{4.0f, 0, -21.5f}};
// Ground points as (x, z). The meat area and the plant area are both built on these same three
// points, one lying over the other.
const std::array<vec2, 3> kFood = {vec2{-10.0f, -8.0f}, vec2{-7.0f, -5.5f}, vec2{-12.0f, -3.5f}};
// Ground points of the chests under SearchObj. ClearOfPlaces keeps scattered props 3.5 units away
// from them.
const std::array<vec2, 5> kTreasure = {vec2{-26.0f, 20.0f}, vec2{-16.0f, 30.0f}, vec2{26.0f, -28.0f},
                                       vec2{32.0f, 26.0f}, vec2{-32.0f, -24.0f}};
// Ground points of the crates under CrashedObj, kept clear by the same 3.5 units as the chests.
const std::array<vec2, 5> kCrates = {vec2{21.0f, -12.0f}, vec2{24.0f, -10.5f}, vec2{26.0f, -14.0f},
                                     vec2{22.0f, -16.5f}, vec2{28.0f, -9.0f}};
constexpr vec2 kCamp{-28.0f, 12.0f};  // the adventure land
const std::array<vec2, 6> kWildHomes = {vec2{-27.0f, 9.0f},   vec2{-30.0f, 15.0f}, vec2{30.0f, 32.0f},
                                        vec2{-32.0f, -33.0f}, vec2{34.0f, -36.0f}, vec2{2.0f, 36.0f}};
// The first five lead from the start towards the pond. A coin's position in the list becomes part
// of its object name, such as Coin0.
const std::array<vec2, 14> kCoins = {
    vec2{-3.0f, -15.0f},  vec2{-2.0f, -11.0f}, vec2{0.0f, -7.0f},  vec2{3.0f, -3.0f},  vec2{6.0f, 0.0f},
    vec2{-14.0f, -12.0f}, vec2{-18.0f, -2.0f}, vec2{-20.0f, 6.0f}, vec2{14.0f, 24.0f}, vec2{18.0f, -20.0f},
    vec2{10.0f, -14.0f},  vec2{-8.0f, 18.0f},  vec2{0.0f, 26.0f},  vec2{30.0f, 0.0f}};

// The second component of a layout point is the world z, not a height. A negative lift sinks an
// object a little, so that its foot does not show a gap on sloping ground.
vec3 OnGround(vec2 p, float lift = 0.0f) { return {p.x, GroundHeight(p.x, p.y) + lift, p.y}; }

// Tells whether a scattered prop may stand at p, by plain distance in the ground plane. It tests
// the centre of the prop and not its size, so the radii have to include room for the prop. Props
// already placed are not known here; the scatter loop in BuildPlace checks those.
bool ClearOfPlaces(vec2 p) {
    auto near = [&](vec2 q, float r) { return glm::distance(p, q) < r; };
    // The pond keeps 9 + 2.5 = 11.5 units free, which also covers the corners of the square
    // obstacle BuildPlace carves there, about 11.3 from the centre.
    if (near(kPondCentre, kPondRadius + 2.5f) || near({kStart.x, kStart.z}, 9.0f)) return false;
    for (vec2 q : kFood)
        if (near(q, 4.0f)) return false;
    for (vec2 q : kTreasure)
        if (near(q, 3.5f)) return false;
    for (vec2 q : kCrates)
        if (near(q, 3.5f)) return false;
    for (vec2 q : kCoins)
        if (near(q, 2.0f)) return false;
    for (vec2 q : kWildHomes)
        if (near(q, 3.0f)) return false;
    // The camp's 7 units take in the stone ring of radius 6.5. The last circle, round (14, 21),
    // keeps the diving bank open: a point such as (14, 22) is 12 units from the pond's centre and
    // would pass the pond test alone.
    return !near(kCamp, 7.0f) && !near({kPondCentre.x, kPondCentre.y + kPondRadius + 2.0f}, 4.0f);
}

// ---- meshes -------------------------------------------------------------------------------------

// The ground as a faceted height field (2-unit cells), its vertex colours light and shade only:
// the family's material gives the hue.
const std::shared_ptr<engine::Mesh>& TerrainMesh() {
    // Built on the first call and shared from then on by the renderer, the collider and the
    // navigation bake, so what is seen, touched and walked on agrees. It can be kept between
    // visits because the heights do not depend on the family.
    static std::shared_ptr<engine::Mesh> mesh = [] {
        auto m = engine::Mesh::Create();
        m->name = "VisitTerrain";
        // 48 cells over the 96-unit square give cells of 2 units. More cells follow the hills more
        // closely, but the vertex count grows with the square: 48 * 48 * 6 is 13824 now.
        constexpr int n = 48;
        constexpr float cell = kPlaceSize / float(n);
        // Corner (i, j) of the grid, centred on the origin: i = 0 gives x = -48 and i = 48 gives x
        // = 48. Neighbouring cells compute a common corner from the same i and j, so their edges
        // meet without a crack.
        auto at = [](int i, int j) {
            const float x = -kPlaceSize * 0.5f + cell * float(i), z = -kPlaceSize * 0.5f + cell * float(j);
            return vec3(x, GroundHeight(x, z), z);
        };
        // The tests run from the most particular to the general. Ground below -0.45 counts as pond
        // floor, what is left within 9.8 units of the pond's centre is shore, and the rest gets
        // the patches.
        auto shade = [](vec3 p) {
            const float r = std::hypot(p.x - kPondCentre.x, p.z - kPondCentre.y);
            if (p.y < kWaterLevel + 0.15f) return vec4(0.72f, 0.78f, 0.70f, 1.0f);        // pond floor
            if (r < kPondRadius + 0.8f) return vec4(1.25f, 1.12f, 0.78f, 1.0f);           // the shore
            // The product of sine and cosine stays within -1 and 1, so v runs from 0.76 to 1.0 and
            // the patches can darken the family's colour but not brighten it.
            const float v = 0.88f + 0.12f * std::sin(p.x * 0.7f) * std::cos(p.z * 0.9f);  // patches
            return vec4(v, v, v * 0.96f, 1.0f);
        };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Going round the cell: a is the low corner, b lies along x, c is diagonally
                // opposite and d lies along z.
                const vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                // Sampled halfway along the diagonal that both triangles share, so the two halves
                // of a cell get one colour and the cell reads as a single facet.
                const vec4 col = shade((a + c) * 0.5f);
                // The triangles a-d-c and a-c-b both wind so that their normals point up; another
                // order would turn the ground's faces downwards. Corners are repeated rather than
                // shared, since a shared vertex could not carry the different colours and normals
                // of the facets that meet there.
                for (vec3 p : {a, d, c, a, c, b}) {
                    m->indices.push_back(std::uint32_t(m->positions.size()));
                    m->positions.push_back(p);
                    m->colors.push_back(col);
                }
            }
        // This needs the finished positions and indices, so it comes after the loops. MarkChanged
        // then follows as the last step, once the mesh data is complete.
        engine::FlatShade(*m);
        m->MarkChanged();
        return m;
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> ChestMesh() {
    // Merged once and shared by the chests. The body spans heights 0 to 0.5, so the origin is at
    // the foot and the chest stands on its ground point. The gold band is 0.02 wider and deeper
    // than the lid and the lock reaches further forward still, which keeps their faces from lying
    // in one plane and flickering.
    static std::shared_ptr<engine::Mesh> mesh = engine::MergeMeshes({
        {engine::MakeBox({0.9f, 0.5f, 0.6f}, Rgb(0x8B5A2B)), glm::translate(glm::mat4(1), {0, 0.25f, 0}),
         std::nullopt},
        {engine::MakeBox({0.94f, 0.22f, 0.64f}, Rgb(0xA0522D)), glm::translate(glm::mat4(1), {0, 0.6f, 0}),
         std::nullopt},
        {engine::MakeBox({0.96f, 0.08f, 0.66f}, Rgb(0xFFC83D)), glm::translate(glm::mat4(1), {0, 0.5f, 0}),
         std::nullopt},
        {engine::MakeBox({0.16f, 0.2f, 0.05f}, Rgb(0xFFC83D)),
         glm::translate(glm::mat4(1), {0, 0.45f, 0.32f}), std::nullopt},
    });
    return mesh;
}

std::shared_ptr<engine::Mesh> CrateMesh() {
    // The cube is raised by half its size to stand on the ground. The bands are 0.84 deep and the
    // upright strap 0.86, so where they cross, the strap's front and back lie outside the bands
    // instead of in the same plane.
    static std::shared_ptr<engine::Mesh> mesh = engine::MergeMeshes({
        {engine::MakeBox({0.8f, 0.8f, 0.8f}, Rgb(0xC8914F)), glm::translate(glm::mat4(1), {0, 0.4f, 0}),
         std::nullopt},
        {engine::MakeBox({0.84f, 0.12f, 0.84f}, Rgb(0x8B5A2B)), glm::translate(glm::mat4(1), {0, 0.12f, 0}),
         std::nullopt},
        {engine::MakeBox({0.84f, 0.12f, 0.84f}, Rgb(0x8B5A2B)), glm::translate(glm::mat4(1), {0, 0.7f, 0}),
         std::nullopt},
        {engine::MakeBox({0.12f, 0.84f, 0.86f}, Rgb(0x8B5A2B)), glm::translate(glm::mat4(1), {0, 0.4f, 0}),
         std::nullopt},
    });
    return mesh;
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* Prop(const char* name, vec3 at, float yaw, float scale, vec4 tint, GameObject* parent) {
    // The prop may not exist, and then null is returned. Callers that go on to use the result have
    // to test it; those that only decorate can ignore it.
    GameObject* p = core::BuildProp(name, parent);
    if (!p) return nullptr;
    p->transform().SetPosition(at);
    p->transform().SetRotation(glm::angleAxis(glm::radians(yaw), vec3(0, 1, 0)));
    p->transform().SetLocalScale(vec3(scale));
    // The tint replaces the material colour of the renderer found on the prop, so a tint of
    // vec4(1) sets plain white.
    if (auto* r = p->GetComponent<engine::MeshRenderer>()) r->material.color = tint;
    return p;
}

// Besides creating objects this fills two lists that others rely on: m.obstacles, which the
// scatter loop reads back while it grows, and carve, which BuildScene passes to the navigation
// bake. It therefore has to run before that bake.
void BuildPlace(PlayerSceneVisitManager& m, int tag, std::vector<engine::NavMeshObstacleBox>& carve) {
    const FamilyPlace& place = PlaceOf(tag);
    const int floor = engine::LayerMask::Define("Floor");

    GameObject* terrain = GameObject::Create("Terrain");
    terrain->layer = floor;
    auto* renderer = terrain->AddComponent<engine::MeshRenderer>(TerrainMesh());
    auto* collider = terrain->AddComponent<engine::MeshCollider>();
    collider->sharedMesh = TerrainMesh();
    // The manager gets the renderer and, below, one material for each of the seven families, not
    // just the one for tag. No ground material is put on the renderer here.
    m.meshrender = renderer;
    for (int t = 0; t < 7; ++t) {
        engine::Material mat;
        mat.color = Rgb(kPlaces[std::size_t(t)].ground);
        m.material[std::size_t(t)] = mat;
    }

    GameObject* water = GameObject::Create("Water");
    // The disc is 0.6 wider than the pond so that its rim reaches into the shore instead of ending
    // short of it.
    auto* surface = water->AddComponent<engine::MeshRenderer>(
        engine::MakeCylinder(kPondRadius + 0.6f, 0.04f, look::WaterShallow(), 28),
        engine::Material::Transparent(Rgb(0x4FB3E8, 0.78f), true));
    (void)surface;
    // Lowered by half the disc's height of 0.04, so that for a disc centred on its origin the
    // surface lies at kWaterLevel.
    water->transform().SetPosition({kPondCentre.x, kWaterLevel - 0.02f, kPondCentre.y});
    {  // companions keep out of the water
        engine::NavMeshObstacleBox pond;
        // The box is 4 high and centred 2 below the water level, so it spans -4.6 to -0.6 and its
        // top meets the surface.
        pond.transform = glm::translate(glm::mat4(1), {kPondCentre.x, kWaterLevel - 2.0f, kPondCentre.y});
        // A square of 16 by 16 units stands in for the round pond. In the middle of its sides it
        // ends 1 unit inside the pond's radius, which leaves a narrow strip at the water's edge
        // walkable.
        pond.size = {2.0f * kPondRadius - 2.0f, 4.0f, 2.0f * kPondRadius - 2.0f};
        carve.push_back(pond);
    }

    GameObject* props = GameObject::Create("Props");
    // One generator serves all the scatter calls below, so changing a count, or the draws made for
    // one kind, moves the kinds that come after it as well.
    Lcg rng{0x5EED1234u};
    // Draws random points and throws away the unsuitable ones until count props stand. The limit
    // of 40 tries per wanted prop, 1840 for the 46 trees, guarantees an end; on crowded ground
    // fewer props are placed, without any message.
    auto scatter = [&](int count, auto&& make) {
        int placed = 0;
        for (int tries = 0; placed < count && tries < count * 40; ++tries) {
            // The ground reaches 48 units from the middle, so 43 leaves a border of 5 without
            // props.
            const vec2 p(rng.Range(-43.0f, 43.0f), rng.Range(-43.0f, 43.0f));
            if (!ClearOfPlaces(p)) continue;
            bool crowded = false;
            // An obstacle holds x and z in its first two components and its radius in the third. A
            // tree of scale 1.5 has the radius 0.525, so a new centre must be at least 2.125 away
            // from it. The newcomer's own size is not part of the sum; the 1.6 has to cover it.
            for (const vec4& o : m.obstacles)
                if (glm::distance(p, vec2(o.x, o.y)) < o.z + 1.6f) crowded = true;
            if (crowded) continue;
            make(p);
            ++placed;
        }
    };
    // Trees go first, then rocks. Both are recorded as obstacles, so each later prop keeps its
    // distance from them.
    scatter(46, [&](vec2 p) {
        const float s = rng.Range(0.9f, 1.5f);
        const char* kind = rng.Next() < 0.5f ? place.treeA : place.treeB;
        Prop(kind, OnGround(p, -0.05f), rng.Range(0, 360), s, place.propTint, props);
        // The radius follows the tree's scale, 0.35 * s, so that it fits the trunk of a large tree
        // as well as a small one.
        m.obstacles.push_back({p.x, p.y, 0.35f * s, 2.6f * s});
        engine::NavMeshObstacleBox b;
        b.transform = glm::translate(glm::mat4(1), OnGround(p));
        // With a height of 2 and its centre at 1, the box stands on the ground point. For a scale
        // of 1.5 it is 1.2 units wide, slightly more than the obstacle circle's diameter of 1.05.
        b.center = {0, 1, 0};
        b.size = {0.8f * s, 2.0f, 0.8f * s};
        carve.push_back(b);
    });
    scatter(18, [&](vec2 p) {
        // Rocks vary far more in size than trees. At the largest scale, 2.4, the obstacle radius
        // is about 1.0 and the carved box about 2.2 wide.
        const float s = rng.Range(1.0f, 2.4f);
        Prop(rng.Next() < 0.7f ? "Rock" : "RockSmall", OnGround(p, -0.1f), rng.Range(0, 360), s,
             place.propTint, props);
        m.obstacles.push_back({p.x, p.y, 0.42f * s, 0.8f * s});
        engine::NavMeshObstacleBox b;
        b.transform = glm::translate(glm::mat4(1), OnGround(p));
        b.center = {0, 0.5f, 0};
        b.size = {0.9f * s, 1.0f, 0.9f * s};
        carve.push_back(b);
    });
    // Bushes add neither an obstacle nor a carved box, and the flowers below do the same. They
    // keep clear of trees and rocks but may overlap one another, and the wild animals' paths run
    // straight through them.
    scatter(26, [&](vec2 p) {
        Prop("Bush", OnGround(p), rng.Range(0, 360), rng.Range(0.8f, 1.4f), place.propTint, props);
    });
    scatter(24, [&](vec2 p) {
        // Flowers take white instead of the family's tint, so they look the same in all seven
        // places.
        Prop("Flowers", OnGround(p), rng.Range(0, 360), rng.Range(0.8f, 1.3f), vec4(1.0f), props);
    });
    for (int i = 0; i < 5; ++i) {  // clouds drifting over the place
        // The five clouds lie on a diagonal from (-36, 30) to (36, -26) in x and z, at heights
        // that alternate between 16 and 18.
        GameObject* c = Prop(
            "Cloud", vec3(-36.0f + 18.0f * float(i), 16.0f + 2.0f * float(i % 2), 30.0f - 14.0f * float(i)),
            0, 2.6f, vec4(1.0f), props);
        (void)c;
    }
}

// A trigger zone of `id` at ground point p, with its look as a child.
ActionZone* Zone(GameObject* area, const std::string& name, vec2 p, int id, engine::AudioClipPtr clip) {
    // The zone object sits on the ground point, unscaled, and carries the trigger. The caller
    // hangs the visible model under it, so scaling or turning that model leaves the trigger as it
    // is.
    GameObject* z = GameObject::Create(name, area);
    z->transform().SetPosition(OnGround(p));
    auto* box = z->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // With the centre at 1.2 and a height of 3.2, the box reaches from 0.4 below the ground point
    // to 2.8 above it, so uneven ground inside its footprint opens no gap under it.
    box->size = {1.8f, 3.2f, 1.8f};
    box->center = {0.0f, 1.2f, 0.0f};
    auto* zone = z->AddComponent<ActionZone>();
    // The ids are a numbering of their own and not the task types: food has 2 and the chests have
    // 9, although searching is task type 7. The crates' 10 happens to equal their type.
    zone->ID = id;
    zone->HeadOnly = true;
    zone->automatic = false;
    // Has to match the name under which RegisterTemplates registers the burst; a misspelt name
    // would not be caught when compiling.
    zone->effect = "VisitZoneEffect";
    zone->audioclip = std::move(clip);
    return zone;
}

void MarkerOver(GameObject* zone, float height) {
    // A zone works without its marker, so a missing prop is simply passed over. The height is
    // local to the zone, and as the zones stand on the ground it is the height above it.
    if (GameObject* mk = core::BuildProp("Marker", zone)) {
        mk->transform().SetLocalPosition({0.0f, height, 0.0f});
        mk->AddComponent<SpinBob>();
    }
}

// Builds all the areas a visit could need, whatever the open tasks are, and leaves them switched
// off with their pointers in the manager. Showing one is then a matter of activating its root,
// which brings its zones, models and markers along.
void BuildAreas(PlayerSceneVisitManager& m) {
    const char* foods[2] = {"EatFoodMeat", "EatFoodPlant"};
    for (int kind = 0; kind < 2; ++kind) {
        GameObject* area = GameObject::Create(foods[kind]);
        for (int i = 0; i < int(kFood.size()); ++i) {
            ActionZone* z = Zone(area, std::string("Food") + std::to_string(i), kFood[std::size_t(i)], 2,
                                 VisitSounds::Munch());
            // The zone has already been made at this point, so it exists even when its food model
            // does not.
            if (GameObject* food = core::BuildProp(kind == 0 ? "FoodMeat" : "FoodPlant", z->gameObject()))
                food->transform().SetLocalScale(vec3(1.6f));
            MarkerOver(z->gameObject(), 2.2f);
        }
        area->SetActive(false);
        (kind == 0 ? m.EatFoodMeat : m.EatFoodPlant) = area;
    }

    GameObject* search = GameObject::Create("SearchObj");
    for (int i = 0; i < int(kTreasure.size()); ++i) {
        // The zone's id is 9 here. The chest below it turns 30 degrees more from one place to the
        // next, so that the five do not look lined up.
        ActionZone* z =
            Zone(search, "Treasure" + std::to_string(i), kTreasure[std::size_t(i)], 9, VisitSounds::Found());
        GameObject* chest = GameObject::Create("Chest", z->gameObject());
        chest->AddComponent<engine::MeshRenderer>(ChestMesh());
        chest->transform().SetLocalEulerAngles({0, 30.0f * float(i), 0});
        MarkerOver(z->gameObject(), 2.0f);
    }
    search->SetActive(false);
    m.SearchObj = search;

    GameObject* crashed = GameObject::Create("CrashedObj");
    for (int i = 0; i < int(kCrates.size()); ++i) {
        ActionZone* z =
            Zone(crashed, "Crate" + std::to_string(i), kCrates[std::size_t(i)], 10, VisitSounds::Found());
        GameObject* crate = GameObject::Create("CrateBox", z->gameObject());
        crate->AddComponent<engine::MeshRenderer>(CrateMesh());
        crate->transform().SetLocalEulerAngles({0, 17.0f * float(i), 0});
        MarkerOver(z->gameObject(), 1.9f);
    }
    crashed->SetActive(false);
    m.CrashedObj = crashed;

    // The adventure land: a ring of standing stones round a smoking hill, wild animals about.
    GameObject* adventure = GameObject::Create("AdventureObj");
    // The hill stands at (-34, 20), which is 10 units from kCamp and therefore beyond the ring of
    // stones, whose radius is 6.5.
    Prop("Volcano", OnGround(kCamp + vec2(-6.0f, 8.0f), -0.2f), 0, 2.2f, vec4(1.0f), adventure);
    for (int i = 0; i < 10; ++i) {
        // Ten stones 36 degrees apart close the circle. Stone 0 stands at (-21.5, 12), stone 5
        // opposite it at (-34.5, 12).
        const float a = glm::radians(36.0f * float(i));
        const vec2 p = kCamp + 6.5f * vec2(std::cos(a), std::sin(a));
        // Prop can scale evenly only, so the 1.1 given here is overwritten at once with a narrow,
        // tall scale that makes a standing stone out of the ordinary rock.
        if (GameObject* s = Prop("Rock", OnGround(p, -0.1f), 20.0f * float(i), 1.1f,
                                 vec4(0.85f, 0.85f, 0.9f, 1.0f), adventure))
            s->transform().SetLocalScale({0.9f, 2.2f, 0.9f});
    }
    adventure->SetActive(false);
    m.AdventureObj = adventure;
}

// Puts the coins under one root that carries the CoinManager. The root and its manager are made
// first, so they are there when the Coin components are added below it.
void BuildCoins() {
    GameObject* coins = GameObject::Create("Coins");
    coins->AddComponent<CoinManager>();
    const int animal = engine::LayerMask::Define("Animal");
    (void)animal;
    for (int i = 0; i < int(kCoins.size()); ++i) {
        GameObject* c = core::BuildProp("Coin", coins);
        // A coin whose prop is missing is left out; the others keep the numbers of their list
        // positions.
        if (!c) continue;
        c->name = "Coin" + std::to_string(i);
        c->transform().SetPosition(OnGround(kCoins[std::size_t(i)], 0.15f));
        // A trigger reports contact without blocking, so animals run through a coin. Together with
        // the lift of 0.15, the sphere reaches from about 0.05 to 1.25 above the ground, unless
        // the prop is scaled.
        auto* s = c->AddComponent<engine::SphereCollider>();
        s->isTrigger = true;
        s->radius = 0.6f;
        s->center = {0, 0.5f, 0};
        c->AddComponent<Coin>();
    }
}

std::shared_ptr<engine::AnimatorController> WildController() {
    // One controller is built on first use and handed to all the wild animals, so a change made to
    // it for one animal would reach the rest.
    static std::shared_ptr<engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>("VisitWild");
        ctl->AddFloat("Vertical");
        // Stand starts out true, which blocks the transition to Trot; an animal stays in Idle
        // until its Stand is cleared.
        ctl->AddBool("Stand", true);
        ctl->AddInt("IDInt");
        // Supplies the Idle and Trot states that the transitions below refer to by name.
        core::AddAnimalPoseStates(*ctl);
        // Setting off needs two things, Vertical above 0.5 and Stand cleared, while stopping needs
        // Stand alone. Setting Stand therefore ends the trot whatever Vertical still holds.
        ctl->AddTransition("Idle", "Trot").Greater("Vertical", 0.5f).IfNot("Stand").Duration(0.15f);
        ctl->AddTransition("Trot", "Idle").If("Stand").Duration(0.2f);
        return ctl;
    }();
    return c;
}

// Needs the navigation mesh to be baked already, because the agents are added to animals that
// stand on it.
void BuildWildAnimals(int tag) {
    GameObject* wild = GameObject::Create("WildAnimals");
    for (int k = 0; k < int(kWildHomes.size()); ++k) {
        // Starting one past the visited family and wrapping round keeps that family out while
        // there are fewer homes than families. With seven families and tag 2, the six homes get 3,
        // 4, 5, 6, 0 and 1.
        const int family = (tag + 1 + k) % K::kFamilyCount;
        // The remainder keeps the animal's number within its family when there are more homes than
        // animals in a family.
        const int index = K::AnimalIndex(family, k % K::kAnimalsPerFamily);
        GameObject* a = core::BuildAnimalModel(index, wild);
        if (!a) continue;
        a->name = "Wild" + std::to_string(k);
        const vec2 home = kWildHomes[std::size_t(k)];
        // The position is set before the agent is added below, so the agent starts from the
        // animal's home and not from the origin.
        a->transform().SetPosition(OnGround(home));
        a->transform().SetRotation(glm::angleAxis(glm::radians(60.0f * float(k)), vec3(0, 1, 0)));
        // Their heads need no collider: they bite by distance.
        if (GameObject* head = a->FindChild("Head"))
            if (auto* hc = head->GetComponent<engine::SphereCollider>()) engine::Destroy(hc);
        a->AddComponent<engine::Animator>(WildController());
        GameObject* dot = GameObject::Create("MapDot", a);
        // BuildScene takes this layer out of the main camera's mask, so the dot floating 7 units
        // above the animal appears on the minimap and not in the main view.
        dot->layer = engine::LayerMask::Define("MinimapIcon");
        dot->transform().SetLocalPosition({0.0f, 7.0f, 0.0f});
        dot->AddComponent<engine::MeshRenderer>(engine::MakeCylinder(1.0f, 0.1f, vec4(1.0f), 12),
                                                engine::Material::Unlit(look::Warning()));
        auto* agent = a->AddComponent<engine::NavMeshAgent>();
        agent->speed = 3.2f;
        agent->angularSpeed = 260.0f;
        agent->acceleration = 10.0f;
        agent->stoppingDistance = 0.6f;
        // The same 0.4 as agentRadius in the bake. A wider agent would get paths that pass too
        // close to trees and rocks for it.
        agent->radius = 0.4f;
        auto* ai = a->AddComponent<PlayerVisitAI>();
        // The target is a child of the common root, not of the animal; as the animal's child it
        // would move along with it and could never be reached.
        GameObject* target = GameObject::Create(a->name + "Target", wild);
        target->transform().SetPosition(OnGround(home));
        ai->target = &target->transform();
        for (int j = 0; j < 4; ++j) {
            // Four points 90 degrees apart on a circle of 6 units round the home, turned by 20
            // degrees more for each animal. For animal 0 the first point is (-21, 9).
            const float ang = glm::radians(90.0f * float(j) + 20.0f * float(k));
            GameObject* mk = GameObject::Create(a->name + "Marker" + std::to_string(j), wild);
            mk->transform().SetPosition(OnGround(home + 6.0f * vec2(std::cos(ang), std::sin(ang))));
            // Like the target, the markers hang under the common root, so they stay round the home
            // while the animal walks.
            ai->randomposition.emplace_back(&mk->transform());
        }
    }
}

// ---- the animals of the family --------------------------------------------------------------------

float ModelHeight(GameObject* animal) {
    // The floor of 0.5 applies when the model has no renderer or is very low. It keeps the camera
    // offsets and the capsule that DressAnimal derives from the height at a usable size.
    float top = 0.5f;
    // The bounds are compared with the height of the animal's root, so the result does not depend
    // on how high the ground is where it stands.
    const float base = animal->transform().position().y;
    for (auto* r : animal->GetComponentsInChildren<engine::MeshRenderer>())
        top = std::max(top, r->bounds().max.y - base);
    return top;
}

// Turns a bare model into a playable animal. The manager calls it through dressAnimal, which
// BuildPanel sets. The model must already stand in its place, because its position is handed to
// the controller here.
void DressAnimal(GameObject* animal, int index, engine::VirtualStick* stick) {
    const int animalLayer = engine::LayerMask::Define("Animal");
    auto* info = animal->AddComponent<core::PlayerInfo>();
    info->PlayerName = std::string(CatalogueName(index));  // the records are found by this name
    info->PlayerTag = index;
    info->PlayerPrice = K::PetPrice[std::size_t(index)];
    const float h = ModelHeight(animal);
    // Both camera offsets grow with the animal. A height of 1 gives 2.0 up and 4.8 back, a height
    // of 2 gives 3.1 up and 7.2 back, so large and small animals fill the view alike.
    info->TransposerVec = {0.0f, 0.9f + 1.1f * h, -(2.4f + 2.4f * h)};
    info->ComposerVec = {0.0f, 0.7f * h, 0.9f * h};
    info->SetPlayerTag(index);

    animal->layer = animalLayer;
    auto* body = animal->AddComponent<engine::Rigidbody>();
    // A kinematic body without gravity is not moved by forces or falls, so the animal stays where
    // its controller puts it.
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = animal->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    // A height of 1 gives 0.3. Below about 0.67 the radius stays at 0.2, and above about 1.67 it
    // stays at 0.5, so a tall animal does not set off triggers far to its sides.
    capsule->radius = std::clamp(0.3f * h, 0.2f, 0.5f);
    // A capsule cannot be shorter than its two round ends. With the present numbers h is the
    // larger value; the limit matters if the radius rule is changed.
    capsule->height = std::max(h, 2.0f * capsule->radius);
    capsule->center = {0.0f, 0.5f * h, 0.0f};
    // The layer was set on the root object, so the head, which has a collider of its own, needs it
    // separately.
    if (GameObject* head = animal->FindChild("Head")) head->layer = animalLayer;

    animal->AddComponent<PlayerTaskHook>();
    auto* controller = animal->AddComponent<AnimalController>();
    // Hands the controller the place where the model stands now, so a model moved after this call
    // would leave the two disagreeing.
    controller->PlaceAt(animal->transform().position());
    auto* input = animal->AddComponent<AnimalInput>();
    // All animals get the same on-screen stick.
    input->stick = stick;
}

// ---- the controls panel -----------------------------------------------------------------------------

engine::Button* Wire(engine::Button* b, GameObject* target, const char* op, engine::Value arg = {}) {
    // The method is named by a string and looked up on the target, so the compiler does not notice
    // a renamed handler. The button is returned so that a call can be wrapped round its creation.
    b->AddCall(target, op, std::move(arg));
    return b;
}

engine::Button* SpriteButton(GameObject* parent, const std::string& name, vec2 anchor, vec2 pos, float size,
                             GameObject* target, const char* op) {
    // Makes a square button with an empty image; no picture is chosen here. The aspect is
    // preserved so that a sprite that is not square is not stretched.
    engine::Widget* w = engine::UI::CreateWidget(name, parent, anchor, pos, {size, size});
    auto* img = w->gameObject()->AddComponent<engine::Image>();
    img->preserveAspect = true;
    auto* b = w->gameObject()->AddComponent<engine::Button>();
    return Wire(b, target, op);
}

// A window: a veil over the screen and a box named `boxName` in the middle.
GameObject* Window(GameObject* canvas, const std::string& name, const std::string& boxName, vec2 size,
                   GameObject** box) {
    // The root covers the whole canvas, and switching it on or off shows or hides veil and box
    // together. The veil is added before the box so that it is drawn beneath it.
    GameObject* w = look::Stretched(name, canvas);
    look::Stretched("Veil", w)->AddComponent<engine::Image>()->color = look::Veil();
    engine::Panel* p = look::AddPanel(w, boxName, {0.5f, 0.5f}, {0, 0}, size);
    // The panel's usual fill may let the background through; full alpha keeps the text in a window
    // readable.
    p->color.a = 1.0f;
    *box = p->gameObject();
    w->SetActive(false);
    return w;
}

// A picture with a caption under it ("PetTitle" and "Label"), the shape of a reward part.
GameObject* PictureCard(GameObject* parent, const std::string& name, vec2 pos, const char* titleKey) {
    // The child names PetTitle and Label are also used in the task part and the task list, so they
    // identify a child only within its own card, not in the whole window.
    engine::Image* bg = look::AddRect(parent, name, {0.5f, 0.5f}, pos, {250, 250}, Rgb(0xF3E6CF), 20);
    GameObject* card = bg->gameObject();
    look::AddTextLabel(card, "Title", {0.5f, 1.0f}, {0, -24}, {230, 34}, titleKey, 26, look::TextMuted());
    auto* pic = look::AddRect(card, "PetTitle", {0.5f, 0.5f}, {0, 8}, {130, 130}, vec4(1.0f));
    pic->preserveAspect = true;
    engine::Label* l = look::AddLabel(card, "Label", {0.5f, 0.0f}, {0, 34}, {230, 44}, "", 28, look::Text());
    l->autoSize = true;
    look::Embolden(l, 0.8f);
    return card;
}

void BuildPanel(UIPlayerMove& ui, GameObject* panel, PlayerSceneVisitManager& m, engine::MinimapCamera* map) {
    GameObject* canvas = panel->transform().parent()->gameObject();
    (void)canvas;
    // Top bar: back, coins, the animal's name.
    Wire(look::AddButton(panel, "ButtonBack", {0.0f, 1.0f}, {90, -52}, {150, 72}, "Back", false), panel,
         "ButtonBack");
    GameObject* wallet = look::AddPanel(panel, "Wallet", {0.0f, 1.0f}, {282, -52}, {200, 76})->gameObject();
    look::AddCoinIcon(wallet, "CoinIcon", {0.0f, 0.5f}, {40, 0}, 50);
    engine::Label* coins = look::AddLabel(wallet, "CoinsLabel", {0.0f, 0.5f}, {124, 0}, {116, 56}, "0", 36,
                                          look::Text(), engine::TextAnchor::MiddleLeft);
    look::Embolden(coins);
    ui._label_coin = coins;
    GameObject* namePanel =
        look::AddPanel(panel, "NamePanel", {0.0f, 1.0f}, {540, -52}, {300, 76})->gameObject();
    look::AddPaw(namePanel, "Paw", {0.0f, 0.5f}, {36, 0}, 38, look::Primary());
    engine::Label* name =
        look::AddLabel(namePanel, "NameLabel", {0.0f, 0.5f}, {166, 5}, {230, 50}, "", 30, look::Text());
    name->autoSize = true;
    look::Embolden(name, 0.8f);
    ui._label_name = name;
    {  // the life of the animal under control, along the name panel's bottom edge
        engine::Widget* w = engine::UI::CreateWidget("LifeBar", namePanel, {0.5f, 0.0f}, {24, 10}, {220, 10});
        auto* life = w->gameObject()->AddComponent<engine::ProgressBar>();
        // The bar starts full, and the LifeBarView added to the same object takes it from there.
        life->value = 1.0f;
        life->cornerRadius = 5.0f;
        life->backgroundColor = look::PanelBorder();
        w->gameObject()->AddComponent<LifeBarView>();
    }

    // The task list down the left side.
    GameObject* list =
        engine::UI::CreateWidget("TaskList", panel, {0.0f, 1.0f}, {170, -280}, {300, 380})->gameObject();
    // The entries are named 1 to 4 while their place in taskbutton counts from 0. At 86 high and
    // 94 apart they leave gaps of 8, and the last ends at 373 of the list's 380.
    for (int i = 0; i < 4; ++i) {
        engine::Widget* w = engine::UI::CreateWidget(std::to_string(i + 1), list, {0.5f, 1.0f},
                                                     {0, -48 - 94.0f * float(i)}, {300, 86});
        GameObject* e = w->gameObject();
        auto* face = e->AddComponent<engine::Panel>();
        face->color = look::PanelFill();
        auto* b = e->AddComponent<engine::Button>();
        // The entry passes itself as the argument, so one handler can serve all four and still
        // tell which was pressed.
        Wire(b, panel, "ButtonShowTaskInfo", engine::Value(e));
        auto* pic = look::AddRect(e, "PetTitle", {0.0f, 0.5f}, {46, 0}, {70, 70}, vec4(1.0f));
        pic->preserveAspect = true;
        engine::Label* type = look::AddLabel(e, "LabelType", {0.0f, 0.5f}, {190, 17}, {200, 32}, "", 22,
                                             look::TextMuted(), engine::TextAnchor::MiddleLeft);
        type->autoSize = true;
        engine::Label* value = look::AddLabel(e, "LabelValue", {0.0f, 0.5f}, {190, -16}, {200, 38}, "", 28,
                                              look::Text(), engine::TextAnchor::MiddleLeft);
        value->autoSize = true;
        look::Embolden(value, 0.8f);
        ui.taskbutton[std::size_t(i)] = b;
    }
    list->SetActive(false);
    ui.paneltaskdata = list;

    // The minimap in the top-right corner, framed.
    {
        // The frame is worked out from the camera's viewport, so moving the map in BuildScene
        // moves the frame too. The viewport is in fractions of the screen and the panel in units
        // of 1280 by 720, measured from the top-right corner: 0.18 and 0.32 both come to 230.4,
        // and the centre lies at (-134.4, -144).
        const engine::Rect v = map->viewport;
        const float w = v.width * 1280.0f, h = v.height * 720.0f;
        auto* frame =
            look::AddPanel(panel, "Minimap", {1.0f, 1.0f},
                           {(v.x + v.width * 0.5f - 1.0f) * 1280.0f, (v.y + v.height * 0.5f - 1.0f) * 720.0f},
                           {w + 12.0f, h + 12.0f});
        // The fill is clear so the map shows through. The 12 added to the size is twice the border
        // of 6, so the border runs just outside the picture.
        frame->color = vec4(0.0f);
        frame->borderWidth = 6.0f;
        frame->borderColor = look::PanelFillOpaque();
        // Touches on the map go through the frame to whatever lies behind it.
        frame->raycastTarget = false;
        frame->gameObject()->AddComponent<MinimapFrame>()->camera = map->gameObject();
        ui.minimap = frame->gameObject();
    }

    // The stick and the action buttons.
    engine::VirtualStick* stick = engine::VirtualStick::Create(panel, "Stick", {0.0f, 0.0f}, {180, 170}, 250);
    if (auto* img = stick->gameObject()->GetComponent<engine::Image>()) img->color = Rgb(0xFFFFFF, 0.45f);
    if (stick->knob)
        if (auto* k = stick->knob->gameObject()->GetComponent<engine::Image>())
            k->color = Rgb(0xFF8C42, 0.95f);
    // The stick is captured as a plain pointer, which is why it is created first and has to live
    // as long as animals may be dressed. Before this line runs the manager has no way to dress an
    // animal.
    m.dressAnimal = [stick](GameObject* a, int index) { DressAnimal(a, index, stick); };

    ui._jumpbutton =
        SpriteButton(panel, "ButtonJump", {1.0f, 0.0f}, {-124, 124}, 170, panel, "ButtonChangeJump");
    ui._eatbutton = SpriteButton(panel, "ButtonEat", {1.0f, 0.0f}, {-300, 96}, 136, panel, "ButtonChangeEat");
    ui._runwalkbutton =
        SpriteButton(panel, "ButtonRunWalk", {1.0f, 0.0f}, {-110, 300}, 136, panel, "ButtonChangeRun");
    engine::Button* exchange =
        look::AddButton(panel, "ButtonExchange", {0.0f, 1.0f}, {790, -52}, {160, 72}, "VisitSwitch", false);
    Wire(exchange, panel, "ButtonChangePlayer");
    ui.buttonexchange = exchange->gameObject();
    exchange->gameObject()->SetActive(false);
    engine::Label* keys = look::AddTextLabel(panel, "KeysHint", {0.5f, 0.0f}, {0, 26}, {560, 30},
                                             "VisitKeysHint", 20, look::White());
    keys->outlineWidth = 2.0f;
    keys->outlineColor = Rgb(0x000000, 0.45f);

    // The eat guide: a bubble over the eat button.
    engine::Panel* guide = look::AddPanel(panel, "EatFoodGuide", {1.0f, 0.0f}, {-360, 230}, {300, 96});
    guide->color.a = 1.0f;
    engine::Label* gl = look::AddTextLabel(guide->gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {276, 80},
                                           "EatFoodGuide", 24, look::Text());
    gl->autoSize = true;
    // A small square turned by 45 degrees and set on the lower edge, so the corner that sticks out
    // forms the bubble's tip. Its offset of 60 from the bubble's -360 gives -300, exactly the x of
    // the eat button.
    look::AddRect(guide->gameObject(), "Pointer", {0.5f, 0.0f}, {60, -10}, {24, 24}, look::PanelFillOpaque())
        ->transform()
        .SetLocalEulerAngles({0, 0, 45});
    // The bubble swells by 6 percent and shrinks back without end, 0.6 seconds each way, to draw
    // the eye.
    auto* pulse = guide->gameObject()->AddComponent<engine::TweenScale>();
    pulse->from = vec3(1.0f);
    pulse->to = vec3(1.06f);
    pulse->duration = 0.6f;
    pulse->style = engine::TweenStyle::PingPong;
    guide->gameObject()->SetActive(false);
    ui.eatfoodguide = guide->gameObject();
}

void BuildWindows(UIPlayerMove& ui, GameObject* canvas, GameObject* panel) {
    // The damage flash, under the windows.
    GameObject* dmg = look::Stretched("Damage", canvas);
    auto* red = dmg->AddComponent<engine::Image>();
    red->color = Rgb(0xE74C3C);
    // The flash covers the whole screen, so it must not catch touches, or the stick and buttons
    // would stop answering while it fades.
    red->raycastTarget = false;
    auto* fade = dmg->AddComponent<engine::TweenAlpha>();
    fade->from = 0.5f;
    fade->to = 0.0f;
    fade->duration = 0.6f;
    // When the fade ends, FinishBloodEffect is called on the panel's object, again by name.
    fade->onFinishedCalls.push_back({engine::Ref<GameObject>(panel), "FinishBloodEffect", {}});
    dmg->SetActive(false);
    ui.damage = dmg;

    // Reused for all three windows: each call to Window points it at the new box. The contents of
    // one window therefore have to be added before the next is created.
    GameObject* box = nullptr;
    // Task information.
    ui.paneltask = Window(canvas, "PanelTask", "Task", {700, 470}, &box);
    engine::Label* title =
        look::AddTextLabel(box, "TitleLabel", {0.5f, 1.0f}, {0, -46}, {600, 56}, "Tasks", 40, look::Text());
    look::Embolden(title, 1.2f);
    GameObject* taskPart =
        look::AddRect(box, "TaskPart", {0.5f, 0.5f}, {-120, -10}, {400, 260}, Rgb(0xF3E6CF), 20)
            ->gameObject();
    auto* pic = look::AddRect(taskPart, "PetTitle", {0.0f, 1.0f}, {70, -70}, {110, 110}, vec4(1.0f));
    pic->preserveAspect = true;
    engine::Label* animal =
        look::AddLabel(taskPart, "Label", {0.0f, 1.0f}, {262, -70}, {240, 44}, "", 28, look::Text());
    animal->autoSize = true;
    look::Embolden(animal, 0.8f);
    engine::Label* context =
        look::AddLabel(taskPart, "LabelContext", {0.5f, 0.0f}, {0, 64}, {370, 100}, "", 28, look::Text());
    context->wrap = true;
    context->autoSize = true;
    // The panel component gets the part itself, so its child names need to be unique only below
    // this object.
    ui.levelInfotasklist = taskPart;
    ui.levelInforewardlist = PictureCard(box, "RewardPart", {210, -10}, "Reward");
    Wire(look::AddButton(box, "ButtonCloseTask", {0.5f, 0.0f}, {0, 56}, {220, 72}, "Close", true), panel,
         "ButtonCloseTask");

    // Task complete.
    ui.paneltaskEnd = Window(canvas, "PanelTaskEnd", "Task", {620, 500}, &box);
    engine::Label* done = look::AddTextLabel(box, "TitleLabel", {0.5f, 1.0f}, {0, -50}, {560, 60},
                                             "TaskComplete", 44, look::Good());
    look::Embolden(done, 1.4f);
    ui.levelInforendrewardlist = PictureCard(box, "RewardPart", {0, 36}, "Reward");
    engine::Label* hint = look::AddTextLabel(box, "Hint", {0.5f, 0.0f}, {0, 124}, {560, 36},
                                             "VisitCollectHint", 24, look::TextMuted());
    hint->autoSize = true;
    Wire(look::AddButton(box, "ButtonCloseTaskEnd", {0.5f, 0.0f}, {-130, 62}, {220, 72}, "Close", false),
         panel, "ButtonCloseTaskEnd");
    Wire(look::AddButton(box, "ButtonGet", {0.5f, 0.0f}, {130, 62}, {220, 72}, "VisitToTown", true), panel,
         "ButtonGet");

    // Game over.
    ui.panelgameover = Window(canvas, "PanelGameOver", "GameOver", {600, 380}, &box);
    engine::Label* over = look::AddTextLabel(box, "TitleLabel", {0.5f, 1.0f}, {0, -60}, {540, 70}, "GameOver",
                                             54, look::Warning());
    look::Embolden(over, 1.6f);
    engine::Label* why = look::AddTextLabel(box, "Hint", {0.5f, 0.5f}, {0, 10}, {500, 110},
                                            "VisitGameOverHint", 30, look::Text());
    why->wrap = true;
    why->autoSize = true;
    // Calls the same ButtonBack as the button in the top bar and the back key, so leaving the
    // visit has one path.
    Wire(look::AddButton(box, "ButtonGameOverBack", {0.5f, 0.0f}, {0, 62}, {260, 76}, "VisitToTown", true),
         panel, "ButtonBack");

    ui.taskinfo = VisitSounds::TaskInfo();
    ui.taskend = VisitSounds::TaskEnd();
    ui.audiogameover = VisitSounds::GameOver();
}

}  // namespace

// ---- templates ------------------------------------------------------------------------------------

void RegisterTemplates() {
    // Registers a maker under a name. The maker runs long after this lambda has returned, so it
    // captures by copy; the copied name is a pointer, which is fine for the string literals passed
    // below but would not be for a temporary string.
    auto burst = [](const char* name, vec4 a, vec4 b, int count, float speed) {
        engine::Templates::Register(name, [=] {
            GameObject* fx = GameObject::Create(name);
            auto* ps = fx->AddComponent<engine::ParticleSystem>();
            ps->loop = false;
            ps->duration = 0.6f;
            // No steady emission: the particles come from the single burst added next.
            ps->rateOverTime = 0.0f;
            ps->bursts.push_back({});
            ps->bursts.back().count = count;
            ps->startLifetime = {0.45f, 0.8f};
            // The speeds spread from 60 percent of the given value up to all of it, for the coin
            // from 1.56 to 2.6, so that the particles form a cloud and not a hollow shell.
            ps->startSpeed = {speed * 0.6f, speed};
            ps->startSize = {0.12f, 0.26f};
            ps->startColor = {a, b};
            ps->gravityModifier = 0.35f;
            ps->shape = engine::ParticleSystem::Shape::Sphere;
            ps->shapeRadius = 0.2f;
            ps->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
            ps->sizeOverLifetime = true;
            // A particle lives at most 0.8 seconds, so one second is enough for a burst at the
            // start to fade out fully before the effect's time is up.
            fx->AddComponent<PooledEffect>()->lifetime = 1.0f;
            return fx;
        });
    };
    burst("VisitCoinEffect", Rgb(0xFFC83D), Rgb(0xFFF1A8), 18, 2.6f);
    burst("VisitZoneEffect", Rgb(0xFFFFFF), Rgb(0x8CC63F), 28, 3.2f);
    burst("VisitSplash", Rgb(0xFFFFFF), Rgb(0x4FB3E8), 34, 3.8f);
}

// ---- the scene -------------------------------------------------------------------------------------

void BuildScene() {
    core::GameSounds::AddManager({engine::kMusicWild, engine::kMusicTown});  // first: others find it live
    // Templates outlast a scene, so a second visit must not register them again. One name stands
    // for all the effects registered together, and the catalogue's first animal does the same for
    // the art below.
    if (!engine::Templates::Exists("VisitCoinEffect")) RegisterTemplates();
    if (!engine::Templates::Exists(CatalogueName(0))) core::RegisterArtTemplates();
    // A selection that is no animal family becomes 0, so the ground, the sky and the choice of
    // wild animals all work from the same valid tag.
    const int tag = K::IsAnimalTag(core::GamePrefsKey::CurrentSelectPlayerTag)
                        ? core::GamePrefsKey::CurrentSelectPlayerTag
                        : 0;

    auto* sceneController = GameObject::Create("SceneController")->AddComponent<core::SceneController>();
    // The back key: the game's one back-key component, with the visit controls' back action.
    GameObject::Create("GameControl")->AddComponent<core::GameControl>()->sceneBack = [] {
        // The panel is looked up when the key is pressed and not captured, since it does not exist
        // yet at this point of the build and may be gone again later.
        if (UIPlayerMove::instance) UIPlayerMove::instance->ButtonBack();
    };
    GameObject::Create("UIPanelTopAds")->AddComponent<ads::UIPanelTopAds>();

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.55f;
    sun->transform().SetRotation(glm::quat(glm::radians(vec3(50.0f, -30.0f, 0.0f))));

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 55.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 300.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Rgb(PlaceOf(tag).sky);
    // A first position 6 units behind and 3 above the start, so the opening view is already near
    // the animals before the follow rig has one to follow.
    camObj->transform().SetPosition(kStart + vec3(0, 3, -6));
    camObj->AddComponent<CameraMood>();
    auto* rig = camObj->AddComponent<engine::CameraFollowRig>();
    rig->positionDamping = 0.35f;
    rig->rotationDamping = 0.2f;
    camObj->AddComponent<CameraGuard>();

    GameObject* mapObj = GameObject::Create("MinimapCamera");
    auto* map = mapObj->AddComponent<engine::MinimapCamera>();
    map->size = 22.0f;
    // On a 1280 by 720 screen both sides come to 230.4, a square map. BuildPanel reads these
    // values for the frame.
    map->viewport = engine::Rect(0.805f, 0.64f, 0.18f, 0.32f);
    // The player's arrow on the map, which only the minimap draws.
    const int iconLayer = engine::LayerMask::Define("MinimapIcon");
    // Clears this layer's bit in the main camera's mask and leaves the others as they are; for
    // layer 9 that would be bit 0x200. The arrow and the wild animals' dots are on this layer.
    cam->cullingMask &= ~(1u << std::uint32_t(iconLayer));
    {
        GameObject* arrow = GameObject::Create("MapArrow");
        arrow->layer = iconLayer;
        // An arrowhead pointing along +Z (the animal's heading), flat, seen from above.
        auto mesh = engine::Mesh::Create();
        mesh->positions = {
            {0.0f, 0.0f, 2.0f}, {1.3f, 0.0f, -1.2f}, {0.0f, 0.0f, -0.5f}, {-1.3f, 0.0f, -1.2f}};
        // Two triangles share the line from the tip to the notch at z = -0.5, which gives the
        // arrowhead its swept-back tail.
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->normals.assign(4, vec3(0.0f, 1.0f, 0.0f));
        mesh->MarkChanged();
        engine::Material arrowLook = engine::Material::Unlit(look::Primary());
        // The arrow is a flat sheet, so drawing both sides keeps it visible whichever way its
        // triangles face.
        arrowLook.doubleSided = true;
        arrow->AddComponent<engine::MeshRenderer>(mesh, arrowLook);
        arrow->AddComponent<MinimapIcon>()->followCurrent = true;
    }

    // Created before the build functions below because they write into its fields: the ground
    // renderer, materials, obstacles, areas and the dressing function.
    auto* manager = GameObject::Create("PlayerSceneVisitManager")->AddComponent<PlayerSceneVisitManager>();
    manager->VirtualCamera = rig;
    manager->_map = map;
    // The height is replaced by that of the ground, so the zeros in kSpawn do not matter.
    for (int i = 0; i < 4; ++i)
        manager->spawnPoints[std::size_t(i)] = OnGround({kSpawn[std::size_t(i)].x, kSpawn[std::size_t(i)].z});

    // Filled by BuildPlace and read by the navigation bake, so these steps cannot change places.
    std::vector<engine::NavMeshObstacleBox> carve;
    BuildPlace(*manager, tag, carve);
    BuildAreas(*manager);
    BuildCoins();

    // The walkable mesh for the wild animals (baked once; a later visit loads the same bake).
    engine::NavMeshBuildSource ground;
    // A plain pointer is enough here because TerrainMesh keeps its mesh in a static variable.
    ground.mesh = TerrainMesh().get();
    const engine::NavMeshBuildSource sources[] = {ground};
    engine::NavMeshBuildSettings nav;
    nav.agentRadius = 0.4f;
    nav.cellSize = 0.4f;
    nav.agentSlope = 40.0f;
    nav.tileSize = 48;
    // A failed bake is logged and the scene is still built to the end, so a visit opens even
    // without paths for the wild animals.
    if (!engine::NavMesh::Build(sources, carve, nav)) engine::Log::Info("SceneVisit: no navigation mesh");
    BuildWildAnimals(tag);

    // The controls panel and its windows.
    GameObject* canvas = look::AddCanvas("Canvas");
    GameObject* panel = look::Stretched("UIPlayerMove", canvas);
    // Added before BuildPanel and BuildWindows, which store their widgets in its fields and send
    // the button calls to its object.
    auto* ui = panel->AddComponent<UIPlayerMove>();
    ui->sceneback = core::kHubScene;
    BuildPanel(*ui, panel, *manager, map);
    // A canvas of its own, with the order 10, puts the windows and the damage flash above the
    // controls.
    GameObject* windows = look::AddCanvas("WindowCanvas", 10);
    BuildWindows(*ui, windows, panel);
    look::AddLoadingPanel(*sceneController);
}

// ---- automation -------------------------------------------------------------------------------------

void RegisterScene() {
    // Only stores the builder under the scene's name; nothing is created until that scene is
    // loaded.
    engine::SceneManager::Register(core::kVisitScene, BuildScene);
    RegisterVisitAutomation();
}

}  // namespace visit
