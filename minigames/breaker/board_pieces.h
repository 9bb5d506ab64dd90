// The pieces on the breaker's board: the paddle, the blocks and the balls.
//
// Paddle: follows the finger or the mouse along x while the primary button is held (not the press
// that started the game: `isFirstTap` until it is released), or the arrow keys (A / D too); its
// x stays within -freedom .. +freedom. It moves its kinematic body, so it pushes what it meets.
// MoveTo(x) places it at once (the automation driver and the autopilot).
//
// Block: when a contact with it ends it scores the combo points, switches its collider off (one
// hit only), wobbles for the length of its "Woggle" clip, then falls off the board (`FallDown`,
// with the ball's parting velocity x a random 1..2 plus 30 down the board) or hides its renderer.
// It counts as gone (`BlockIsDestroyed`) once no camera sees it.
//
// Ball: Launch() sends it towards the point under the pointer (or in a random upward direction)
// at MinimumSpeed, always up the board. Each frame after that a nearly sideways flight is turned to
// a z share of MinimumVerticalMovement and the speed is kept within Minimum..MaximumSpeed. A ball
// entering the trigger named "Bottom" is destroyed.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/game_object.h"
#include "minigames/breaker/breaker_rules.h"

namespace engine {
class Animation;
class Collider;
class Rigidbody;
class RendererComponent;
}  // namespace engine

namespace breaker {

// Switches every renderer of the object and its children on or off (without allocating).
void SetRenderersEnabled(engine::GameObject* go, bool enabled);

// Where the pointer's ray from the main camera meets the horizontal plane at height `y`.
bool PointerOnPlane(float y, glm::vec3& hit);

class Paddle : public engine::Component {
    WT_COMPONENT(Paddle)
public:
    static inline engine::Ref<Paddle> instance;

    float freedom = 19.25f;
    bool isFirstTap = true;
    float keySpeed = 38.0f;  // world units per second with an arrow key held
    // While a ball is beside the paddle (at its level, on the side it moves to), the paddle's end
    // stops ballGap short of the wall (|x| of the walls' inner faces; 0: no walls), so that the
    // ball is never crushed against the wall and thrown through it.
    float wallInnerX = 0.0f;
    float ballGap = 1.8f;
    float limit() const;  // the reach: freedom

    float maxSpeed = 150.0f;  // world units per second the paddle follows its target at, at most

    // Sets where the paddle heads (it gets there at maxSpeed, in the physics steps).
    void MoveTo(float x);
    float x() const;
    float targetX() const { return targetX_; }
    // The paddle's width along x in world units (its collider's, through its scale).
    float width() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Paddle>& t);

private:
    void Place(float x);
    // How far along dir (x * dir) the paddle may move now without shoving or crushing a ball.
    float CrushLimit(float dir) const;
    float targetX_ = 0.0f;
};

class Block : public engine::Component {
    WT_COMPONENT(Block)
public:
    bool FallDown = false;
    bool BlockIsDestroyed = false;
    glm::vec3 velocity{0.0f};

    bool hit = false;        // the hit sequence has begun
    float wobbleLeft = 0.0f; // seconds of the wobble still to go

    void OnCollisionExit(const engine::Collision& c) override;
    void Update() override;
    void OnBecameInvisible() override;
    static void Reflect(engine::TypeBuilder<Block>& t);

private:
    glm::vec3 partingVelocity_{0.0f};
};

class Ball : public engine::Component {
    WT_COMPONENT(Ball)
public:
    float MinimumSpeed = 25.0f;
    float MaximumSpeed = 30.0f;
    float MinimumVerticalMovement = 0.1f;
    bool hasBeenLaunched = false;

    void Launch();
    // The launch without the pointer: a random upward direction.
    void LaunchRandom();
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    BallLimits limits() const { return {MinimumSpeed, MaximumSpeed, MinimumVerticalMovement}; }

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeBuilder<Ball>& t);

private:
    void LaunchWith(bool usePointer);
};

}  // namespace breaker
