// The animal models. Index:
//   looks       every catalogue animal's colours, size and features (LookOf)
//   shared      eyes, legs, ears, painters, decals
//   families    one builder per family: body, head (with neck), ears, legs, tail and anchors
//   assembly    objects, components, rest pose, the per-animal mesh cache, templates
#include "core/art/animal_models.h"

#include "engine/physics/collider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "core/art/animal_pose.h"
#include "core/art/animal_rig.h"
#include "core/art/art_mesh.h"
#include "core/look/palette.h"
#include "core/state/game_catalogue.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/render/scene/blob_shadow.h"
#include "engine/render/scene/mesh_renderer.h"

namespace core {

using art::Darken;
using art::Lighten;
using art::MeshBuilder;
using engine::Rgb;
using glm::vec3;
using glm::vec4;
namespace palette = core::look;
using MeshPtr = std::shared_ptr<engine::Mesh>;

void AnimalModel::Reflect(engine::TypeBuilder<AnimalModel>& t) {
    t.Field("animalIndex", &AnimalModel::animalIndex);
    t.Field("family", &AnimalModel::family);
    t.Field("familyName", &AnimalModel::familyName);
    t.Field("animalName", &AnimalModel::animalName);
}

namespace {

// ---- looks ------------------------------------------------------------------------------------

enum Family { kBoar, kDeer, kFox, kTiger, kWolf, kMoose, kCougar };

struct Look {
    vec4 coat, belly, accent, nose, eye, horn;
    float size = 1.0f;       // overall scale
    float headScale = 1.15f;  // heads read at the town's zoom; the young have bigger ones
    float slim = 1.0f;       // body girth
    float earScale = 1.0f;
    bool antlers = false;
    bool spots = false;  // fawn and cub spots
    bool young = false;
    bool magic = false;  // stripes shading from purple to blue
};

Look LookOf(int index) {
    Look k;
    k.nose = palette::Ink();
    k.eye = palette::Ink();
    k.horn = Rgb(0xFFF6E0);
    switch (index) {
        // Boars: coat, belly, bristles, snout.
        case 0:  // Boar Black
            k.coat = Rgb(0x4A3F3A), k.belly = Rgb(0x6B5C55), k.accent = Rgb(0x2A2321), k.nose = Rgb(0x8C6F66);
            break;
        case 1:  // Boar Gold
            k.coat = Rgb(0xE0A94A), k.belly = Rgb(0xF2CC85), k.accent = Rgb(0xA8732B), k.nose = Rgb(0xD98C7A);
            break;
        case 2:  // Boar Grey
            k.coat = Rgb(0x9A958F), k.belly = Rgb(0xC2BDB6), k.accent = Rgb(0x5E5955), k.nose = Rgb(0xC98F87);
            break;
        case 3:  // Boar Red
            k.coat = Rgb(0xB3532E), k.belly = Rgb(0xD27A55), k.accent = Rgb(0x6E2D17), k.nose = Rgb(0xE0927E);
            break;
        // Deer: coat, belly, rump.
        case 4:  // Deer Albine
            k.coat = Rgb(0xF4ECE0), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0xFFFFFF), k.nose = Rgb(0xE8A3A3);
            k.eye = Rgb(0xA3323F), k.horn = Rgb(0xF2E6CF);
            break;
        case 5:  // Deer Fawn
            k.coat = Rgb(0xC98543), k.belly = Rgb(0xF6E2C4), k.accent = Rgb(0xFFF8EC);
            k.size = 0.62f, k.headScale = 1.3f, k.earScale = 1.15f, k.spots = true, k.young = true;
            break;
        case 6:  // Deer Female
            k.coat = Rgb(0xB57A45), k.belly = Rgb(0xF1DFC2), k.accent = Rgb(0xFFF8EC);
            break;
        case 7:  // Deer Male
            k.coat = Rgb(0x9A6236), k.belly = Rgb(0xE6CFAE), k.accent = Rgb(0xFFF8EC), k.antlers = true;
            k.horn = Rgb(0xEAD9B5), k.size = 1.08f;
            break;
        // Foxes: coat, chest, socks and ear tips.
        case 8:  // Fox Black
            k.coat = Rgb(0x34303A), k.belly = Rgb(0x77727F), k.accent = Rgb(0x1C1A1F);
            k.eye = Rgb(0xE8B23A);
            break;
        case 9:  // Fox Fennec
            k.coat = Rgb(0xEBCB8F), k.belly = Rgb(0xFFF4DE), k.accent = Rgb(0xC79A5B), k.earScale = 1.9f;
            k.size = 0.85f;
            break;
        case 10:  // Fox Orange
            k.coat = Rgb(0xEC7A2A), k.belly = Rgb(0xFFF4E6), k.accent = Rgb(0x3A2A22);
            break;
        case 11:  // Fox Snow
            k.coat = Rgb(0xF5F7FA), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0xD5DCE6);
            break;
        // Tigers: coat, belly and muzzle, stripes.
        case 12:  // Tiger Albine
            k.coat = Rgb(0xF6EBD6), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0xE0C49A), k.nose = Rgb(0xF0A8A8);
            k.eye = Rgb(0x6FA8D8);
            break;
        case 13:  // Tiger Bengala
            k.coat = Rgb(0xEE8A2E), k.belly = Rgb(0xFFF6EA), k.accent = Rgb(0x2B2522), k.nose = Rgb(0xC9706A);
            k.eye = Rgb(0x3C3020), k.size = 1.05f;
            break;
        case 14:  // Tiger Magic
            k.coat = Rgb(0xE9DCFF), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0x5B49D6), k.nose = Rgb(0xE58FD0);
            k.eye = Rgb(0x3F7BE8), k.magic = true;
            break;
        case 15:  // Tiger White
            k.coat = Rgb(0xF7F4EE), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0x3A3538), k.nose = Rgb(0xE7A2A2);
            k.eye = Rgb(0x4F8FD0);
            break;
        // Wolves: coat, belly and muzzle, back saddle.
        case 16:  // Wolf Black
            k.coat = Rgb(0x35333A), k.belly = Rgb(0x5F5C66), k.accent = Rgb(0x232127), k.eye = Rgb(0xE8B23A);
            break;
        case 17:  // Wolf Brown
            k.coat = Rgb(0x8A6240), k.belly = Rgb(0xE2CDAE), k.accent = Rgb(0x5C3F28);
            break;
        case 18:  // Wolf Grey
            k.coat = Rgb(0x8F949B), k.belly = Rgb(0xE4E6E9), k.accent = Rgb(0x5E636B);
            break;
        case 19:  // Wolf White
            k.coat = Rgb(0xF0F0EC), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0xD8D8D2), k.eye = Rgb(0x4F8FD0);
            break;
        // Moose: coat, belly, stockings; bulls carry antlers.
        case 20:  // Moose Albino
            k.coat = Rgb(0xF1EAE0), k.belly = Rgb(0xFFFFFF), k.accent = Rgb(0xE6D9C8), k.nose = Rgb(0xE9A6A0);
            k.antlers = true, k.horn = Rgb(0xF6EBD2), k.eye = Rgb(0xA3323F), k.size = 1.3f;
            break;
        case 21:  // Moose Baby
            k.coat = Rgb(0xA97A4E), k.belly = Rgb(0xC9A27A), k.accent = Rgb(0xD8BC98);
            k.size = 0.78f, k.headScale = 1.3f, k.earScale = 1.2f, k.young = true;
            break;
        case 22:  // Moose Black
            k.coat = Rgb(0x3E312B), k.belly = Rgb(0x5A4A40), k.accent = Rgb(0x9A8978), k.antlers = true;
            k.horn = Rgb(0xE2CFA6), k.size = 1.3f;
            break;
        case 23:  // Moose Female
            k.coat = Rgb(0x74503A), k.belly = Rgb(0x8E6A52), k.accent = Rgb(0xB39A82);
            k.size = 1.2f;
            break;
        // Cougars: coat, belly and muzzle, ear backs and tail tip.
        case 24:  // Cougar
            k.coat = Rgb(0xC99A62), k.belly = Rgb(0xF6E7D0), k.accent = Rgb(0x4A3628);
            break;
        case 25:  // Cougar Cub
            k.coat = Rgb(0xD6B07E), k.belly = Rgb(0xFBF0DE), k.accent = Rgb(0x6A4A33);
            k.size = 0.58f, k.headScale = 1.35f, k.earScale = 1.2f, k.spots = true, k.young = true;
            break;
        case 26:  // Cougar Mountain Lion
            k.coat = Rgb(0xB97B47), k.belly = Rgb(0xF1DCC0), k.accent = Rgb(0x3E2A1E);
            k.size = 1.12f, k.slim = 1.12f;
            break;
        case 27:  // Cougar Thin Panther
            k.coat = Rgb(0x2C2B33), k.belly = Rgb(0x3C3A45), k.accent = Rgb(0x1B1A20), k.nose = Rgb(0x4A4752);
            k.eye = Rgb(0xC6E04A), k.slim = 0.8f;
            break;
        default:
            k.coat = Rgb(0x999999), k.belly = Rgb(0xCCCCCC), k.accent = Rgb(0x555555);
            break;
    }
    return k;
}

