// The brick breaker scene's assembly: the meadow and the walled board, the blocks of the board to
// play, paddle and ball, the power-up templates, the HUD and the two panels (see breaker_scene.h).
#include "minigames/breaker/breaker_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/art/art.h"
#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "core/text/text_lookup.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/store/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/breaker/board_pieces.h"
#include "minigames/breaker/breaker_rules.h"
#include "minigames/breaker/breaker_sounds.h"
#include "minigames/breaker/game_break_manager.h"
#include "minigames/breaker/hit_effects.h"
#include "minigames/breaker/power_ups.h"

namespace breaker {

using engine::GameObject;
using engine::Rgb;
namespace look = core::look;

namespace {

constexpr float kPieceScale = 3.0f;  // the art's breaker pieces are a third of the board's size
constexpr float kWallThickness = 1.5f;
// Walls are centred on y = 0, so they reach from -1 to 1 and cover a ball of radius 0.6 flying in
// that plane.
constexpr float kWallHeight = 2.0f;

// Indexed directly by BlockPlace::colour without a range check, so the order must stay red,
// orange, yellow, green, blue.
const char* const kBlockTemplates[] = {"BreakerBlockRed", "BreakerBlockOrange", "BreakerBlockYellow",
                                       "BreakerBlockGreen", "BreakerBlockBlue"};

// Each board's floor: two tints in bands, framed in wood.
struct FloorLook {
    // Both are 0xRRGGBB values; BuildBoard paints even bands, counted from the bottom, with b and
    // odd ones with a, and darkens b for the side shade.
    unsigned a, b;
};
// One entry per board, in board order. If kBoardCount grows without a new row here, the added
// entries are zero and that floor comes out black.
const FloorLook kFloors[kBoardCount] = {
    {0xE9F5D0, 0xDDEDBE},  // spring green
    {0xFBEBD3, 0xF5DDBB},  // sand
    {0xE4F0FA, 0xD3E5F4},  // pale sky
    {0xF3E4EE, 0xE8D3E2},  // heather
    {0xEDE7DA, 0xDFD6C4},  // stone
};

// One material shared by the balls, walls, blocks and paddle, so a change made through any of
// these pointers reaches them all.
std::shared_ptr<engine::PhysicMaterial> Bouncy() {
    // The static is filled by the lambda on the first call only; later calls hand back the same
    // object.
    static std::shared_ptr<engine::PhysicMaterial> m = [] {
        auto p = std::make_shared<engine::PhysicMaterial>();
        p->name = "BreakerBouncy";
        p->bounciness = 1.0f;
        p->dynamicFriction = p->staticFriction = 0.0f;
        // Maximum lets the full bounce win over a less bouncy partner, and Minimum below lets zero
        // friction win, so a contact neither damps the ball nor drags it sideways.
        p->bounceCombine = engine::PhysicMaterialCombine::Maximum;
        p->frictionCombine = engine::PhysicMaterialCombine::Minimum;
        return p;
    }();
    return m;
}

// Makes a visible box only. The size goes into the mesh and the transform keeps scale 1, so
// children are not stretched; a caller that needs collisions adds a collider of the same size, as
// the walls do.
GameObject* Solid(const std::string& name, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                  GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(pos);
    go->AddComponent<engine::MeshRenderer>(engine::MakeBox(size, color));
    return go;
}

// The source stays silent until something plays it; with playOnAwake left on, it could sound as
// soon as the scene starts.
engine::AudioSource* Source(GameObject* go) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    return s;
}

// ---- templates ----------------------------------------------------------------------------------------

GameObject* BuildBall(const char* name, bool randomColour) {
    // Serves both the scene's first ball and the extra-ball template, so the two behave alike in
    // physics and differ only in name and the optional random colour.
    GameObject* go = GameObject::Create(name);
    // BuildScene switches off collisions of this layer with itself, so a ball left on another
    // layer would bump into the rest.
    go->layer = kBallLayer;
    auto* col = go->AddComponent<engine::SphereCollider>();
    // 0.2 x 3 = 0.6. The collider sits on the unscaled root, so the radius has to be multiplied
    // here, while the art below is scaled as a child.
    col->radius = 0.2f * kPieceScale;
    col->material = Bouncy();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Gravity and drag would bend or slow the flight; without them only contacts and scripts
    // change the velocity.
    rb->useGravity = false;
    rb->drag = 0.0f;
    rb->angularDrag = 0.0f;
    // Freezing y keeps the ball in the plane y = 0 where walls, blocks and paddle lie; freezing
    // rotation keeps bounces from turning into spin.
    rb->constraints =
        engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    // Sweeps the ball along its path, so a fast one cannot skip through a thin block between two
    // physics steps.
    rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    go->AddComponent<Ball>();
    // Inside this if, `look` is the art object and hides the namespace alias of the same name. A
    // missing prop leaves a ball that has no art but still collides.
    if (GameObject* look = core::BuildProp("BreakerBall", go))
        look->transform().SetLocalScale(glm::vec3(kPieceScale));
    if (randomColour) go->AddComponent<RandomColor>();
    return go;
}

// A falling disc in the power-up's colour with its sign on top.
template <class T>
GameObject* BuildPowerUp(const char* name, glm::vec4 color, const char* sign) {
    // T must have a Sound member; what else a kind needs, such as SizeIncrease or BallPrefab, is
    // set by the lambda in RegisterTemplates after this returns.
    GameObject* go = GameObject::Create(name);
    auto* col = go->AddComponent<engine::SphereCollider>();
    col->radius = 1.0f;
    // As a trigger the disc reports overlaps without deflecting a ball that meets it.
    col->isTrigger = true;
    Source(go);
    auto* p = go->AddComponent<T>();
    p->Sound = BreakerSounds::PickUp();
    // Drawn above the blocks it falls past.
    GameObject* disc = GameObject::Create("Disc", go);
    // The disc spans y 1.0 to 1.4, clear of the block colliders, whose tops are at 0.75. Only the
    // art is raised; the trigger stays centred on y = 0 with the paddle.
    disc->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    disc->AddComponent<engine::MeshRenderer>(engine::MakeCylinder(1.1f, 0.4f, color, 16));
    GameObject* rim = GameObject::Create("Rim", go);
    rim->transform().SetLocalPosition({0.0f, 1.15f, 0.0f});
    // Wider than the disc but lower, with its top at 1.3 against 1.4, so from above it shows as a
    // white ring round the colour.
    rim->AddComponent<engine::MeshRenderer>(engine::MakeCylinder(1.25f, 0.3f, look::White(), 16));
    GameObject* label = GameObject::Create("Sign", go);
    label->transform().SetLocalPosition({0.0f, 1.65f, 0.0f});
    // Lays the text flat so that the camera, which looks straight down, can read it; at y 1.65 it
    // clears the disc's top.
    label->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* text = label->AddComponent<engine::TextMesh>();
    text->text = sign;
    text->size = 1.0f;
    text->color = look::White();
    text->anchor = engine::TextMesh::Anchor::MiddleCenter;
    return go;
}

}  // namespace

