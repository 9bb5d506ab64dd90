// The runner's procedural art: track sets, obstacles, monsters, coins, pick-ups and the runners.
#include "runner/runner_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/art/animal_models.h"
#include "core/art/animal_pose.h"
#include "core/art/animal_rig.h"
#include "core/art/art_mesh.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/render/scene/blob_shadow.h"
#include "engine/render/scene/mesh_renderer.h"
#include "runner/game_controller.h"
#include "runner/monsters_control.h"
#include "runner/player_camera.h"
#include "runner/player_controller.h"
#include "runner/runner_rules.h"

namespace runner {

using core::art::MeshBuilder;
using engine::GameObject;
using engine::Rgb;

// The family counts from 0 but appears in the name from 1, while the index is used as it is:
// family 0, index 3 gives "RunnerWorld1_3". BuildSegment names its root object the same way, so a
// change here alters both the template key and the object name.
std::string SegmentTemplateName(int family, int index) {
    return "RunnerWorld" + std::to_string(family + 1) + "_" + std::to_string(index);
}
// This is the template key; the object BuildRunner makes is itself named "Player" for every
// animal.
std::string RunnerTemplateName(int animalIndex) { return "RunnerPlayer" + std::to_string(animalIndex); }

// Returns a reference into a static table, so callers may keep it. A family out of range is
// clamped to the nearest row, for instance -1 gives the oak forest, rather than reading outside
// the table.
const WorldLook& LookOf(int family) {
    static const WorldLook kLooks[kFamilies] = {
        {"Oak forest", Rgb(0xBFE6FF), Rgb(0x5E9E2F), Rgb(0xC9A66B), Rgb(0xE8D3A4), Rgb(0x4C8A27),
         Rgb(0x8B5A2B), Rgb(0xA0522D), Rgb(0x6B4423)},
        {"Birch meadow", Rgb(0xCDEBFF), Rgb(0x8CC63F), Rgb(0xD8C08A), Rgb(0xF2E6C2), Rgb(0x77B236),
         Rgb(0x9C6B3E), Rgb(0xF0AD4E), Rgb(0x7A5230)},
        {"Autumn wood", Rgb(0xFCE3C0), Rgb(0xC98A3A), Rgb(0xB5834A), Rgb(0xE9C88F), Rgb(0xB06A2A),
         Rgb(0x7E4A22), Rgb(0xD9534F), Rgb(0x5E3A1C)},
        {"Savanna", Rgb(0xFFE9B8), Rgb(0xD7B85A), Rgb(0xC79A55), Rgb(0xF1DCA4), Rgb(0xC4A347), Rgb(0x9C6B3E),
         Rgb(0xE0702A), Rgb(0x6E4A2A)},
        {"Snowfield", Rgb(0xDDEFFF), Rgb(0xF4F8FC), Rgb(0xBFD8EC), Rgb(0xFFFFFF), Rgb(0xDCE8F2),
         Rgb(0x8FB8D8), Rgb(0x5B8DEF), Rgb(0x4F6D8A)},
        {"Taiga lake shore", Rgb(0xC4DDEA), Rgb(0x4F7F4A), Rgb(0x9E9A8C), Rgb(0xD6D2C2), Rgb(0x3F6B3B),
         Rgb(0x6F6A60), Rgb(0xA0522D), Rgb(0x4E4A40)},
        {"Red canyon", Rgb(0xFFD9B0), Rgb(0xC8653A), Rgb(0xB77B55), Rgb(0xEBC39A), Rgb(0xA8502C),
         Rgb(0x8E3E22), Rgb(0xF0AD4E), Rgb(0x6B2E1A)},
    };
    return kLooks[std::clamp(family, 0, kFamilies - 1)];
}

namespace {

constexpr glm::vec4 kWhite{1.0f};

// A small deterministic hash for placing decorations.
float Hash(int a, int b, int c) {
    // The arithmetic is unsigned, so overflow simply wraps and negative arguments are well
    // defined. The same three numbers give the same value on every run, which is what keeps a
    // segment's scenery fixed.
    std::uint32_t h =
        std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u ^ std::uint32_t(c) * 83492791u;
    // The shifts bring high bits down into the low 16, the part the result is taken from.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Both ends can occur: 0xFFFF gives exactly 1.0, and Hash(0, 0, 0) gives exactly 0, because
    // zero passes through every step unchanged.
    return float(h & 0xFFFFu) / 65535.0f;
}

// The point given is the foot of the trunk, as in the other plant helpers. The crown spans 0.8 to
// 2.6 times s and the trunk ends at 1.2, so the two overlap and no gap shows at any size.
void Tree(MeshBuilder& b, glm::vec3 at, float s, glm::vec4 trunk, glm::vec4 crown) {
    b.Cylinder(at + glm::vec3(0, 0.6f * s, 0), 0.12f * s, 1.2f * s, trunk, 6);
    b.Ellipsoid(at + glm::vec3(0, 1.7f * s, 0), glm::vec3(0.8f, 0.9f, 0.8f) * s, crown, 1);
}
// Three cones, each 1.0 s tall, start at 0.7, 1.3 and 1.9 s with radii 0.85, 0.63 and 0.41 s. Each
// overlaps the one below by 0.4 s, which gives the tiered outline.
void Pine(MeshBuilder& b, glm::vec3 at, float s, glm::vec4 trunk, glm::vec4 crown, bool snow) {
    b.Cylinder(at + glm::vec3(0, 0.4f * s, 0), 0.1f * s, 0.8f * s, trunk, 6);
    for (int i = 0; i < 3; ++i) {
        const float y = (0.7f + 0.6f * float(i)) * s;
        const float r = (0.85f - 0.22f * float(i)) * s;
        b.Cone(at + glm::vec3(0, y, 0), at + glm::vec3(0, y + 1.0f * s, 0), r, crown, 7);
        // The snow starts 0.55 of the way up, where the green cone has narrowed to 0.45 r. A
        // radius of 0.48 r and a tip 0.02 s higher keep the white just outside the green; at 0.45
        // or less it would be swallowed.
        if (snow)
            b.Cone(at + glm::vec3(0, y + 0.55f * s, 0), at + glm::vec3(0, y + 1.02f * s, 0), r * 0.48f,
                   kWhite, 7);
    }
}
void Birch(MeshBuilder& b, glm::vec3 at, float s, glm::vec4 crown) {
    b.Cylinder(at + glm::vec3(0, 0.9f * s, 0), 0.09f * s, 1.8f * s, Rgb(0xF4F1EA), 6);
    for (int i = 0; i < 3; ++i)
        b.Box(at + glm::vec3(0, (0.4f + 0.5f * float(i)) * s, 0.085f * s), glm::vec3(0.1f, 0.05f, 0.02f) * s,
              Rgb(0x333333));
    b.Ellipsoid(at + glm::vec3(0, 2.1f * s, 0), glm::vec3(0.55f, 0.75f, 0.55f) * s, crown, 1);
}
// The trunk leans 0.2 s along x, and the flat crown is centred on that leaning top rather than
// over the foot. It spans 1.7 to 2.3 s, so the trunk's end at 1.8 s is hidden inside it.
void Acacia(MeshBuilder& b, glm::vec3 at, float s) {
    b.Limb(at, at + glm::vec3(0.2f, 1.8f, 0) * s, 0.1f * s, 0.07f * s, Rgb(0x6E4A2A), 6);
    b.Ellipsoid(at + glm::vec3(0.2f, 2.0f, 0) * s, glm::vec3(1.4f, 0.3f, 1.1f) * s, Rgb(0x7E9A3A), 1);
}
void Cactus(MeshBuilder& b, glm::vec3 at, float s) {
    const glm::vec4 g = Rgb(0x4E8B3A);
    b.Cylinder(at + glm::vec3(0, 0.8f * s, 0), 0.2f * s, 1.6f * s, g, 7);
    // The arm starts at 0.15 s, inside the trunk's radius of 0.2 s, and its upright part starts at
    // 0.95 s, a little below the elbow at 1.0 s. Both overlaps hide the joints.
    b.Limb(at + glm::vec3(0.15f, 0.8f, 0) * s, at + glm::vec3(0.5f, 1.0f, 0) * s, 0.1f * s, 0.1f * s, g, 6);
    b.Limb(at + glm::vec3(0.5f, 0.95f, 0) * s, at + glm::vec3(0.5f, 1.4f, 0) * s, 0.1f * s, 0.08f * s, g, 6);
}
void Rock(MeshBuilder& b, glm::vec3 at, float s, glm::vec4 c) {
    // The centre is 0.25 s up but the half height is 0.45 s, so the bottom 0.2 s is sunk in the
    // ground. The turn depends on the size, 30 degrees at s = 1, so rocks of different sizes also
    // differ in angle.
    b.Ellipsoid(at + glm::vec3(0, 0.25f * s, 0), glm::vec3(0.6f, 0.45f, 0.5f) * s, c, 0, {0, 30.0f * s, 0});
}

// Adds one decoration to the builder, with its foot at the given point. Size and choice come from
// two separate hashes of family, index and k, so a caller gets variety by changing k and the same
// result by repeating it. Families above 5 take the canyon set in the default branch.
void Decorate(MeshBuilder& b, int family, int index, int k, glm::vec3 at) {
    // The size runs from 0.8 to 1.5.
    const float s = 0.8f + 0.7f * Hash(family, index, k * 7 + 3);
    const float r = Hash(family, index, k * 11 + 5);
    switch (family) {
        case 0:
            // The one number r picks both the thing and its colour: below 0.3 a dark tree, up to
            // 0.6 a light one, up to 0.8 a bush, otherwise a toadstool. Moving the 0.6 limit
            // therefore also shifts the balance of the two greens.
            if (r < 0.6f)
                Tree(b, at, s * 1.3f, Rgb(0x7A5230), r < 0.3f ? Rgb(0x3F7F2A) : Rgb(0x5E9E2F));
            else if (r < 0.8f)
                b.Ellipsoid(at + glm::vec3(0, 0.3f, 0), glm::vec3(0.6f, 0.4f, 0.6f) * s, Rgb(0x4C8A27), 1);
            else {  // a toadstool
                b.Cylinder(at + glm::vec3(0, 0.15f, 0), 0.06f, 0.3f, Rgb(0xF4F1EA), 6);
                b.Ellipsoid(at + glm::vec3(0, 0.32f, 0), {0.22f, 0.1f, 0.22f}, Rgb(0xD9534F), 1);
            }
            break;
        case 1:
            if (r < 0.55f)
                Birch(b, at, s * 1.2f, Rgb(0x9ACD4A));
            else if (r < 0.85f) {  // flowers
                // The remainder and the quotient of i lay the four flowers on a 2 by 2 grid 0.3
                // apart: i = 3 lands at (0.3, 0.3). The colour follows the column.
                for (int i = 0; i < 4; ++i)
                    b.Ellipsoid(at + glm::vec3(0.3f * float(i % 2), 0.12f, 0.3f * float(i / 2)),
                                glm::vec3(0.1f), i % 2 ? Rgb(0xF7D84A) : Rgb(0xF29AC0), 0);
            } else
                Rock(b, at, s, Rgb(0xB8B2A4));
            break;
        case 2:
            if (r < 0.7f)
                Tree(b, at, s * 1.3f, Rgb(0x6B4423),
                     r < 0.25f ? Rgb(0xD9534F) : (r < 0.5f ? Rgb(0xF0AD4E) : Rgb(0xE07B2A)));
            else
                b.Ellipsoid(at + glm::vec3(0, 0.05f, 0), glm::vec3(0.7f, 0.06f, 0.5f) * s, Rgb(0xE9A23B),
                            0);  // leaves
            break;
        case 3:
            if (r < 0.45f)
                Acacia(b, at, s * 1.4f);
            else if (r < 0.75f)
                b.Cone(at, at + glm::vec3(0, 1.4f * s, 0), 0.5f * s, Rgb(0xB9895A), 7);  // termite mound
            else
                for (int i = 0; i < 3; ++i)  // a tuft of tall grass
                    b.Cone(at + glm::vec3(0.15f * float(i), 0, 0),
                           at + glm::vec3(0.15f * float(i) + 0.05f, 0.8f * s, 0), 0.08f, Rgb(0xC4A347), 4);
            break;
        case 4:
            if (r < 0.7f)
                Pine(b, at, s * 1.2f, Rgb(0x5A4A3A), Rgb(0x3E6E5A), true);
            else
                b.Ellipsoid(at + glm::vec3(0, 0.2f, 0), glm::vec3(0.8f, 0.35f, 0.7f) * s, kWhite,
                            1);  // a drift
            break;
        case 5:
            // The chances are the widths of the ranges: 60 percent pines, 20 percent rocks and 20
            // percent pools. The pool is a slab 0.02 thick lying on y = 0.
            if (r < 0.6f)
                Pine(b, at, s * 1.4f, Rgb(0x5A4A3A), Rgb(0x2F5A34), false);
            else if (r < 0.8f)
                Rock(b, at, s * 1.3f, Rgb(0x8A8A86));
            else
                b.Box(at + glm::vec3(0, 0.01f, 0), glm::vec3(3.0f, 0.02f, 2.2f) * s,
                      Rgb(0x4FB3E8));  // a pool
            break;
        default:
            if (r < 0.4f)
                Cactus(b, at, s * 1.2f);
            else if (r < 0.75f)
                Rock(b, at, s * 1.6f, Rgb(0xB0593A));
            else
                b.Box(at + glm::vec3(0, 1.5f * s, 0), glm::vec3(2.5f, 3.0f, 2.5f) * s,
                      Rgb(0xA8502C));  // a pillar
            break;
    }
}

// Builds the ground of one segment with its scenery merged into a single mesh, once per family and
// index; later calls share it. The segment runs from z = 0 to kSegmentLength.
std::shared_ptr<engine::Mesh> GroundMesh(int family, int index) {
    static std::map<int, std::shared_ptr<engine::Mesh>> cache;
    // The key stays unique while index is below 16: family 1, index 3 is 19. The reference remains
    // valid until the mesh is stored at the end, since a std::map does not move its entries.
    auto& m = cache[family * 16 + index];
    if (m) return m;
    const WorldLook& look = LookOf(family);
    MeshBuilder b;
    const float L = kSegmentLength;
    // The layers end at different heights so that no two surfaces fight for the same depth: ground
    // at -0.01, track at 0.005, lane dashes at 0.017, verges at 0.13. The extra 0.02 of length
    // puts 0.01 over each end, so segments set end to end overlap instead of showing a crack.
    b.Box({0, -0.06f, L * 0.5f}, {64.0f, 0.1f, L + 0.02f}, look.ground);
    b.Box({0, -0.005f, L * 0.5f}, {6.6f, 0.02f, L + 0.02f}, look.track);
    // Dashes are 2 long with gaps of 2: the first covers z from 1 to 3, the next 5 to 7.
    for (float x : {-1.0f, 1.0f})
        for (float z = 1.0f; z < L; z += 4.0f) b.Box({x, 0.012f, z + 1.0f}, {0.1f, 0.01f, 2.0f}, look.lane);
    for (float x : {-3.5f, 3.5f}) b.Box({x, 0.06f, L * 0.5f}, {0.4f, 0.14f, L + 0.02f}, look.verge);
    // The counter runs on across both sides, 0 to 13 on the left and 14 to 27 on the right.
    // Restarting it would make the two sides mirror images.
    int k = 0;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 14; ++i, ++k) {
            // Each side is cut into 14 equal slots with one decoration somewhere in each, which
            // spreads them along the whole length without looking regular.
            const float z = (float(i) + Hash(family, index, k)) * (L / 14.0f);
            // Adding 100 keeps these draws apart from the z draws, which use k up to 27. The
            // distance from the centre line is 5 to 23, inside the ground's half width of 32.
            const float x = side * (5.0f + 18.0f * Hash(family, index, k + 100));
            Decorate(b, family, index, k, {x, 0.0f, z});
        }
    m = b.Build("RunnerGround");
    return m;
}

// The far scenery depends on the family alone, so all segments of a family share one mesh.
std::shared_ptr<engine::Mesh> DecorMesh(int family) {
    static std::map<int, std::shared_ptr<engine::Mesh>> cache;
    auto& m = cache[family];
    if (m) return m;
    const WorldLook& look = LookOf(family);
    MeshBuilder b;
    // Blending some sky into the ground colour makes the hills look hazy and distant.
    const glm::vec4 far = core::art::Mix(look.ground, look.sky, 0.35f);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            const float z = 10.0f + 22.0f * float(i);
            // The canyon gets square mesas, the other families rounded hills. The hills are
            // centred at height 0, so just their upper half, 7 or 10 high in turn, rises above the
            // ground.
            if (family == 6)
                b.Box({side * 42.0f, 6.0f, z}, {14.0f, 12.0f + 4.0f * float(i % 2), 20.0f}, Rgb(0xB0593A));
            else
                b.Ellipsoid({side * 44.0f, 0.0f, z}, {16.0f, 7.0f + 3.0f * float(i % 2), 14.0f},
                            family == 4 ? kWhite : far, 1);
        }
    m = b.Build("RunnerHills");
    return m;
}

