// The runner's poses of the animal rig: "Double_Jump" (a tucked somersault-like leap), "Roll"
// (curled into a ball, rolling), "CrashBack" (knocked back onto the haunches). "Run", "Jump" and
// "Fall" are the rig's own. They join the rig's poses as extra poses (RegisterAnimalPose).
#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>

#include "core/art/animal_pose.h"

namespace core {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

float Smooth01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

AnimalPose Tuck(float amount) {
    AnimalPose p;
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        p.legEuler[std::size_t(i)] = {front ? -70.0f * amount : 70.0f * amount, 0.0f, 0.0f};
        p.legFold[std::size_t(i)] = 1.0f - 0.45f * amount;
    }
    p.headEuler = {30.0f * amount, 0.0f, 0.0f};
    p.tailEuler = {-30.0f * amount, 0.0f, 0.0f};
    return p;
}

AnimalPose DoubleJump(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float tuck = std::sin(t * glm::pi<float>());
    AnimalPose p = Tuck(tuck);
    p.bodyEuler = {-360.0f * Smooth01(t * 1.1f), 0.0f, 0.0f};  // a full forward flip
    p.bodyOffset = {0.0f, 0.25f * tuck, 0.0f};
    p.earEuler[0] = {-40.0f * tuck, 0.0f, -20.0f * tuck};
    p.earEuler[1] = {-40.0f * tuck, 0.0f, 20.0f * tuck};
    return p;
}

AnimalPose Roll(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float in = Smooth01(t / 0.15f) * (1.0f - Smooth01((t - 0.85f) / 0.15f));
    AnimalPose p = Tuck(in);
    p.bodyEuler = {-720.0f * t * in, 0.0f, 0.0f};  // two turns along the ground
    p.bodyOffset = {0.0f, -0.12f * in, 0.0f};
    p.bodyScale = {1.0f, 1.0f - 0.25f * in, 1.0f - 0.2f * in};
    p.earEuler[0] = {-60.0f * in, 0.0f, 0.0f};
    p.earEuler[1] = {-60.0f * in, 0.0f, 0.0f};
    return p;
}

AnimalPose CrashBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float hit = Smooth01(t / 0.25f);
    const float shake = std::sin(kTwoPi * 5.0f * t) * (1.0f - t) * 6.0f;
    AnimalPose p;
    p.bodyOffset = {0.0f, -0.1f * hit, -0.25f * hit};
    p.bodyEuler = {-28.0f * hit, shake, 10.0f * hit};
    p.headEuler = {-25.0f * hit, 20.0f * hit + shake, 0.0f};
    p.tailEuler = {30.0f * hit, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        p.legEuler[std::size_t(i)] = {front ? -40.0f * hit : 30.0f * hit, 0.0f,
                                      (i % 2 ? 18.0f : -18.0f) * hit};
    }
    p.earEuler[0] = {-50.0f * hit, 0.0f, -25.0f * hit};
    p.earEuler[1] = {-50.0f * hit, 0.0f, 25.0f * hit};
    return p;
}

}  // namespace

void RegisterRunnerPoses() {
    // Lengths at speed 1 (the runner's controller plays them for its own times).
    RegisterAnimalPose("Double_Jump", 1.1f, false, [](const AnimalRig&, float t) { return DoubleJump(t); });
    RegisterAnimalPose("JumpPower", 1.1f, false, [](const AnimalRig&, float t) { return DoubleJump(t); });
    RegisterAnimalPose("Roll", 0.7f, false, [](const AnimalRig&, float t) { return Roll(t); });
    RegisterAnimalPose("CrashBack", 0.8f, false, [](const AnimalRig&, float t) { return CrashBack(t); });
}

}  // namespace core