// ---- shared -----------------------------------------------------------------------------------

// What a family builder produces, in the animal's own units (size 1, feet on y = 0).
// A leg in two pieces: the upper part (pivot at the shoulder/hip) and the lower part with the
// foot (pivot at the knee or hock, `knee` in the leg's space).
struct LegMesh {
    MeshPtr upper, lower;
    vec3 knee{0.0f};
};

struct Parts {
    MeshPtr body, head, earLeft, earRight, tail;
    LegMesh legFront, legBack;
    // Further tail segments (null when the tail is one piece), each with its pivot in the space
    // of the piece before it.
    std::array<MeshPtr, 2> tailSegments{};
    std::array<vec3, 2> tailSegmentPos{};
    vec3 bodyPos{0.0f}, headPos{0.0f}, tailPos{0.0f};
    std::array<vec3, 4> legPos{};
    std::array<vec3, 2> earPos{};    // head space
    std::array<vec3, 2> earEuler{};  // rest turn of each ear
    vec3 muzzle{0.0f};               // head space
    float headTop = 0.2f;            // head space height of the top of the head
    float legLength = 0.4f;
};

// Both eyes: a dark bead with a white glint. `pos` is the right eye (x > 0).
void Eyes(MeshBuilder& b, vec3 pos, float r, const vec4& color) {
    for (float side : {1.0f, -1.0f}) {
        vec3 p(pos.x * side, pos.y, pos.z);
        // A touch bigger than life, with a bright glint: eyes that read from afar.
        const float e = r * 1.3f;
        b.Ellipsoid(p, vec3(e * 0.75f, e, e * 0.8f), color, 1);
        b.Ellipsoid(p + vec3(side * e * 0.15f, e * 0.4f, e * 0.55f), vec3(e * 0.36f), palette::White(), 0);
    }
}

enum class Foot { Hoof, Paw };

// Splits a built mesh into the triangles whose centre passes `keep` and the rest; the rest
// moved by -pivot (so `pivot` becomes its origin).
std::pair<MeshPtr, MeshPtr> SplitMesh(const engine::Mesh& m, const std::function<bool(vec3)>& keep, vec3 pivot,
                                      const char* nameA, const char* nameB) {
    auto a = std::make_shared<engine::Mesh>(), b = std::make_shared<engine::Mesh>();
    const bool hasN = m.normals.size() == m.positions.size(), hasC = m.colors.size() == m.positions.size();
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        const vec3 c = (m.positions[i[0]] + m.positions[i[1]] + m.positions[i[2]]) / 3.0f;
        const bool first = keep(c);
        engine::Mesh& out = first ? *a : *b;
        for (std::uint32_t v : i) {
            out.indices.push_back(std::uint32_t(out.positions.size()));
            out.positions.push_back(first ? m.positions[v] : m.positions[v] - pivot);
            if (hasN) out.normals.push_back(m.normals[v]);
            if (hasC) out.colors.push_back(m.colors[v]);
        }
    }
    a->name = nameA, b->name = nameB;
    a->MarkChanged(), b->MarkChanged();
    return {a, b};
}

// A leg with its pivot at the top, reaching down to y = -length, jointed at the knee (hock on
// a back leg) 42 % of the way down. `haunch` widens the top part (back legs) into a tapered
// thigh; `sock` colours the lower part. `extra` adds to the upper part (a tiger's rings).
LegMesh Leg(float length, float rTop, float rBottom, const vec4& coat, const vec4& footColor, Foot foot,
            float haunch = 0.0f, const vec4* sock = nullptr, float sockFrom = 0.45f,
            const std::function<void(MeshBuilder&)>& extra = {}) {
    MeshBuilder b;
    const float footH = foot == Foot::Hoof ? 0.06f : 0.05f;
    art::FacetPainter socks;
    if (sock) {
        const vec4 s = *sock;
        const float from = -length * sockFrom;
        socks = [s, from](vec3 c, vec3) -> std::optional<vec4> {
            if (c.y < from) return s;
            return std::nullopt;
        };
    }
    const vec3 knee(0, -length * 0.42f, haunch > 0.0f ? -0.01f : 0.0f);
    const float rKnee = haunch > 0.0f ? rTop : rTop * 0.55f + rBottom * 0.45f;
    b.Limb({0, 0.04f, 0}, knee, rTop + haunch, rKnee, coat, 6, glm::vec2(1.0f), socks);
    b.Limb(knee, {0, -length + footH, 0.005f}, rKnee, rBottom, coat, 6, glm::vec2(1.0f), socks);
    // A round joint, so the two parts stay joined when the knee bends.
    b.Ellipsoid(knee, vec3(rKnee * 1.02f), knee.y < -length * sockFrom && sock ? *sock : coat, 0);
    if (foot == Foot::Hoof) {
        b.Cylinder({0, -length + footH * 0.5f, 0.008f}, rBottom * 1.15f, footH, footColor, 6);
    } else {
        b.Ellipsoid({0, -length + footH * 0.55f, rBottom * 0.45f},
                    {rBottom * 1.35f, footH * 0.62f, rBottom * 1.7f}, footColor, 1);
    }
    if (extra) extra(b);
    const MeshPtr whole = b.Build("Leg");
    // The joint ball goes with the lower part (it turns about its own centre).
    const float cut = knee.y + rKnee * 0.2f;
    auto [upper, lower] = SplitMesh(*whole, [cut](vec3 c) { return c.y > cut; }, knee, "Leg", "LegLower");
    return {upper, lower, knee};
}