std::shared_ptr<engine::Mesh> ObstacleMesh(int family, ObstacleKind kind, float length) {
    static std::map<int, std::shared_ptr<engine::Mesh>> cache;
    // Length enters the key as one bit, up to 10 or above it. Blocks of one family in the same
    // length class therefore share the mesh built first, with that first block's length. A further
    // length needs a finer key.
    auto& m = cache[family * 64 + int(kind) * 4 + (length > 10.0f ? 1 : 0)];
    if (m) return m;
    const WorldLook& look = LookOf(family);
    MeshBuilder b;
    switch (kind) {
        case ObstacleKind::Barrier:  // striped plank on two posts (z from 0 to 0.5)
            // Obstacle meshes have their front edge at z = 0 and extend towards +z, unlike the
            // monsters, which stand around their origin. BuildSegment relies on this when it
            // places them.
            for (float x : {-0.75f, 0.75f}) b.Box({x, 0.4f, 0.25f}, {0.14f, 0.8f, 0.18f}, look.bar);
            b.Box({0, 0.55f, 0.25f}, {1.7f, 0.3f, 0.12f}, look.barrier);
            // The stripes are centred at x = -0.63, -0.21, 0.21 and 0.63. They fill z from 0.17 to
            // 0.19, directly in front of the plank, whose face is at 0.19; any deeper and they
            // would vanish inside it.
            for (int i = 0; i < 4; ++i)
                b.Box({-0.63f + 0.42f * float(i), 0.55f, 0.18f}, {0.16f, 0.3f, 0.02f}, kWhite);
            b.Box({0, 0.25f, 0.25f}, {1.7f, 0.12f, 0.1f}, look.bar);
            break;
        case ObstacleKind::HighBar:  // a board hanging between two tall posts
            for (float x : {-1.0f, 1.0f}) b.Box({x, 1.5f, 0.25f}, {0.1f, 3.0f, 0.1f}, look.bar);
            b.Box({0, 2.95f, 0.25f}, {2.1f, 0.1f, 0.12f}, look.bar);
            // The board spans heights 1.0 to 2.4, leaving an opening 1.0 high beneath it.
            b.Box({0, 1.7f, 0.25f}, {1.8f, 1.4f, 0.2f}, look.barrier);
            b.Box({0, 1.7f, 0.14f}, {1.3f, 0.25f, 0.02f}, kWhite);
            break;
        default: {  // a block: crates, rock, ice ... by family
            const float h = 2.6f;
            b.Box({0, h * 0.5f, length * 0.5f}, {1.7f, h, length}, look.block);
            for (float z = 0.0f; z + 0.5f < length; z += 2.0f)
                b.Box({0, h - 0.2f, z + 1.0f}, {1.76f, 0.12f, 0.12f}, core::art::Darken(look.block, 0.25f));
            b.Box({0, h + 0.02f, length * 0.5f}, {1.5f, 0.04f, length - 0.2f},
                  family == 4 ? kWhite : core::art::Lighten(look.block, 0.2f));
            // This panel fills z from -0.02 to 0, just outside the front face, so it is visible to
            // the approaching runner.
            b.Box({0, 1.3f, -0.01f}, {1.1f, 1.1f, 0.02f}, core::art::Lighten(look.block, 0.3f));
            break;
        }
    }
    m = b.Build("RunnerObstacle");
    return m;
}