// The one place that maps a kind to its template name. RegisterTemplates and BuildBlocks both go
// through it, so a new kind needs a case here and a registration below.
const char* PowerUpTemplate(int kind) {
    switch (PowerUpKind(kind)) {
        case PowerUpKind::Grow:
            return "BreakerPowerGrow";
        case PowerUpKind::Shrink:
            return "BreakerPowerShrink";
        case PowerUpKind::SlowMotion:
            return "BreakerPowerSlow";
        case PowerUpKind::ExtraBall:
            return "BreakerPowerBall";
        case PowerUpKind::None:
            break;
    }
    return "";
}

// Called by RegisterScene and again by each BuildScene, so everything in here must bear being
// repeated.
void RegisterTemplates() {
    core::RegisterArtTemplates();
    engine::Templates::Register(kExtraBallTemplate, [] { return BuildBall("BallExtra", true); });
    engine::Templates::Register(PowerUpTemplate(int(PowerUpKind::Grow)), [] {
        GameObject* go = BuildPowerUp<ChangeSize>("PowerGrow", look::Good(), "<->");
        // The increase is added to the paddle's scale, so by ResizedPaddle a normal paddle goes
        // from 1 to 1.5 in x and its length from 6 to 9.
        go->GetComponent<ChangeSize>()->SizeIncrease = glm::vec3(0.5f, 0.0f, 0.0f);
        return go;
    });
    engine::Templates::Register(PowerUpTemplate(int(PowerUpKind::Shrink)), [] {
        GameObject* go = BuildPowerUp<ChangeSize>("PowerShrink", look::Warning(), ">-<");
        // Smaller than the growth on purpose of balance in the sums only: one grow and one shrink
        // from scale 1 give 1 + 0.5 - 0.3 = 1.2, not 1.
        go->GetComponent<ChangeSize>()->SizeIncrease = glm::vec3(-0.3f, 0.0f, 0.0f);
        return go;
    });
    engine::Templates::Register(PowerUpTemplate(int(PowerUpKind::SlowMotion)), [] {
        return BuildPowerUp<ChangeSpeed>("PowerSlow", look::Secondary(), "1/2");
    });
    engine::Templates::Register(PowerUpTemplate(int(PowerUpKind::ExtraBall)), [] {
        GameObject* go = BuildPowerUp<ExtraBall>("PowerBall", look::Primary(), "+1");
        // Passed by name, so it must be the same constant that BuildBall's template is registered
        // under above.
        go->GetComponent<ExtraBall>()->BallPrefab = kExtraBallTemplate;
        return go;
    });
}