// A pointed ear (pivot at its base, tip up +Y), thin front to back, optionally tipped, lined
// inside and darker behind.
MeshPtr PointedEar(float radius, float height, const vec4& outer, const vec4* tip = nullptr,
                   const vec4* inner = nullptr, const vec4* back = nullptr) {
    MeshBuilder b;
    art::FacetPainter paint;
    if (tip || inner || back) {
        const vec4 t = tip ? *tip : outer, in = inner ? *inner : outer, bk = back ? *back : outer;
        const bool hasTip = tip != nullptr, hasInner = inner != nullptr, hasBack = back != nullptr;
        const float tipFrom = height * 0.62f;
        paint = [=](vec3 c, vec3 n) -> std::optional<vec4> {
            if (hasTip && c.y > tipFrom) return t;
            if (hasInner && n.z > 0.35f) return in;
            if (hasBack && n.z < -0.35f) return bk;
            return std::nullopt;
        };
    }
    b.Add(*art::UnitCone(4), art::Trs({0, height * 0.5f, 0}, {0, 45, 0}, {radius, height, radius * 0.45f}),
          outer, paint);
    return b.Build("Ear");
}

// A leaf-shaped ear (deer, moose): a flat ellipsoid standing on its pivot.
MeshPtr LeafEar(float width, float length, const vec4& outer, const vec4& inner) {
    MeshBuilder b;
    const vec4 in = inner;
    b.Ellipsoid({0, length, 0}, {width, length, width * 0.35f}, outer, 1, {0, 0, 0},
                [in](vec3, vec3 n) -> std::optional<vec4> {
                    if (n.z > 0.5f) return in;
                    return std::nullopt;
                });
    return b.Build("Ear");
}

// A flat mark lying on an ellipsoid's surface, in direction `dir` from its centre (a stripe on
// a face): `size` is its half width and half length, `roll` turns it about the surface normal.
void Decal(MeshBuilder& b, vec3 center, vec3 radii, vec3 dir, glm::vec2 size, float roll, const vec4& color) {
    dir = glm::normalize(dir);
    const vec3 n = glm::normalize(dir / radii);
    const vec3 at = center + radii * dir;
    b.Add(*art::UnitSphere(1),
          glm::translate(glm::mat4(1.0f), at) * art::AlignY(n) *
              art::Trs({0, 0, 0}, {0, roll, 0}, {size.x, 0.012f, size.y}),
          color);
}

// Two-tone coat: facets facing down get the belly colour.
art::FacetPainter Belly(const vec4& belly, float below = -0.45f) {
    return [belly, below](vec3, vec3 n) -> std::optional<vec4> {
        if (n.y < below) return belly;
        return std::nullopt;
    };
}

// Round spots over the back and flanks of a body ellipsoid (the fawn's white dapples, the
// cub's dark rosettes), in staggered rows along the body.
void Spots(MeshBuilder& b, vec3 center, vec3 radii, const vec4& color, float spotSize) {
    static constexpr float kAround[] = {-62.0f, -30.0f, 0.0f, 30.0f, 62.0f};  // degrees from the top
    for (int row = 0; row < 5; ++row) {
        const float phi = glm::radians(kAround[row]);
        const int count = row == 2 ? 3 : 4;
        for (int i = 0; i < count; ++i) {
            const float u = -0.55f + 1.1f * (float(i) + (row % 2 ? 0.5f : 0.25f)) / float(count);
            const float ring = std::sqrt(1.0f - u * u);
            const vec3 dir(std::sin(phi) * ring, std::cos(phi) * ring, u);
            const float size = spotSize * (0.8f + 0.25f * float((row + i) % 3) / 2.0f);
            Decal(b, center, radii, dir, {size, size * 1.15f}, float(row * 40 + i * 25), color);
        }
    }
}

// A body lying along Z with rings of facets across it (a latitude/longitude ball turned on its
// side): stripes painted ring by ring come out as clean bands.
constexpr int kBodyRings = 14;
constexpr int kStripedRings = 26;  // finer rings for the tigers' thin stripes
void RingedBody(MeshBuilder& b, vec3 center, vec3 radii, const vec4& color, const art::FacetPainter& paint,
                bool fine = false) {
    static const std::shared_ptr<const engine::Mesh> ball =
        engine::MakeUvSphere(1.0f, engine::kWhite, 10, kBodyRings);
    static const std::shared_ptr<const engine::Mesh> fineBall =
        engine::MakeUvSphere(1.0f, engine::kWhite, 14, kStripedRings);
    b.Add(fine ? *fineBall : *ball, art::Trs(center, {90, 0, 0}, {radii.x, radii.z, radii.y}), color, paint);
}

// Tiger stripes on a fine ringed body: one thin ring in three over the back and flanks, broken
// here and there (a steady pattern, never a clean hoop), each reaching a different way down
// the side, shading from `stripe` (top) to `stripe2` (flanks). Thin and broken, a white tiger
// does not read as a zebra nor the magic one as a candy.
art::FacetPainter TigerStripes(vec3 radii, const vec4& belly, const vec4& stripe, const vec4& stripe2) {
    return [=](vec3 c, vec3 n) -> std::optional<vec4> {
        if (n.y < -0.55f) return belly;
        const float phi =
            std::acos(std::clamp(c.z / radii.z, -1.0f, 1.0f)) / glm::pi<float>();  // 0 nose..1 tail
        const int band = int(phi * float(kStripedRings));
        if (band < 5 || band > kStripedRings - 3 || band % 3 != 1) return std::nullopt;
        // Around the body: which of the ring's facets, for the breaks.
        const float around = std::atan2(c.x, c.y);  // 0 on the spine
        const int facet = int(std::floor(around * 7.0f / glm::pi<float>()));
        const float h = std::sin(float(band) * 12.9898f + float(facet) * 78.233f) * 43758.5453f;
        if (h - std::floor(h) < 0.3f) return std::nullopt;
        const float reach = -0.05f - 0.12f * float((band / 3) % 3);
        if (n.y < reach) return std::nullopt;
        return n.y > 0.6f ? stripe : stripe2;
    };
}

// ---- families ---------------------------------------------------------------------------------