// The position is local to the parent. BuildRunUp passes a null parent to get an object that
// stands on its own.
GameObject* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       glm::vec3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh));
    return o;
}

std::shared_ptr<engine::Mesh> CoinMesh() {
    static std::shared_ptr<engine::Mesh> m;
    if (m) return m;
    MeshBuilder b;
    // The cylinder's axis is upright, so 90 degrees about x turns the flat face towards the
    // runner. The thicknesses 0.08, 0.1 and 0.11 make the inner disc and then the bar stand out
    // slightly on both faces.
    b.Cylinder({0, 0, 0}, 0.32f, 0.08f, Rgb(0xE09A00), 12, {90, 0, 0});
    b.Cylinder({0, 0, 0}, 0.24f, 0.1f, Rgb(0xFFC83D), 12, {90, 0, 0});
    b.Box({0, 0, 0}, {0.08f, 0.26f, 0.11f}, Rgb(0xFFE08A));
    m = b.Build("RunnerCoin");
    return m;
}

std::shared_ptr<engine::Mesh> PickUpMesh(PickUpKind kind) {
    static std::shared_ptr<engine::Mesh> magnet, multiplier;
    // The name m refers to one of the two static pointers, so storing the mesh in it at the end
    // fills the right cache. Any kind other than Magnet shares the multiplier's mesh.
    auto& m = kind == PickUpKind::Magnet ? magnet : multiplier;
    if (m) return m;
    MeshBuilder b;
    if (kind == PickUpKind::Magnet) {  // a red horseshoe with silver tips
        b.Box({0, -0.2f, 0}, {0.7f, 0.2f, 0.2f}, Rgb(0xE74C3C));
        for (float x : {-0.27f, 0.27f}) {
            // The arms reach down to -0.13 and the base up to -0.1, so they join. The tips overlap
            // the arms in the same way and are 0.01 deeper, which keeps the silver in front of the
            // red.
            b.Box({x, 0.08f, 0}, {0.18f, 0.42f, 0.2f}, Rgb(0xE74C3C));
            b.Box({x, 0.36f, 0}, {0.18f, 0.16f, 0.21f}, Rgb(0xDDE3EA));
        }
    } else {  // a purple gem in a gold ring: the score doubler
        b.Ellipsoid({0, 0, 0}, {0.3f, 0.38f, 0.3f}, Rgb(0xA77BDB), 0);
        // The ring is a disc 0.06 thick and wider than the gem, which sticks out through it at
        // front and back.
        b.Cylinder({0, 0, 0}, 0.42f, 0.06f, Rgb(0xFFC83D), 14, {90, 0, 0});
    }
    m = b.Build("RunnerPickUp");
    return m;
}