namespace {

// ---- the world ----------------------------------------------------------------------------------------

void BuildCamera() {
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles(engine::Light::kDefaultSunEuler);
    sun->AddComponent<engine::Light>();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    // Taking 40 degrees as the vertical angle, half the view at y = 0 is 58 x tan 20, about 21
    // units. Centred on z = -0.5, that holds the whole frame from z = -18 to 17.
    camGo->transform().SetPosition({0.0f, 58.0f, -0.5f});
    camGo->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down, z up the screen
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 200.0f;
    cam->backgroundColor = look::GrassDark();
    camGo->AddComponent<ScreenShaker>();
    camGo->AddComponent<ScreenFlash>();
}

// The meadow round the board: grass with darker patches, trees, bushes, rocks and flowers.
void BuildMeadow() {
    GameObject* meadow = GameObject::Create("Meadow");
    GameObject* grass = GameObject::Create("Grass", meadow);
    // Lies below the board's floor boxes, whose undersides are at y = -1.1, so the grass never
    // shows through the board.
    grass->transform().SetPosition({0.0f, -1.4f, 0.0f});
    grass->AddComponent<engine::MeshRenderer>(engine::MakePlane({180.0f, 120.0f}, look::GrassLight(), 4));
    const glm::vec3 patches[] = {{-34, 0, 12}, {33, 0, -10}, {-30, 0, -14}, {36, 0, 14}, {0, 0, -24}};
    for (size_t i = 0; i < std::size(patches); ++i) {
        GameObject* p = GameObject::Create("Patch" + std::to_string(i), meadow);
        // The patches' centres sit 0.05 above the grass, which keeps the two surfaces from
        // flickering into each other.
        p->transform().SetPosition(patches[i] + glm::vec3(0.0f, -1.35f, 0.0f));
        // The radius cycles through 5, 6 and 7, so neighbouring patches differ in size.
        p->AddComponent<engine::MeshRenderer>(
            engine::MakeCylinder(5.0f + float(i % 3), 0.05f, Rgb(0x7DB83A), 20));
    }
    struct Item {
        const char* name;
        float x, z, scale, yaw;
    };
    // Positions are kept outside the walls, whose outer faces are at x = -24 and 24, or below the
    // floor's edge at z = -18.
    const Item items[] = {
        {"TreeRound", -31.0f, 15.0f, 2.6f, 10}, {"TreePine", -33.5f, 4.0f, 2.4f, 0},
        {"TreeBirch", -30.0f, -6.0f, 2.5f, 40}, {"Bush", -29.0f, -15.0f, 3.0f, 0},
        {"TreeRound", 32.0f, 13.0f, 2.8f, 70},  {"TreeBirch", 30.5f, 2.0f, 2.4f, 0},
        {"TreePine", 33.0f, -8.0f, 2.6f, 20},   {"Bush", 29.0f, -16.0f, 2.8f, 30},
        {"Rock", -28.0f, 9.0f, 2.2f, 30},       {"Rock", 28.5f, -2.5f, 2.0f, 80},
        {"Flowers", -27.5f, -1.5f, 2.5f, 0},    {"Flowers", 27.8f, 7.5f, 2.5f, 90},
        {"Flowers", -8.0f, -20.0f, 2.5f, 20},   {"Flowers", 10.0f, -20.5f, 2.5f, 60},
        {"RockSmall", 3.0f, -20.0f, 2.5f, 0},   {"Flowers", -36.0f, -20.0f, 2.5f, 0},
    };
    for (const Item& it : items) {
        // The names are looked up among the templates, which BuildScene registers before it builds
        // the meadow.
        GameObject* go = engine::Templates::Instantiate(
            it.name, {it.x, -1.4f, it.z}, engine::QuatFromEuler({0, it.yaw, 0}), &meadow->transform());
        // An unknown name only leaves a gap in the scenery. The scale replaces whatever the
        // template had set rather than multiplying it.
        if (go) go->transform().SetLocalScale(glm::vec3(it.scale));
    }
}

// The floor in two tints, the wooden frame with its corner posts, and the colliders of the walls.
void BuildBoard(int board) {
    // Expects an index that is not negative, since % keeps the sign; BuildScene passes the result
    // of SanitiseBoardIndex.
    GameObject* root = GameObject::Create("Board");
    const FloorLook& f = kFloors[board % kBoardCount];
    const float width = 2.0f * kWallInnerX;
    // 15.5 - (-18) = 33.5, so each of the ten bands is 3.35 deep and the first is centred on z =
    // -16.325. Bands touch without overlap.
    const float depth = kTopInnerZ - kBottomZ;
    const int bands = 10;
    for (int i = 0; i < bands; ++i) {
        const float h = depth / float(bands);
        Solid("Floor" + std::to_string(i), {0.0f, -1.0f, kBottomZ + h * (float(i) + 0.5f)}, {width, 0.2f, h},
              Rgb(i % 2 ? f.a : f.b), root);
    }
    // A soft shadow line under the frame's inner edge.
    for (float s : {-1.0f, 1.0f})
        Solid("Shade", {s * (kWallInnerX - 0.3f), -0.88f, (kTopInnerZ + kBottomZ) * 0.5f},
              {0.6f, 0.05f, depth}, Rgb(f.b) * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f), root);

