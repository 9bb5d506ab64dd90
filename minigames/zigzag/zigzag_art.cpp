#include "minigames/zigzag/zigzag_art.h"

#include <cmath>
#include <optional>

#include "core/art/art_mesh.h"
#include "core/look/palette.h"
#include "engine/render/color.h"

namespace zigzag::art {

using core::art::Darken;
using core::art::Lighten;
using core::art::MeshBuilder;
using engine::Rgb;
using glm::vec3;
using glm::vec4;
namespace palette = core::look;

namespace {

// Heights of the road's layers: each surface has its own.
constexpr float kGrassTop = 0.0f;
constexpr float kAsphaltTop = 0.04f;
constexpr float kPaintTop = 0.055f;
constexpr float kAsphaltHalf = 0.62f;  // half the asphalt's width
constexpr float kLine = 0.06f;         // edge line width

const vec4 kAsphalt = Rgb(0x5A5F66);
const vec4 kPaint = Rgb(0xF7F4EA);

core::art::FacetPainter ByNormal(vec4 top, vec4 side) {
    return [=](vec3, vec3 n) -> std::optional<vec4> { return n.y > 0.5f ? top : side; };
}

// A box from `lo` to `hi` (corners).
void Slab(MeshBuilder& b, vec3 lo, vec3 hi, const vec4& color, const core::art::FacetPainter& p = {}) {
    b.Box((lo + hi) * 0.5f, hi - lo, color, {0, 0, 0}, p);
}

// The pillar, its grass cap (overhanging the pillar a little: the edge) and a soil band.
void Base(MeshBuilder& b) {
    const float h = kPieceSize * 0.5f;
    const vec4 soil = palette::Soil(), soilDark = Darken(palette::Soil(), 0.3f);
    Slab(b, {-h + 0.06f, kGroundY, -h + 0.06f}, {h - 0.06f, -0.12f, h - 0.06f}, soilDark);
    Slab(b, {-h + 0.03f, -0.5f, -h + 0.03f}, {h - 0.03f, -0.1f, h - 0.03f}, soil);
    Slab(b, {-h, -0.16f, -h}, {h, kGrassTop, h}, palette::GrassLight(),
         ByNormal(palette::GrassLight(), palette::GrassDark()));
}

}  // namespace

MeshPtr RoadStraight() {
    MeshBuilder b;
    Base(b);
    const float h = kPieceSize * 0.5f;
    Slab(b, {-kAsphaltHalf, -0.06f, -h}, {kAsphaltHalf, kAsphaltTop, h}, kAsphalt);
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (kAsphaltHalf - 0.09f);
        Slab(b, {x - kLine * 0.5f, 0.02f, -h}, {x + kLine * 0.5f, kPaintTop, h}, kPaint);
    }
    // Two centre dashes, so the dashes run on across pieces.
    for (float z : {-0.5f, 0.5f}) Slab(b, {-0.04f, 0.02f, z - 0.25f}, {0.04f, kPaintTop, z + 0.25f}, kPaint);
    return b.Build("ZigzagStraight");
}

MeshPtr RoadCorner() {
    MeshBuilder b;
    Base(b);
    const float h = kPieceSize * 0.5f, a = kAsphaltHalf;
    // The asphalt as two pieces that meet without overlapping.
    Slab(b, {-a, -0.06f, -h}, {a, kAsphaltTop, a}, kAsphalt);
    Slab(b, {a, -0.06f, -a}, {h, kAsphaltTop, a}, kAsphalt);
    // Edge lines, disjoint where they meet.
    const float e = a - 0.09f, w = kLine * 0.5f;
    Slab(b, {-e - w, 0.02f, -h}, {-e + w, kPaintTop, e + w}, kPaint);     // outer, along z
    Slab(b, {-e + w, 0.02f, e - w}, {h, kPaintTop, e + w}, kPaint);       // outer, along x
    Slab(b, {e - w, 0.02f, -h}, {e + w, kPaintTop, -e + w}, kPaint);      // inner, along z
    Slab(b, {e + w, 0.02f, -e - w}, {h, kPaintTop, -e + w}, kPaint);      // inner, along x
    // The arrow sign on the outer corner, pointing the way out (+x).
    const vec3 post{-0.82f, 0.0f, 0.82f};
    b.Cylinder(post + vec3(0, 0.3f, 0), 0.035f, 0.6f, palette::Stone(), 6);
    b.Box(post + vec3(0.0f, 0.62f, -0.03f), {0.42f, 0.24f, 0.04f}, palette::Warning());
    b.Box(post + vec3(-0.04f, 0.62f, -0.055f), {0.2f, 0.06f, 0.02f}, palette::White());
    b.Cone(post + vec3(0.06f, 0.62f, -0.055f), post + vec3(0.17f, 0.62f, -0.055f), 0.08f, palette::White(), 3,
           {1.0f, 0.25f});
    return b.Build("ZigzagCorner");
}

