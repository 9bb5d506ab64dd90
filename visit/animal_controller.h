// The animal controller of the visit scene and the input component that drives it.
//
// AnimalController moves an animal over the ground of the place: walk, trot and run paces (the
// animator speed value `speed`: 0 standing, 1..2 walking, above 2 up to 3 running), turning,
// jumping from the ground, falling, swimming in deep water, the eat action and short emotions sent
// by zones. Ground following: every frame a ray straight down finds the floor (layer "Floor"), so
// the feet stay on slopes going up and down; obstacles (trees, rocks) are circles the animal slides
// along. The jump check casts a ray down from the hip. The poses come from the animal's
// AnimalPoser (Idle, Walk, Trot, Run, Jump, Eat, Swim, Fall, Hurt).
//
// AnimalInput is the animal's input component: only the animal under control has it enabled. It
// turns the on-screen stick (and the arrow keys / WASD) into the controller's horizontal and
// forward inputs every physics step, and carries PlayerWalk, PlayerRun, PlayerJump, PlayerAction.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "engine/object/handle.h"

namespace engine {
class VirtualStick;
}
namespace core {
class AnimalPoser;
struct AnimalRig;
}  // namespace core

namespace visit {

class PlayerTaskHook;

class AnimalController : public engine::Component {
    WT_COMPONENT(AnimalController)
public:
    // Inputs (the input component sets them).
    bool Speed2 = true;   // walk mode
    bool Speed3 = false;  // run mode
    bool Jump = false;
    bool Action = false;
    float horizontal = 0.0f;  // -1 .. 1: turn
    float vertical = 0.0f;    // forward input (about 0.71 forward, 1.01 in run mode)

    // Tuning (scene data).
    float turnSpeed = 150.0f;  // degrees per second at full horizontal input
    float jumpSpeed = 5.2f;    // units per second upwards at take-off
    float gravity = 14.0f;
    float speedDamping = 0.25f;  // seconds to settle at a new pace

    // State.
    float speed = 0.0f;  // the animator speed value the counters read
    bool isGrounded = true;
    bool isJumping = false;
    bool isFalling = false;   // airborne and going down
    bool isSwimming = false;  // swimming in deep water
    bool inWater = false;     // the water check found the surface
    bool isEating = false;
    int emotion = -1;  // the zone emotion playing (-1 none)
    float verticalSpeed = 0.0f;
    float groundHeight = 0.0f;
    float hurtLeft = 0.0f;

    // What the counters call the pace now.
    int pace() const;
    // Zones and actions, also by name (SendMessage).
    void Emotion(int id);
    void StartAction();
    void Hurt() { hurtLeft = 0.5f; }
    // Puts the animal on the ground at (x, z) now.
    void PlaceAt(glm::vec3 p);

    // The hip ray: from above the legs straight down, true when it finds the floor within reach.
    bool HipRayFindsGround() const;

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AnimalController>& t);

private:
    void Move(float dt);
    void Pose(float dt);
    bool SampleGround(glm::vec3 at, float& height, glm::vec3& normal) const;
    glm::vec3 Slide(glm::vec3 from, glm::vec3 to) const;
    core::AnimalPoser* poser_ = nullptr;
    const core::AnimalRig* rig_ = nullptr;
    PlayerTaskHook* hook_ = nullptr;
    float heading_ = 0.0f;  // degrees about +Y
    bool jumpWasDown_ = false;
    bool actionWasDown_ = false;
    float eatLeft_ = 0.0f;
    float emotionLeft_ = 0.0f;
    float airTime_ = 0.0f;
    float legLength_ = 0.4f;
    float radius_ = 0.4f;
    glm::vec3 normal_{0.0f, 1.0f, 0.0f};
};

class AnimalInput : public engine::Component {
    WT_COMPONENT(AnimalInput)
public:
    engine::Ref<engine::VirtualStick> stick;  // set per scene
    bool keyboard = true;                     // arrows / WASD steer too

    void PlayerWalk();
    void PlayerRun();
    void PlayerJump();
    void PlayerAction();
    bool runMode() const;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<AnimalInput>& t);

private:
    engine::Coroutine ReleaseJump();
    engine::Coroutine ReleaseAction();
    AnimalController* Controller() const;
    int jumpPresses_ = 0, actionPresses_ = 0;
};

}  // namespace visit