std::shared_ptr<engine::Mesh> PadMesh() {
    static std::shared_ptr<engine::Mesh> m;
    if (m) return m;
    MeshBuilder b;
    // Like the obstacles, the pad starts at z = 0 and extends forward. Its arrows run from 0.35 to
    // 0.75 and from 0.95 to 1.35, pointing the way the animal runs.
    b.Box({0, 0.05f, JumpPad::kLength * 0.5f}, {1.6f, 0.1f, JumpPad::kLength}, Rgb(0x58B947));
    for (int i = 0; i < 2; ++i)
        b.Cone({0, 0.11f, 0.35f + 0.6f * float(i)}, {0, 0.11f, 0.75f + 0.6f * float(i)}, 0.45f, kWhite, 3,
               {1.0f, 0.1f});
    m = b.Build("RunnerPad");
    return m;
}

// ---- monsters ---------------------------------------------------------------------------------

struct MonsterMeshes {
    // Body and head are in whole-model coordinates, while each arm is relative to its own
    // shoulder, so turning an arm object swings it about the joint.
    std::shared_ptr<engine::Mesh> body, head, armLeft, armRight;
    glm::vec3 shoulder{0.0f};  // the right arm's pivot (the left one mirrored)
};

// Builds the four meshes of a kind once; the copies handed out share them. Kinds are 0 boar, 1
// golem, 2 ghost and 3 dragon, the order used by the shoulder table, the switch and
// BuildMonsterModel, so a new kind must be added to all three.
MonsterMeshes MonsterParts(int kind) {
    static std::map<int, MonsterMeshes> cache;
    auto it = cache.find(kind);
    if (it != cache.end()) return it->second;
    MonsterMeshes out;
    MeshBuilder body, head, al, ar;
    static const glm::vec3 kShoulders[] = {
        {0.3f, 0.9f, -0.5f}, {0.85f, 1.55f, 0.0f}, {0.4f, 1.6f, 0.0f}, {0.4f, 1.7f, 0.5f}};
    out.shoulder = kShoulders[std::clamp(kind, 0, 3)];
    const glm::vec3 left{-out.shoulder.x, out.shoulder.y, out.shoulder.z};
    // Set before any arm shape is added, this shifts each one by minus the shoulder while the code
    // below still uses whole-model coordinates. The golem's right arm, centred at (0.95, 1.1, 0)
    // with its shoulder at (0.85, 1.55, 0), is stored at (0.1, -0.45, 0). BuildMonsterModel adds
    // the shoulder back.
    al.PushTransform(core::art::Trs(-left));
    ar.PushTransform(core::art::Trs(-out.shoulder));
    switch (kind) {
        case 0: {  // wild boar: a dark bristly body on four legs, tusks (faces -Z)
            const glm::vec4 c = Rgb(0x4A3426), d = Rgb(0x2E2018);
            body.Ellipsoid({0, 0.6f, 0.1f}, {0.5f, 0.38f, 0.75f}, c, 1);
            for (int i = 0; i < 5; ++i)
                body.Cone({0, 0.9f, -0.3f + 0.2f * float(i)}, {0, 1.1f, -0.25f + 0.2f * float(i)}, 0.07f, d,
                          4);
            for (float x : {-0.28f, 0.28f})
                for (float z : {-0.4f, 0.55f}) body.Limb({x, 0.45f, z}, {x, 0.0f, z}, 0.09f, 0.07f, d, 5);
            head.Ellipsoid({0, 0.6f, -0.75f}, {0.3f, 0.28f, 0.35f}, c, 1);
            head.Cylinder({0, 0.52f, -1.08f}, 0.14f, 0.12f, Rgb(0xB07A6A), 8, {90, 0, 0});
            for (float x : {-0.14f, 0.14f}) {
                // Multiplying x by 1.6 spreads the tusks outwards, from 0.14 at the root to 0.224
                // at the tip, on both sides alike.
                head.Cone({x, 0.45f, -1.0f}, {x * 1.6f, 0.72f, -1.15f}, 0.04f, Rgb(0xF4F1EA), 4);
                head.Ellipsoid({x, 0.72f, -0.98f}, glm::vec3(0.045f), Rgb(0xE74C3C), 0);
            }
            // The boar has no arms, so its ears take those two slots. They are centred exactly on
            // the shoulder points and so turn in place.
            al.Box({-0.3f, 0.9f, -0.5f}, {0.12f, 0.2f, 0.05f}, d);  // ears
            ar.Box({0.3f, 0.9f, -0.5f}, {0.12f, 0.2f, 0.05f}, d);
            break;
        }
        case 1: {  // rock golem: boulders stacked, mossy shoulders, glowing eyes
            const glm::vec4 c = Rgb(0x8A8A86), m = Rgb(0x5E9E2F);
            body.Ellipsoid({0, 1.3f, 0}, {0.75f, 0.7f, 0.6f}, c, 0);
            // At this height the boulder below has narrowed to about 0.57 across x, so moss with a
            // radius of 0.65 shows around the shoulders.
            body.Ellipsoid({0, 1.75f, 0}, {0.65f, 0.25f, 0.5f}, m, 0);
            for (float x : {-0.35f, 0.35f})
                body.Ellipsoid({x, 0.35f, 0}, {0.28f, 0.4f, 0.3f}, Rgb(0x6F6F6A), 0);
            head.Ellipsoid({0, 2.15f, -0.1f}, {0.35f, 0.3f, 0.32f}, c, 0);
            for (float x : {-0.13f, 0.13f})
                head.Ellipsoid({x, 2.2f, -0.4f}, glm::vec3(0.07f), Rgb(0xFFB020), 0);
            al.Ellipsoid({-0.95f, 1.1f, 0}, {0.3f, 0.6f, 0.3f}, c, 0);
            ar.Ellipsoid({0.95f, 1.1f, 0}, {0.3f, 0.6f, 0.3f}, c, 0);
            break;
        }
        case 2: {  // ghost: a pale floating sheet with dark eyes, between 1.0 and 2.2
            const glm::vec4 c = Rgb(0xEEF2FF);
            body.Cone({0, 1.0f, 0}, {0, 2.0f, 0}, 0.6f, c, 8);
            head.Ellipsoid({0, 1.9f, 0}, {0.45f, 0.35f, 0.45f}, c, 1);
            for (float x : {-0.15f, 0.15f})
                head.Ellipsoid({x, 1.95f, -0.4f}, {0.08f, 0.12f, 0.05f}, Rgb(0x2A2440), 0);
            head.Ellipsoid({0, 1.78f, -0.42f}, {0.1f, 0.07f, 0.04f}, Rgb(0x2A2440), 0);
            al.Limb({-0.4f, 1.6f, 0}, {-0.8f, 1.3f, -0.1f}, 0.12f, 0.06f, c, 5);
            ar.Limb({0.4f, 1.6f, 0}, {0.8f, 1.3f, -0.1f}, 0.12f, 0.06f, c, 5);
            break;
        }
        default: {  // dragon: a green body, long neck and head, wings, tail (about 2.8 tall, 4 long)
            const glm::vec4 c = Rgb(0x3E8E5A), b = Rgb(0xF0D27A);
            body.Ellipsoid({0, 1.1f, 0.6f}, {0.7f, 0.65f, 1.2f}, c, 1);
            body.Ellipsoid({0, 0.9f, 0.4f}, {0.5f, 0.45f, 0.9f}, b, 1);
            body.Limb({0, 1.1f, 1.6f}, {0, 0.5f, 3.2f}, 0.35f, 0.05f, c, 6);
            for (float x : {-0.4f, 0.4f})
                for (float z : {0.0f, 1.1f}) body.Limb({x, 0.7f, z}, {x, 0.0f, z - 0.1f}, 0.16f, 0.12f, c, 5);
            for (int i = 0; i < 4; ++i)
                body.Cone({0, 1.7f, 0.2f + 0.4f * float(i)}, {0, 2.0f, 0.3f + 0.4f * float(i)}, 0.12f,
                          Rgb(0xE0702A), 4);
            head.Limb({0, 1.4f, -0.3f}, {0, 2.2f, -0.8f}, 0.28f, 0.2f, c, 6);
            head.Ellipsoid({0, 2.35f, -1.05f}, {0.32f, 0.3f, 0.5f}, c, 1);
            for (float x : {-0.15f, 0.15f}) {
                head.Ellipsoid({x, 2.5f, -1.35f}, glm::vec3(0.07f), Rgb(0xFFB020), 0);
                head.Cone({x, 2.6f, -0.9f}, {x * 1.5f, 2.95f, -0.7f}, 0.06f, b, 4);
            }
            // Each wing reaches from about 0.3 to 1.9 off the centre line, with its pivot near the
            // root. The opposite signs of the 10 degree tilt keep the pair symmetrical.
            al.Box({-1.1f, 1.7f, 0.5f}, {1.6f, 0.06f, 1.0f}, Rgb(0x2F6B45), {0, 0, 10});
            ar.Box({1.1f, 1.7f, 0.5f}, {1.6f, 0.06f, 1.0f}, Rgb(0x2F6B45), {0, 0, -10});
            break;
        }
    }
    out.body = body.Build("MonsterBody");
    out.head = head.Build("MonsterHead");
    out.armLeft = al.Build("MonsterArm");
    out.armRight = ar.Build("MonsterArm");
    cache[kind] = out;
    return out;
}

}  // namespace