namespace {
void Wheels(MeshBuilder& b, float x, float zFront, float zBack, float radius, float width) {
    const vec4 tyre = Rgb(0x2E2E33), hub = palette::Stone();
    for (float s : {-1.0f, 1.0f})
        for (float z : {zFront, zBack}) {
            b.Cylinder({s * x, radius, z}, radius, width, tyre, 8, {0, 0, 90});
            b.Cylinder({s * (x + width * 0.5f + 0.005f), radius, z}, radius * 0.5f, 0.02f, hub, 6, {0, 0, 90});
        }
}
}  // namespace

MeshPtr Car() {
    MeshBuilder b;
    const vec4 body = palette::RoofRed(), glass = Rgb(0x3C5A7A);
    b.Box({0, 0.21f, 0}, {0.5f, 0.2f, 0.86f}, body);
    b.Box({0, 0.38f, -0.06f}, {0.42f, 0.16f, 0.46f}, Lighten(body, 0.1f));
    // Windows: a little proud of the cabin, so they do not share its faces.
    b.Box({0, 0.39f, -0.06f}, {0.43f, 0.1f, 0.38f}, glass);
    b.Box({0, 0.39f, -0.06f}, {0.36f, 0.1f, 0.47f}, glass);
    b.Box({0, 0.47f, -0.06f}, {0.38f, 0.02f, 0.4f}, Lighten(body, 0.2f));
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * 0.16f, 0.24f, 0.435f}, {0.1f, 0.06f, 0.02f}, Rgb(0xFFF3B0));
        b.Box({s * 0.17f, 0.24f, -0.435f}, {0.1f, 0.05f, 0.02f}, Rgb(0xB0242A));
    }
    Wheels(b, 0.24f, 0.27f, -0.27f, 0.1f, 0.08f);
    return b.Build("ZigzagCar");
}

MeshPtr Bus() {
    MeshBuilder b;
    const vec4 body = palette::Coin(), glass = Rgb(0x3C5A7A), stripe = Rgb(0x2B2522);
    b.Box({0, 0.36f, 0}, {0.54f, 0.46f, 1.3f}, body);
    b.Box({0, 0.45f, 0}, {0.55f, 0.14f, 1.18f}, glass);        // side windows
    b.Box({0, 0.47f, 0.02f}, {0.46f, 0.16f, 1.31f}, glass);    // windscreen and back window
    b.Box({0, 0.235f, 0}, {0.555f, 0.035f, 1.2f}, stripe);
    b.Box({0, 0.6f, 0}, {0.46f, 0.04f, 1.16f}, Lighten(body, 0.25f));
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.19f, 0.2f, 0.655f}, {0.09f, 0.06f, 0.02f}, Rgb(0xFFF3B0));
    b.Box({0, 0.16f, 0.66f}, {0.5f, 0.05f, 0.04f}, palette::Stone());
    Wheels(b, 0.25f, 0.42f, -0.42f, 0.12f, 0.08f);
    return b.Build("ZigzagBus");
}

