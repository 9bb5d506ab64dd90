// The start-up sprites (list in game_sprites.h). Index:
//   list        names and sizes
//   faces       a 2D face per family, in the animal's own colours
//   pictures    buttons, coin, maps, level badges, cards, icons
//   portraits   a model in a little hidden studio, rendered into a texture
//   registry    RegisterGameSprites
#include "core/art/game_sprites.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/art/animal_models.h"
#include "core/art/animal_pose.h"
#include "core/art/animal_rig.h"
#include "core/art/art_mesh.h"
#include "core/look/palette.h"
#include "core/art/picture.h"
#include "core/state/game_catalogue.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/render/camera_math.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/blob_shadow.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/sprites.h"

namespace core {

namespace {

using art::Darken;
using art::Lighten;
using art::Picture;
using engine::Rgb;
using glm::vec2;
using glm::vec4;
namespace palette = core::look;

// Pixel sizes used twice: MakeList reports them and the drawing functions create their pictures
// with them. The two must agree, because a texture's painter leaves it blank if the picture comes
// out another size. Most drawing code below uses literal coordinates, such as the button box from
// 6 to 186, so changing a size here means redrawing the picture too.
constexpr int kPortraitSize = 256;
constexpr int kButtonSize = 192;
constexpr int kIconSize = 128;
constexpr glm::ivec2 kCardSize{192, 240};
constexpr glm::ivec2 kMapSize{256, 192};
constexpr int kLevelCount = GameCatalogue::kLevelCount;
// Bounds the names CardFace0 to CardFace15, and is the length of kCardAnimals.
constexpr int kCardFaces = 16;
// The position in this array is the action number that ActionIcon and ActionColor switch on, and
// the text is the end of the button's sprite name. Reordering it gives buttons the wrong pictogram
// and colour.
constexpr const char* kActions[4] = {"Walk", "Run", "Jump", "Eat"};
// Each name needs a branch in Icon. One without a branch would still be registered, but with
// nothing drawn on it.
constexpr const char* kIcons[] = {"IconSound", "IconSoundOff", "IconMusic",    "IconMusicOff",
                                  "IconHome",  "IconBack",     "IconSettings", "IconPlay",
                                  "IconPause", "IconStar",     "IconLock"};

// Sixteen animals that look different from each other, for the memory cards.
constexpr std::array<int, kCardFaces> kCardAnimals = {0,  1,  5,  7,  8,  9,  10, 11,
                                                      13, 14, 15, 17, 18, 22, 24, 27};

// ---- list -------------------------------------------------------------------------------------

std::vector<GameSpriteInfo> MakeList() {
    // Names built here are taken apart again by PictureFor when the sprite is drawn, so a new name
    // or naming pattern has to be added in both places.
    std::vector<GameSpriteInfo> out;
    // The true marks a portrait: RegisterGameSprites passes over these entries in its picture loop
    // and gives them render targets instead.
    for (auto name : GameCatalogue::PlayerName)
        out.push_back({std::string(name), {kPortraitSize, kPortraitSize}, true});
    for (auto family : GameCatalogue::PetBigName)
        for (const char* action : kActions)
            out.push_back({std::string(family) + action, {kButtonSize, kButtonSize}});
    out.push_back({"Coin", {kIconSize, kIconSize}});
    out.push_back({"SkyGradient", {8, 256}});
    out.push_back({"Map5", kMapSize});
    out.push_back({"Map6", kMapSize});
    // Levels count from 1 and card faces from 0. Level 0 is kept free because LevelBadge takes
    // zero or less to mean the locked badge.
    for (int i = 1; i <= kLevelCount; ++i)
        out.push_back({"Level" + std::to_string(i), {kIconSize, kIconSize}});
    out.push_back({"LevelLocked", {kIconSize, kIconSize}});
    out.push_back({"CardBack", kCardSize});
    for (int i = 0; i < kCardFaces; ++i) out.push_back({"CardFace" + std::to_string(i), kCardSize});
    for (const char* icon : kIcons) out.push_back({icon, {kIconSize, kIconSize}});
    return out;
}

// ---- faces ------------------------------------------------------------------------------------

void Eye(Picture& p, vec2 c, float r, const vec4& color) {
    // Picture coordinates have y growing downwards, so the negative offsets put the highlight at
    // the upper left. It isn't mirrored between the two eyes, which makes both look lit from the
    // same side.
    p.Circle(c, r, color);
    p.Circle(c + vec2(-r * 0.3f, -r * 0.35f), r * 0.38f, palette::White());
}

// dx, dy and size are fractions of R, and a negative dy lies above the centre. With R = 46, dx =
// 0.34, dy = -0.12 and size = 0.1 the eyes sit 15.6 pixels either side of c and 5.5 above it, each
// with a radius of 4.6.
void Eyes(Picture& p, vec2 c, float R, float dx, float dy, const AnimalLook& k, float size = 0.1f) {
    Eye(p, c + vec2(-dx * R, dy * R), size * R, k.eye);
    Eye(p, c + vec2(dx * R, dy * R), size * R, k.eye);
}

// A point of a face of radius R centred at c.
vec2 P(vec2 c, float R, float x, float y) { return c + vec2(x, y) * R; }

// The face functions paint from back to front: ears and horns first, then the head over their
// roots, then muzzle, nose and eyes. Moving a shape changes what it covers. The loops over s = -1
// and 1 draw the left and right halves by mirroring x.
void BoarFace(Picture& p, vec2 c, float R, const AnimalLook& k) {
    for (float s : {-1.0f, 1.0f}) {
        p.Polygon({P(c, R, s * 0.45f, -0.55f), P(c, R, s * 0.85f, -0.85f), P(c, R, s * 0.78f, -0.3f)},
                  Darken(k.coat, 0.1f));
        p.Polygon({P(c, R, s * 0.52f, -0.55f), P(c, R, s * 0.78f, -0.75f), P(c, R, s * 0.72f, -0.4f)},
                  k.nose);
    }
    // Bristles centred at x = -0.2, 0 and 0.2. Their feet at y = -0.62 fall inside the head
    // ellipse, whose top is at 0.02 - 0.72 = -0.70, so the head drawn next hides them and only the
    // points stick out.
    for (int i = 0; i < 3; ++i) {
        const float x = -0.2f + 0.2f * float(i);
        p.Polygon({P(c, R, x - 0.1f, -0.62f), P(c, R, x, -0.92f), P(c, R, x + 0.1f, -0.62f)}, k.accent);
    }
    p.Ellipse(c + vec2(0, 0.02f) * R, vec2(0.78f, 0.72f) * R, k.coat);
    // The muzzle patch is wider than the snout disc (0.5 against 0.36), so a darker rim stays
    // visible around the disc drawn on top of it.
    p.Ellipse(c + vec2(0, 0.38f) * R, vec2(0.5f, 0.3f) * R, Darken(k.coat, 0.08f));
    // Tusks, then the snout disc with its nostrils.
    for (float s : {-1.0f, 1.0f})
        p.Polygon({P(c, R, s * 0.42f, 0.5f), P(c, R, s * 0.62f, 0.18f), P(c, R, s * 0.5f, 0.55f)}, k.horn);
    p.Ellipse(c + vec2(0, 0.38f) * R, vec2(0.36f, 0.24f) * R, k.nose);
    p.Ellipse(c + vec2(-0.13f, 0.38f) * R, vec2(0.06f, 0.09f) * R, Darken(k.nose, 0.55f));
    p.Ellipse(c + vec2(0.13f, 0.38f) * R, vec2(0.06f, 0.09f) * R, Darken(k.nose, 0.55f));
    Eyes(p, c, R, 0.34f, -0.12f, k);
}

void DeerFace(Picture& p, vec2 c, float R, const AnimalLook& k) {
    // Antlers reach y = -1.38, well outside the circle of radius R, so a caller has to leave room
    // above the face. On a card, with the centre at y = 134 and R = 56, the highest point of the
    // centre line is at about y = 57.
    if (k.antlers) {
        for (float s : {-1.0f, 1.0f}) {
            const float w = 0.09f * R;
            p.Polyline({P(c, R, s * 0.18f, -0.6f), P(c, R, s * 0.45f, -1.0f), P(c, R, s * 0.5f, -1.35f)}, w,
                       k.horn);
            p.Line(P(c, R, s * 0.4f, -0.92f), P(c, R, s * 0.78f, -1.12f), w * 0.85f, k.horn);
            p.Line(P(c, R, s * 0.47f, -1.18f), P(c, R, s * 0.25f, -1.38f), w * 0.8f, k.horn);
        }
    }
    const vec4 inner = Rgb(0xF2C9C0);
    for (float s : {-1.0f, 1.0f}) {
        // The angle takes the sign of s as well as the position, otherwise both ears would tilt
        // the same way instead of mirroring each other.
        p.Ellipse(P(c, R, s * 0.72f, -0.48f), vec2(0.38f, 0.18f) * R, k.coat, s * 28.0f);
        p.Ellipse(P(c, R, s * 0.74f, -0.48f), vec2(0.26f, 0.1f) * R, inner, s * 28.0f);
    }
    p.Ellipse(c + vec2(0, -0.05f) * R, vec2(0.52f, 0.66f) * R, k.coat);
    p.Ellipse(c + vec2(0, 0.42f) * R, vec2(0.34f, 0.26f) * R, k.belly);
    p.Ellipse(c + vec2(0, 0.36f) * R, vec2(0.14f, 0.1f) * R, k.nose);
    // The spots form a shallow arch: the middle one is at y = -0.45 and the outer two at -0.45 +
    // 0.18 * 0.5 = -0.36.
    if (k.spots)
        for (float x : {-0.18f, 0.0f, 0.18f})
            p.Circle(P(c, R, x, -0.45f + std::fabs(x) * 0.5f), 0.05f * R, palette::White());
    Eyes(p, c, R, 0.27f, -0.05f, k, 0.11f);
}

void FoxFace(Picture& p, vec2 c, float R, const AnimalLook& k) {
    const float ear = k.bigEars ? 1.5f : 1.0f;
    for (float s : {-1.0f, 1.0f}) {
        const vec2 base0 = P(c, R, s * 0.2f, -0.42f), base1 = P(c, R, s * 0.75f, -0.2f);
        // Normal ears (ear = 1) have their tip at x = 0.62, y = -1.25; big ears (ear = 1.5) move
        // it out and up to x = 0.72, y = -1.5. That is the highest any fox face reaches above its
        // centre.
        const vec2 tip = P(c, R, s * (0.62f + 0.2f * (ear - 1.0f)), -0.75f - 0.5f * ear);
        p.Polygon({base0, tip, base1}, k.coat);
        // The inner ear is derived from the outer triangle, pulled in 20% at each end of the base
        // and 22% at the tip, so a rim of coat colour remains for either ear size.
        p.Polygon({glm::mix(base0, base1, 0.2f), glm::mix(tip, (base0 + base1) * 0.5f, 0.22f),
                   glm::mix(base0, base1, 0.8f)},
                  k.belly);
        // The coloured tip covers the outer 30% of the ear's two sides. Big ears go without it.
        if (!k.bigEars) p.Polygon({glm::mix(tip, base0, 0.3f), tip, glm::mix(tip, base1, 0.3f)}, k.accent);
    }
    // Broad cheeks tapering to the chin, white below.
    p.Polygon({P(c, R, -0.78f, -0.05f), P(c, R, -0.3f, -0.55f), P(c, R, 0.3f, -0.55f), P(c, R, 0.78f, -0.05f),
               P(c, R, 0.0f, 0.62f)},
              k.coat);
    p.Ellipse(c + vec2(0, -0.12f) * R, vec2(0.55f, 0.45f) * R, k.coat);
    // The two pale triangles reuse the cheek and chin corners of the coat shape, so they end
    // exactly on its outline and meet at the chin. They come after the coat ellipse, which would
    // otherwise cover part of them.
    p.Polygon({P(c, R, -0.78f, -0.05f), P(c, R, -0.2f, 0.1f), P(c, R, 0.0f, 0.62f)}, k.belly);
    p.Polygon({P(c, R, 0.78f, -0.05f), P(c, R, 0.2f, 0.1f), P(c, R, 0.0f, 0.62f)}, k.belly);
    p.Ellipse(c + vec2(0, 0.55f) * R, vec2(0.1f, 0.08f) * R, k.nose);
    Eyes(p, c, R, 0.26f, -0.08f, k, 0.1f);
}

// One head serves two kinds of face. With tiger set, the ears take the coat colour and stripes are
// added; without it, the ears take the accent colour and a spot is added on each side of the
// muzzle.
void CatFace(Picture& p, vec2 c, float R, const AnimalLook& k, bool tiger) {
    for (float s : {-1.0f, 1.0f}) {
        p.Polygon({P(c, R, s * 0.25f, -0.6f), P(c, R, s * 0.68f, -0.92f), P(c, R, s * 0.78f, -0.35f)},
                  tiger ? k.coat : k.accent);
        p.Polygon({P(c, R, s * 0.36f, -0.58f), P(c, R, s * 0.64f, -0.8f), P(c, R, s * 0.7f, -0.42f)},
                  Lighten(k.coat, 0.35f));
    }
    p.Ellipse(c, vec2(0.8f, 0.7f) * R, k.coat);
    if (tiger) {
        // The magic look changes only the cheek stripes to blue; the three forehead stripes keep
        // the accent colour.
        const vec4 s1 = k.accent, s2 = k.magic ? Rgb(0x3A8FE0) : k.accent;
        p.Line(P(c, R, 0.0f, -0.62f), P(c, R, 0.0f, -0.4f), 0.07f * R, s1);
        p.Line(P(c, R, -0.2f, -0.6f), P(c, R, -0.15f, -0.42f), 0.06f * R, s1);
        p.Line(P(c, R, 0.2f, -0.6f), P(c, R, 0.15f, -0.42f), 0.06f * R, s1);
        for (float s : {-1.0f, 1.0f}) {
            p.Line(P(c, R, s * 0.78f, -0.05f), P(c, R, s * 0.5f, 0.02f), 0.06f * R, s2);
            p.Line(P(c, R, s * 0.74f, 0.2f), P(c, R, s * 0.5f, 0.2f), 0.06f * R, s2);
        }
    }
    // The two muzzle pads are centred at x = -0.16 and 0.16 with a half width of 0.22, so they
    // overlap from -0.06 to 0.06 and read as one shape. The nose is drawn after them because it
    // lies across that join.
    p.Ellipse(c + vec2(-0.16f, 0.32f) * R, vec2(0.22f, 0.17f) * R, k.belly);
    p.Ellipse(c + vec2(0.16f, 0.32f) * R, vec2(0.22f, 0.17f) * R, k.belly);
    p.Ellipse(c + vec2(0, 0.46f) * R, vec2(0.16f, 0.1f) * R, k.belly);
    if (!tiger) {
        p.Circle(P(c, R, -0.3f, 0.33f), 0.05f * R, k.accent);
        p.Circle(P(c, R, 0.3f, 0.33f), 0.05f * R, k.accent);
    }
    p.Polygon({P(c, R, -0.09f, 0.16f), P(c, R, 0.09f, 0.16f), P(c, R, 0.0f, 0.26f)}, k.nose);
    Eyes(p, c, R, 0.32f, -0.08f, k, 0.12f);
}

void WolfFace(Picture& p, vec2 c, float R, const AnimalLook& k) {
    for (float s : {-1.0f, 1.0f}) {
        p.Polygon({P(c, R, s * 0.15f, -0.5f), P(c, R, s * 0.55f, -1.05f), P(c, R, s * 0.72f, -0.3f)}, k.coat);
        p.Polygon({P(c, R, s * 0.28f, -0.5f), P(c, R, s * 0.53f, -0.88f), P(c, R, s * 0.62f, -0.38f)},
                  k.belly);
    }
    p.Ellipse(c + vec2(0, -0.08f) * R, vec2(0.72f, 0.62f) * R, k.coat);
    // Ruff on the cheeks, a long pale muzzle, a frown of brows.
    for (float s : {-1.0f, 1.0f})
        p.Polygon({P(c, R, s * 0.55f, -0.2f), P(c, R, s * 0.9f, 0.25f), P(c, R, s * 0.35f, 0.35f)}, k.coat);
    // Drawn after the cheek ruff, whose inner corners at x = 0.35, y = 0.35 lie close to the
    // muzzle's edge.
    p.Ellipse(c + vec2(0, 0.32f) * R, vec2(0.28f, 0.36f) * R, k.belly);
    p.Ellipse(c + vec2(0, 0.5f) * R, vec2(0.13f, 0.09f) * R, k.nose);
    p.Line(P(c, R, -0.42f, -0.28f), P(c, R, -0.18f, -0.2f), 0.05f * R, Darken(k.coat, 0.25f));
    p.Line(P(c, R, 0.42f, -0.28f), P(c, R, 0.18f, -0.2f), 0.05f * R, Darken(k.coat, 0.25f));
    Eyes(p, c, R, 0.3f, -0.08f, k, 0.1f);
}

void MooseFace(Picture& p, vec2 c, float R, const AnimalLook& k) {
    if (k.antlers) {
        for (float s : {-1.0f, 1.0f}) {
            p.Line(P(c, R, s * 0.25f, -0.55f), P(c, R, s * 0.6f, -0.7f), 0.1f * R, k.horn);
            // The palm of the antler. With the knobs below, it makes this the widest face,
            // reaching about 1.3 R to each side: 60 pixels on a button (R = 46) and 73 on a card
            // (R = 56), which both still have room for.
            p.Ellipse(P(c, R, s * 0.9f, -0.85f), vec2(0.42f, 0.22f) * R, k.horn, s * -25.0f);
            for (int i = 0; i < 4; ++i) {
                // The angles are -150, -115, -80 and -45 degrees. Their sines are all negative, so
                // the four knobs follow the upper rim of the palm, from the outer end (x = 1.23)
                // to the inner one (x = 0.63). The minus before the cosine is what makes them
                // start at the outside.
                const float a = glm::radians(-150.0f + 35.0f * float(i));
                p.Circle(P(c, R, s * (0.9f - 0.38f * std::cos(a)), -0.85f + 0.26f * std::sin(a)), 0.08f * R,
                         k.horn);
            }
        }
    }
    for (float s : {-1.0f, 1.0f})
        p.Ellipse(P(c, R, s * 0.55f, -0.42f), vec2(0.28f, 0.12f) * R, k.coat, s * 25.0f);
    p.Ellipse(c + vec2(0, -0.05f) * R, vec2(0.45f, 0.62f) * R, k.coat);
    p.Ellipse(c + vec2(0, 0.45f) * R, vec2(0.42f, 0.28f) * R, Lighten(k.coat, 0.12f));
    p.Ellipse(c + vec2(-0.15f, 0.5f) * R, vec2(0.06f, 0.08f) * R, palette::Ink());
    p.Ellipse(c + vec2(0.15f, 0.5f) * R, vec2(0.06f, 0.08f) * R, palette::Ink());
    Eyes(p, c, R, 0.25f, -0.2f, k, 0.1f);
}

// The face of an animal in a circle of radius R.
void DrawFace(Picture& p, int animalIndex, vec2 c, float R) {
    const AnimalLook k = AnimalLookOf(animalIndex);
    // Integer division turns an animal's index into its family's number, so animals must be stored
    // family by family in the order of these cases. With four animals to a family, for example,
    // index 13 gives 13 / 4 = 3. Colours and features come from the look of the single animal,
    // while the shape comes from its family.
    switch (animalIndex / GameCatalogue::kAnimalsPerFamily) {
        case 0:
            BoarFace(p, c, R, k);
            break;
        case 1:
            DeerFace(p, c, R, k);
            break;
        case 2:
            FoxFace(p, c, R, k);
            break;
        case 3:
            CatFace(p, c, R, k, true);
            break;
        case 4:
            WolfFace(p, c, R, k);
            break;
        case 5:
            MooseFace(p, c, R, k);
            break;
        // Takes the last family and also any index past it, so an index that is too high still
        // draws a face.
        default:
            CatFace(p, c, R, k, false);
            break;
    }
}

// ---- pictures ---------------------------------------------------------------------------------

// A chunky button: a darker base under a lighter face.
void ButtonShape(Picture& p, vec2 lo, vec2 hi, float r, const vec4& color) {
    // The base starts 8 pixels lower than the face and the face stops 8 pixels short of the
    // bottom, so the whole button stays within lo to hi. For a box from y = 6 to 186 the face
    // covers 6 to 178 and the darker base shows as a lip from 178 to 186.
    p.RoundRect(lo + vec2(0, 8), hi, r, Darken(color, 0.22f));
    p.RoundRectGradient(lo, hi - vec2(0, 8), r, Lighten(color, 0.18f), color);
    p.RoundRectBorder(lo, hi - vec2(0, 8), r, 3.0f, Lighten(color, 0.35f));
}

// Action pictograms in `c`, centred at `at`, about 2 * s across.
void ActionIcon(Picture& p, int action, vec2 at, float s, const vec4& c) {
    // The cases follow the order of kActions. Offsets are multiplied by s, so they read as
    // positions in a box from about -1 to 1 around the centre.
    switch (action) {
        case 0:  // Walk: two prints
            for (int i = 0; i < 2; ++i) {
                // The first print is at the lower left and the second at the upper right, so the
                // pair appears to walk upwards.
                const vec2 o = at + vec2(i ? 0.42f : -0.42f, i ? -0.32f : 0.32f) * s;
                p.Ellipse(o + vec2(0, 0.12f) * s, vec2(0.22f, 0.27f) * s, c);
                // Three toes at x = -0.2, 0 and 0.2, the middle one 0.06 further forward.
                for (int t = 0; t < 3; ++t)
                    p.Circle(o + vec2(-0.2f + 0.2f * float(t), -0.28f - (t == 1 ? 0.06f : 0.0f)) * s,
                             0.09f * s, c);
            }
            break;
        case 1:  // Run: speed lines behind a chevron
            p.Line(at + vec2(-0.9f, -0.4f) * s, at + vec2(-0.2f, -0.4f) * s, 0.16f * s, c);
            p.Line(at + vec2(-0.7f, 0.0f) * s, at + vec2(-0.05f, 0.0f) * s, 0.16f * s, c);
            p.Line(at + vec2(-0.9f, 0.4f) * s, at + vec2(-0.2f, 0.4f) * s, 0.16f * s, c);
            p.Polyline({at + vec2(0.15f, -0.6f) * s, at + vec2(0.8f, 0.0f) * s, at + vec2(0.15f, 0.6f) * s},
                       0.24f * s, c);
            break;
        case 2:  // Jump: an arc with an arrow head over the ground
            // Angles from 180 to 360 are the upper half of a circle here, since y grows downwards.
            // The centre is lowered by 0.45 so that the top of the arc, with radius 0.7, comes at
            // -0.25 and the arc leaves from near the ground line.
            p.Arc(at + vec2(0, 0.45f) * s, 0.7f * s, 200.0f, 330.0f, 0.18f * s, c);
            p.Polygon({at + vec2(0.42f, -0.38f) * s, at + vec2(0.9f, -0.02f) * s, at + vec2(0.3f, 0.14f) * s},
                      c);
            p.Line(at + vec2(-0.8f, 0.7f) * s, at + vec2(0.8f, 0.7f) * s, 0.14f * s, c);
            break;
        default:  // Eat: a bowl with a leaf
            p.Ellipse(at + vec2(0.1f, -0.35f) * s, vec2(0.42f, 0.2f) * s, c, -35.0f);
            p.Polygon({at + vec2(-0.8f, 0.0f) * s, at + vec2(0.8f, 0.0f) * s, at + vec2(0.5f, 0.6f) * s,
                       at + vec2(-0.5f, 0.6f) * s},
                      c);
            break;
    }
}

vec4 ActionColor(int action) {
    switch (action) {
        case 0:
            return palette::Good();
        case 1:
            return palette::Primary();
        case 2:
            return palette::Secondary();
        default:
            return palette::RoofOrange();
    }
}

Picture FamilyButton(int family, int action) {
    Picture p(kButtonSize, kButtonSize);
    const vec4 color = ActionColor(action);
    ButtonShape(p, {6, 6}, {186, 186}, 34.0f, color);
    // A pale disc in the button's own hue, so that the animal stands out from the coloured face of
    // the button.
    p.Circle({90, 84}, 60.0f, Lighten(color, 0.45f));
    // The family's best-known animal stands for it.
    static constexpr int kFace[GameCatalogue::kFamilyCount] = {0, 7, 10, 13, 18, 22, 24};
    // The table holds animal indices, not family numbers, and DrawFace works out the family again
    // from the index. Each entry therefore has to belong to the family at its position, or the
    // button shows another family's face.
    DrawFace(p, kFace[family], {90, 92}, 46.0f);
    // Drawn after the animal because it may overlap it. The disc reaches y = 170, above the lower
    // edge of the button's face at 178.
    p.Circle({146, 140}, 30.0f, palette::White());
    ActionIcon(p, action, {146, 140}, 19.0f, color);
    return p;
}

Picture CoinPicture() {
    Picture p(kIconSize, kIconSize);
    const vec2 c(64, 64);
    // A darker copy 3 pixels lower gives the coin its thickness. It reaches y = 64 + 3 + 58 = 125,
    // still inside the 128-pixel picture.
    p.Circle(c + vec2(0, 3), 58.0f, Darken(palette::CoinRim(), 0.15f));
    p.Circle(c, 58.0f, palette::CoinRim());
    p.Circle(c, 47.0f, palette::Coin());
    p.Ring(c, 41.0f, 3.0f, Lighten(palette::Coin(), 0.3f));
    // The star is drawn twice, a dark one and then a smaller, lighter one 2 pixels higher, so the
    // dark edge left below makes it look raised.
    p.Star(c, 26.0f, 11.0f, palette::CoinRim());
    p.Star(c + vec2(0, -2), 22.0f, 9.0f, Lighten(palette::Coin(), 0.25f));
    p.Ellipse(c + vec2(-22, -26), vec2(12, 6), Rgb(0xFFFFFF, 0.55f), -35.0f);
    return p;
}

// The foot is the bottom of the trunk and the tree grows upwards from it, to 28 * s pixels. A tree
// with its foot at y = 76 and s = 0.9 reaches about y = 51.
void Tree2D(Picture& p, vec2 foot, float s) {
    p.Line(foot, foot + vec2(0, -12) * s, 4.0f * s, palette::Bark());
    p.Circle(foot + vec2(0, -18) * s, 10.0f * s, palette::Leaf());
    p.Circle(foot + vec2(5, -14) * s, 6.0f * s, Darken(palette::Leaf(), 0.12f));
}

Picture MapPicture(int tag) {
    Picture p(kMapSize.x, kMapSize.y);
    const vec2 size(kMapSize);
    p.RoundRect({0, 0}, size, 18.0f, palette::WaterShallow());
    p.Ellipse({40, 160}, {60, 22}, Lighten(palette::WaterShallow(), 0.15f));
    // The island's soil is larger than the grass drawn over it and its centre is 6 pixels lower. A
    // wide strip of shore shows at the bottom, from y = 160 to 174, and only 2 pixels of it at the
    // top.
    p.Ellipse({128, 104}, {112, 70}, Lighten(palette::Soil(), 0.2f));
    p.Ellipse({128, 98}, {104, 62}, palette::GrassLight());
    p.Ellipse({150, 120}, {60, 28}, Lighten(palette::GrassLight(), 0.08f));
    // A path to the door.
    p.Polyline({{40, 140}, {80, 128}, {112, 132}, {128, 112}}, 12.0f, palette::Soil());
    Tree2D(p, {60, 96}, 1.3f);
    Tree2D(p, {200, 110}, 1.1f);
    Tree2D(p, {184, 76}, 0.9f);
    // Both buildings stand on y = 114 with a door centred near x = 128, which is where the path
    // ends, so one landscape serves both maps. Moving a building or its door means moving the path
    // as well.
    if (tag == 5) {
        // The barn: red roof over wooden walls with white trim.
        p.RoundRect({96, 70}, {160, 114}, 3.0f, palette::Wood());
        p.Polygon({{88, 72}, {128, 36}, {168, 72}}, palette::RoofRed());
        p.RoundRect({114, 88}, {142, 114}, 2.0f, Darken(palette::Wood(), 0.2f));
        p.Line({114, 88}, {142, 114}, 3.0f, palette::White());
        p.Line({142, 88}, {114, 114}, 3.0f, palette::White());
        p.RoundRect({120, 52}, {136, 64}, 2.0f, Rgb(0xF0D060));
    } else {
        // The stone tower with its blue cone roof and a lean-to.
        p.RoundRect({146, 86}, {176, 114}, 2.0f, palette::Wall());
        // The lean-to is drawn before the tower so that the tower's wall, which ends at x = 146,
        // covers the 4 pixels by which this roof runs in under it from x = 142.
        p.Polygon({{142, 88}, {180, 80}, {180, 88}}, palette::RoofBlue());
        p.RoundRect({108, 56}, {146, 114}, 3.0f, palette::Stone());
        // Four darker bands, 6 pixels high and 14 apart, starting at y = 60, 74, 88 and 102. The
        // door is drawn after them and cuts through the lower two.
        for (int i = 0; i < 4; ++i)
            p.RoundRect({108, 60.0f + 14.0f * float(i)}, {146, 66.0f + 14.0f * float(i)}, 1.0f,
                        palette::StoneDark());
        p.Polygon({{100, 60}, {127, 20}, {154, 60}}, palette::RoofBlue());
        p.Circle({127, 20}, 4.0f, palette::Coin());
        p.RoundRect({119, 92}, {135, 114}, 6.0f, Darken(palette::Wood(), 0.2f));
    }
    // The border comes last so that nothing drawn near the edge lies on top of it.
    p.RoundRectBorder({0, 0}, size, 18.0f, 4.0f, palette::PanelBorder());
    return p;
}

Picture LevelBadge(int level) {
    Picture p(kIconSize, kIconSize);
    const vec2 c(64, 64);
    // PictureFor passes 0 for the locked badge; real levels start at 1.
    const bool locked = level <= 0;
    const vec4 color = locked ? Rgb(0xB8B0A4) : palette::Primary();
    p.Circle(c + vec2(0, 4), 58.0f, Darken(color, 0.25f));
    p.Circle(c, 58.0f, color);
    p.Circle(c, 50.0f, Lighten(color, 0.12f));
    p.Ring(c, 50.0f, 4.0f, palette::White());
    if (locked) {
        // The shackle is a half circle whose ends, 16 pixels either side of the centre, are
        // exactly where the two straight legs begin. The legs run down to y = 66 and the body
        // starts at y = 64, so there is no gap between them.
        p.Arc(c + vec2(0, -6), 16.0f, 180.0f, 360.0f, 8.0f, palette::White());
        p.Line(c + vec2(-16, -6), c + vec2(-16, 2), 8.0f, palette::White());
        p.Line(c + vec2(16, -6), c + vec2(16, 2), 8.0f, palette::White());
        p.RoundRect(c + vec2(-24, 0), c + vec2(24, 32), 6.0f, palette::White());
        p.Circle(c + vec2(0, 13), 5.0f, color);
    } else {
        // Numbers of two digits are drawn a little smaller so that they fit inside the white ring.
        art::DrawNumber(p, level, c + vec2(0, 2), level >= 10 ? 50.0f : 56.0f, 10.0f, palette::White());
    }
    return p;
}

// The toes reach 0.86 * s above c and the pad 0.67 * s below it, so the print isn't centred on c.
// CardBack moves it down 4 pixels to make up for this.
void PawPrint(Picture& p, vec2 c, float s, const vec4& color) {
    p.Ellipse(c + vec2(0, 0.25f) * s, vec2(0.5f, 0.42f) * s, color);
    const vec2 toes[4] = {{-0.62f, -0.25f}, {-0.24f, -0.62f}, {0.24f, -0.62f}, {0.62f, -0.25f}};
    for (vec2 t : toes) p.Ellipse(c + t * s, vec2(0.19f, 0.24f) * s, color);
}

Picture CardBack() {
    Picture p(kCardSize.x, kCardSize.y);
    const vec2 size(kCardSize);
    p.RoundRect({0, 0}, size, 18.0f, palette::Secondary());
    p.RoundRect({10, 10}, size - vec2(10), 12.0f, Lighten(palette::Secondary(), 0.1f));
    // A quilt of small diamonds.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x) {
            // Odd rows are shifted by half a step, 12.5 pixels, which turns the grid into a quilt.
            const vec2 c(22.0f + 25.0f * float(x) + (y % 2 ? 12.5f : 0.0f), 24.0f + 24.0f * float(y));
            // Drops diamonds too near the right edge. The limit is 192 - 16 = 176: the last one of
            // an even row, at 172, stays, while the last one of an odd row, at 184.5, goes,
            // leaving six in that row.
            if (c.x > size.x - 16.0f) continue;
            p.Polygon({c + vec2(0, -5), c + vec2(5, 0), c + vec2(0, 5), c + vec2(-5, 0)},
                      Lighten(palette::Secondary(), 0.25f));
        }
    // Painted over the finished quilt, so the quilt loop doesn't need to leave the middle free.
    p.Circle(size * 0.5f, 50.0f, palette::White());
    p.Ring(size * 0.5f, 50.0f, 5.0f, palette::Primary());
    PawPrint(p, size * 0.5f + vec2(0, 4), 30.0f, palette::Secondary());
    p.RoundRectBorder({0, 0}, size, 18.0f, 4.0f, palette::White());
    return p;
}

vec4 CardTint(int face) {
    static const vec4 tints[6] = {Rgb(0xFFE3C2), Rgb(0xD6F0C0), Rgb(0xCFE6FF),
                                  Rgb(0xFFD6D6), Rgb(0xE8DCFF), Rgb(0xFFF1B8)};
    // The tints repeat after six faces, so faces 0, 6 and 12 share one. The face must not be
    // negative, since the remainder would then be negative too and index before the array.
    return tints[face % 6];
}

Picture CardFace(int face) {
    Picture p(kCardSize.x, kCardSize.y);
    const vec2 size(kCardSize);
    p.RoundRect({0, 0}, size, 18.0f, palette::PanelFillOpaque());
    p.Circle(size * 0.5f, 76.0f, CardTint(face));
    // There is no range check here; PictureFor only lets faces 0 to 15 through. The face sits 14
    // pixels below the middle of the card, which leaves room for ears and antlers above it.
    DrawFace(p, kCardAnimals[std::size_t(face)], size * 0.5f + vec2(0, 14), 56.0f);
    p.RoundRectBorder({0, 0}, size, 18.0f, 4.0f, palette::PanelBorder());
    return p;
}

void Speaker(Picture& p, const vec4& w) {
    p.Polygon({{22, 50}, {42, 50}, {66, 28}, {66, 100}, {42, 78}, {22, 78}}, w);
}

// Icons: white pictograms (the star and the lock in their own colours) on 128 x 128.
Picture Icon(std::string_view name) {
    // A name that matches none of the branches below returns this picture with nothing drawn on
    // it.
    Picture p(kIconSize, kIconSize);
    const vec4 w = palette::White();
    const vec2 c(64, 64);
    if (name == "IconSound" || name == "IconSoundOff") {
        Speaker(p, w);
        if (name == "IconSound") {
            // Zero degrees points right, so -50 to 50 opens away from the speaker. Both waves
            // share the centre (66, 64), on the speaker's right edge.
            p.Arc({66, 64}, 18.0f, -50.0f, 50.0f, 8.0f, w);
            p.Arc({66, 64}, 34.0f, -50.0f, 50.0f, 8.0f, w);
        } else {
            p.Line({80, 48}, {108, 80}, 9.0f, w);
            p.Line({108, 48}, {80, 80}, 9.0f, w);
        }
    } else if (name == "IconMusic" || name == "IconMusicOff") {
        p.Ellipse({44, 92}, {15, 11}, w, -20.0f);
        p.Ellipse({90, 82}, {15, 11}, w, -20.0f);
        p.Line({56, 90}, {56, 30}, 7.0f, w);
        p.Line({102, 80}, {102, 20}, 7.0f, w);
        p.Polygon({{53, 24}, {105, 14}, {105, 30}, {53, 40}}, w);
        if (name == "IconMusicOff") p.Line({20, 20}, {108, 108}, 9.0f, w);
    } else if (name == "IconHome") {
        p.Polygon({{64, 18},
                   {112, 60},
                   {100, 60},
                   {100, 106},
                   {74, 106},
                   {74, 80},
                   {54, 80},
                   {54, 106},
                   {28, 106},
                   {28, 60},
                   {16, 60}},
                  w);
        // The chimney's lower right corner, (96, 46), lies exactly on the roof's slope, since 18 +
        // 32 * 42 / 48 = 46. The rest of its foot is inside the roof, so no gap shows.
        p.RoundRect({84, 24}, {96, 46}, 2.0f, w);
    } else if (name == "IconBack") {
        p.Polyline({{58, 30}, {26, 64}, {58, 98}}, 16.0f, w);
        p.Line({30, 64}, {102, 64}, 16.0f, w);
    } else if (name == "IconSettings") {
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(22.5f + 45.0f * float(i));
            // d points outwards along the tooth and t lies across it. Each tooth runs from 30 to
            // 50 pixels from the centre and narrows from 20 to 16 pixels wide.
            const vec2 d(std::cos(a), std::sin(a)), t(-d.y, d.x);
            p.Polygon({c + d * 30.0f - t * 10.0f, c + d * 50.0f - t * 8.0f, c + d * 50.0f + t * 8.0f,
                       c + d * 30.0f + t * 10.0f},
                      w);
        }
        p.Ring(c, 25.0f, 18.0f, w);
    } else if (name == "IconPlay") {
        p.Polygon({{42, 24}, {104, 64}, {42, 104}}, w);
    } else if (name == "IconPause") {
        p.RoundRect({32, 24}, {54, 104}, 6.0f, w);
        p.RoundRect({74, 24}, {96, 104}, 6.0f, w);
    } else if (name == "IconStar") {
        // Three stars on top of each other, each smaller and 2 pixels higher than the one before,
        // so the darker colours show mostly at the bottom.
        p.Star(c + vec2(0, 4), 58.0f, 26.0f, Darken(palette::CoinRim(), 0.1f));
        p.Star(c + vec2(0, 2), 52.0f, 23.0f, palette::CoinRim());
        p.Star(c, 44.0f, 19.0f, palette::Coin());
        p.Ellipse(c + vec2(-12, -14), vec2(9, 5), Rgb(0xFFFFFF, 0.6f), -30.0f);
    } else if (name == "IconLock") {
        p.Arc({64, 56}, 24.0f, 180.0f, 360.0f, 12.0f, palette::Stone());
        p.Line({40, 56}, {40, 64}, 12.0f, palette::Stone());
        // The legs end at y = 64 but the body, drawn next, starts at 58, so their ends are hidden
        // behind it.
        p.Line({88, 56}, {88, 64}, 12.0f, palette::Stone());
        p.RoundRect({24, 58}, {104, 116}, 12.0f, palette::CoinRim());
        // Ends 6 pixels higher than the rim-coloured copy below it, which stays visible as the
        // lock's lower edge.
        p.RoundRect({24, 58}, {104, 110}, 12.0f, palette::Coin());
        p.Circle({64, 80}, 9.0f, palette::Text());
        p.Polygon({{59, 82}, {69, 82}, {72, 100}, {56, 100}}, palette::Text());
    }
    return p;
}

