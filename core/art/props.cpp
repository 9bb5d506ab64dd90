// The props (names and sizes in props.h). Index:
//   shapes      prism, jittered boulder, gable roofs, doors and windows
//   houses      one per family
//   nature      trees, rocks, bushes, flowers, fence, pond, cloud, volcano
//   pick-ups    food, coin, marker
//   runner      track, barrier, log, monster
//   mini-games  zigzag blocks, breaker blocks, paddle, ball
//   registry    name -> builder, mesh cache, templates
#include "core/art/props.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <glm/geometric.hpp>

#include "core/art/art_mesh.h"
#include "core/look/palette.h"
#include "core/state/game_catalogue.h"
#include "engine/object/scene.h"
#include "engine/render/scene/blob_shadow.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/time/time.h"

namespace core {

namespace {

using art::Darken;
using art::Lighten;
using art::MeshBuilder;
using art::Trs;
using engine::Rgb;
using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace palette = core::look;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// ---- shapes -----------------------------------------------------------------------------------

// A convex solid from its faces (each a convex polygon); facets face away from `center`.
MeshPtr ConvexSolid(const std::vector<std::vector<vec3>>& faces, vec3 center) {
    auto mesh = engine::Mesh::Create();
    for (const auto& f : faces) {
        for (std::size_t i = 1; i + 1 < f.size(); ++i) {
            vec3 a = f[0], b = f[i], c = f[i + 1];
            const vec3 n = glm::cross(b - a, c - a);
            if (glm::dot(n, (a + b + c) / 3.0f - center) < 0.0f) std::swap(b, c);
            const auto base = std::uint32_t(mesh->positions.size());
            mesh->positions.insert(mesh->positions.end(), {a, b, c});
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
        }
    }
    mesh->colors.assign(mesh->positions.size(), engine::kWhite);
    engine::FlatShade(*mesh);
    return mesh;
}

// A unit triangular prism, ridge along X: base y = 0 from z = -0.5 to 0.5, ridge at y = 1.
const MeshPtr& Prism() {
    static const MeshPtr prism = [] {
        const vec3 a(-0.5f, 0, -0.5f), b(-0.5f, 0, 0.5f), c(-0.5f, 1, 0), d(0.5f, 0, -0.5f), e(0.5f, 0, 0.5f),
            f(0.5f, 1, 0);
        return ConvexSolid({{a, b, c}, {d, e, f}, {a, b, e, d}, {b, c, f, e}, {a, c, f, d}}, {0, 0.33f, 0});
    }();
    return prism;
}

// A faceted boulder: an icosphere pushed in and out by a hash of each corner (the same corner
// moves the same way in every facet, so the surface stays closed).
MeshPtr Boulder(int subdivisions, unsigned seed) {
    auto mesh = std::make_shared<engine::Mesh>(*art::UnitSphere(subdivisions));
    for (glm::vec3& p : mesh->positions) {
        const int qx = int(std::lround(p.x * 1000.0f)), qy = int(std::lround(p.y * 1000.0f)),
                  qz = int(std::lround(p.z * 1000.0f));
        unsigned h = unsigned(qx) * 73856093u ^ unsigned(qy) * 19349663u ^ unsigned(qz) * 83492791u ^
                     (seed * 2654435761u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const float j = float(h & 0xFFFFu) / 65535.0f;
        p *= 0.82f + 0.3f * j;
        if (p.y < -0.2f) p.y = -0.2f - (p.y + 0.2f) * 0.3f;  // flattish underneath
    }
    engine::FlatShade(*mesh);
    return mesh;
}

art::FacetPainter ByNormal(vec4 top, vec4 side, float above = 0.5f) {
    return [=](vec3, vec3 n) -> std::optional<vec4> { return n.y > above ? top : side; };
}

void Door(MeshBuilder& b, vec3 at, vec2 size, vec4 color = Darken(palette::Wood(), 0.25f)) {
    b.Box(at + vec3(0, size.y * 0.5f, 0), {size.x + 0.1f, size.y + 0.08f, 0.06f},
          Lighten(palette::Wood(), 0.25f));
    b.Box(at + vec3(0, size.y * 0.5f - 0.02f, 0.03f), {size.x, size.y - 0.02f, 0.06f}, color);
    b.Ellipsoid(at + vec3(size.x * 0.3f, size.y * 0.45f, 0.07f), vec3(0.035f), palette::Coin(), 0);
}

void Window(MeshBuilder& b, vec3 at, vec2 size, vec3 euler = vec3(0.0f)) {
    b.PushTransform(Trs(at, euler));
    b.Box({0, 0, 0}, {size.x + 0.1f, size.y + 0.1f, 0.05f}, palette::White());
    b.Box({0, 0, 0.02f}, {size.x, size.y, 0.05f}, Rgb(0x9FD6F5));
    b.Box({0, 0, 0.04f}, {0.04f, size.y, 0.03f}, palette::White());
    b.Box({0, 0, 0.04f}, {size.x, 0.04f, 0.03f}, palette::White());
    b.PopTransform();
}

// A gable roof of two slabs: ridge along X (or Z) `height` above `base`, eaves `halfDepth` out
// from the ridge on both sides, `length` along the ridge. Its ends stay open so the wall's own
// gable shows.
void GableRoof(MeshBuilder& b, vec3 base, float length, float halfDepth, float height, const vec4& color,
               bool ridgeAlongZ = false, float thickness = 0.1f) {
    b.PushTransform(Trs(base, {0, ridgeAlongZ ? 90.0f : 0.0f, 0}));
    const float slope = std::sqrt(halfDepth * halfDepth + height * height);
    const float angle = glm::degrees(std::atan2(height, halfDepth));
    for (float s : {1.0f, -1.0f}) {
        // Each slab runs from its eave up to the ridge, lifted by half its thickness.
        const vec3 mid(0, height * 0.5f, s * halfDepth * 0.5f);
        const vec3 up = glm::normalize(vec3(0, halfDepth, s * height));
        b.Box(mid + up * (thickness * 0.5f), {length, thickness, slope + thickness}, color,
              {s * angle, 0, 0});
    }
    b.Box({0, height + thickness * 0.35f, 0}, {length + 0.04f, thickness * 0.8f, thickness * 1.2f},
          Darken(color, 0.15f));
    b.PopTransform();
}

// The triangular end walls under a gable: ridge along X (or Z).
void GableWall(MeshBuilder& b, vec3 base, float length, float depth, float height, const vec4& color,
               bool ridgeAlongZ = false) {
    b.Add(*Prism(), Trs(base, {0, ridgeAlongZ ? 90.0f : 0.0f, 0}, {length, height, depth}), color);
}

// ---- houses -----------------------------------------------------------------------------------

MeshPtr HouseBoar() {
    MeshBuilder b;
    const vec4 mud = Rgb(0xD8B77E), thatch = palette::Wood();
    b.Cylinder({0, 0.65f, 0}, 1.1f, 1.3f, mud, 10);
    b.Cylinder({0, 0.1f, 0}, 1.14f, 0.2f, Darken(mud, 0.2f), 10);
    b.Cylinder({0, 1.25f, 0}, 1.13f, 0.1f, Lighten(thatch, 0.2f), 10);
    b.Add(*art::UnitCone(10), Trs({0, 1.95f, 0}, {0, 18, 0}, {1.5f, 1.4f, 1.5f}), thatch,
          [thatch](vec3 c, vec3) -> std::optional<vec4> {
              // Bands of lighter and darker thatch.
              const float f = c.y * 4.0f - std::floor(c.y * 4.0f);
              return f < 0.5f ? thatch : Lighten(thatch, 0.15f);
          });
    b.Cone({0, 2.55f, 0}, {0, 2.95f, 0}, 0.25f, Darken(thatch, 0.2f), 6);
    Door(b, {0, 0, 1.08f}, {0.6f, 0.9f});
    Window(b, {0.78f, 0.85f, 0.78f}, {0.3f, 0.3f}, {0, 45, 0});
    Window(b, {-0.78f, 0.85f, 0.78f}, {0.3f, 0.3f}, {0, -45, 0});
    return b.Build("HouseBoar");
}

MeshPtr HouseDeer() {
    MeshBuilder b;
    const vec4 wall = palette::Wall(), roof = palette::RoofRed();
    b.Box({0, 0.7f, 0}, {2.0f, 1.4f, 1.6f}, wall);
    b.Box({0, 0.06f, 0}, {2.06f, 0.12f, 1.66f}, palette::Stone());
    b.Box({0.62f, 1.95f, -0.25f}, {0.3f, 0.9f, 0.3f}, Rgb(0xB86B4B));
    b.Box({0.62f, 2.42f, -0.25f}, {0.38f, 0.08f, 0.38f}, Darken(Rgb(0xB86B4B), 0.2f));
    // The gable ends are wall; the roof sits on top with eaves.
    GableWall(b, {0, 1.4f, 0}, 2.0f, 1.6f, 0.8f, wall);
    GableRoof(b, {0, 1.32f, 0}, 2.3f, 1.0f, 0.9f, roof);
    Door(b, {-0.45f, 0, 0.8f}, {0.5f, 0.85f});
    Window(b, {0.45f, 0.8f, 0.81f}, {0.45f, 0.4f});
    Window(b, {1.01f, 1.65f, 0}, {0.25f, 0.25f}, {0, 90, 0});
    return b.Build("HouseDeer");
}

MeshPtr HouseFox() {
    MeshBuilder b;
    const vec4 roof = palette::RoofOrange(), wall = palette::Cream();
    // Ridge along Z: the gable faces the front, the roof reaches the ground.
    GableWall(b, {0, 0, -0.05f}, 2.1f, 2.1f, 2.05f, wall, true);
    GableRoof(b, {0, 0, -0.05f}, 2.4f, 1.2f, 2.2f, roof, true, 0.12f);
    b.Cylinder({0, 0.45f, 1.0f}, 0.42f, 0.06f, Lighten(palette::Wood(), 0.25f), 12, {90, 0, 0});
    b.Cylinder({0, 0.45f, 1.02f}, 0.36f, 0.06f, Darken(palette::Wood(), 0.2f), 12, {90, 0, 0});
    b.Box({0, 0.06f, 1.05f}, {0.95f, 0.12f, 0.2f}, palette::Stone());
    b.Cylinder({0, 1.3f, 1.0f}, 0.2f, 0.06f, palette::White(), 10, {90, 0, 0});
    b.Cylinder({0, 1.3f, 1.02f}, 0.15f, 0.06f, Rgb(0x9FD6F5), 10, {90, 0, 0});
    return b.Build("HouseFox");
}

MeshPtr HouseTiger() {
    MeshBuilder b;
    const vec4 wall = palette::Wall(), roof = palette::RoofOrange(), post = palette::RoofRed();
    b.Box({0, 0.65f, 0}, {1.9f, 1.3f, 1.9f}, wall);
    b.Box({0, 0.08f, 0}, {2.2f, 0.16f, 2.2f}, palette::Stone());
    for (float x : {-0.95f, 0.95f})
        for (float z : {-0.95f, 0.95f}) b.Box({x, 0.7f, z}, {0.16f, 1.4f, 0.16f}, post);
    // Wide lower roof, a small upper storey, a second roof and a finial.
    b.Add(*art::UnitCone(4), Trs({0, 1.65f, 0}, {0, 45, 0}, {1.9f, 0.7f, 1.9f}), roof);
    b.Box({0, 2.05f, 0}, {0.9f, 0.5f, 0.9f}, wall);
    b.Add(*art::UnitCone(4), Trs({0, 2.6f, 0}, {0, 45, 0}, {1.05f, 0.6f, 1.05f}), roof);
    b.Ellipsoid({0, 3.0f, 0}, vec3(0.1f), palette::Coin(), 1);
    Door(b, {0, 0, 0.96f}, {0.6f, 0.9f}, post);
    Window(b, {0, 2.05f, 0.46f}, {0.3f, 0.22f});
    return b.Build("HouseTiger");
}

MeshPtr HouseWolf() {
    MeshBuilder b;
    const vec4 roof = palette::RoofBlue();
    const vec4 logA = palette::Wood(), logB = Lighten(palette::Wood(), 0.12f);
    const float w = 2.1f, d = 1.7f;
    for (int i = 0; i < 6; ++i) {
        const float y = 0.13f + 0.24f * float(i);
        const vec4 c = i % 2 ? logA : logB, c2 = i % 2 ? logB : logA;
        b.Cylinder({0, y, d * 0.5f}, 0.13f, w + 0.2f, c, 7, {0, 0, 90});
        b.Cylinder({0, y, -d * 0.5f}, 0.13f, w + 0.2f, c, 7, {0, 0, 90});
        b.Cylinder({w * 0.5f, y + 0.12f, 0}, 0.13f, d + 0.2f, c2, 7, {90, 0, 0});
        b.Cylinder({-w * 0.5f, y + 0.12f, 0}, 0.13f, d + 0.2f, c2, 7, {90, 0, 0});
    }
    b.Box({0, 0.75f, 0}, {w - 0.1f, 1.5f, d - 0.1f}, Darken(logA, 0.1f));
    GableWall(b, {0, 1.48f, 0}, w, d, 0.75f, logB);
    GableRoof(b, {0, 1.42f, 0}, w + 0.5f, d * 0.5f + 0.3f, 0.88f, roof);
    // Stone chimney on the side.
    for (int i = 0; i < 7; ++i)
        b.Box({-w * 0.5f - 0.22f, 0.2f + 0.34f * float(i), -0.3f},
              {0.42f - 0.02f * float(i % 2), 0.34f, 0.42f}, i % 2 ? palette::Stone() : palette::StoneDark());
    Door(b, {0.35f, 0, d * 0.5f + 0.12f}, {0.5f, 0.9f});
    Window(b, {-0.45f, 0.85f, d * 0.5f + 0.12f}, {0.4f, 0.35f});
    return b.Build("HouseWolf");
}

MeshPtr HouseMoose() {
    MeshBuilder b;
    const vec4 wall = palette::Wood(), trim = palette::White(), roof = palette::RoofRed();
    const float w = 2.2f, d = 2.0f, h = 1.7f;
    b.Box({0, h * 0.5f, 0}, {w, h, d}, wall);
    // A steep front gable, the roof over it.
    GableWall(b, {0, h, 0}, d, w, 1.1f, wall, true);
    GableRoof(b, {0, h - 0.06f, 0}, d + 0.35f, w * 0.5f + 0.22f, 1.2f, roof, true);
    // White trim on the corners and the big doors with their cross braces.
    for (float x : {-w * 0.5f, w * 0.5f}) b.Box({x, h * 0.5f, d * 0.5f}, {0.1f, h, 0.1f}, trim);
    b.Box({0, 0.6f, d * 0.5f + 0.03f}, {1.1f, 1.2f, 0.05f}, Darken(wall, 0.15f));
    b.Box({0, 1.2f, d * 0.5f + 0.06f}, {1.2f, 0.08f, 0.05f}, trim);
    b.Box({0, 0.02f, d * 0.5f + 0.06f}, {1.2f, 0.08f, 0.05f}, trim);
    b.Box({0, 0.6f, d * 0.5f + 0.07f}, {1.45f, 0.07f, 0.04f}, trim, {0, 0, 45});
    b.Box({0, 0.6f, d * 0.5f + 0.07f}, {1.45f, 0.07f, 0.04f}, trim, {0, 0, -45});
    // The hay loft door with hay.
    b.Box({0, h + 0.25f, d * 0.5f + 0.03f}, {0.55f, 0.5f, 0.05f}, trim);
    b.Box({0, h + 0.22f, d * 0.5f + 0.05f}, {0.45f, 0.4f, 0.05f}, Rgb(0xF0D060));
    return b.Build("HouseMoose");
}

MeshPtr HouseCougar() {
    MeshBuilder b;
    const vec4 roof = palette::RoofBlue();
    const vec4 stone = palette::Stone();
    // Courses of stone, every other one darker and a little proud.
    for (int i = 0; i < 6; ++i) {
        const float y = 0.185f + 0.37f * float(i);
        b.Cylinder({0, y, 0}, i % 2 ? 0.85f : 0.87f, 0.37f, i % 2 ? Darken(stone, 0.12f) : stone, 9,
                   {0, float(i) * 20.0f, 0});
    }
    b.Add(*art::UnitCone(9), Trs({0, 2.75f, 0}, {0, 0, 0}, {1.12f, 1.3f, 1.12f}), roof);
    b.Ellipsoid({0, 3.45f, 0}, vec3(0.09f), palette::Coin(), 1);
    // A lean-to on the side.
    b.Box({1.1f, 0.55f, 0.1f}, {1.1f, 1.1f, 1.2f}, palette::Wall());
    b.Box({1.15f, 1.22f, 0.1f}, {1.4f, 0.12f, 1.5f}, roof, {0, 0, -14});
    Door(b, {0, 0, 0.84f}, {0.55f, 0.95f});
    Window(b, {0, 1.75f, 0.8f}, {0.3f, 0.35f});
    Window(b, {1.2f, 0.6f, 0.71f}, {0.35f, 0.3f});
    return b.Build("HouseCougar");
}

// ---- nature -----------------------------------------------------------------------------------

MeshPtr TreeRound() {
    MeshBuilder b;
    b.Limb({0, 0, 0}, {0, 1.15f, 0}, 0.15f, 0.1f, palette::Bark(), 6);
    b.Ellipsoid({0, 1.5f, 0}, {0.78f, 0.7f, 0.78f}, palette::Leaf(), 1);
    b.Ellipsoid({0.45f, 1.25f, 0.2f}, vec3(0.45f), Darken(palette::Leaf(), 0.12f), 1);
    b.Ellipsoid({-0.35f, 1.95f, -0.1f}, vec3(0.42f), Lighten(palette::Leaf(), 0.1f), 1);
    return b.Build("TreeRound");
}

MeshPtr TreePine() {
    MeshBuilder b;
    b.Limb({0, 0, 0}, {0, 0.7f, 0}, 0.13f, 0.1f, palette::Bark(), 6);
    const float radius[3] = {0.9f, 0.7f, 0.48f}, y[3] = {0.55f, 1.25f, 1.9f}, h[3] = {1.0f, 0.9f, 0.85f};
    for (int i = 0; i < 3; ++i) {
        const vec4 c = i % 2 ? Lighten(palette::Pine(), 0.08f) : palette::Pine();
        b.Add(*art::UnitCone(7),
              Trs({0, y[i] + h[i] * 0.5f, 0}, {0, float(i) * 20.0f, 0}, {radius[i], h[i], radius[i]}), c);
    }
    return b.Build("TreePine");
}

MeshPtr TreeBirch() {
    MeshBuilder b;
    const vec4 bark = Rgb(0xF2EFE8), mark = Rgb(0x3A3530);
    b.Limb({0, 0, 0}, {0.05f, 1.8f, 0}, 0.09f, 0.06f, bark, 6, glm::vec2(1.0f),
           [mark](vec3 c, vec3) -> std::optional<vec4> {
               if (std::fmod(c.y * 5.3f + std::fabs(c.x) * 9.0f, 1.0f) < 0.16f) return mark;
               return std::nullopt;
           });
    b.Limb({0.03f, 1.1f, 0}, {0.4f, 1.55f, 0.05f}, 0.04f, 0.025f, bark, 5);
    const vec4 leaf = Rgb(0xA8D65A);
    b.Ellipsoid({0.05f, 2.05f, 0}, {0.48f, 0.6f, 0.48f}, leaf, 1);
    b.Ellipsoid({0.42f, 1.7f, 0.05f}, {0.32f, 0.4f, 0.32f}, Darken(leaf, 0.1f), 1);
    b.Ellipsoid({-0.3f, 1.65f, 0.1f}, {0.3f, 0.38f, 0.3f}, Lighten(leaf, 0.1f), 1);
    return b.Build("TreeBirch");
}

MeshPtr Rock(bool small) {
    MeshBuilder b;
    if (small) {
        b.Add(*Boulder(0, 7), Trs({0, 0.12f, 0}, {0, 20, 0}, {0.24f, 0.18f, 0.2f}), palette::Stone());
    } else {
        b.Add(*Boulder(1, 3), Trs({0, 0.28f, 0}, {0, 0, 0}, {0.5f, 0.38f, 0.42f}), palette::Stone(),
              ByNormal(Lighten(palette::Stone(), 0.1f), palette::Stone(), 0.6f));
        b.Add(*Boulder(0, 11), Trs({0.42f, 0.12f, 0.2f}, {0, 40, 0}, {0.2f, 0.15f, 0.18f}),
              palette::StoneDark());
    }
    return b.Build(small ? "RockSmall" : "Rock");
}

MeshPtr Bush() {
    MeshBuilder b;
    b.Ellipsoid({0, 0.3f, 0}, {0.4f, 0.32f, 0.38f}, palette::GrassDark(), 1);
    b.Ellipsoid({0.28f, 0.22f, 0.12f}, vec3(0.24f), palette::Leaf(), 1);
    b.Ellipsoid({-0.25f, 0.24f, 0.1f}, vec3(0.22f), Lighten(palette::GrassDark(), 0.1f), 1);
    b.Ellipsoid({0.1f, 0.5f, 0.25f}, vec3(0.05f), palette::RoofRed(), 0);
    b.Ellipsoid({-0.15f, 0.45f, 0.3f}, vec3(0.05f), palette::RoofRed(), 0);
    return b.Build("Bush");
}

MeshPtr Flowers() {
    MeshBuilder b;
    const vec4 colors[5] = {palette::White(), palette::RoofOrange(), palette::RoofRed(), Rgb(0xF7A8D0),
                            palette::Coin()};
    for (int i = 0; i < 7; ++i) {
        const float a = float(i) * 2.4f, r = 0.08f + 0.035f * float(i);
        const vec3 base(std::cos(a) * r, 0, std::sin(a) * r);
        const float h = 0.22f + 0.05f * float(i % 3);
        b.Limb(base, base + vec3(0, h, 0), 0.015f, 0.012f, palette::GrassDark(), 4);
        b.Ellipsoid(base + vec3(0, h, 0), {0.06f, 0.035f, 0.06f}, colors[i % 5], 0);
        b.Ellipsoid(base + vec3(0, h + 0.02f, 0), vec3(0.022f), palette::Coin(), 0);
    }
    b.Ellipsoid({0, 0.03f, 0}, {0.25f, 0.06f, 0.25f}, palette::GrassDark(), 0);
    return b.Build("Flowers");
}

MeshPtr Fence() {
    MeshBuilder b;
    const vec4 wood = Lighten(palette::Wood(), 0.18f);
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        b.Box({x, 0.33f, 0}, {0.12f, 0.66f, 0.12f}, wood);
        b.Add(*art::UnitCone(4), Trs({x, 0.72f, 0}, {0, 45, 0}, {0.09f, 0.1f, 0.09f}), wood);
    }
    b.Box({0, 0.28f, 0.07f}, {2.1f, 0.1f, 0.05f}, palette::Wood());
    b.Box({0, 0.52f, 0.07f}, {2.1f, 0.1f, 0.05f}, palette::Wood());
    return b.Build("Fence");
}

MeshPtr WaterPatch() {
    MeshBuilder b;
    b.Cylinder({0, 0.0f, 0}, 1.0f, 0.04f, palette::Soil(), 12, {0, 0, 0}, {1.55f, 1.0f, 1.15f});
    // A lily pad and a ripple.
    b.Cylinder({-0.8f, 0.04f, 0.35f}, 0.18f, 0.02f, palette::Leaf(), 7);
    b.Ellipsoid({-0.75f, 0.07f, 0.38f}, {0.05f, 0.04f, 0.05f}, Rgb(0xF7A8D0), 0);
    b.Cylinder({0.6f, 0.04f, 0.3f}, 0.2f, 0.005f, Lighten(palette::WaterShallow(), 0.4f), 10);
    return b.Build("WaterPatch");
}

// The water itself (shallow round the edge, deep in the middle), finely faceted on top so its
// shimmer moves in small patches. Each pond shades its own copy.
MeshPtr WaterSurface() {
    MeshBuilder b;
    auto top = engine::MakePlane({2.0f, 2.0f}, engine::kWhite, 6);
    engine::FlatShade(*top);
    const vec4 shallow = palette::WaterShallow(), deep = palette::WaterDeep();
    b.Cylinder({0, 0.01f, 0}, 1.0f, 0.04f, shallow, 12, {0, 0, 0}, {1.42f, 1.0f, 1.02f});
    // A faceted sheet just above the rim's top, cut to the pond's oval by its facets' centres.
    engine::Mesh sheet;
    for (std::size_t t = 0; t + 2 < top->indices.size(); t += 3) {
        const std::uint32_t i[3] = {top->indices[t], top->indices[t + 1], top->indices[t + 2]};
        const vec3 c = (top->positions[i[0]] + top->positions[i[1]] + top->positions[i[2]]) / 3.0f;
        const float r = std::sqrt((c.x / 1.3f) * (c.x / 1.3f) + (c.z / 0.92f) * (c.z / 0.92f));
        if (r > 1.0f) continue;
        const vec4 colour = art::Mix(deep, shallow, std::clamp((r - 0.2f) / 0.7f, 0.0f, 1.0f));
        for (std::uint32_t v : i) {
            sheet.indices.push_back(std::uint32_t(sheet.positions.size()));
            sheet.positions.push_back(top->positions[v] * vec3(1.3f, 1.0f, 0.92f) + vec3(0, 0.032f, 0));
            sheet.normals.push_back({0, 1, 0});
            sheet.colors.push_back(colour);
        }
    }
    sheet.MarkChanged();
    b.AddAsIs(sheet);
    return b.Build("WaterSurface");
}

MeshPtr Cloud() {
    MeshBuilder b;
    const vec4 white = palette::White();
    b.Ellipsoid({0, 0, 0}, {0.65f, 0.5f, 0.5f}, white, 1);
    b.Ellipsoid({0.65f, -0.1f, 0.05f}, {0.48f, 0.38f, 0.4f}, white, 1);
    b.Ellipsoid({-0.68f, -0.12f, 0.0f}, {0.45f, 0.34f, 0.38f}, white, 1);
    b.Ellipsoid({0.22f, 0.3f, -0.05f}, {0.45f, 0.4f, 0.4f}, white, 1);
    b.Ellipsoid({-1.05f, -0.22f, 0.05f}, {0.28f, 0.22f, 0.25f}, white, 0);
    return b.Build("Cloud");
}

MeshPtr Volcano() {
    MeshBuilder b;
    const vec4 rock = Rgb(0x8C6E5A), lava = palette::Lava();
    auto cone = engine::MakeTaperedCylinder(1.3f, 0.42f, 1.45f, engine::kWhite, 9);
    b.Add(*cone, Trs({0, 0.725f, 0}), rock, [lava](vec3, vec3 n) -> std::optional<vec4> {
        if (n.y > 0.9f) return Darken(lava, 0.1f);  // the crater floor
        return std::nullopt;
    });
    // A darker skirt of rubble round the foot.
    b.Add(*engine::MakeTaperedCylinder(1.45f, 1.2f, 0.3f, engine::kWhite, 9), Trs({0, 0.15f, 0}, {0, 20, 0}),
          Darken(rock, 0.15f));
    b.Cylinder({0, 1.46f, 0}, 0.32f, 0.04f, palette::Coin(), 9);
    // Lava running down the slope in two tongues, narrowing as it goes.
    const float slope = glm::degrees(std::atan2(0.88f, 1.45f));
    for (float yaw : {-25.0f, 140.0f}) {
        b.PushTransform(Trs({0, 0, 0}, {0, yaw, 0}));
        for (int i = 0; i < 3; ++i) {
            const float t = 0.15f + 0.27f * float(i);  // 0 at the rim, 1 at the foot
            const float r = 0.42f + 0.88f * t, y = 1.45f * (1.0f - t);
            b.Box({0, y, r + 0.01f}, {0.2f - 0.05f * float(i), 0.04f, 0.42f}, i == 0 ? palette::Coin() : lava,
                  {90.0f - slope, 0, 0});
        }
        b.PopTransform();
    }
    // A low puff at the crater (the rising smoke is a particle system on the prop).
    b.Ellipsoid({0.0f, 1.62f, 0}, {0.2f, 0.12f, 0.18f}, Rgb(0xE4E0DC), 1);
    return b.Build("Volcano");
}

// ---- pick-ups ---------------------------------------------------------------------------------

MeshPtr FoodMeat() {
    MeshBuilder b;
    const vec4 meat = Rgb(0xC4572E), bone = Rgb(0xFFF6E0);
    b.Ellipsoid({0.06f, 0.14f, 0}, {0.17f, 0.13f, 0.13f}, meat, 1, {0, 0, -12},
                [meat](vec3, vec3 n) -> std::optional<vec4> {
                    if (n.y > 0.55f) return Lighten(meat, 0.15f);
                    return std::nullopt;
                });
    b.Limb({-0.08f, 0.11f, 0}, {-0.24f, 0.08f, 0}, 0.035f, 0.03f, bone, 6);
    b.Ellipsoid({-0.26f, 0.1f, 0.03f}, vec3(0.04f), bone, 0);
    b.Ellipsoid({-0.26f, 0.07f, -0.03f}, vec3(0.04f), bone, 0);
    return b.Build("FoodMeat");
}

MeshPtr FoodPlant() {
    MeshBuilder b;
    const vec4 leaf = palette::Leaf(), dark = palette::GrassDark();
    for (int i = 0; i < 6; ++i) {
        b.PushTransform(Trs({0, 0, 0}, {0, float(i) * 60.0f, 0}));
        b.Ellipsoid({0, 0.14f, 0.09f}, {0.075f, 0.15f, 0.03f}, i % 2 ? leaf : dark, 1, {32, 0, 0});
        b.PopTransform();
    }
    // A carrot poking out of the leaves and a few berries.
    b.Cone({0.0f, 0.36f, 0.0f}, {0.0f, 0.08f, 0.0f}, 0.06f, palette::RoofOrange(), 6);
    b.Ellipsoid({0.0f, 0.42f, 0.0f}, {0.03f, 0.07f, 0.03f}, palette::Leaf(), 0);
    b.Ellipsoid({0.16f, 0.06f, 0.1f}, vec3(0.04f), palette::RoofRed(), 0);
    b.Ellipsoid({0.12f, 0.05f, 0.16f}, vec3(0.035f), palette::RoofRed(), 0);
    return b.Build("FoodPlant");
}

MeshPtr Coin() {
    MeshBuilder b;
    b.Cylinder({0, 0.5f, 0}, 0.25f, 0.08f, palette::CoinRim(), 16, {90, 0, 0});
    b.Cylinder({0, 0.5f, 0}, 0.2f, 0.09f, palette::Coin(), 16, {90, 0, 0});
    // A raised boss on both faces.
    b.Cylinder({0, 0.5f, 0}, 0.09f, 0.1f, Lighten(palette::Coin(), 0.3f), 5, {90, 0, 0});
    return b.Build("Coin");
}

MeshPtr Marker() {
    MeshBuilder b;
    const vec4 c = palette::Primary();
    b.Cone({0, 0.62f, 0}, {0, 0.25f, 0}, 0.26f, c, 8);
    b.Box({0, 0.82f, 0}, {0.17f, 0.4f, 0.17f}, c);
    b.Cylinder({0, 0.63f, 0}, 0.27f, 0.04f, palette::White(), 8);
    return b.Build("Marker");
}

// ---- runner -----------------------------------------------------------------------------------

MeshPtr TrackStraight() {
    MeshBuilder b;
    const float width = float(kTrackLanes) * kTrackLaneWidth, len = kTrackSegmentLength;
    b.Box({0, -0.1f, len * 0.5f}, {width, 0.2f, len}, palette::Soil(), {0, 0, 0},
          ByNormal(palette::Soil(), Darken(palette::Soil(), 0.2f)));
    // Dashed lane lines.
    for (int lane = 1; lane < kTrackLanes; ++lane) {
        const float x = (float(lane) - float(kTrackLanes) * 0.5f) * kTrackLaneWidth;
        for (int i = 0; i < 5; ++i)
            b.Box({x, 0.005f, 1.0f + 2.0f * float(i)}, {0.08f, 0.02f, 1.0f}, Lighten(palette::Soil(), 0.55f));
    }
    // Grass verges with a kerb.
    for (float side : {-1.0f, 1.0f}) {
        b.Box({side * (width * 0.5f + 0.06f), 0.03f, len * 0.5f}, {0.12f, 0.1f, len}, palette::Wall());
        b.Box({side * (width * 0.5f + 0.75f), -0.05f, len * 0.5f}, {1.3f, 0.2f, len}, palette::GrassLight(),
              {0, 0, 0}, ByNormal(palette::GrassLight(), palette::GrassDark()));
    }
    return b.Build("TrackStraight");
}

MeshPtr ObstacleBarrier() {
    MeshBuilder b;
    for (float x : {-0.5f, 0.5f}) {
        b.Box({x, 0.4f, 0}, {0.08f, 0.8f, 0.08f}, palette::StoneDark());
        b.Box({x, 0.03f, 0}, {0.3f, 0.06f, 0.3f}, palette::StoneDark());
    }
    for (int i = 0; i < 5; ++i) {
        const float x = -0.55f + 0.22f * (float(i) + 0.5f);
        b.Box({x, 0.7f, 0.05f}, {0.22f, 0.22f, 0.06f}, i % 2 ? palette::White() : palette::Warning());
        b.Box({x, 0.35f, 0.05f}, {0.22f, 0.12f, 0.06f}, i % 2 ? palette::Warning() : palette::White());
    }
    b.Ellipsoid({-0.5f, 0.86f, 0}, vec3(0.06f), palette::RoofOrange(), 0);
    b.Ellipsoid({0.5f, 0.86f, 0}, vec3(0.06f), palette::RoofOrange(), 0);
    return b.Build("ObstacleBarrier");
}

MeshPtr ObstacleLog() {
    MeshBuilder b;
    const vec4 bark = palette::Bark(), end = Rgb(0xE3C08D);
    b.Add(*art::UnitCylinder(8), Trs({0, 0.22f, 0}, {0, 0, 90}, {0.22f, 1.2f, 0.22f}), bark,
          [bark, end](vec3 c, vec3 n) -> std::optional<vec4> {
              if (std::fabs(n.x) > 0.9f) return end;
              return std::fmod(c.x + 2.0f, 0.3f) < 0.06f ? Darken(bark, 0.2f) : bark;
          });
    b.Cylinder({0.61f, 0.22f, 0}, 0.12f, 0.01f, Darken(end, 0.2f), 8, {0, 0, 90});
    b.Cylinder({-0.61f, 0.22f, 0}, 0.12f, 0.01f, Darken(end, 0.2f), 8, {0, 0, 90});
    b.Limb({0.2f, 0.38f, 0}, {0.32f, 0.56f, 0.05f}, 0.04f, 0.02f, bark, 5);
    b.Ellipsoid({0.33f, 0.58f, 0.05f}, {0.08f, 0.05f, 0.04f}, palette::Leaf(), 0);
    return b.Build("ObstacleLog");
}

MeshPtr Monster() {
    MeshBuilder b;
    const vec4 skin = Rgb(0x8E5BD6), belly = Rgb(0xC9A8F2), horn = palette::Cream();
    b.Ellipsoid({0, 0.68f, 0}, {0.55f, 0.58f, 0.5f}, skin, 2, {0, 0, 0},
                [belly](vec3 c, vec3 n) -> std::optional<vec4> {
                    if (n.z > 0.55f && c.y < 0.6f) return belly;
                    return std::nullopt;
                });
    for (float s : {1.0f, -1.0f}) {
        b.Cone({s * 0.25f, 1.12f, 0}, {s * 0.42f, 1.42f, -0.05f}, 0.09f, horn, 6);
        b.Ellipsoid({s * 0.22f, 0.1f, 0.12f}, {0.16f, 0.1f, 0.2f}, Darken(skin, 0.15f), 1);
        b.Ellipsoid({s * 0.56f, 0.62f, 0.08f}, {0.1f, 0.2f, 0.1f}, skin, 1, {0, 0, s * 25.0f});
        // Big eyes and two teeth.
        b.Ellipsoid({s * 0.19f, 0.88f, 0.4f}, {0.14f, 0.16f, 0.1f}, palette::White(), 1);
        b.Ellipsoid({s * 0.17f, 0.86f, 0.49f}, {0.06f, 0.08f, 0.04f}, palette::Ink(), 1);
        b.Ellipsoid({s * 0.15f, 0.9f, 0.52f}, vec3(0.02f), palette::White(), 0);
        b.Cone({s * 0.12f, 0.56f, 0.46f}, {s * 0.12f, 0.46f, 0.47f}, 0.045f, palette::White(), 4);
    }
    b.Ellipsoid({0, 0.58f, 0.42f}, {0.26f, 0.08f, 0.08f}, Rgb(0x4A2450), 1);
    return b.Build("Monster");
}

// ---- mini-games -------------------------------------------------------------------------------

MeshPtr ZigzagBlock(bool corner) {
    MeshBuilder b;
    const vec4 top = palette::Soil(), side = Darken(palette::Soil(), 0.25f), grass = palette::GrassLight();
    // Every surface at its own height: the soil block's top hides inside the grass slab, the
    // road lies on the grass, and the corner's road is three pieces side by side (no overlap).
    b.Box({0, -0.32f, 0}, {1.0f, 0.6f, 1.0f}, top, {0, 0, 0}, ByNormal(top, side));
    b.Box({0, -0.035f, 0}, {1.02f, 0.07f, 1.02f}, grass, {0, 0, 0}, ByNormal(grass, palette::GrassDark()));
    b.Box({0, 0.005f, 0}, {0.7f, 0.02f, corner ? 0.7f : 1.0f}, top);
    if (corner) {
        // The turn from +Z to +X: kerbs along the outer (+Z and -X) edges.
        b.Box({0, 0.04f, 0.46f}, {1.0f, 0.08f, 0.08f}, palette::White());
        b.Box({-0.46f, 0.04f, 0}, {0.08f, 0.08f, 1.0f}, palette::Primary());
        b.Box({0.425f, 0.005f, 0}, {0.15f, 0.02f, 0.7f}, top);
        b.Box({0, 0.005f, -0.425f}, {0.7f, 0.02f, 0.15f}, top);
    }
    return b.Build(corner ? "ZigzagCorner" : "ZigzagRoad");
}

MeshPtr BreakerBlock(vec4 color) {
    MeshBuilder b;
    const vec4 side = Darken(color, 0.12f);
    b.Box({0, 0, 0}, {1.0f, 0.38f, 0.38f}, side);
    b.Box({0, 0, 0}, {0.88f, 0.5f, 0.38f}, side, {0, 0, 0}, ByNormal(color, side));
    b.Box({0, 0, 0}, {0.88f, 0.38f, 0.5f}, color);
    return b.Build("BreakerBlock");
}

MeshPtr BreakerPaddle() {
    MeshBuilder b;
    b.Box({0, 0, 0}, {1.6f, 0.35f, 0.4f}, palette::Secondary());
    b.Box({0, 0.18f, 0}, {1.5f, 0.04f, 0.3f}, Lighten(palette::Secondary(), 0.3f));
    for (float s : {1.0f, -1.0f}) b.Cylinder({s * 0.8f, 0, 0}, 0.2f, 0.4f, palette::Primary(), 8, {90, 0, 0});
    return b.Build("BreakerPaddle");
}

MeshPtr BreakerBall() {
    MeshBuilder b;
    b.Ellipsoid({0, 0, 0}, vec3(0.2f), palette::White(), 1, {0, 0, 0},
                [](vec3, vec3 n) -> std::optional<vec4> {
                    if (n.y > 0.6f && n.x < 0.0f) return Rgb(0xFFFDF5);
                    return Rgb(0xF2EEE6);
                });
    return b.Build("BreakerBall");
}

// ---- registry ---------------------------------------------------------------------------------

struct PropEntry {
    const char* name;
    std::function<MeshPtr()> build;
    bool unlit = false;  // drawn in its flat colours (the marker glows)
    bool shadow = true;  // a soft patch on the ground under it
};

const std::vector<PropEntry>& Entries() {
    static const std::vector<PropEntry> entries = {
        {"HouseBoar", HouseBoar},
        {"HouseDeer", HouseDeer},
        {"HouseFox", HouseFox},
        {"HouseTiger", HouseTiger},
        {"HouseWolf", HouseWolf},
        {"HouseMoose", HouseMoose},
        {"HouseCougar", HouseCougar},
        {"TreeRound", TreeRound},
        {"TreePine", TreePine},
        {"TreeBirch", TreeBirch},
        {"Rock", [] { return Rock(false); }},
        {"RockSmall", [] { return Rock(true); }},
        {"Bush", Bush},
        {"Flowers", Flowers},
        {"Fence", Fence},
        {"WaterPatch", WaterPatch, false, false},
        {"Cloud", Cloud, false, false},
        {"Volcano", Volcano},
        {"FoodMeat", FoodMeat},
        {"FoodPlant", FoodPlant},
        {"Coin", Coin, false, false},
        {"Marker", Marker, true, false},
        {"TrackStraight", TrackStraight, false, false},
        {"ObstacleBarrier", ObstacleBarrier},
        {"ObstacleLog", ObstacleLog},
        {"Monster", Monster},
        {"ZigzagRoad", [] { return ZigzagBlock(false); }, false, false},
        {"ZigzagCorner", [] { return ZigzagBlock(true); }, false},
        {"BreakerBlock", [] { return BreakerBlock(palette::White()); }, false, false},
        {"BreakerBlockRed", [] { return BreakerBlock(palette::RoofRed()); }, false, false},
        {"BreakerBlockOrange", [] { return BreakerBlock(palette::Primary()); }, false, false},
        {"BreakerBlockYellow", [] { return BreakerBlock(palette::Coin()); }, false, false},
        {"BreakerBlockGreen", [] { return BreakerBlock(palette::Good()); }, false, false},
        {"BreakerBlockBlue", [] { return BreakerBlock(palette::Secondary()); }, false, false},
        {"BreakerPaddle", BreakerPaddle, false, false},
        {"BreakerBall", BreakerBall, false, false},
    };
    return entries;
}

const PropEntry* FindEntry(std::string_view name) {
    for (const PropEntry& e : Entries())
        if (name == e.name) return &e;
    return nullptr;
}

MeshPtr MeshFor(const PropEntry& e) {
    static std::map<std::string, MeshPtr, std::less<>> cache;
    auto it = cache.find(e.name);
    if (it != cache.end()) return it->second;
    MeshPtr mesh = e.build();
    cache.emplace(e.name, mesh);
    return mesh;
}

}  // namespace

std::string HouseTemplateName(int animalTag) {
    if (!GameCatalogue::IsAnimalTag(animalTag)) return {};
    return "House" + std::string(GameCatalogue::PetBigName[std::size_t(animalTag)]);
}

const std::vector<std::string>& PropTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const PropEntry& e : Entries()) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