Parts Boar(const Look& k) {
    Parts p;
    p.legLength = 0.32f;
    const float L = p.legLength;
    p.bodyPos = {0, 0.49f, 0};
    {
        MeshBuilder b;
        const vec3 R(0.26f, 0.25f, 0.46f);
        b.Ellipsoid({0, 0, -0.02f}, R, k.coat, 2, {0, 0, 0}, Belly(k.belly));
        // The big shoulders of a boar.
        b.Ellipsoid({0, 0.06f, 0.16f}, {0.27f, 0.27f, 0.3f}, k.coat, 1, {-8, 0, 0}, Belly(k.belly));
        // A bristly ridge along the back.
        for (int i = 0; i < 7; ++i) {
            const float z = 0.34f - 0.09f * float(i);
            const float y =
                0.06f + 0.27f * std::sqrt(std::max(0.0f, 1.0f - std::pow((z - 0.16f) / 0.32f, 2.0f)));
            const float yb = 0.25f * std::sqrt(std::max(0.0f, 1.0f - std::pow((z + 0.02f) / 0.46f, 2.0f)));
            const float top = std::max(y, yb) - 0.03f;
            const float h = 0.1f - 0.008f * float(i);
            b.Cone({0, top, z}, {0, top + h, z - 0.07f}, 0.045f, k.accent, 4, {0.6f, 1.0f});
        }
        p.body = b.Build("BoarBody");
    }
    p.headPos = {0, 0.55f, 0.4f};
    {
        MeshBuilder b;
        b.PushTransform(glm::scale(glm::mat4(1.0f), vec3(k.headScale)));
        b.Ellipsoid({0, -0.02f, 0.1f}, {0.19f, 0.19f, 0.21f}, k.coat, 1, {12, 0, 0}, Belly(k.belly, -0.6f));
        b.Limb({0, -0.06f, 0.2f}, {0, -0.11f, 0.38f}, 0.115f, 0.09f, k.coat, 8);
        // The flat snout disc with its nostrils.
        b.Cylinder({0, -0.112f, 0.385f}, 0.088f, 0.03f, k.nose, 8, {80, 0, 0});
        b.Ellipsoid({0.032f, -0.11f, 0.402f}, vec3(0.016f), Darken(k.nose, 0.55f), 0);
        b.Ellipsoid({-0.032f, -0.11f, 0.402f}, vec3(0.016f), Darken(k.nose, 0.55f), 0);
        // Tusks curling up beside the snout.
        for (float s : {1.0f, -1.0f})
            b.Cone({s * 0.075f, -0.15f, 0.33f}, {s * 0.12f, -0.04f, 0.37f}, 0.024f, k.horn, 5);
        Eyes(b, {0.1f, 0.065f, 0.215f}, 0.036f, k.eye);
        p.head = b.Build("BoarHead");
    }
    p.muzzle = vec3(0, -0.12f, 0.4f) * k.headScale;
    p.headTop = 0.17f * k.headScale;
    const vec4 inner = Darken(k.coat, 0.25f);
    p.earLeft = p.earRight = PointedEar(0.06f, 0.13f, k.coat, nullptr, &inner);
    p.earPos = {vec3(-0.11f, 0.13f, 0.05f) * k.headScale, vec3(0.11f, 0.13f, 0.05f) * k.headScale};
    p.earEuler = {vec3(-20, 0, 35), vec3(-20, 0, -35)};
    p.tailPos = {0, 0.57f, -0.45f};
    {
        MeshBuilder b;
        b.Limb({0, 0, 0}, {0, -0.08f, -0.06f}, 0.022f, 0.016f, k.coat, 5);
        b.Limb({0, -0.08f, -0.06f}, {0, -0.16f, -0.05f}, 0.016f, 0.012f, k.coat, 5);
        b.Ellipsoid({0, -0.18f, -0.05f}, {0.03f, 0.045f, 0.03f}, k.accent, 0);
        p.tail = b.Build("BoarTail");
    }
    const vec4 hoof = palette::Ink();
    p.legFront = Leg(L, 0.085f, 0.06f, k.coat, hoof, Foot::Hoof);
    p.legBack = Leg(L, 0.08f, 0.06f, k.coat, hoof, Foot::Hoof, 0.04f);
    p.legPos = {vec3(-0.14f, L, 0.25f), vec3(0.14f, L, 0.25f), vec3(-0.14f, L, -0.27f),
                vec3(0.14f, L, -0.27f)};
    return p;
}

Parts Deer(const Look& k) {
    Parts p;
    p.legLength = 0.62f;
    const float L = p.legLength;
    p.bodyPos = {0, 0.74f, 0};
    const vec3 R(0.19f, 0.2f, 0.38f);
    {
        MeshBuilder b;
        const vec4 belly = k.belly, rump = k.accent;
        b.Ellipsoid({0, 0, 0}, R, k.coat, 2, {-4, 0, 0},
                    [belly, rump](vec3 c, vec3 n) -> std::optional<vec4> {
                        if (n.y < -0.45f) return belly;
                        if (c.z < -0.26f && n.z < -0.55f && c.y > -0.1f) return rump;
                        return std::nullopt;
                    });
        if (k.spots) Spots(b, {0, 0, 0}, R, k.accent, 0.032f);
        p.body = b.Build("DeerBody");
    }
    p.headPos = {0, 0.8f, 0.28f};
    {
        MeshBuilder b;
        const float hs = k.headScale;
        // Long slim neck, then the head tilted nose-down.
        b.Limb({0, -0.04f, -0.02f}, {0, 0.36f, 0.13f}, 0.095f, 0.065f, k.coat, 7, glm::vec2(1.0f),
               Belly(k.belly, -0.2f));
        b.PushTransform(art::Trs({0, 0.38f, 0.16f}, {0, 0, 0}, vec3(hs)));
        b.Ellipsoid({0, 0.02f, 0.06f}, {0.085f, 0.085f, 0.15f}, k.coat, 1, {22, 0, 0}, Belly(k.belly, -0.5f));
        b.Ellipsoid({0, -0.04f, 0.19f}, {0.045f, 0.04f, 0.045f}, k.nose, 1);
        Eyes(b, {0.068f, 0.045f, 0.07f}, 0.024f, k.eye);
        if (k.antlers) {
            const vec4 a = k.horn;
            for (float s : {1.0f, -1.0f}) {
                const vec3 base(s * 0.035f, 0.09f, 0.02f), mid(s * 0.11f, 0.24f, -0.03f),
                    top(s * 0.17f, 0.4f, -0.08f);
                b.Limb(base, mid, 0.022f, 0.018f, a, 5);
                b.Limb(mid, top, 0.018f, 0.011f, a, 5);
                b.Limb(mid, mid + vec3(s * 0.01f, 0.11f, 0.1f), 0.014f, 0.006f, a, 5);
                b.Limb(top + vec3(0, -0.07f, 0.01f), top + vec3(s * -0.05f, 0.1f, 0.07f), 0.013f, 0.005f, a,
                       5);
                b.Limb(top, top + vec3(s * 0.06f, 0.05f, -0.05f), 0.011f, 0.004f, a, 5);
            }
        }
        b.PopTransform();
        p.head = b.Build("DeerHead");
        p.muzzle = vec3(0, 0.38f, 0.16f) + vec3(0, -0.05f, 0.22f) * hs;
        p.headTop = 0.38f + 0.1f * hs;
        const vec4 inner = Rgb(0xF2C9C0);
        p.earLeft = p.earRight = LeafEar(0.04f * k.earScale, 0.075f * k.earScale, k.coat, inner);
        p.earPos = {vec3(0, 0.38f, 0.16f) + vec3(-0.055f, 0.07f, 0.0f) * hs,
                    vec3(0, 0.38f, 0.16f) + vec3(0.055f, 0.07f, 0.0f) * hs};
        p.earEuler = {vec3(-10, -20, 62), vec3(-10, 20, -62)};
    }
    p.tailPos = {0, 0.8f, -0.36f};
    {
        MeshBuilder b;
        const vec4 under = k.accent;
        b.Ellipsoid({0, 0.0f, -0.04f}, {0.045f, 0.075f, 0.03f}, k.coat, 1, {-30, 0, 0},
                    [under](vec3, vec3 n) -> std::optional<vec4> {
                        if (n.z < -0.3f) return under;
                        return std::nullopt;
                    });
        p.tail = b.Build("DeerTail");
    }
    const vec4 hoof = Rgb(0x3A2E28);
    p.legFront = Leg(L, 0.05f, 0.028f, k.coat, hoof, Foot::Hoof);
    p.legBack = Leg(L, 0.05f, 0.028f, k.coat, hoof, Foot::Hoof, 0.035f);
    p.legPos = {vec3(-0.1f, L, 0.24f), vec3(0.1f, L, 0.24f), vec3(-0.1f, L, -0.25f), vec3(0.1f, L, -0.25f)};
    return p;
}

