/*
 * Moves and poses an animal each frame from a few input fields, which AnimalInput fills from the
 * stick and keys in the physics step. Move turns the inputs into heading, pace and a candidate
 * position, slides that along obstacles, samples the floor there and then settles height by one of
 * three states: in the air, swimming or on the ground. Pose runs afterwards, so it picks the
 * animation from the state Move has just set. PlayerTaskHook hears of jumps and of falls into
 * water, while zones reach Emotion and StartAction by name.
 */
#include "visit/animal_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/art/animal_pose.h"
#include "core/art/animal_rig.h"
#include "core/util/object_pool.h"
#include "engine/flow/coroutine.h"
#include "engine/input/input.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "engine/ui/virtual_stick.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/player_task_hook.h"
#include "visit/visit_rules.h"

namespace visit {

namespace {
constexpr float kPlaceLimit = 44.0f;
constexpr float kEatSeconds = 2.0f;
constexpr float kSwimSpeed = 1.6f;  // units per second at full forward input

int FloorMask() { return engine::LayerMask::GetMask({"Floor"}); }
}  // namespace

// ---- AnimalController -------------------------------------------------------------------------

int AnimalController::pace() const { return int(PaceOf(speed)); }

void AnimalController::Emotion(int id) {
    emotion = id;
    // An emotion lasts 1 s. A negative id, which a zone sends on exit, ends it at once.
    emotionLeft_ = id >= 0 ? 1.0f : 0.0f;
}

void AnimalController::StartAction() {
    // Refusing while already eating keeps repeated calls from restarting the 2 s; Pose counts them
    // down and clears isEating.
    if (isEating || !isGrounded || isSwimming) return;
    isEating = true;
    eatLeft_ = kEatSeconds;
}

void AnimalController::Awake() {
    poser_ = GetComponent<core::AnimalPoser>();
    if (auto* model = GetComponent<core::AnimalModel>()) {
        rig_ = &model->rig;
        legLength_ = std::max(0.2f, model->rig.legLength);
        // The collision radius follows body size within limits: size 1 gives 0.45, while size 2
        // would give 0.9 and is held at 0.7.
        radius_ = std::clamp(0.45f * model->rig.size, 0.25f, 0.7f);
    }
    hook_ = GetComponent<PlayerTaskHook>();
    glm::vec3 f = transform().forward();
    // Heading 0 faces +Z and 90 faces +X, the same convention as the sine and cosine in Move, so
    // the animal keeps the direction it was placed in.
    heading_ = glm::degrees(std::atan2(f.x, f.z));
}

bool AnimalController::SampleGround(glm::vec3 at, float& height, glm::vec3& normal) const {
    engine::RaycastHit hit;
    // The ray starts 4 units above the point and is 40 long, so it finds floor up to 36 units
    // below. Height and normal are filled in either way; the result only tells whether a collider
    // was hit.
    if (engine::Physics::Raycast(at + glm::vec3(0.0f, 4.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit, 40.0f, FloorMask(),
                                 engine::QueryTriggerInteraction::Ignore)) {
        height = hit.point.y;
        normal = hit.normal;
        return true;
    }
    height = GroundHeight(at.x, at.z);  // no floor collider (a bare test scene): the ground's formula
    normal = {0.0f, 1.0f, 0.0f};
    return false;
}

bool AnimalController::HipRayFindsGround() const {
    // Starting 0.05 above the legs and running 0.4 longer than them, the ray reaches 0.35 below
    // the feet. With legs of 0.4 it starts at 0.45 and is 0.8 long.
    const glm::vec3 hip = transform().position() + glm::vec3(0.0f, legLength_ + 0.05f, 0.0f);
    return engine::Physics::Raycast(hip, {0.0f, -1.0f, 0.0f}, legLength_ + 0.4f, FloorMask(),
                                    engine::QueryTriggerInteraction::Ignore);
}

void AnimalController::PlaceAt(glm::vec3 p) {
    glm::vec3 n;
    SampleGround(p, groundHeight, n);
    p.y = groundHeight;
    transform().SetPosition(p);
    isGrounded = true;
    verticalSpeed = 0.0f;
}

// Limits a step to the place and pushes it out of obstacle circles. With an obstacle radius of 1
// and an animal radius of 0.4, a point 1.0 from the centre moves out to 1.4 on the same line. The
// sideways part of the step survives, which makes the animal slide instead of stop.
glm::vec3 AnimalController::Slide(glm::vec3 from, glm::vec3 to) const {
    to.x = std::clamp(to.x, -kPlaceLimit, kPlaceLimit);
    to.z = std::clamp(to.z, -kPlaceLimit, kPlaceLimit);
    auto* manager = PlayerSceneVisitManager::instance.get();
    if (!manager) return to;
    for (const glm::vec4& o : manager->obstacles) {  // x, z, radius, top
        const glm::vec2 d(to.x - o.x, to.z - o.y);
        const float minDist = o.z + radius_;
        const float dist2 = d.x * d.x + d.y * d.y;
        if (dist2 >= minDist * minDist) continue;
        const float dist = std::sqrt(dist2);
        const glm::vec2 push = dist > 1e-4f ? d / dist : glm::vec2(from.x - o.x, from.z - o.y);
        to.x = o.x + push.x * minDist;
        to.z = o.y + push.y * minDist;
    }
    return to;
}

void AnimalController::Move(float dt) {
    // Turning and the pace.
    const bool busy = isEating;
    // Eating blocks turning at once, but the pace only gets a target of 0 and eases down to it.
    heading_ += horizontal * turnSpeed * dt * (busy ? 0.0f : 1.0f);
    float target = busy ? 0.0f : TargetSpeedValue(vertical, Speed3 && !Speed2);
    if (isSwimming) target = busy ? 0.0f : std::min(0.95f, std::fabs(vertical));  // below walking pace
    speed += (target - speed) * engine::DampFraction(speedDamping, dt);
    // Damping alone would only creep towards the target; the snap lets a stopped animal reach
    // exactly 0.
    if (std::fabs(speed - target) < 1e-3f) speed = target;

    glm::vec3 pos = transform().position();
    const glm::vec3 forward(std::sin(glm::radians(heading_)), 0.0f, std::cos(glm::radians(heading_)));
    // The cap matters just after a running entry into the water, when speed is still above 1 and
    // easing down to the swimming target.
    float ground = isSwimming ? kSwimSpeed * std::min(1.0f, speed) : GroundSpeed(speed);
    if (vertical < 0.0f && !isSwimming) ground = -ground * 0.6f;  // backing up
    glm::vec3 next = Slide(pos, pos + forward * ground * dt);

    // Jump from the ground: a new press while standing on it.
    const bool jumpDown = Jump;
    // Jump stays true for a while after a press, so only its change from false to true takes off.
    // With the default tuning a jump on level ground rises about 0.97 units (5.2 * 5.2 / 28) and
    // lasts about 0.74 s.
    if (jumpDown && !jumpWasDown_ && isGrounded && !isSwimming && !isEating) {
        isJumping = true;
        isGrounded = false;
        verticalSpeed = jumpSpeed;
        airTime_ = 0.0f;
        // The position has not been written yet, so the hip ray checks the floor at the take-off
        // point.
        if (hook_ && HipRayFindsGround()) hook_->OnJumpBegin();
    }
    jumpWasDown_ = jumpDown;
    if (Action && !actionWasDown_) StartAction();
    actionWasDown_ = Action;

    float floor = 0.0f;
    // The floor is taken under the new position, not the old one, so the height written below fits
    // where the animal ends up this frame.
    SampleGround(next, floor, normal_);
    groundHeight = floor;
    const bool deep = floor <= kWaterLevel - kSwimDepth;

    if (!isGrounded && !isSwimming) {  // in the air
        airTime_ += dt;
        verticalSpeed -= gravity * dt;
        next.y = pos.y + verticalSpeed * dt;
        isFalling = verticalSpeed < 0.0f;
        const float swimLevel = kWaterLevel - 0.8f * legLength_;
        // Water is tested before the floor: over deep water the surface is reached first, and a
        // fall must end there instead of on the bottom.
        if (deep && next.y <= kWaterLevel) {
            // The water check: the surface reached while falling, not yet in the water.
            if (isFalling && !inWater && hook_) hook_->OnEnterWater();
            if (auto* m = PlayerSceneVisitManager::instance.get())
                core::ObjectPoolManager::Spawn(m->splashEffect, {next.x, kWaterLevel + 0.1f, next.z}, glm::quat(1, 0, 0, 0));
            inWater = true;
            isSwimming = true;
            isJumping = isFalling = false;
            verticalSpeed = 0.0f;
            next.y = swimLevel;
        } else if (next.y <= floor) {
            next.y = floor;
            isGrounded = true;
            isJumping = isFalling = false;
            verticalSpeed = 0.0f;
        }
    } else if (isSwimming) {
        next.y = kWaterLevel - 0.8f * legLength_;
        // Leaving needs the floor 0.15 higher than the depth that starts swimming. Without this
        // gap an animal at the edge could switch between wading and swimming every frame.
        if (floor > kWaterLevel - kSwimDepth + 0.15f) {  // shallow again: wade out
            isSwimming = inWater = false;
            isGrounded = true;
            next.y = floor;
        }
    } else {  // on the ground: follow it, up and down (no floating downhill)
        // Steps down of up to 0.6 are followed directly. A larger one keeps the old height for
        // this frame and lets gravity take over from the next.
        if (floor < pos.y - 0.6f) {  // a drop: fall off it
            isGrounded = false;
            isFalling = true;
            verticalSpeed = 0.0f;
            next.y = pos.y;
        } else {
            next.y = floor;
        }
        // Walking in makes no splash and does not call the hook. It also leaves isGrounded set, so
        // land-only code has to test isSwimming as well.
        if (deep && next.y < kWaterLevel) {  // walked in: swim (no dive)
            inWater = true;
            isSwimming = true;
            next.y = kWaterLevel - 0.8f * legLength_;
        }
    }
    transform().SetPosition(next);

    // Lean with the slope on land, level in the water.
    const glm::quat yaw = glm::angleAxis(glm::radians(heading_), glm::vec3(0, 1, 0));
    glm::quat rot = yaw;
    if (isGrounded && !isSwimming) {
        // Only part of the slope is taken over: on a 45 degree slope the body leans about 27
        // degrees.
        const glm::vec3 up = glm::normalize(glm::mix(glm::vec3(0, 1, 0), normal_, 0.6f));
        const glm::quat tilt(glm::vec3(0, 1, 0), up);
        // The yaw is applied first and the tilt after it in world space, so the lean follows the
        // slope whichever way the animal faces.
        rot = tilt * yaw;
    }
    transform().SetRotation(rot);
}

void AnimalController::Pose(float dt) {
    if (eatLeft_ > 0.0f) {
        eatLeft_ -= dt;
        if (eatLeft_ <= 0.0f) isEating = false;
    }
    if (emotionLeft_ > 0.0f) emotionLeft_ -= dt;
    if (hurtLeft > 0.0f) hurtLeft -= dt;
    // The timers above run even without a poser; otherwise isEating would never clear and the
    // animal would stay rooted.
    if (!poser_) return;
    const char* pose = "Idle";
    float rate = 1.0f;
    // The order is the priority: swimming and being airborne hide the hurt pose, hurt hides
    // eating, and paces come last. Sniffing shows only when the animal is nearly still, below 0.3.
    if (isSwimming) {
        pose = "Swim";
        rate = 0.6f + 0.6f * speed;
    } else if (!isGrounded) {
        // A jump keeps its own pose until 0.9 s in the air, so a default jump on level ground
        // lands before Fall appears. Dropping off an edge shows Fall straight away.
        pose = airTime_ > 0.9f || (isFalling && !isJumping) ? "Fall" : "Jump";
    } else if (hurtLeft > 0.0f) {
        pose = "Hurt";
    } else if (isEating) {
        pose = "Eat";
    } else if (speed > kWalkPaceMax) {
        pose = "Run";
        rate = 0.8f + 0.3f * (speed - kWalkPaceMax);
    } else if (speed >= kTrotFrom) {
        pose = "Trot";
        rate = 0.8f + 0.5f * (speed - kTrotFrom);
    } else if (speed >= 0.3f) {
        pose = "Walk";
        rate = 0.6f + 0.6f * speed;
    } else if (emotionLeft_ > 0.0f && emotion == 2) {
        pose = "Eat";  // sniffing at the food
        rate = 0.5f;
    }
    if (poser_->pose != pose) poser_->Play(pose);
    poser_->speed = rate;
}

void AnimalController::Update() {
    const float dt = engine::Time::deltaTime;
    if (dt <= 0.0f) return;
    Move(dt);
    Pose(dt);
}

void AnimalController::Reflect(engine::TypeBuilder<AnimalController>& t) {
    // ActionZone sends "Emotion" and "StartAction" as strings, so those names have to change in
    // both places together.
    t.Field("Speed2", &AnimalController::Speed2)
        .Field("Speed3", &AnimalController::Speed3)
        .Field("Jump", &AnimalController::Jump)
        .Field("Action", &AnimalController::Action)
        .Field("horizontal", &AnimalController::horizontal)
        .Field("vertical", &AnimalController::vertical)
        .Field("speed", &AnimalController::speed)
        .Field("isGrounded", &AnimalController::isGrounded)
        .Field("isJumping", &AnimalController::isJumping)
        .Field("isFalling", &AnimalController::isFalling)
        .Field("isSwimming", &AnimalController::isSwimming)
        .Field("inWater", &AnimalController::inWater)
        .Field("isEating", &AnimalController::isEating)
        .Field("emotion", &AnimalController::emotion)
        .Get("pace", [](const AnimalController& c) { return c.pace(); })
        .Op("Emotion", &AnimalController::Emotion)
        .Op("StartAction", &AnimalController::StartAction)
        .Op("Hurt", &AnimalController::Hurt);
}

// ---- AnimalInput ------------------------------------------------------------------------------

AnimalController* AnimalInput::Controller() const { return GetComponent<AnimalController>(); }

bool AnimalInput::runMode() const {
    auto* c = Controller();
    return c && c->Speed3 && !c->Speed2;
}

void AnimalInput::PlayerWalk() {
    if (auto* c = Controller()) c->Speed2 = true, c->Speed3 = false;
}
void AnimalInput::PlayerRun() {
    if (auto* c = Controller()) c->Speed2 = false, c->Speed3 = true;
}
void AnimalInput::PlayerJump() {
    auto* c = Controller();
    if (!c) return;
    c->Jump = true;
    ++jumpPresses_;
    StartCoroutine(ReleaseJump());
}
void AnimalInput::PlayerAction() {
    auto* c = Controller();
    if (!c) return;
    c->Action = true;
    ++actionPresses_;
    StartCoroutine(ReleaseAction());
}

engine::Coroutine AnimalInput::ReleaseJump() {
    const int press = jumpPresses_;
    co_await engine::Wait(0.5f);
    // With presses at 0 and 0.3 s, the first wait ends at 0.5 s, sees a newer count and leaves
    // Jump alone; the second clears it at 0.8 s. ReleaseAction works the same way.
    if (press != jumpPresses_) co_return;  // a newer press holds it
    if (auto* c = Controller()) c->Jump = false;
}
engine::Coroutine AnimalInput::ReleaseAction() {
    const int press = actionPresses_;
    co_await engine::Wait(0.5f);
    if (press != actionPresses_) co_return;
    if (auto* c = Controller()) c->Action = false;
}

void AnimalInput::Start() { PlayerWalk(); }

void AnimalInput::FixedUpdate() {
    auto* c = Controller();
    if (!c) return;
    glm::vec2 dir = stick ? stick->direction() : glm::vec2(0.0f);
    // Blocked input silences the keys only; the stick is still read. Keys that give a direction
    // replace the stick's instead of adding to it.
    if (keyboard && !engine::UI::inputBlocked) {
        using engine::Input;
        using engine::KeyCode;
        const glm::vec2 keys =
            StickFromKeys(Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow),
                          Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow),
                          Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow),
                          Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow));
        if (keys != glm::vec2(0.0f)) dir = keys;
    }
    const SteerInput in = SteerFromStick(dir, runMode());
    c->horizontal = in.horizontal;
    c->vertical = in.forward;
}

void AnimalInput::OnDisable() {
    // The controller goes on updating without this component and would keep walking on the last
    // steering values.
    if (auto* c = Controller()) c->horizontal = c->vertical = 0.0f;  // it stands where it is
}

void AnimalInput::Reflect(engine::TypeBuilder<AnimalInput>& t) {
    t.Field("keyboard", &AnimalInput::keyboard)
        .Get("runMode", [](const AnimalInput& i) { return i.runMode(); })
        .Op("PlayerWalk", &AnimalInput::PlayerWalk)
        .Op("PlayerRun", &AnimalInput::PlayerRun)
        .Op("PlayerJump", &AnimalInput::PlayerJump)
        .Op("PlayerAction", &AnimalInput::PlayerAction);
}

}  // namespace visit