GameObject* BuildMonsterModel(int kind, GameObject* parent) {
    static const char* const kNames[] = {"Monster_WildBoar", "Monster_RockGolem", "Monster_Ghost",
                                         "Monster_Dragon"};
    // The clamp comes first because the kind indexes the name table and is cast to MonsterType
    // below.
    kind = std::clamp(kind, 0, 3);
    const MonsterMeshes parts = MonsterParts(kind);
    GameObject* root = GameObject::Create(kNames[kind], parent);
    root->tag = "Monster";
    GameObject* body = MeshObject("Body", root, parts.body, {0, 0, 0});
    MeshObject("Head", root, parts.head, {0, 0, 0});
    // The arms are children of the body and move with it, while the head hangs from the root. The
    // body sits at the origin, so the shoulder points serve unchanged as local positions.
    MeshObject("ArmLeft", body, parts.armLeft, {-parts.shoulder.x, parts.shoulder.y, parts.shoulder.z});
    MeshObject("ArmRight", body, parts.armRight, parts.shoulder);
    auto* poser = root->AddComponent<MonsterPoser>();
    // The cast needs MonsterType to number the monsters in the same order as kNames.
    poser->type = MonsterType(kind);
    return root;
}

namespace {

// Turns a SegmentDef into an object tree: ground and far scenery first, then obstacles, coins,
// pick-ups and pads, each with its front or centre at the place the definition gives. The objects
// are also listed on the RunnerSegment in the order of the definition, so an index means the same
// in both.
GameObject* BuildSegment(int family, int index) {
    const SegmentDef& def = Segment(family, index);
    GameObject* root = GameObject::Create(SegmentTemplateName(family, index));
    root->tag = "Ground";
    auto* seg = root->AddComponent<RunnerSegment>();
    seg->family = family;
    seg->index = index;
    // The segment keeps a pointer, not a copy, so the definition has to outlive every segment
    // built from it.
    seg->def = &def;
    root->AddComponent<GroundDestroyer>();
    MeshObject("Ground", root, GroundMesh(family, index), {0, 0, 0});
    GameObject* decor = MeshObject("Decor", root, DecorMesh(family), {0, 0, 0});
    decor->AddComponent<Destroyer>();

    for (std::size_t i = 0; i < def.obstacles.size(); ++i) {
        const Obstacle& o = def.obstacles[i];
        // The lane is used directly as an array index with no check, so definitions must keep it
        // from 0 to 2.
        const float x = kLanesPositions[std::size_t(o.lane)];
        GameObject* obj = nullptr;
        if (IsMonster(o.kind)) {
            const int kind = o.kind == ObstacleKind::Boar    ? 0
                             : o.kind == ObstacleKind::Golem ? 1
                             : o.kind == ObstacleKind::Ghost ? 2
                                                             : 3;
            obj = BuildMonsterModel(kind, root);
            // The model's front is at its local z = -length/2 (it faces the runner).
            const float z = o.z + o.length * 0.5f;
            // A definition's z is the front edge, so half the length is added to reach the centre:
            // z = 20 with length 2 puts the monster at 21.
            obj->transform().SetLocalPosition({x, 0.0f, z});
            auto* mc = obj->AddComponent<MonstersControl>();
            mc->MonsterTypeSet = MonsterType(kind);
            mc->MonsterAni = obj->GetComponent<MonsterPoser>();
            // A walk of 0 means the monster stands still. Otherwise its target lies that far
            // towards the runner: from 21 with a walk of 6 it is 15.
            mc->CanMove = o.walk > 0.0f;
            mc->homeZ = z;
            mc->MoveZTarget = z - o.walk;
            mc->segment = seg;
            mc->obstacleIndex = int(i);
            // The long tail puts the dragon's origin far from the middle of its length, so it gets
            // a fixed offset. Its head reaches about 1.55 ahead of the origin, which brings the
            // snout to roughly 0.2 before o.z. The home position is changed along with it so that
            // the two agree.
            if (kind == 3) obj->transform().SetLocalPosition({x, 0.0f, o.z + 1.35f});
            if (kind == 3) mc->homeZ = o.z + 1.35f;
        } else {
            const char* name = o.kind == ObstacleKind::Barrier   ? "Pf_Barrier"
                               : o.kind == ObstacleKind::HighBar ? "Pf_HighBar"
                                                                 : "Pf_Block";
            // These meshes begin at their front edge, so o.z is used without adding half the
            // length.
            obj = MeshObject(name, root, ObstacleMesh(family, o.kind, o.length), {x, 0.0f, o.z});
            obj->tag = "Obstacle";
        }
        // Both branches end here, so entry i belongs to def.obstacles[i], the same number a
        // monster stores as obstacleIndex. Skipping an obstacle would shift every later one.
        seg->obstacleObjs.push_back(obj);
    }
    for (const CoinLine& line : def.coins)
        for (int i = 0; i < line.count; ++i) {
            float x, y, z;
            CoinPosition(line, i, x, y, z);
            GameObject* c = MeshObject("Coin", root, CoinMesh(), {x, y, z});
            c->tag = "Coin";
            // The coin leaves its place when it is taken, so that place is stored separately from
            // the transform.
            c->AddComponent<CoinControl>()->home = {x, y, z};
            // Coins of all lines go into one flat list: after a line of 5, the next line's first
            // coin has index 5.
            seg->coinObjs.push_back(c);
        }
    for (const PickUp& p : def.pickUps) {
        const bool magnet = p.kind == PickUpKind::Magnet;
        GameObject* o = MeshObject(magnet ? "Magnet" : "Multiplier", root, PickUpMesh(p.kind),
                                   {kLanesPositions[std::size_t(p.lane)], 0.8f, p.z});
        o->tag = magnet ? "Magnet" : "Multiplier";
        seg->pickUpObjs.push_back(o);
    }
    for (const JumpPad& p : def.pads) {
        GameObject* o =
            MeshObject("DoubleJump", root, PadMesh(), {kLanesPositions[std::size_t(p.lane)], 0.0f, p.z});
        o->tag = "DoubleJump";
        seg->padObjs.push_back(o);
    }
    return root;
}

// Builds the player object with its animal, ground shadow and camera target. If no model can be
// made for the index, the controller's model reference stays unset but the rest is still created.
GameObject* BuildRunner(int animalIndex) {
    GameObject* root = GameObject::Create("Player");
    root->tag = "Player";
    auto* pc = root->AddComponent<PlayerController>();
    GameObject* model = core::BuildAnimalModel(animalIndex, root);
    if (model) {
        model->name = "Model";
        // PlayerController keeps its own pose and pose time, so the model's poser is switched off
        // to stop the two from driving the same rig.
        if (auto* poser = model->GetComponent<core::AnimalPoser>()) poser->SetEnabled(false);
        // The runner draws its own shadow on the track (below): not the model's as well.
        for (auto* blob : model->GetComponentsInChildren<engine::BlobShadow>(true)) blob->SetEnabled(false);
        // Every animal runs at about the same size, so the collision box fits what is drawn.
        engine::Bounds box;
        // The size is measured before the scale is set, so it is the model's natural one. With
        // nothing to measure, a size of 1 is assumed.
        for (auto* mr : model->GetComponentsInChildren<engine::MeshRenderer>(true))
            box.Encapsulate(mr->bounds());
        const glm::vec3 size = box.IsEmpty() ? glm::vec3(1.0f) : box.size();
        const float scale = std::clamp(kStandingHeight / std::max(0.1f, size.y), 0.5f, 3.0f);
        // The height sets the scale and the width limits it: 1.1 times 1.6 allows a width of about
        // 1.76. A model 2.2 wide gets 0.5 here and so at most 0.8 overall. One scale on all axes
        // keeps the animal's proportions, and the floor of 0.1 avoids dividing by zero.
        const float scaleW = std::clamp(1.1f / std::max(0.1f, size.x), 0.5f, 3.0f);
        model->transform().SetLocalScale(glm::vec3(std::min(scale, scaleW * 1.6f)));
        pc->model = model;
    }
    // A soft shadow on the ground under the animal (it stays on the ground when the animal jumps).
    GameObject* shadow = GameObject::Create("Shadow", root);
    shadow->AddComponent<engine::MeshRenderer>(engine::MakeCylinder(0.55f, 0.01f, Rgb(0x000000), 16),
                                               engine::Material::Transparent(Rgb(0x000000, 0.28f)));
    // At this height the disc's top is at 0.025, above the lane dashes at 0.017, so the shadow is
    // not hidden where it crosses them. The stretch along z suits an animal longer than it is
    // wide.
    shadow->transform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    shadow->transform().SetLocalScale({1.0f, 1.0f, 1.5f});
    pc->shadow = shadow;

    // The camera's target settles from high above the start onto the runner: the run's opening.
    GameObject* target = GameObject::Create("CameraTarget", root);
    target->transform().SetLocalPosition({0.0f, 4.0f, 3.0f});
    auto* settle = target->AddComponent<CamTargetMovement>();
    settle->targetPosition = {0.0f, 1.2f, 0.0f};
    settle->speed = 3.0f;
    return root;
}

}  // namespace