void WaterShimmer::Shade(float time) {
    auto* surface = gameObject()->FindChild("Surface");
    auto* mr = surface ? surface->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!mr || !mr->mesh) return;
    engine::Mesh& m = *mr->mesh;
    if (base_.size() != m.colors.size()) base_ = m.colors;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        const vec3 c = (m.positions[i[0]] + m.positions[i[1]] + m.positions[i[2]]) / 3.0f;
        // Two slow waves crossing: patches of light drift over the water.
        const float w = std::sin(time * speed + c.x * 3.1f + c.z * 1.7f) * 0.6f +
                        std::sin(time * speed * 0.7f - c.z * 3.7f + c.x * 0.9f) * 0.4f;
        const float k = 1.0f + amount * w;
        for (std::uint32_t v : i) {
            const vec4& b = base_[v];
            m.colors[v] = vec4(glm::min(vec3(b) * k, vec3(1.0f)), b.a);
        }
    }
    m.MarkChanged();
}

void WaterShimmer::Update() {
    clock_ += engine::Time::deltaTime;
    auto* surface = gameObject()->FindChild("Surface");
    auto* mr = surface ? surface->GetComponent<engine::MeshRenderer>() : nullptr;
    if (mr && mr->isVisible()) Shade(clock_);  // only what a camera sees
}