Parts Fox(const Look& k) {
    Parts p;
    p.legLength = 0.32f;
    const float L = p.legLength;
    p.bodyPos = {0, 0.4f, 0};
    {
        MeshBuilder b;
        const vec4 chest = k.belly;
        b.Ellipsoid({0, 0, 0}, {0.13f, 0.13f, 0.3f}, k.coat, 2, {-5, 0, 0},
                    [chest](vec3 c, vec3 n) -> std::optional<vec4> {
                        if (n.y < -0.4f || (c.z > 0.18f && n.y < 0.1f)) return chest;
                        return std::nullopt;
                    });
        p.body = b.Build("FoxBody");
    }
    p.headPos = {0, 0.46f, 0.27f};
    const float hs = k.headScale;
    {
        MeshBuilder b;
        b.PushTransform(glm::scale(glm::mat4(1.0f), vec3(hs)));
        const vec4 cheek = k.belly;
        auto cheeks = [cheek](vec3 c, vec3 n) -> std::optional<vec4> {
            if (c.y < 0.045f && n.y < 0.3f && c.z > 0.02f) return cheek;
            return std::nullopt;
        };
        b.Ellipsoid({0, 0.06f, 0.04f}, {0.125f, 0.11f, 0.12f}, k.coat, 1, {0, 0, 0}, cheeks);
        b.Limb({0, 0.04f, 0.1f}, {0, 0.015f, 0.3f}, 0.065f, 0.018f, k.coat, 6, glm::vec2(1.0f), cheeks);
        b.Ellipsoid({0, 0.018f, 0.3f}, {0.024f, 0.02f, 0.02f}, k.nose, 0);
        Eyes(b, {0.055f, 0.095f, 0.125f}, 0.022f, k.eye);
        p.head = b.Build("FoxHead");
    }
    p.muzzle = vec3(0, 0.01f, 0.3f) * hs;
    p.headTop = 0.16f * hs;
    {
        const vec4 tip = k.accent, inner = k.belly;
        const bool fennec = k.earScale > 1.5f;
        const float r = 0.052f * k.earScale, h = 0.14f * (fennec ? 2.0f : 1.0f);
        p.earLeft = p.earRight = PointedEar(r, h, k.coat, &tip, &inner);
        const float spread = fennec ? 0.08f : 0.065f;
        p.earPos = {vec3(-spread, 0.14f, 0.02f) * hs, vec3(spread, 0.14f, 0.02f) * hs};
        const float roll = fennec ? 32.0f : 14.0f;
        p.earEuler = {vec3(-8, 0, roll), vec3(-8, 0, -roll)};
    }
    p.tailPos = {0, 0.45f, -0.27f};
    {
        // A brush: slim at the root, full in the middle, the white tip every fox has; three
        // segments along a gentle droop.
        const vec3 d = glm::normalize(vec3(0, -0.36f, -0.93f));
        const vec4 tip = palette::White();
        MeshBuilder base, mid, end;
        base.Ellipsoid(d * 0.09f, {0.055f, 0.055f, 0.11f}, k.coat, 1, {-21, 0, 0});
        mid.Ellipsoid(d * 0.09f, {0.1f, 0.095f, 0.15f}, k.coat, 2, {-21, 0, 0});
        end.Ellipsoid(d * 0.04f, {0.085f, 0.08f, 0.075f}, art::Mix(k.coat, tip, 0.5f), 1, {-21, 0, 0});
        end.Ellipsoid(d * 0.1f, {0.07f, 0.068f, 0.08f}, tip, 1, {-21, 0, 0});
        p.tail = base.Build("FoxTail");
        p.tailSegments = {mid.Build("FoxTailMid"), end.Build("FoxTailTip")};
        p.tailSegmentPos = {d * 0.15f, d * 0.19f};
    }
    const vec4 sock = k.accent;
    p.legFront = Leg(L, 0.038f, 0.026f, k.coat, sock, Foot::Paw, 0.0f, &sock);
    p.legBack = Leg(L, 0.04f, 0.026f, k.coat, sock, Foot::Paw, 0.025f, &sock, 0.4f);
    p.legPos = {vec3(-0.07f, L, 0.19f), vec3(0.07f, L, 0.19f), vec3(-0.07f, L, -0.19f),
                vec3(0.07f, L, -0.19f)};
    return p;
}

