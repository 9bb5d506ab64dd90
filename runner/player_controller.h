// The running animal (PlayerController), the swipe and key input (InputController) and the coins
// (CoinControl).
//
// PlayerController steps the runner_rules RunnerSim every physics step: lanes, jumps, the power
// jump from a pad, rolls, and the contact test against the boxes the segments show, so a crash is
// always against what is drawn. It collects coins and power-ups, crashes by the crash rule and
// respawns after a continue. Inputs are never lost: a lane change takes effect at once (the x
// follows), a jump asked for in the air or in a roll is served on landing, a roll in the air
// pulls the animal down and rolls at once. A lane change towards a blocked side or off the track
// does nothing and counts nothing.
//
// The mission counters ("MissionJumpCount", ...) are kept in memory while running and written to
// the store when the run stops (crash, leave), so running never waits on the store.
#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "runner/runner_rules.h"

namespace core {
struct AnimalRig;
}

namespace runner {

class RunnerSegment;

enum class PlayerStates : int { PlayerAlive = 0, PlayerDead = 1, Tutorial = 2, Idle = 3 };

class PlayerController : public engine::Component {
    WT_COMPONENT(PlayerController)
public:
    static inline engine::Ref<PlayerController> Static;
    static inline glm::vec3 thisPosition{0.0f};
    static inline bool doubleJump = false, powerJump = false, isPlayerDead = false;

    enum Mission { kJump, kCoins, kMagnet, k2X, kLeft, kRight, kRoll, kMissionCount };
    static const char* MissionKey(int m);

    bool IgnoreCollisions = false;
    float speed = kSpeed, TopSpeed = 10.0f, jumpSpeed = kJumpSpeed, powerJumpSpeed = kPowerJumpSpeed;
    float gravity = kGravity, FlyHeightSet = 10.0f;
    float StandingHeight = kStandingHeight, DownHeight = kDownHeight;
    float MinimumWorldHeight = 0.0f;
    float laneShiftSpeed = kLaneShiftSpeed;
    std::array<float, 3> LanesPositions = kLanesPositions;
    int Coin = 0;
    PlayerStates CurrentState = PlayerStates::PlayerAlive;
    bool isMagnetIndicator = false, isMultiplierIndicator = false;
    float lastTriggerJumpTime = -10.0f;
    engine::Ref<engine::GameObject> lastHitObj;
    engine::Ref<engine::GameObject> model;  // the animal model (AnimalModel on it)
    engine::Ref<engine::GameObject> coinParticle;
    engine::Ref<engine::GameObject> shadow;  // stays on the ground, smaller the higher the animal
    engine::AudioClipPtr PickUpClip, SwipClip, RollClip, HitClip, JumpTriggerClip, JumpClip, YunClip;

    RunnerSim sim;             // the motion
    std::string pose = "Run";  // the pose shown
    float poseTime = 0.0f;
    int crashes = 0, continues = 0;
    std::array<int, kMissionCount> missionDelta{};  // not yet written

    // Bound operations.
    void LeftSideMoving();
    void RightSideMoving();
    void Jump();  // the input's isJump
    void Slide_Roll();
    void RespwanPlayer();
    void switchOffMagnet();
    void switchOffMultiplier();
    void FlushMissions();
    // What picking up a "Magnet" or a "Multiplier" does (the automation's way to give one).
    void GivePowerUp(std::string kind);

    int lane() const { return sim.lane; }
    std::string state() const { return RunnerStateName(sim.state()); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<PlayerController>& t);

private:
    void Crash(int segment, int obstacle);
    void Collect();  // coins and power-ups the runner's box touches
    void ShowPose(float dt);
    core::AnimalRig* Rig() const;
    float crashedAt_ = -1.0f;
    float aliveAt_ = -1.0f;           // respawn: alive again at this time
    float collisionsBackAt_ = -1.0f;  // respawn: collisions on again
    float removeHitAt_ = -1.0f;       // the crashed-into obstacle goes at this time
    RunnerSegment* removeHitSeg_ = nullptr;
    int removeHitIndex_ = -1;
    int lastJumps_ = 0;
    bool wasFlying_ = false;
    std::string shownPose_;
};

// Swipes (touch or mouse), arrow keys, WASD and space.
class InputController : public engine::Component {
    WT_COMPONENT(InputController)
public:
    static inline engine::Ref<InputController> Static;
    bool isJump = false, isDown = false, isLeft = false, isRight = false, stopTutorial = false;
    float tSensitivity = 30.0f;
    glm::vec2 startPos{0.0f}, endPos{0.0f};
    int touchState = 0;  // 0 idle, 1 tracking, -1 used up until release
    // One-shot flags for the tutorial (set by swipes and keys, cleared by the reader).
    bool swipeUp = false, swipeDown = false, swipeLeft = false, swipeRight = false;
    int swipes = 0;  // swipes read, for inspection

    void RollPlayer();
    // The optional on-screen buttons: "Left", "Right", "Jump", "Down".
    void ButtonPress(std::string name);
    void ButtonRelease(std::string name);
    void SpaceBar_Pressed();
    // A swipe as the input reads it (the automation's commands come through here too).
    void Act(Swipe s);

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<InputController>& t);
};

// The visible coin: flies to the runner when taken, then away towards the coin counter.
class CoinControl : public engine::Component {
    WT_COMPONENT(CoinControl)
public:
    static inline bool isONMagetPower = false;
    static inline int turnCount = 0;
    bool moveToPlayer = false;
    glm::vec3 newCoinPostionTarget{0.0f};
    glm::vec3 home{0.0f};  // its place in the segment

    void MoveToPlayer();
    void OnEnable() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<CoinControl>& t);

private:
    float flyOffLeft_ = -1.0f;
    float spin_ = 0.0f;
    glm::vec3 flyFrom_{0.0f};
};

}  // namespace runner