engine::GameObject* BuildProp(std::string_view name, engine::GameObject* parent) {
    const PropEntry* e = FindEntry(name);
    if (!e) return nullptr;
    auto* go = engine::GameObject::Create(std::string(name), parent);
    engine::Material material;
    material.lit = !e->unlit;
    const MeshPtr mesh = MeshFor(*e);
    go->AddComponent<engine::MeshRenderer>(mesh, material);
    if (e->shadow && mesh) {
        // A soft patch under the footprint; the prop's scale carries it.
        const engine::Bounds b = mesh->GetBounds();
        auto* shadow = go->AddComponent<engine::BlobShadow>();
        shadow->size = glm::vec2(b.size().x, b.size().z) * 1.15f;
        shadow->offset = glm::vec2(b.center().x, b.center().z);
        shadow->baseHeight = b.min.y;  // lies at the prop's own foot, wherever it stands
        shadow->scaleWithObject = true;
        shadow->fadeHeight = 0.0f;
    }
    if (name == "WaterPatch") {
        // The water on its own mesh (copied: each pond shimmers on its own).
        static const MeshPtr surfaceMesh = WaterSurface();
        auto* surface = engine::GameObject::Create("Surface", go);
        surface->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(*surfaceMesh), material);
        go->AddComponent<WaterShimmer>();
    } else if (name == "Volcano") {
        // Smoke rising from the crater, puff after puff, spreading and fading as it goes.
        auto* smoke = engine::GameObject::Create("Smoke", go);
        smoke->transform().SetLocalPosition({0.0f, 1.55f, 0.0f});
        smoke->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // emit upwards
        auto* ps = smoke->AddComponent<engine::ParticleSystem>();
        ps->randomSeed = 20231;  // its own sequence: the game's random numbers stay as they were
        ps->shape = engine::ParticleSystem::Shape::Cone;
        ps->shapeAngle = 12.0f;
        ps->shapeRadius = 0.12f;
        ps->rateOverTime = 3.0f;
        ps->startLifetime = {2.8f, 3.6f};
        ps->startSpeed = {0.4f, 0.55f};
        ps->startSize = {0.4f, 0.55f};
        ps->startColor = {Rgb(0xD8D2CC), Rgb(0xF2EFEC)};
        ps->sizeOverLifetime = true;
        ps->sizeOverLifetimeStart = 0.7f;
        ps->sizeOverLifetimeEnd = 2.0f;
        ps->colorOverLifetime = true;
        ps->colorOverLifetimeStart = vec4(1.0f, 1.0f, 1.0f, 0.85f);
        ps->colorOverLifetimeEnd = vec4(1.0f, 1.0f, 1.0f, 0.0f);
        ps->maxParticles = 16;
        ps->Play();
        ps->Simulate(3.0f);  // already smoking when first seen
    }
    return go;
}

void RegisterPropTemplates() {
    for (const PropEntry& e : Entries()) {
        const std::string name = e.name;
        engine::Templates::Register(name, [name] { return BuildProp(name); });
    }
}

}  // namespace core