    // Builds one wall with its collider, sound and shake notifier, and returns it so the caller
    // can add more. It captures by reference and is used only inside this function.
    auto wall = [&](const char* name, glm::vec3 pos, glm::vec3 size) {
        GameObject* w = Solid(name, pos, size, look::Wood(), root);
        auto* col = w->AddComponent<engine::BoxCollider>();
        // The same size as the mesh, so the ball turns back exactly at the visible face.
        col->size = size;
        col->material = Bouncy();
        Source(w);
        w->AddComponent<PlaySoundOnHit_Simple>()->Sound = BreakerSounds::Wall();
        w->AddComponent<ScreenShakerNotifier>();
        // The rim along the top.
        Solid(std::string(name) + "Rim", pos + glm::vec3(0.0f, size.y * 0.5f + 0.05f, 0.0f),
              size - glm::vec3(0.3f, 0.0f, 0.3f) + glm::vec3(0.0f, 0.1f - size.y, 0.0f), look::RoofOrange(),
              root);
        return w;
    };
    // The side walls run past the top wall's inner face by its thickness: 33.5 + 1.5 = 35, centred
    // on z = -0.5, so they span -18 to 17 and close the upper corners.
    const float sideLen = kTopInnerZ - kBottomZ + kWallThickness;
    const float sideZ = kBottomZ + sideLen * 0.5f;
    // Half a thickness is added outwards so that the inner face, not the centre, lies on
    // kWallInnerX.
    wall("WallLeft", {-kWallInnerX - kWallThickness * 0.5f, 0.0f, sideZ},
         {kWallThickness, kWallHeight, sideLen});
    wall("WallRight", {kWallInnerX + kWallThickness * 0.5f, 0.0f, sideZ},
         {kWallThickness, kWallHeight, sideLen});
    // 45 + 2 x 1.5 = 48 wide, reaching the outer faces of both side walls.
    GameObject* top = wall("WallTop", {0.0f, 0.0f, kTopInnerZ + kWallThickness * 0.5f},
                           {width + 2.0f * kWallThickness, kWallHeight, kWallThickness});
    // Only the top wall gets the flash; the shake notifier is on all three.
    top->AddComponent<ScreenFlashNotifier>();
    // Corner posts.
    const float px = kWallInnerX + kWallThickness * 0.5f;
    for (glm::vec2 c : {glm::vec2(-px, kTopInnerZ + 0.75f), glm::vec2(px, kTopInnerZ + 0.75f),
                        glm::vec2(-px, kBottomZ + 0.6f), glm::vec2(px, kBottomZ + 0.6f)}) {
        GameObject* post = GameObject::Create("Post", root);
        // Posts are decoration without colliders. c is a 2D point, so its y goes into the world's
        // z.
        post->transform().SetPosition({c.x, 0.4f, c.y});
        post->AddComponent<engine::MeshRenderer>(engine::MakeCylinder(1.2f, 2.4f, look::RoofRed(), 10));
        GameObject* cap = GameObject::Create("PostCap", post);
        cap->transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
        cap->AddComponent<engine::MeshRenderer>(engine::MakeSphere(0.9f, look::Coin(), 1));
    }
    // The trigger below the paddle that takes lost balls.
    GameObject* bottom = GameObject::Create("Bottom", root);
    // Spans z -21.5 to -18.5, just beyond the floor's lower edge, so a ball is taken only after it
    // has left the visible board.
    bottom->transform().SetPosition({0.0f, 0.0f, kBottomZ - 2.0f});
    auto* trig = bottom->AddComponent<engine::BoxCollider>();
    // Ten units wider than the floor on each side, so a ball leaving at a slant still meets it.
    trig->size = {width + 20.0f, 6.0f, 3.0f};
    trig->isTrigger = true;
}

