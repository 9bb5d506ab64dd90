/*
 * Moves the run's camera with its target and, in a second component, slides a local position to a
 * given point. While currentCam is StartingCam, Update eases from the place noted in Start to the
 * follow position, then switches to NormalCam. From there FixedUpdate smooths camPositionX, Y and
 * Z towards the target and writes the transform, so each mode is driven by one of the two updates.
 */
#include "runner/player_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/static_reset.h"
#include "engine/time/time.h"

namespace runner {

namespace {
void ResetStatics() { PlayerCamera::Static.reset(); }
// The clamp keeps the result between a and b. Callers pass a share per fixed step, not scaled by
// time: with 0.12, a gap of 2 closes by 0.24 in the first step.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace
WT_STATIC_RESET(ResetStatics);

void PlayerCamera::Start() {
    Static = this;
    thisTransform = &transform();
    const glm::vec3 p = transform().position();
    camPositionX = p.x;
    camPositionY = p.y;
    camPositionZ = p.z;
    startFrom_ = p;
    startLeft_ = currentCam == Cam::StartingCam ? startingTime : 0.0f;
}

void PlayerCamera::JumpAnimation() {
    ++jumpAnimations;
    jumpBob_ = kJumpBobTime;  // "JumpAnimation": a small lift of the camera with the jump
}

void PlayerCamera::Update() {
    // The opening swoop: from where the scene put the camera to behind the runner.
    if (currentCam != Cam::StartingCam || !targetTrans) return;
    startLeft_ -= engine::Time::deltaTime;
    const glm::vec3 t = targetTrans->position();
    const glm::vec3 goal{t.x, t.y + offset.y, t.z + offset.z};
    // k runs from 0 to 1 over startingTime and the next line eases both ends: after a quarter of
    // the time, 0.25 becomes about 0.156. The 0.01 prevents a division by zero.
    const float k = 1.0f - std::clamp(startLeft_ / std::max(0.01f, startingTime), 0.0f, 1.0f);
    const float e = k * k * (3.0f - 2.0f * k);
    transform().SetPosition(startFrom_ + (goal - startFrom_) * e);
    if (startLeft_ <= 0.0f) {
        // Hands the end point to NormalCam; otherwise FixedUpdate would smooth from the position
        // saved in Start and pull the camera back.
        camPositionX = goal.x;
        camPositionY = goal.y;
        camPositionZ = goal.z;
        currentCam = Cam::NormalCam;
    }
}

void PlayerCamera::FixedUpdate() {
    if (!targetTrans) return;
    const glm::vec3 t = targetTrans->position();
    switch (currentCam) {
        case Cam::NormalCam:
            camPositionX = Lerp(camPositionX, t.x, camChangeSpeedX);
            camPositionY = Lerp(camPositionY, t.y + offset.y, camChangeSpeedY);
            camPositionZ = Lerp(camPositionZ, t.z + offset.z, camChangeSpeedZ);
            jumpBob_ = std::max(0.0f, jumpBob_ - engine::Time::fixedDeltaTime);
            // The bob is added to the output but not stored in camPositionY, so the smoothing does
            // not see it. The sine is 0 at both ends and lifts 0.35 halfway.
            transform().SetPosition({camPositionX,
                                     camPositionY + 0.35f * std::sin(3.14159265f * jumpBob_ / kJumpBobTime),
                                     camPositionZ});
            break;
        case Cam::flyModeCam:
            camPositionX = Lerp(camPositionX, t.x, camChangeSpeedX);
            camPositionY = Lerp(camPositionY, t.y + offset.y, flyCamChangeY);
            camPositionZ = Lerp(camPositionZ, t.z - flyModeOffset.z, camChangeSpeedZ);
            transform().SetPosition({camPositionX, camPositionY + flyModeOffset.y, t.z - flyModeOffset.z});
            break;
        case Cam::StartingCam:
        case Cam::none:
            break;
    }
}

void PlayerCamera::Reflect(engine::TypeBuilder<PlayerCamera>& t) {
    t.Field("currentCam", &PlayerCamera::currentCam);
    t.Field("offset", &PlayerCamera::offset);
    t.Field("flyModeOffset", &PlayerCamera::flyModeOffset);
    t.Field("camChangeSpeedX", &PlayerCamera::camChangeSpeedX);
    t.Field("camChangeSpeedY", &PlayerCamera::camChangeSpeedY);
    t.Field("camChangeSpeedZ", &PlayerCamera::camChangeSpeedZ);
    t.Field("camPositionX", &PlayerCamera::camPositionX);
    t.Field("camPositionY", &PlayerCamera::camPositionY);
    t.Field("camPositionZ", &PlayerCamera::camPositionZ);
    t.Field("jumpAnimations", &PlayerCamera::jumpAnimations);
    t.Op("JumpAnimation", &PlayerCamera::JumpAnimation);
}

void CamTargetMovement::Update() {
    const glm::vec3 p = transform().localPosition();
    const glm::vec3 d = targetPosition - p;
    const float len = glm::length(d);
    const float step = speed * engine::Time::deltaTime;
    // Snapping within one step prevents overshoot and also catches a length of 0, which the
    // division below could not take.
    if (len <= step) {
        transform().SetLocalPosition(targetPosition);
        SetEnabled(false);
        return;
    }
    transform().SetLocalPosition(p + d / len * step);
}

void CamTargetMovement::Reflect(engine::TypeBuilder<CamTargetMovement>& t) {
    t.Field("targetPosition", &CamTargetMovement::targetPosition);
    t.Field("speed", &CamTargetMovement::speed);
}

}  // namespace runner
