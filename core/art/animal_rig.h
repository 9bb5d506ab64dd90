// The parts of a procedural animal that poses move, and the component that names the animal.
//
// An animal model (see animal_models.h) is a root object standing with its feet on y = 0,
// facing +Z, with these direct children:
//
//   Body          the trunk; its pivot is the trunk's centre
//   Head          neck and head; pivot at the base of the neck. Children "EarLeft", "EarRight"
//   Tail          pivot at the root of the tail
//   LegFrontLeft, LegFrontRight, LegBackLeft, LegBackRight
//                 pivot at the shoulder/hip, the leg hanging down -Y to the ground; each has a
//                 child "<leg>Lower" (pivot at the knee or hock) with the lower leg and foot
//   Tail          may have a child "TailMid" with a child "TailTip" (a tail in segments)
//   CameraTarget  a fixed point above and behind the head for cameras to follow
//
// Every part carries a MeshRenderer. The pose code (animal_pose.h) moves Body, and carries
// Head, Tail and the legs with it, so all parts sit directly under the root and can be found
// by name (root->FindChild("Head")).
#pragma once

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/game_object.h"
#include "engine/object/handle.h"

namespace core {

// One pose of the rig as offsets from the rest pose: degrees (Euler, as SetLocalEulerAngles)
// and units of the animal's own size. Blends are plain linear mixes (poses stay small angles).
struct AnimalPose {
    glm::vec3 bodyOffset{0.0f};  // in the animal's size units (1 = the animal's "size")
    glm::vec3 bodyEuler{0.0f};
    glm::vec3 bodyScale{1.0f};  // breathing and the running stretch
    glm::vec3 headEuler{0.0f};
    glm::vec3 tailEuler{0.0f};
    std::array<glm::vec3, 4> legEuler{};       // x: swing (positive = foot backwards), z: splay
    std::array<float, 4> legFold{1, 1, 1, 1};  // y scale of a leg (< 1 tucks it up)
    // Extra knee (front) / hock (back) bend in degrees, on top of the bend every gait gets from
    // its leg swing (WriteAnimalPose); positive folds the joint.
    std::array<float, 4> kneeBend{};
    std::array<glm::vec3, 2> earEuler{};       // left, right

    static AnimalPose Mix(const AnimalPose& a, const AnimalPose& b, float t);
};

struct AnimalRig {
    enum Leg { kFrontLeft = 0, kFrontRight = 1, kBackLeft = 2, kBackRight = 3 };

    engine::Ref<engine::Transform> root, body, head, tail, earLeft, earRight, cameraTarget;
    std::array<engine::Ref<engine::Transform>, 4> legs;
    std::array<engine::Ref<engine::Transform>, 4> lowerLegs;    // may be null
    std::array<engine::Ref<engine::Transform>, 2> tailSegments;  // may be null
    std::array<glm::vec3, 4> kneeRest{};                         // in the leg's space

    // Rest pose, local to the root (the ears: local to the head).
    glm::vec3 bodyRest{0.0f}, headRest{0.0f}, tailRest{0.0f};
    std::array<glm::vec3, 4> legRest{};
    std::array<glm::vec3, 2> earRest{};
    std::array<glm::quat, 2> earRestRotation{glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};

    float size = 1.0f;       // overall scale of the model (1 for a grown animal)
    float legLength = 0.4f;  // hip to ground, in the root's units
    // The eating stance (ComputeEatStance): body pitch (degrees, nose down), how far the body
    // crouches (a fraction of the leg length) and the head pitch that brings the muzzle down.
    float eatBodyPitch = 7.0f;
    float eatCrouch = 0.0f;
    float eatPitch = 45.0f;
    glm::vec3 muzzle{0.0f};  // the muzzle tip in head space

    AnimalPose pose;  // what was last applied (blends start from it)

    bool valid() const { return root && body && head; }
};

// On the root of every animal model: which animal it is and its rig.
class AnimalModel : public engine::Component {
    WT_COMPONENT(AnimalModel)
public:
    int animalIndex = 0;     // 0..27, GameCatalogue::PlayerName order
    int family = 0;          // the animal tag 0..6 (Boar, Deer, Fox, Tiger, Wolf, Moose, Cougar)
    std::string familyName;  // "Boar", "Deer", ...
    std::string animalName;  // "Boar Black", ...
    AnimalRig rig;

    static void Reflect(engine::TypeBuilder<AnimalModel>& t);
};

}  // namespace core