void BuildBlocks(int board) {
    GameObject* root = GameObject::Create("Blocks");
    // Sized for a full grid, 9 x 12 = 108; only the first n entries are filled, and the loop must
    // stop there.
    std::array<BlockPlace, kMaxBoardRows * kBoardColumns> places{};
    const int n = BoardBlocks(board, places);
    for (int i = 0; i < n; ++i) {
        const BlockPlace& s = places[size_t(i)];
        // The block's root is the art object itself, unlike the ball and paddle, so scaling it
        // scales the collider and the stud too.
        GameObject* go = core::BuildProp(kBlockTemplates[s.colour], root);
        if (!go) continue;
        // Row and column come from the grid, not from the loop index, so a name like Block2_5
        // still tells the place when a board has gaps.
        go->name = "Block" + std::to_string(s.row) + "_" + std::to_string(s.column);
        // Centres the columns on x = 0: column 0 gives (0 - 5.5) x 3.4 = -18.7 and column 11 gives
        // 18.7.
        const float x = (float(s.column) - float(kBoardColumns - 1) * 0.5f) * kBlockPitchX;
        // Rows go down the screen from 12.5; the ninth row lands at 12.5 - 8 x 1.9 = -2.7, well
        // above the paddle at -13.
        const float z = kTopRowZ - float(s.row) * kBlockPitchZ;
        go->transform().SetPosition({x, 0.0f, z});
        go->transform().SetLocalScale(glm::vec3(kPieceScale));
        auto* col = go->AddComponent<engine::BoxCollider>();
        // In the block's local units: times 3 this is 3 x 1.5 x 1.5, which leaves gaps of 0.4 at
        // the pitches of 3.4 and 1.9.
        col->size = {1.0f, 0.5f, 0.5f};
        col->material = Bouncy();
        auto* block = go->AddComponent<Block>();
        block->FallDown = s.fallDown;
        // The wobble: a quick squash and stretch that dies away.
        auto* anim = go->AddComponent<engine::Animation>();
        anim->AddClip("Woggle", 0.28f);
        // The clip waits to be played, otherwise the whole board would wobble at the start.
        anim->playAutomatically = false;
        // The callback outlives this loop, so it holds a Ref and checks it rather than keeping a
        // bare pointer to a block that may be destroyed.
        engine::Ref<GameObject> self(go);
        anim->onPose = [self](const engine::AnimatorStateInfo& st, const engine::AnimatorStateInfo*, float) {
            GameObject* o = self.get();
            if (!o) return;
            const float u = st.phase;
            // Three half waves under a fading factor. At u = 1/6, w = 1 x 5/6 x 0.22, about 0.18,
            // so the block is 18 percent wider and 9 percent lower. At u = 0 and u = 1 it is zero,
            // which returns the block to its resting scale.
            const float w = std::sin(u * 3.14159265f * 3.0f) * (1.0f - u) * 0.22f;
            // Writes the full scale each time instead of multiplying the current one, so repeated
            // hits cannot add up; any other scale given to a block would be lost here.
            o->transform().SetLocalScale(glm::vec3(kPieceScale * (1.0f + w), kPieceScale * (1.0f - 0.5f * w),
                                                   kPieceScale * (1.0f + w)));
        };
        Source(go);
        go->AddComponent<PlaySoundOnHit_Pitch>()->Sound = BreakerSounds::Block();
        if (s.drop != PowerUpKind::None) {
            // Stored as a template name; the kind was already chosen by BoardBlocks, so nothing is
            // drawn by chance at this point.
            go->AddComponent<DropPowerUpOnHit>()->effect_obj = PowerUpTemplate(int(s.drop));
            // A dropping block wears a small gold stud.
            GameObject* stud = GameObject::Create("Stud", go);
            // Local units again: 0.27 x 3 = 0.81, just over the collider's top at 0.75.
            stud->transform().SetLocalPosition({0.0f, 0.27f, 0.0f});
            stud->AddComponent<engine::MeshRenderer>(engine::MakeCylinder(0.09f, 0.04f, look::Coin(), 10));
        }
    }
}

