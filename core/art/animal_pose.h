// Procedural poses of the animal rig (animal_rig.h), by state name and normalised time.
//
//   Idle  gentle breathing and a slow look around            loops, 3 s
//   Walk  four-beat leg swing, small bob                      loops, 1 s
//   Trot  diagonal pairs, livelier bob                        loops, 0.6 s
//   Run   bounding gallop: body rocks and stretches           loops, 0.45 s
//   Jump  crouch, push off, legs tucked, landing              once,  0.8 s
//   Eat   muzzle down to the ground, nibbling                 loops, 1.2 s
//   Swim  body low, head up, legs paddling                    loops, 0.9 s
//   Fall  legs splayed and flailing, tail up                  loops, 0.6 s
//   Hurt  recoil: rears back and tilts, shakes, recovers      once,  0.5 s
//
// Names are matched without regard to case, with or without "Base Layer."; a few synonyms are
// understood ("Stand" = Idle, "Sprint"/"Gallop" = Run, "Graze" = Eat, "Hit"/"Damage" = Hurt,
// "Paddle" = Swim, "Die"/"Dead" = Fall held still). An unknown name poses Idle and logs an error
// (once per name). More poses can be added by name (RegisterAnimalPose, e.g. the runner's). Looping poses wrap
// their time (t and t + 1 give the same pose); the others clamp it to 0..1 and start and end at
// rest.
//
// ApplyAnimalPose works on any rig by itself. AnimalPoser hooks it to the engine: as a
// PoseDriver it follows an Animator (or legacy Animation) on the same object; with neither, it
// plays its own `pose` field on its own clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/art/animal_rig.h"
#include "engine/anim/pose.h"

namespace engine {
class AnimatorController;
}

namespace core {

enum class AnimalPoseKind { Idle, Walk, Trot, Run, Jump, Eat, Swim, Fall, Hurt };
inline constexpr int kAnimalPoseKindCount = 9;

// The built-in kind of a name (Idle, with an error logged once, for a name no pose has).
AnimalPoseKind AnimalPoseKindOf(std::string_view name);

// An extra pose: the pose (offsets from rest) at normalised time t (wrapped for loops, else
// clamped to 0..1).
using AnimalPoseSampler = AnimalPose (*)(const AnimalRig& rig, float t);
// Adds a pose under a new name (matched like the built-in ones, "Base Layer." allowed); false
// when the name is taken or the arguments are bad. Call at start-up, before controllers are
// built (AddAnimalPoseStates adds the extra poses too). Kept for the process.
bool RegisterAnimalPose(std::string_view name, float length, bool loops, AnimalPoseSampler sample);
// Removes a registered pose (tests); false when there was none by that name.
bool UnregisterAnimalPose(std::string_view name);
// Built-in, synonym or registered.
bool IsAnimalPoseName(std::string_view name);
float AnimalPoseLength(std::string_view name);
bool AnimalPoseLoops(std::string_view name);
const char* AnimalPoseName(AnimalPoseKind kind);
bool AnimalPoseLoops(AnimalPoseKind kind);
float AnimalPoseLength(AnimalPoseKind kind);  // seconds of one play at speed 1

// The pose (offsets from rest) at normalised time `t`.
AnimalPose SampleAnimalPose(const AnimalRig& rig, AnimalPoseKind kind, float t);
AnimalPose SampleAnimalPose(const AnimalRig& rig, std::string_view pose, float t);

// Moves rig.pose towards the named pose at `t` by `weight` (1 = exactly that pose) and sets the
// part transforms. Crossfades: apply the state being left with weight 1, then the next with the
// fade's progress.
void ApplyAnimalPose(AnimalRig& rig, std::string_view pose, float normalizedTime, float weight = 1.0f);
// The runner's poses ("Double_Jump" (also "JumpPower"), "Roll", "CrashBack"; runner_poses.cpp),
// registered as extra poses. Once per process is enough; later calls change nothing.
void RegisterRunnerPoses();

// Sets rig.pose and the part transforms from it.
void WriteAnimalPose(AnimalRig& rig, const AnimalPose& pose);

// Works out how the animal reaches the ground to eat (the least body pitch and crouch with which
// the muzzle touches the ground, legs kept upright and on the ground) and stores it in
// rig.eatBodyPitch, eatCrouch and eatPitch. Model building calls it once.
void ComputeEatStance(AnimalRig& rig);

// Adds the nine pose states (lengths and looping as above) to a controller, Idle first.
void AddAnimalPoseStates(engine::AnimatorController& controller);

class AnimalPoser : public engine::PoseDriver {
    WT_COMPONENT(AnimalPoser)
public:
    std::string pose = "Idle";  // own clock: the pose to play (changes crossfade over `fade`)
    float speed = 1.0f;         // own clock: playback rate
    float time = 0.0f;          // own clock: seconds into the current pose
    float fade = 0.2f;          // own clock: seconds of crossfade when `pose` changes

    // True while an Animator or Animation on the object drives the pose.
    bool drivenByAnimator() const;
    // Own clock: where in the current pose it is (0..1 wrapped for loops, clamped otherwise).
    float phase() const;

    void Play(std::string name) { pose = std::move(name); }

    void Start() override;
    void Update() override;
    void ApplyPose(const engine::AnimatorStateInfo& current, const engine::AnimatorStateInfo* next,
                   float blend) override;

    static void Reflect(engine::TypeBuilder<AnimalPoser>& t);

private:
    AnimalRig* Rig() const;
    std::string playing_;  // the pose the own clock is on
    AnimalPose from_;      // the pose faded from
    float fadeLeft_ = 0.0f;
};

}  // namespace core