// "Level12" -> 12, "CardFace3" -> 3: the number after `prefix`, or -1.
int NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return -1;
    const std::string_view rest = name.substr(prefix.size());
    // At most two digits and no leading zero, so each number has a single spelling: "Level7" gives
    // 7 but "Level07" gives -1. The length limit also keeps n at 99 or less, so it can't overflow.
    // "LevelLocked" is turned away here because "Locked" is too long.
    if (rest.empty() || rest.size() > 2 || (rest.size() == 2 && rest[0] == '0')) return -1;
    int n = 0;
    for (char ch : rest) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// The one place where a name becomes a picture, used by DrawGameSprite and by the painters set in
// RegisterGameSprites. It compares exact names first, then numbered names, icons and family
// buttons. A name that fits none of them gives nullopt.
std::optional<Picture> PictureFor(std::string_view name) {
    if (name == "Coin") return CoinPicture();
    if (name == "SkyGradient") {
        // The backdrops' sky: a deeper blue overhead fading to the palette sky at the horizon,
        // as the 3D cameras' gradient sky.
        Picture p(8, 256);
        // The colour changes only from top to bottom, so eight columns are enough however wide the
        // sky is stretched.
        p.RoundRectGradient({0, 0}, {8, 256}, 0.0f, palette::SkyZenith(), palette::Sky());
        return p;
    }
    if (name == "Map5") return MapPicture(5);
    if (name == "Map6") return MapPicture(6);
    if (name == "CardBack") return CardBack();
    if (name == "LevelLocked") return LevelBadge(0);
    // The lower bound also rejects the -1 that NumberAfter returns for other names. Faces start at
    // 0, so 0 is allowed here, unlike for levels in the next test.
    if (const int face = NumberAfter(name, "CardFace"); face >= 0 && face < kCardFaces) return CardFace(face);
    if (const int level = NumberAfter(name, "Level"); level >= 1 && level <= kLevelCount)
        return LevelBadge(level);
    for (const char* icon : kIcons)
        if (name == icon) return Icon(name);
    for (int f = 0; f < GameCatalogue::kFamilyCount; ++f) {
        const std::string_view family = GameCatalogue::PetBigName[std::size_t(f)];
        if (!name.starts_with(family)) continue;
        // What follows the family name must be exactly one of the actions. If it isn't, the search
        // goes on with the next family, so a family name that is the beginning of another one
        // doesn't hide the longer name.
        for (int a = 0; a < 4; ++a)
            if (name.substr(family.size()) == kActions[a]) return FamilyButton(f, a);
    }
    return std::nullopt;
}