// Tigers and cougars: one cat, striped or plain.
Parts Cat(const Look& k, bool tiger) {
    Parts p;
    const float slim = k.slim;
    p.legLength = tiger ? 0.4f : 0.38f;
    const float L = p.legLength;
    p.bodyPos = {0, tiger ? 0.56f : 0.52f, 0};
    const vec3 R = tiger ? vec3(0.22f, 0.21f, 0.52f) : vec3(0.165f * slim, 0.17f * slim, 0.5f);
    const vec4 stripe2 = k.magic ? Rgb(0x3A8FE0) : k.accent;
    {
        MeshBuilder b;
        RingedBody(b, {0, 0, 0}, R, k.coat,
                   tiger ? TigerStripes(R, k.belly, k.accent, stripe2) : Belly(k.belly, -0.55f), tiger);
        if (k.spots) Spots(b, {0, 0, 0}, R * vec3(1.0f, 1.0f, 0.97f), Lighten(k.accent, 0.15f), 0.03f);
        // The chest, deeper than the loins.
        b.Ellipsoid({0, -0.02f, R.z * 0.5f}, R * vec3(0.95f, 0.98f, 0.42f), k.coat, 1, {0, 0, 0},
                    Belly(k.belly, -0.4f));
        p.body = b.Build("CatBody");
    }
    p.headPos = {0, p.bodyPos.y + (tiger ? 0.08f : 0.07f), R.z * 0.88f};
    const float hs = k.headScale * (tiger ? 1.0f : 0.8f);
    {
        MeshBuilder b;
        b.PushTransform(glm::scale(glm::mat4(1.0f), vec3(hs)));
        const vec4 belly = k.belly, stripe = k.accent, stripeSide = stripe2;
        // A broad, slightly flat head, the muzzle pushed forward with white pads and chin.
        const vec3 headC(0, 0.07f, 0.08f), headR(0.19f, 0.16f, 0.165f);
        b.Ellipsoid(headC, headR, k.coat, 1, {0, 0, 0}, [belly](vec3 c, vec3 n) -> std::optional<vec4> {
            if (n.y < -0.5f && c.z > 0.0f) return belly;
            return std::nullopt;
        });
        if (tiger) {
            // Forehead marks, cheek stripes and the pale patches over the eyes.
            Decal(b, headC, headR, {0, 0.8f, 0.6f}, {0.018f, 0.05f}, 0, stripe);
            for (float s : {1.0f, -1.0f}) {
                Decal(b, headC, headR, {s * 0.3f, 0.78f, 0.55f}, {0.014f, 0.045f}, s * 25.0f, stripe);
                Decal(b, headC, headR, {s * 0.9f, 0.05f, 0.43f}, {0.016f, 0.06f}, s * 70.0f, stripeSide);
                Decal(b, headC, headR, {s * 0.93f, -0.2f, 0.3f}, {0.014f, 0.05f}, s * 60.0f, stripeSide);
                Decal(b, headC, headR, {s * 0.42f, 0.55f, 0.72f}, {0.03f, 0.02f}, 0, belly);
            }
        }
        b.Ellipsoid({0, 0.05f, 0.19f}, {0.1f, 0.085f, 0.1f}, k.coat, 1, {12, 0, 0});
        b.Ellipsoid({0.045f, 0.0f, 0.26f}, {0.058f, 0.048f, 0.05f}, k.belly, 1);
        b.Ellipsoid({-0.045f, 0.0f, 0.26f}, {0.058f, 0.048f, 0.05f}, k.belly, 1);
        b.Ellipsoid({0, -0.045f, 0.22f}, {0.055f, 0.035f, 0.055f}, k.belly, 0);
        b.Ellipsoid({0, 0.045f, 0.3f}, {0.03f, 0.022f, 0.02f}, k.nose, 0);
        if (!tiger) {
            // The cougar's dark whisker marks.
            b.Ellipsoid({0.09f, 0.005f, 0.25f}, {0.018f, 0.025f, 0.02f}, k.accent, 0);
            b.Ellipsoid({-0.09f, 0.005f, 0.25f}, {0.018f, 0.025f, 0.02f}, k.accent, 0);
        }
        Eyes(b, {0.08f, 0.11f, 0.22f}, 0.03f, k.eye);
        p.head = b.Build("CatHead");
    }
    p.muzzle = vec3(0, -0.04f, 0.3f) * hs;
    p.headTop = 0.23f * hs;
    {
        const vec4 inner = Lighten(k.coat, 0.35f), back = k.accent;
        p.earLeft = p.earRight =
            PointedEar(0.075f * k.earScale, 0.09f * k.earScale, k.coat, nullptr, &inner, &back);
        p.earPos = {vec3(-0.115f, 0.19f, 0.05f) * hs, vec3(0.115f, 0.19f, 0.05f) * hs};
        p.earEuler = {vec3(-5, 0, 24), vec3(-5, 0, -24)};
    }
    p.tailPos = {0, p.bodyPos.y + 0.05f, -R.z * 0.95f};
    {
        // Long, hanging, curling up at the end; ringed on a tiger, dark-tipped on a cougar. Three
        // segments: the root half, then the last two pieces, each pivoting at its joint ball.
        MeshBuilder parts[3];
        const vec3 pts[5] = {
            {0, 0, 0}, {0, -0.18f, -0.14f}, {0, -0.33f, -0.3f}, {0, -0.37f, -0.48f}, {0, -0.29f, -0.62f}};
        const int segmentOf[4] = {0, 0, 1, 2};
        const vec3 pivots[3] = {pts[0], pts[2], pts[3]};
        const float r0 = (tiger ? 0.05f : 0.048f) * (0.8f + 0.2f * slim);
        for (int i = 0; i < 4; ++i) {
            MeshBuilder& b = parts[segmentOf[i]];
            const vec3 o = pivots[segmentOf[i]];
            const float ra = r0 * (1.0f - 0.1f * float(i)), rb = r0 * (1.0f - 0.1f * float(i + 1));
            const bool ringed = tiger && i % 2 == 1;
            const bool tip = i == 3;
            if (i > 0 && segmentOf[i] != segmentOf[i - 1]) b.Ellipsoid(pts[i] - o, vec3(ra), k.coat, 0);
            b.Limb(pts[i] - o, pts[i + 1] - o, ra, rb, ringed || (tip && tiger) ? k.accent : k.coat, 6);
            if (tip)
                b.Ellipsoid(pts[i + 1] - o + vec3(0, 0.02f, -0.02f), vec3(rb * 1.3f), k.accent, 1);
            else
                b.Ellipsoid(pts[i + 1] - o, vec3(rb), k.coat, 0);
        }
        p.tail = parts[0].Build("CatTail");
        p.tailSegments = {parts[1].Build("CatTailMid"), parts[2].Build("CatTailTip")};
        p.tailSegmentPos = {pts[2] - pts[0], pts[3] - pts[2]};
    }
    const float legR = (tiger ? 0.072f : 0.056f) * (0.75f + 0.25f * slim);
    auto catLeg = [&](float rTop, float haunch) {
        std::function<void(MeshBuilder&)> rings;
        if (tiger) {
            // Thin stripe rings round the upper leg.
            const vec4 stripe = k.accent;
            rings = [=](MeshBuilder& b) {
                for (int i = 0; i < 2; ++i) {
                    const float y = -L * (0.17f + 0.14f * float(i));
                    b.Cylinder({0, y, 0}, rTop * 1.02f + haunch * 0.2f, 0.022f, stripe, 6, {4, 0, 0});
                }
            };
        }
        return Leg(L, rTop, legR * 0.85f, k.coat, k.coat, Foot::Paw, haunch, nullptr, 0.45f, rings);
    };
    p.legFront = catLeg(legR, 0.0f);
    p.legBack = catLeg(legR, (tiger ? 0.045f : 0.035f) * slim);
    const float x = R.x * 0.55f;
    p.legPos = {vec3(-x, L, R.z * 0.58f), vec3(x, L, R.z * 0.58f), vec3(-x, L, -R.z * 0.6f),
                vec3(x, L, -R.z * 0.6f)};
    return p;
}

Parts Wolf(const Look& k) {
    Parts p;
    p.legLength = 0.44f;
    const float L = p.legLength;
    p.bodyPos = {0, 0.6f, 0};
    {
        MeshBuilder b;
        const vec4 belly = k.belly, saddle = k.accent;
        auto coat = [belly, saddle](vec3 c, vec3 n) -> std::optional<vec4> {
            if (n.y < -0.4f) return belly;
            if (n.y > 0.7f && c.z < 0.15f) return saddle;
            return std::nullopt;
        };
        b.Ellipsoid({0, 0, -0.02f}, {0.18f, 0.19f, 0.4f}, k.coat, 2, {-4, 0, 0}, coat);
        // The ruff round the neck and chest.
        b.Ellipsoid({0, 0.04f, 0.24f}, {0.21f, 0.23f, 0.2f}, k.coat, 1, {0, 0, 0},
                    [belly](vec3 c, vec3 n) -> std::optional<vec4> {
                        if (n.y < -0.2f || (n.z > 0.6f && c.y < 0.0f)) return belly;
                        return std::nullopt;
                    });
        p.body = b.Build("WolfBody");
    }
    p.headPos = {0, 0.7f, 0.38f};
    const float hs = k.headScale;
    {
        MeshBuilder b;
        b.PushTransform(glm::scale(glm::mat4(1.0f), vec3(hs)));
        const vec4 belly = k.belly;
        auto under = [belly](vec3 c, vec3 n) -> std::optional<vec4> {
            if (n.y < -0.3f || (c.y < 0.03f && std::fabs(n.x) > 0.5f && c.z > 0.12f)) return belly;
            return std::nullopt;
        };
        b.Ellipsoid({0, 0.07f, 0.06f}, {0.135f, 0.125f, 0.14f}, k.coat, 1, {0, 0, 0}, under);
        b.Limb({0, 0.04f, 0.13f}, {0, 0.01f, 0.33f}, 0.075f, 0.042f, k.coat, 6, glm::vec2(1.0f), under);
        b.Ellipsoid({0, 0.03f, 0.335f}, {0.03f, 0.025f, 0.022f}, k.nose, 0);
        Eyes(b, {0.062f, 0.11f, 0.16f}, 0.024f, k.eye);
        p.head = b.Build("WolfHead");
    }
    p.muzzle = vec3(0, 0.0f, 0.34f) * hs;
    p.headTop = 0.19f * hs;
    {
        const vec4 inner = k.belly;
        p.earLeft = p.earRight = PointedEar(0.06f, 0.14f, k.coat, nullptr, &inner);
        p.earPos = {vec3(-0.075f, 0.16f, 0.02f) * hs, vec3(0.075f, 0.16f, 0.02f) * hs};
        p.earEuler = {vec3(-6, 0, 12), vec3(-6, 0, -12)};
    }
    p.tailPos = {0, 0.68f, -0.38f};
    {
        // Bushy and hanging, dark-tipped, in three segments.
        const vec3 d = glm::normalize(vec3(0, -0.67f, -0.74f));
        MeshBuilder base, mid, end;
        base.Ellipsoid(d * 0.08f, {0.05f, 0.055f, 0.1f}, k.coat, 1, {-42, 0, 0});
        mid.Ellipsoid(d * 0.08f, {0.072f, 0.076f, 0.12f}, k.coat, 1, {-42, 0, 0});
        end.Ellipsoid(d * 0.07f, {0.06f, 0.062f, 0.1f}, k.accent, 1, {-42, 0, 0});
        p.tail = base.Build("WolfTail");
        p.tailSegments = {mid.Build("WolfTailMid"), end.Build("WolfTailTip")};
        p.tailSegmentPos = {d * 0.14f, d * 0.15f};
    }
    const vec4 paw = k.coat;
    p.legFront = Leg(L, 0.052f, 0.036f, k.coat, paw, Foot::Paw);
    p.legBack = Leg(L, 0.052f, 0.036f, k.coat, paw, Foot::Paw, 0.03f);
    p.legPos = {vec3(-0.09f, L, 0.24f), vec3(0.09f, L, 0.24f), vec3(-0.09f, L, -0.26f),
                vec3(0.09f, L, -0.26f)};
    return p;
}