// The root stays at scale 1 and only the art child is scaled by 3, so size power-ups, which add to
// the local scale, work as fractions of the normal paddle.
void BuildPaddle() {
    GameObject* go = GameObject::Create("Paddle");
    go->transform().SetPosition({0.0f, 0.0f, kPaddleZ});
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Kinematic, so balls bounce off the paddle without pushing it; it moves only when code moves
    // it.
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* col = go->AddComponent<engine::CapsuleCollider>();
    // 0 lays the capsule along x. Its rounded ends send balls off at an angle near the edges.
    col->direction = 0;
    col->radius = 0.6f;
    col->height = 2.0f * kPieceScale;
    col->material = Bouncy();
    auto* p = go->AddComponent<Paddle>();
    p->wallInnerX = kWallInnerX;
    // 3 x 0.2 x 3 = 1.8, against a ball diameter of 1.2. It repeats the ball's 0.2, so both must
    // change together.
    p->ballGap = 3.0f * 0.2f * kPieceScale;  // room for a ball and a half
    Source(go);
    go->AddComponent<PlaySoundOnHit_Simple>()->Sound = BreakerSounds::Paddle();
    go->AddComponent<EmitParticlesOnHit>();
    if (GameObject* body = core::BuildProp("BreakerPaddle", go))
        body->transform().SetLocalScale(glm::vec3(kPieceScale));

    GameObject* sparks = GameObject::Create("Sparks", go);
    sparks->transform().SetLocalPosition({0.0f, 0.8f, 0.6f});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // With no looping, no start on awake and a rate of zero, the system gives sparks only when a
    // script asks for them.
    ps->loop = false;
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    ps->shape = engine::ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.6f;
    ps->startLifetime = {0.35f, 0.6f};
    ps->startSpeed = {5.0f, 11.0f};
    ps->startSize = {0.8f, 1.4f};
    ps->startColor = {look::Coin(), look::Primary()};
    // Sparks already in the air stay where they were thrown while the paddle moves on.
    ps->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    ps->maxParticles = 150;
    ps->sizeOverLifetime = true;
    ps->sizeOverLifetimeEnd = 0.1f;
    ps->colorOverLifetime = true;
}

// ---- the interface ------------------------------------------------------------------------------------

engine::Label* HudCard(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                       const char* titleKey, bool coin = false) {
    // The value label's name is built from the card's, which yields the ScoreValue, BestValue and
    // CoinValue that tests look up.
    GameObject* card = look::AddPanel(parent, name, anchor, pos, {184, 96})->gameObject();
    // The coin card shows an icon instead of a title and returns early, so titleKey is not read
    // and may be null.
    if (coin) {
        look::AddCoinIcon(card, "CoinIcon", {0.0f, 0.5f}, {42, 0}, 50);
        engine::Label* v =
            look::AddLabel(card, name + "Value", {0.0f, 0.5f}, {118, 0}, {110, 56}, "0", 42, look::Text());
        look::Embolden(v);
        return v;
    }
    look::AddTextLabel(card, name + "Title", {0.5f, 1.0f}, {0, -22}, {164, 28}, titleKey, 22,
                       look::TextMuted());
    engine::Label* v =
        look::AddLabel(card, name + "Value", {0.5f, 0.0f}, {0, 30}, {164, 48}, "0", 40, look::Text());
    look::Embolden(v);
    return v;
}