MeshPtr Kart() {
    MeshBuilder b;
    const vec4 body = palette::Secondary(), seat = Rgb(0x2E2E33), skin = Rgb(0xF2C9A0);
    b.Box({0, 0.12f, 0}, {0.42f, 0.06f, 0.8f}, Darken(body, 0.2f));
    b.Box({0, 0.17f, 0.28f}, {0.3f, 0.1f, 0.26f}, body);                       // nose
    b.Cone({0, 0.17f, 0.41f}, {0, 0.17f, 0.48f}, 0.12f, body, 6, {1.0f, 0.5f});
    b.Box({0, 0.24f, -0.12f}, {0.22f, 0.22f, 0.06f}, seat);
    b.Box({0, 0.23f, 0.06f}, {0.2f, 0.2f, 0.18f}, Rgb(0x3F8F4A));              // the driver's body
    b.Ellipsoid({0, 0.42f, 0.05f}, vec3(0.1f), palette::Warning(), 1);          // helmet
    b.Box({0, 0.41f, 0.13f}, {0.13f, 0.05f, 0.04f}, skin);
    b.Limb({0, 0.26f, 0.2f}, {0, 0.3f, 0.24f}, 0.015f, 0.015f, seat, 4);
    b.Cylinder({0, 0.31f, 0.245f}, 0.06f, 0.02f, seat, 8, {60, 0, 0});         // steering wheel
    b.Box({0, 0.25f, -0.38f}, {0.46f, 0.04f, 0.06f}, body);                    // rear wing
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.2f, 0.2f, -0.37f}, {0.03f, 0.1f, 0.03f}, seat);
    const vec4 tyre = Rgb(0x2E2E33);
    for (float s : {-1.0f, 1.0f}) {
        b.Cylinder({s * 0.26f, 0.09f, 0.28f}, 0.09f, 0.1f, tyre, 8, {0, 0, 90});
        b.Cylinder({s * 0.27f, 0.11f, -0.28f}, 0.11f, 0.13f, tyre, 8, {0, 0, 90});
    }
    return b.Build("ZigzagKart");
}

MeshPtr Gem() {
    MeshBuilder b;
    const vec4 c = Rgb(0x3FD0E8);
    b.Cone({0, 0.46f, 0}, {0, 0.24f, 0}, 0.17f, Darken(c, 0.15f), 6);   // lower point
    b.Cone({0, 0.46f, 0}, {0, 0.56f, 0}, 0.17f, Lighten(c, 0.3f), 6);   // crown
    return b.Build("ZigzagGem");
}

MeshPtr GoldCoin() {
    MeshBuilder b;
    b.Cylinder({0, 0.48f, 0}, 0.26f, 0.05f, palette::CoinRim(), 12, {90, 0, 0});
    b.Cylinder({0, 0.48f, 0}, 0.21f, 0.08f, palette::Coin(), 12, {90, 0, 0});
    b.Box({0, 0.48f, 0}, {0.06f, 0.2f, 0.09f}, Lighten(palette::Coin(), 0.35f));
    return b.Build("ZigzagGoldCoin");
}

MeshPtr TrafficCone() {
    MeshBuilder b;
    const vec4 orange = palette::Primary();
    b.Box({0, 0.025f, 0}, {0.36f, 0.05f, 0.36f}, Darken(orange, 0.15f));
    b.Cone({0, 0.05f, 0}, {0, 0.55f, 0}, 0.15f, orange, 8);
    // The white band: a short cone just proud of the orange one.
    b.Cone({0, 0.22f, 0}, {0, 0.36f, 0}, 0.108f, palette::White(), 8);
    return b.Build("ZigzagCone");
}

MeshPtr PineTree() {
    MeshBuilder b;
    b.Cylinder({0, 0.3f, 0}, 0.12f, 0.6f, palette::Bark(), 6);
    b.Cone({0, 0.5f, 0}, {0, 1.5f, 0}, 0.7f, palette::Pine(), 7);
    b.Cone({0, 1.1f, 0}, {0, 2.1f, 0}, 0.52f, Lighten(palette::Pine(), 0.1f), 7);
    b.Cone({0, 1.65f, 0}, {0, 2.6f, 0}, 0.34f, Lighten(palette::Pine(), 0.2f), 7);
    return b.Build("ZigzagPine");
}