Parts Moose(const Look& k) {
    Parts p;
    p.legLength = 0.78f;
    const float L = p.legLength;
    p.bodyPos = {0, 0.98f, 0};
    {
        MeshBuilder b;
        b.Ellipsoid({0, 0, -0.04f}, {0.27f, 0.29f, 0.52f}, k.coat, 2, {-3, 0, 0}, Belly(k.belly));
        // The hump over the shoulders.
        b.Ellipsoid({0, 0.1f, 0.24f}, {0.27f, 0.31f, 0.3f}, k.coat, 1, {-10, 0, 0}, Belly(k.belly));
        p.body = b.Build("MooseBody");
    }
    p.headPos = {0, 1.06f, 0.48f};
    const float hs = k.headScale;
    {
        MeshBuilder b;
        b.Limb({0, -0.06f, -0.06f}, {0, 0.08f, 0.16f}, 0.16f, 0.12f, k.coat, 7);
        b.PushTransform(art::Trs({0, 0.06f, 0.14f}, {0, 0, 0}, vec3(hs)));
        // Long heavy head, the overhanging muzzle, the bell under the throat.
        b.Ellipsoid({0, 0.0f, 0.16f}, {0.12f, 0.13f, 0.24f}, k.coat, 1, {30, 0, 0});
        b.Ellipsoid({0, -0.12f, 0.34f}, {0.11f, 0.1f, 0.12f}, Lighten(k.coat, 0.08f), 1, {20, 0, 0});
        b.Ellipsoid({0.04f, -0.15f, 0.44f}, vec3(0.02f), palette::Ink(), 0);
        b.Ellipsoid({-0.04f, -0.15f, 0.44f}, vec3(0.02f), palette::Ink(), 0);
        if (!k.young) b.Cone({0, -0.1f, 0.06f}, {0, -0.32f, 0.02f}, 0.055f, k.coat, 5, {0.45f, 1.0f});
        Eyes(b, {0.1f, 0.06f, 0.14f}, 0.026f, k.eye);
        if (k.antlers) {
            // Palmate antlers: a broad palm each side with points round its rim.
            const vec4 a = k.horn;
            for (float s : {1.0f, -1.0f}) {
                b.Limb({s * 0.06f, 0.12f, 0.04f}, {s * 0.17f, 0.17f, 0.02f}, 0.032f, 0.028f, a, 5);
                b.PushTransform(art::Trs({s * 0.33f, 0.26f, 0.0f}, {-18, s * 8.0f, s * 38.0f}));
                b.Ellipsoid({0, 0, 0}, {0.21f, 0.045f, 0.15f}, a, 1);
                for (int i = 0; i < 6; ++i) {
                    const float u = float(i) / 5.0f;
                    const float ang = glm::radians(-70.0f + 140.0f * u);
                    const vec3 rim(s * 0.19f * std::cos(ang), 0.0f, 0.14f * std::sin(ang));
                    b.Cone(rim * 0.85f, rim * 1.18f + vec3(s * 0.02f, 0.03f, 0.0f), 0.028f, a, 4,
                           {1.0f, 0.5f});
                }
                b.PopTransform();
                // The brow tine reaching forward.
                b.Cone({s * 0.16f, 0.18f, 0.04f}, {s * 0.2f, 0.24f, 0.2f}, 0.024f, a, 4);
            }
        }
        b.PopTransform();
        p.head = b.Build("MooseHead");
    }
    p.muzzle = vec3(0, 0.06f, 0.14f) + vec3(0, -0.18f, 0.42f) * hs;
    p.headTop = 0.06f + 0.13f * hs;
    {
        const vec4 inner = Lighten(k.coat, 0.2f);
        p.earLeft = p.earRight = LeafEar(0.045f * k.earScale, 0.085f * k.earScale, k.coat, inner);
        p.earPos = {vec3(0, 0.06f, 0.14f) + vec3(-0.1f, 0.1f, 0.04f) * hs,
                    vec3(0, 0.06f, 0.14f) + vec3(0.1f, 0.1f, 0.04f) * hs};
        p.earEuler = {vec3(-10, -20, 70), vec3(-10, 20, -70)};
    }
    p.tailPos = {0, 1.06f, -0.54f};
    {
        MeshBuilder b;
        b.Cone({0, 0.0f, 0.0f}, {0, -0.12f, -0.05f}, 0.05f, k.coat, 5);
        p.tail = b.Build("MooseTail");
    }
    // Moose have pale stockings.
    const vec4 legs = k.accent, hoof = palette::Ink();
    p.legFront = Leg(L, 0.075f, 0.045f, k.coat, hoof, Foot::Hoof, 0.0f, &legs, 0.3f);
    p.legBack = Leg(L, 0.075f, 0.045f, k.coat, hoof, Foot::Hoof, 0.05f, &legs, 0.35f);
    p.legPos = {vec3(-0.14f, L, 0.3f), vec3(0.14f, L, 0.3f), vec3(-0.14f, L, -0.34f), vec3(0.14f, L, -0.34f)};
    return p;
}

Parts PartsFor(int index, const Look& k) {
    switch (index / GameCatalogue::kAnimalsPerFamily) {
        case kBoar:
            return Boar(k);
        case kDeer:
            return Deer(k);
        case kFox:
            return Fox(k);
        case kTiger:
            return Cat(k, true);
        case kWolf:
            return Wolf(k);
        case kMoose:
            return Moose(k);
        default:
            return Cat(k, false);
    }
}

// ---- assembly ---------------------------------------------------------------------------------

// The parts scaled to the animal's size, built once per animal.
struct Built {
    Parts parts;
    float size = 1.0f;
    float eatBodyPitch = 7.0f, eatCrouch = 0.0f, eatPitch = 45.0f;  // ComputeEatStance's answer
};

// The rig's measurements without any objects (what the pose maths needs).
AnimalRig RigOf(const Parts& p, float size) {
    AnimalRig rig;
    rig.size = size;
    rig.legLength = p.legLength;
    rig.bodyRest = p.bodyPos;
    rig.headRest = p.headPos;
    rig.tailRest = p.tailPos;
    rig.legRest = p.legPos;
    rig.muzzle = p.muzzle;
    return rig;
}

MeshPtr Scaled(const MeshPtr& mesh, float s) {
    if (!mesh || s == 1.0f) return mesh;
    auto out = std::make_shared<engine::Mesh>();
    engine::AppendMesh(*out, *mesh, glm::scale(glm::mat4(1.0f), vec3(s)));
    out->name = mesh->name;
    out->MarkChanged();
    return out;
}