void BuildHud(GameObject* canvas, GameBreakManager& ctl, GameObject* ctlObj, int board) {
    // Fills in the manager's label pointers as it builds, so the controller must exist before this
    // is called.
    GameObject* hud = look::Stretched("HUD", canvas);
    // The three cards are 96 high and placed 108 apart, which leaves gaps of 12.
    ctl.label_score = HudCard(hud, "Score", {0.0f, 1.0f}, {112, -70}, "Score");
    ctl.label_best_score = HudCard(hud, "Best", {0.0f, 1.0f}, {112, -178}, "Best");
    ctl.label_coin = HudCard(hud, "Coin", {0.0f, 1.0f}, {112, -286}, nullptr, true);

    // The action is given as text, so renaming the manager's method is not caught by the compiler;
    // the name here has to follow.
    look::Bind(look::AddButton(hud, "ButtonBack", {1.0f, 1.0f}, {-112, -62}, {170, 76}, "Back", false),
               ctlObj, "ButtonIsExitGame");
    GameObject* card = look::AddPanel(hud, "BoardCard", {1.0f, 1.0f}, {-112, -186}, {184, 132})->gameObject();
    look::AddTextLabel(card, "BoardTitle", {0.5f, 1.0f}, {0, -22}, {164, 28}, "BreakerBoard", 22,
                       look::TextMuted());
    // The index counts from 0 and the player sees it from 1: board 0 shows as "1 / 5".
    engine::Label* value =
        look::AddLabel(card, "BoardValue", {0.5f, 0.5f}, {0, 2}, {164, 44},
                       std::to_string(board + 1) + " / " + std::to_string(kBoardCount), 38, look::Text());
    look::Embolden(value);
    engine::Label* name = look::AddTextLabel(card, "BoardName", {0.5f, 0.0f}, {0, 24}, {170, 30},
                                             BoardAt(board).name, 22, look::Primary());
    name->autoSize = true;
    GameObject* hintCard =
        look::AddPanel(hud, "HintCard", {1.0f, 0.0f}, {-112, 74}, {184, 100})->gameObject();
    engine::Label* hint = look::AddTextLabel(hintCard, "Hint", {0.5f, 0.5f}, {0, 0}, {164, 86}, "BreakerHint",
                                             24, look::Text());
    hint->autoSize = true;
    // The slow-motion badge, shown while one runs.
    engine::Image* badge =
        look::AddRect(hud, "SlowBadge", {1.0f, 1.0f}, {-112, -300}, {184, 64}, look::Secondary(), 32);
    // The badge is for show only and must not catch pointer input.
    badge->raycastTarget = false;
    engine::Label* slow = look::AddTextLabel(badge->gameObject(), "SlowBadgeText", {0.5f, 0.5f}, {0, 0},
                                             {164, 48}, "BreakerSlowMotion", 28, look::White());
    slow->autoSize = true;
    // Starts hidden, so the manager is given the pointer directly to switch it on later.
    badge->gameObject()->SetActive(false);
    ctl.slowBadge = badge->gameObject();
    ctl._objmain = hud;

    // The feedback line sits on the board, below the blocks.
    engine::Label* feedback =
        look::AddLabel(canvas, "FeedbackText", {0.5f, 0.5f}, {0, -70}, {760, 80}, "", 46, look::White());
    feedback->outlineWidth = 3.5f;
    feedback->outlineColor = look::Text();
    feedback->autoSize = true;
    // Parented to the canvas rather than the HUD, so hiding _objmain does not take this line with
    // it.
    ctl.FeedbackText = feedback;
}