// ---- portraits --------------------------------------------------------------------------------

glm::quat LookRotation(glm::vec3 forward) {
    // The direction must not be zero, as it can't be normalized. Right is found from world up and
    // forward, then up from forward and right, and the three become the columns of the rotation.
    // For forward = (0, 0, 1) this gives right = (1, 0, 0), up = (0, 1, 0), which is no rotation
    // at all.
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    // Looking straight up or down makes the cross product vanish, and normalizing it would divide
    // by zero. The x axis serves as right in that case.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

// Renders `root` (an animal model at the origin, facing +Z) three-quarters from the front.
void RenderPortraitOf(engine::Renderer& renderer, engine::GameObject* root,
                      const std::shared_ptr<engine::Texture>& target) {
    // The frame is chosen in two steps: first the box around the whole model, then the head if the
    // rig has one with something to draw. The first result stands whenever the second can't be
    // made.
    engine::Bounds box;
    for (auto* mr : root->GetComponentsInChildren<engine::MeshRenderer>(true)) box.Encapsulate(mr->bounds());
    // A model with no meshes still needs a usable radius, so it gets a unit cube standing on the
    // ground.
    if (box.IsEmpty()) box = engine::Bounds::FromCenterSize({0, 0.5f, 0}, glm::vec3(1.0f));
    glm::vec3 focus = box.center();
    float radius = glm::length(box.size()) * 0.5f;
    if (auto* model = root->GetComponent<AnimalModel>(); model && model->rig.head) {
        // Head and shoulders: the head (ears, antlers) and the top of the chest fill the frame,
        // so a deer or a moose is as big in its portrait as a fox.
        engine::Bounds head;
        for (auto* mr : model->rig.head->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            head.Encapsulate(mr->bounds());
        if (!head.IsEmpty()) {
            const glm::vec3 size = head.size();
            // Antlers spread the head's box: frame the face under them.
            const bool antlers = AnimalLookOf(model->animalIndex).antlers;
            // With antlers the width and height of the box say little about the face, so only its
            // depth counts. Other heads use their largest side, so that tall ears fit too.
            const float span = antlers ? size.z : std::max({size.x, size.y, size.z});
            // The model faces +Z, so the negative z offset moves the focus back towards the neck.
            // With antlers it also drops by 18% of the box height, from the middle of head and
            // antlers down to the face.
            focus = head.center() + glm::vec3(0.0f, antlers ? -0.18f * size.y : 0.0f, -0.1f * size.z);
            // Half the span plus a 30% margin, but at least 12% of the rig's size, which stops the
            // camera from coming too close to a very small head. A span of 0.4 on a rig of size 1
            // gives 0.26, above the minimum of 0.12.
            radius = std::max(0.5f * span * 1.3f, 0.12f * model->rig.size);
        }
    }
    constexpr float kFov = 30.0f;
    // A sphere of this radius just fills the view at radius / sin(half the angle); the 0.95 goes
    // 5% closer. With a radius of 0.26 and sin 15 degrees = 0.259 the distance is about 0.95.
    const float distance = radius / std::sin(glm::radians(kFov * 0.5f)) * 0.95f;
    const glm::vec3 dir = glm::normalize(glm::vec3(0.75f, 0.42f, 1.0f));  // from the focus to the eye
    const glm::vec3 eye = focus + dir * distance;

    engine::CameraSetup setup;
    setup.view = engine::CameraViewMatrix(eye, LookRotation(focus - eye));
    // The near and far planes scale with the distance, so small and large animals are framed
    // alike. The aspect ratio is 1, which fits only because the portrait targets are square.
    setup.projection = engine::PerspectiveProjection(kFov, 1.0f, distance * 0.2f, distance * 3.0f);
    setup.clear = engine::CameraClear::Color;
    // The colour still matters at zero alpha: where the animal's edge is blended with the
    // background on scaling, it mixes with the panel colour and not with black.
    setup.clearColor = glm::vec4(glm::vec3(palette::PanelFillOpaque()), 0.0f);  // transparent round the animal
    setup.frustumCulling = false;
    // Only this model is handed to the renderer, so nothing else in the scene can appear in the
    // portrait.
    engine::GameObject* objects[1] = {root};
    engine::RenderIntoTexture(renderer, setup, objects, target);
}

// The model is created under the studio and goes away with it, so the caller destroys the studio
// and not the returned root. Returns null if no model could be built.
engine::GameObject* PortraitModel(int animalIndex, engine::GameObject* studio) {
    engine::GameObject* root = BuildAnimalModel(animalIndex, studio);
    if (!root) return nullptr;
    if (auto* model = root->GetComponent<AnimalModel>()) {
        // Head turned a little towards the viewer, tail up.
        AnimalPose pose;
        // The pose has to be written before RenderPortraitOf runs, since that measures the head to
        // place the camera.
        pose.headEuler = {-6.0f, 14.0f, -4.0f};
        pose.tailEuler = {12.0f, 15.0f, 0.0f};
        WriteAnimalPose(model->rig, pose);
    }
    // No ground in a portrait: no shadow.
    for (auto* shadow : root->GetComponentsInChildren<engine::BlobShadow>(true)) shadow->SetEnabled(false);
    return root;
}

// A hidden holder: objects under it never wake, draw in a camera pass or count as visible; it
// goes at the end of the frame.
engine::GameObject* MakeStudio() {
    auto* studio = engine::GameObject::Create("PortraitStudio");
    // Switched off while it is still empty, so that a model added later is under an inactive
    // parent from the start. The caller has to destroy the studio.
    studio->SetActive(false);
    return studio;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference and the names in it
// stay valid. Initialization of a local static is thread-safe.
const std::vector<GameSpriteInfo>& GameSpriteList() {
    static const std::vector<GameSpriteInfo> list = MakeList();
    return list;
}

// Reads the same table as the card picture, so the animal it reports is always the one drawn on
// the card. A face out of range gives -1.
int CardFaceAnimal(int face) { return face >= 0 && face < kCardFaces ? kCardAnimals[std::size_t(face)] : -1; }

// Draws at once and makes a new texture on every call, while the registered sprites wait until
// they are shown. A name PictureFor doesn't know gives nullptr, so callers have to check.
std::shared_ptr<engine::Texture> DrawGameSprite(std::string_view name) {
    std::optional<Picture> p = PictureFor(name);
    if (!p) return nullptr;
    return p->ToTexture(std::string(name));
}

// The immediate counterpart of the portrait painters below, for any size. An index that is no
// animal gives nullptr.
std::shared_ptr<engine::Texture> RenderAnimalPortrait(engine::Renderer& renderer, int animalIndex, int size) {
    if (!GameCatalogue::IsAnimalIndex(animalIndex)) return nullptr;
    // A size of zero or less becomes 1, so the target always has at least one pixel.
    auto target = engine::Texture::CreateRenderTarget(std::max(size, 1), std::max(size, 1));
    target->name = std::string(GameCatalogue::PlayerName[std::size_t(animalIndex)]);
    engine::GameObject* studio = MakeStudio();
    if (engine::GameObject* root = PortraitModel(animalIndex, studio)) {
        // The lighting belongs to the renderer and is shared with whatever else it draws, so the
        // caller's setting is put back after the portrait.
        const engine::Lighting saved = renderer.lighting();
        renderer.SetLighting(engine::SceneRenderSystem::defaultLighting);
        RenderPortraitOf(renderer, root, target);
        renderer.SetLighting(saved);
    }
    // Outside the condition, so the studio is also removed when no model could be built. In that
    // case the target is returned without having been rendered.
    engine::Destroy(studio);
    return target;
}

GameSpriteReport RegisterGameSprites(engine::Renderer* renderer) {
    GameSpriteReport report;
    const auto start = std::chrono::steady_clock::now();
    // With no renderer, or a null one, there is nothing to draw into. The sprites are then
    // registered by name and size only, so code that looks them up or lays them out by size still
    // works.
    const bool draw = renderer && !renderer->IsNull();
    if (!draw) {
        for (const GameSpriteInfo& s : GameSpriteList())
            engine::SpriteRegistry::AddSized(s.name, glm::vec2(s.size));
        report.sized = int(GameSpriteList().size());
    } else {
        // Portraits: render targets registered now, each drawn the first time it is shown (a
        // start-up that draws all 28 costs more than the rest of it together).
        const auto portraitsStart = std::chrono::steady_clock::now();
        for (int i = 0; i < GameCatalogue::kAnimalCount; ++i) {
            const std::string name(GameCatalogue::PlayerName[std::size_t(i)]);
            auto target = engine::Texture::CreateRenderTarget(kPortraitSize, kPortraitSize);
            target->name = name;
            // The index is captured by value because the painter runs long after this loop has
            // ended. The texture arrives as an argument: capturing its shared pointer in a
            // function it holds itself would keep it alive for good.
            target->SetPainter([i](engine::Renderer& r, const std::shared_ptr<engine::Texture>& t) {
                engine::GameObject* studio = MakeStudio();
                r.SetLighting(engine::SceneRenderSystem::defaultLighting);
                if (engine::GameObject* root = PortraitModel(i, studio)) RenderPortraitOf(r, root, t);
                engine::Destroy(studio);
            });
            // The rectangle is the whole texture, since every sprite here has a texture of its
            // own.
            engine::SpriteRegistry::Add(name, target, engine::Rect(0, 0, 1, 1), glm::vec2(kPortraitSize),
                                        target->Id());
            ++report.portraits;
        }
        report.portraitSeconds = Seconds(portraitsStart);

        // The CPU pictures likewise: a blank texture of the right size now, its pixels drawn
        // the first time it is drawn.
        const auto picturesStart = std::chrono::steady_clock::now();
        for (const GameSpriteInfo& info : GameSpriteList()) {
            // The portraits are in the list too, but the loop above has already registered them
            // under the same names.
            if (info.portrait) continue;
            auto tex = engine::Texture::Create(info.size.x, info.size.y, engine::TextureFormat::RGBA8);
            tex->name = info.name;
            tex->SetPainter([name = info.name](engine::Renderer&, const std::shared_ptr<engine::Texture>& t) {
                std::optional<Picture> p = PictureFor(name);
                // The pixels are replaced as a whole, so the picture must have exactly the
                // texture's size. If the list and a drawing function disagree, or the name is
                // unknown, the texture stays blank.
                if (!p || p->width() != t->width() || p->height() != t->height()) return;
                t->pixels() = p->pixels();
                // Has to follow the copy, as it reports that the pixels are now different.
                t->MarkChanged();
            });
            engine::SpriteRegistry::Add(info.name, tex, engine::Rect(0, 0, 1, 1), glm::vec2(info.size), tex->Id());
            ++report.pictures;
        }
        // Both times cover only creating and registering the textures. The drawing happens later
        // in the painters and is counted in neither.
        report.pictureSeconds = Seconds(picturesStart);
    }
    report.totalSeconds = Seconds(start);
    char line[200];
    // The length limit cuts off a line that is too long instead of writing past the buffer.
    std::snprintf(line, sizeof line,
                  "sprites: %d portraits (drawn when first shown, %.0f ms), %d pictures (%.0f ms), %d sized; %.0f ms in all",
                  report.portraits, report.portraitSeconds * 1000.0, report.pictures,
                  report.pictureSeconds * 1000.0, report.sized, report.totalSeconds * 1000.0);
    engine::Log::Info(line);
    return report;
}

}  // namespace core