const Built& BuiltFor(int index) {
    static std::array<std::unique_ptr<Built>, GameCatalogue::kAnimalCount> cache;
    auto& slot = cache[std::size_t(index)];
    if (!slot) {
        const Look k = LookOf(index);
        auto built = std::make_unique<Built>();
        built->size = k.size;
        Parts p = PartsFor(index, k);
        const float s = k.size;
        p.body = Scaled(p.body, s);
        p.head = Scaled(p.head, s);
        const bool sameEar = p.earLeft == p.earRight;
        p.earLeft = Scaled(p.earLeft, s);
        p.earRight = sameEar ? p.earLeft : Scaled(p.earRight, s);
        p.tail = Scaled(p.tail, s);
        for (LegMesh* leg : {&p.legFront, &p.legBack}) {
            leg->upper = Scaled(leg->upper, s);
            leg->lower = Scaled(leg->lower, s);
            leg->knee *= s;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            p.tailSegments[i] = Scaled(p.tailSegments[i], s);
            p.tailSegmentPos[i] *= s;
        }
        p.bodyPos *= s, p.headPos *= s, p.tailPos *= s, p.muzzle *= s;
        for (vec3& v : p.legPos) v *= s;
        for (vec3& v : p.earPos) v *= s;
        p.headTop *= s, p.legLength *= s;
        AnimalRig measure = RigOf(p, s);
        ComputeEatStance(measure);
        built->eatBodyPitch = measure.eatBodyPitch, built->eatCrouch = measure.eatCrouch;
        built->eatPitch = measure.eatPitch;
        built->parts = std::move(p);
        slot = std::move(built);
    }
    return *slot;
}

engine::GameObject* Part(const char* name, engine::GameObject* parent, const MeshPtr& mesh, vec3 pos) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    if (mesh) go->AddComponent<engine::MeshRenderer>(mesh);
    return go;
}

}  // namespace

AnimalLook AnimalLookOf(int animalIndex) {
    const Look k = LookOf(animalIndex);
    AnimalLook out;
    out.coat = k.coat, out.belly = k.belly, out.accent = k.accent, out.nose = k.nose, out.eye = k.eye;
    out.horn = k.horn, out.size = k.size, out.antlers = k.antlers, out.spots = k.spots, out.young = k.young;
    out.bigEars = k.earScale > 1.5f, out.slim = k.slim < 0.9f, out.magic = k.magic;
    return out;
}

int AnimalIndexOf(std::string_view name) {
    for (int i = 0; i < GameCatalogue::kAnimalCount; ++i)
        if (GameCatalogue::PlayerName[std::size_t(i)] == name) return i;
    return -1;
}

engine::GameObject* BuildAnimalModel(int animalIndex, engine::GameObject* parent) {
    if (!GameCatalogue::IsAnimalIndex(animalIndex)) return nullptr;
    const Built& built = BuiltFor(animalIndex);
    const Parts& p = built.parts;
    const std::string name(GameCatalogue::PlayerName[std::size_t(animalIndex)]);

    engine::ActivationBatch batch;  // fields are set before anything wakes up
    auto* root = engine::GameObject::Create(name, parent);
    auto* model = root->AddComponent<AnimalModel>();
    model->animalIndex = animalIndex;
    model->family = animalIndex / GameCatalogue::kAnimalsPerFamily;
    model->familyName = std::string(GameCatalogue::PetBigName[std::size_t(model->family)]);
    model->animalName = name;

    AnimalRig& rig = model->rig;
    rig = RigOf(p, built.size);
    rig.root = &root->transform();
    rig.eatBodyPitch = built.eatBodyPitch, rig.eatCrouch = built.eatCrouch, rig.eatPitch = built.eatPitch;

    rig.body = &Part("Body", root, p.body, p.bodyPos)->transform();
    auto* head = Part("Head", root, p.head, p.headPos);
    rig.head = &head->transform();
    // The head's own collider: task zones that react to the head alone look for it by name.
    if (p.head) {
        const engine::Bounds hb = p.head->GetBounds();
        auto* headCollider = head->AddComponent<engine::SphereCollider>();
        headCollider->center = hb.center();
        headCollider->radius = std::max(0.05f, 0.5f * std::max({hb.size().x, hb.size().y, hb.size().z}));
        headCollider->isTrigger = true;
    }
    static constexpr const char* kEarNames[2] = {"EarLeft", "EarRight"};
    const MeshPtr ears[2] = {p.earLeft, p.earRight};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* ear = Part(kEarNames[i], head, ears[i], p.earPos[i]);
        rig.earRest[i] = p.earPos[i];
        rig.earRestRotation[i] = engine::QuatFromEuler(p.earEuler[i]);
        (i == 0 ? rig.earLeft : rig.earRight) = &ear->transform();
    }
    auto* tail = Part("Tail", root, p.tail, p.tailPos);
    rig.tail = &tail->transform();
    // A tail in segments: each a child of the one before, so a turn at the root carries them
    // and their own turns curl it.
    static constexpr const char* kTailNames[2] = {"TailMid", "TailTip"};
    engine::GameObject* segmentParent = tail;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!p.tailSegments[i]) break;
        segmentParent = Part(kTailNames[i], segmentParent, p.tailSegments[i], p.tailSegmentPos[i]);
        rig.tailSegments[i] = &segmentParent->transform();
    }
    static constexpr const char* kLegNames[4] = {"LegFrontLeft", "LegFrontRight", "LegBackLeft",
                                                 "LegBackRight"};
    static constexpr const char* kLowerNames[4] = {"LegFrontLeftLower", "LegFrontRightLower",
                                                   "LegBackLeftLower", "LegBackRightLower"};
    for (std::size_t i = 0; i < 4; ++i) {
        const LegMesh& leg = i < 2 ? p.legFront : p.legBack;
        auto* upper = Part(kLegNames[i], root, leg.upper, p.legPos[i]);
        rig.legs[i] = &upper->transform();
        rig.lowerLegs[i] = &Part(kLowerNames[i], upper, leg.lower, leg.knee)->transform();
        rig.kneeRest[i] = leg.knee;
    }

    // Above and a little behind the head, for a follow camera to look at.
    const vec3 target(0.0f, p.headPos.y + p.headTop + 0.25f * built.size, p.headPos.z - 0.3f * built.size);
    rig.cameraTarget = &Part("CameraTarget", root, nullptr, target)->transform();

    WriteAnimalPose(rig, AnimalPose{});
    root->AddComponent<AnimalPoser>();

    // A soft shadow under the body that follows it, shrinking and fading as it jumps. It lies
    // at the root's own height, so an animal on a raised floor keeps its shadow under it.
    if (p.body) {
        const engine::Bounds bb = p.body->GetBounds();
        auto* shadow = root->AddComponent<engine::BlobShadow>();
        shadow->caster = rig.body;
        shadow->size = {bb.size().x * 1.45f, (bb.size().z + 0.35f * built.size) * 1.15f};
        shadow->offset = {0.0f, 0.08f * built.size};
        shadow->baseHeight = 0.0f;
        shadow->strength = 0.36f;
        shadow->fadeHeight = 1.2f * built.size;
        shadow->restHeight = p.bodyPos.y;
    }
    return root;
}

void RegisterAnimalTemplates() {
    for (int i = 0; i < GameCatalogue::kAnimalCount; ++i)
        engine::Templates::Register(std::string(GameCatalogue::PlayerName[std::size_t(i)]),
                                    [i] { return BuildAnimalModel(i); });
}

}  // namespace core