void BuildResult(GameObject* dialogs, GameBreakManager& ctl, GameObject* ctlObj) {
    // Title and values start as placeholders; the manager fills them through the pointers stored
    // here before the panel has anything to tell.
    GameObject* window = look::Stretched("ResultWindow", dialogs);
    GameObject* box = look::ModalBox(window, {620, 500});
    engine::Label* title =
        look::AddLabel(box, "ResultTitle", {0.5f, 1.0f}, {0, -66}, {560, 84}, "", 56, look::Text());
    title->autoSize = true;
    look::Embolden(title, 1.5f);
    ctl.resultTitle = title;

    // The array order is score, coin, best and must match the assignments below. The rows are 70
    // apart, and the coin row has no title key.
    engine::Label* values[3] = {look::AddResultRow(box, "ResultScore", "Score", -150),
                                look::AddResultRow(box, "ResultCoin", nullptr, -220),
                                look::AddResultRow(box, "ResultBest", "Best", -290)};
    ctl.win_you_score = values[0];
    ctl.win_you_coin = values[1];
    ctl.win_best_score = values[2];

    look::Bind(look::AddButton(box, "ButtonRestart", {0.5f, 0.0f}, {-120, 72}, {210, 84}, "Restart", true),
               ctlObj, "Restart");
    look::Bind(look::AddButton(box, "ButtonLeave", {0.5f, 0.0f}, {120, 72}, {210, 84}, "Back", false), ctlObj,
               "BackTOSelectGameScene");
    // Hidden only after all its contents are built; the manager keeps the pointer to show it.
    window->SetActive(false);
    ctl._objresult = window;
}

// Follows BuildResult's pattern, with both answers sent to the controller by name. Its message is
// fixed, so only the window pointer is kept.
void BuildExit(GameObject* dialogs, GameBreakManager& ctl, GameObject* ctlObj) {
    GameObject* window = look::Stretched("ExitWindow", dialogs);
    GameObject* box = look::ModalBox(window, {560, 300});
    look::AddTextLabel(box, "Message", {0.5f, 1.0f}, {0, -92}, {500, 90}, "ExitGame", 42, look::Text());
    look::Bind(look::AddButton(box, "ButtonYes", {0.5f, 0.0f}, {-124, 72}, {210, 84}, "Yes", true), ctlObj,
               "ButtonYes");
    look::Bind(look::AddButton(box, "ButtonNo", {0.5f, 0.0f}, {124, 72}, {210, 84}, "No", false), ctlObj,
               "ButtonNo");
    window->SetActive(false);
    ctl._objissure = window;
}

}  // namespace

// The order matters: templates come before anything that instantiates them, and the controller
// before the panels that store pointers in it.
void BuildScene() {
    RegisterTemplates();
    core::GameSounds::AddManager({});  // the click; the breaker plays its own sounds
    engine::Physics::IgnoreLayerCollision(kBallLayer, kBallLayer);  // balls pass through each other

    // Read once and passed on, so floor, blocks, HUD and manager agree on the board even if the
    // stored value changes during play.
    const int board = SanitiseBoardIndex(engine::SavedPrefs::GetInt(kBoardKey, 0));
    BuildCamera();
    BuildMeadow();
    BuildBoard(board);
    BuildBlocks(board);
    BuildPaddle();
    GameObject* ball = BuildBall("Ball", false);
    // The ball rests 1.4 above the paddle's centre line; the two radii take 1.2, so it starts 0.2
    // clear of the paddle.
    ball->transform().SetPosition({0.0f, 0.0f, kBallStartZ});

    GameObject* ctlObj = GameObject::Create("GameController");
    ctlObj->tag = "GameController";
    Source(ctlObj);
    // The fields are set after the component is added, so the manager must not rely on them while
    // it is being added.
    auto* ctl = ctlObj->AddComponent<GameBreakManager>();
    ctl->boardIndex = board;
    ctl->GameNotStartedText = core::TextLookup::Get("BreakerNotStarted");
    ctl->GameCompletedText = core::TextLookup::Get("BreakerCompleted");
    ctl->GameFailedText = core::TextLookup::Get("BreakerFailed");
    ctl->StartSound = BreakerSounds::Start();
    ctl->FailedSound = BreakerSounds::Failed();

    GameObject* canvas = look::AddCanvas("Canvas");
    BuildHud(canvas, *ctl, ctlObj, board);
    // The panels have a canvas of their own, so they do not depend on the HUD being shown.
    GameObject* dialogs = look::AddCanvas("DialogCanvas", 50);
    BuildResult(dialogs, *ctl, ctlObj);
    BuildExit(dialogs, *ctl, ctlObj);
}

// Only stores the builder under the scene's name; BuildScene runs when that scene is loaded.
void RegisterScene() {
    RegisterTemplates();
    engine::SceneManager::Register(kSceneName, BuildScene);
}

}  // namespace breaker