MeshPtr RoundTree() {
    MeshBuilder b;
    b.Cylinder({0, 0.5f, 0}, 0.13f, 1.0f, palette::Bark(), 6);
    b.Ellipsoid({0, 1.45f, 0}, {0.75f, 0.7f, 0.75f}, palette::Leaf(), 1);
    b.Ellipsoid({0.32f, 1.85f, 0.1f}, {0.4f, 0.38f, 0.4f}, Lighten(palette::Leaf(), 0.15f), 1);
    return b.Build("ZigzagRoundTree");
}

MeshPtr Boulder() {
    MeshBuilder b;
    b.Ellipsoid({0, 0.28f, 0}, {0.55f, 0.4f, 0.45f}, palette::Stone(), 0, {0, 20, 8});
    b.Ellipsoid({0.45f, 0.15f, 0.25f}, {0.25f, 0.2f, 0.22f}, palette::StoneDark(), 0, {10, 0, 0});
    return b.Build("ZigzagBoulder");
}

MeshPtr Bush() {
    MeshBuilder b;
    const vec4 g = Darken(palette::Leaf(), 0.1f);
    b.Ellipsoid({0, 0.3f, 0}, {0.45f, 0.35f, 0.45f}, g, 1);
    b.Ellipsoid({0.35f, 0.22f, 0.1f}, {0.3f, 0.25f, 0.3f}, Lighten(g, 0.12f), 1);
    b.Ellipsoid({-0.15f, 0.5f, 0.2f}, vec3(0.06f), palette::Warning(), 0);
    b.Ellipsoid({0.2f, 0.45f, -0.25f}, vec3(0.06f), palette::Warning(), 0);
    return b.Build("ZigzagBush");
}

MeshPtr FlowerPatch() {
    MeshBuilder b;
    const vec4 petals[] = {Rgb(0xFF6FA8), palette::Coin(), palette::White(), Rgb(0xB38CF0)};
    const vec3 spots[] = {{0, 0, 0}, {0.3f, 0, 0.15f}, {-0.25f, 0, 0.2f}, {0.1f, 0, -0.3f}, {-0.3f, 0, -0.15f}};
    int i = 0;
    for (vec3 s : spots) {
        const float h = 0.25f + 0.06f * float(i % 3);
        b.Limb(s, s + vec3(0, h, 0), 0.015f, 0.012f, palette::GrassDark(), 4);
        b.Ellipsoid(s + vec3(0, h, 0), {0.09f, 0.04f, 0.09f}, petals[i % 4], 0);
        b.Ellipsoid(s + vec3(0, h + 0.035f, 0), vec3(0.03f), palette::Coin(), 0);
        ++i;
    }
    return b.Build("ZigzagFlowers");
}

MeshPtr CrashPuff() {
    MeshBuilder b;
    const vec4 dust = Rgb(0xE8E2D6);
    b.Ellipsoid({0, 0.3f, 0}, vec3(0.35f), dust, 1);
    b.Ellipsoid({0.35f, 0.22f, 0.1f}, vec3(0.25f), Darken(dust, 0.08f), 1);
    b.Ellipsoid({-0.3f, 0.25f, -0.15f}, vec3(0.27f), Lighten(dust, 0.05f), 1);
    b.Ellipsoid({0.05f, 0.55f, -0.2f}, vec3(0.22f), dust, 1);
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 1.2566f;
        const vec3 p{0.55f * std::cos(a), 0.5f + 0.1f * float(i % 2), 0.55f * std::sin(a)};
        b.Ellipsoid(p, vec3(0.07f), palette::Coin(), 0);
    }
    return b.Build("ZigzagCrash");
}

MeshPtr Sparkle(glm::vec4 color) {
    MeshBuilder b;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7854f;
        const float r = i % 2 == 0 ? 0.38f : 0.26f;
        const vec3 p{r * std::cos(a), 0.08f * float(i % 3), r * std::sin(a)};
        b.Ellipsoid(p, vec3(i % 2 == 0 ? 0.07f : 0.05f), i % 2 == 0 ? color : palette::White(), 0);
    }
    b.Ellipsoid({0, 0.05f, 0}, vec3(0.1f), Lighten(color, 0.5f), 0);
    return b.Build("ZigzagSparkle");
}

}  // namespace zigzag::art