// Lays plain track from z = -48 to 0, ending where a segment placed at the origin begins. The mesh
// is not cached, so each call builds a new one.
GameObject* BuildRunUp(int family) {
    const WorldLook& look = LookOf(family);
    MeshBuilder b;
    const float L = 48.0f;  // behind the start, where the opening camera looks from
    // Heights and widths repeat those in GroundMesh. Change them together, or a step appears at
    // the start line.
    b.Box({0, -0.06f, -L * 0.5f}, {64.0f, 0.1f, L}, look.ground);
    b.Box({0, -0.005f, -L * 0.5f}, {6.6f, 0.02f, L}, look.track);
    for (float x : {-3.5f, 3.5f}) b.Box({x, 0.06f, -L * 0.5f}, {0.4f, 0.14f, L}, look.verge);
    for (int k = 0; k < 10; ++k) {
        const float side = k % 2 ? 1.0f : -1.0f;
        // The 7 and the 99 just seed the hash; no segment is looked up. Sides alternate with k,
        // and the last decoration, k = 9, stands at z = -43.6, still on the strip.
        Decorate(b, family, 7, k,
                 {side * (6.0f + 12.0f * Hash(family, 99, k)), 0.0f, -4.0f - 4.4f * float(k)});
    }
    return MeshObject("RunUp", nullptr, b.Build("RunnerRunUp"), {0, 0, 0});
}

// Stores just the factories; objects and meshes are built when a template is first asked for. The
// lambdas copy the loop variables, because these are gone by the time a factory runs.
void RegisterRunnerTemplates() {
    for (int f = 0; f < kFamilies; ++f)
        for (int i = 0; i < kSegmentsPerWorld; ++i)
            engine::Templates::Register(SegmentTemplateName(f, i), [f, i] { return BuildSegment(f, i); });
    // Animal indices run from 0 to 27; a higher one gets no template here.
    for (int a = 0; a < 28; ++a)
        engine::Templates::Register(RunnerTemplateName(a), [a] { return BuildRunner(a); });
}

}  // namespace runner
