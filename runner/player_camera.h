// The runner's camera (PlayerCamera: follows the runner's "CameraTarget" with smoothed x, y and z
// in its modes) and CamTargetMovement (moves a local position towards a target at a speed, then
// switches itself off).
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/game_object.h"

namespace runner {

enum class Cam : int { StartingCam = 0, NormalCam = 1, flyModeCam = 2, none = 3 };

class PlayerCamera : public engine::Component {
    WT_COMPONENT(PlayerCamera)
public:
    static inline engine::Ref<PlayerCamera> Static;
    engine::Ref<engine::Transform> targetTrans, thisTransform;
    glm::vec3 offset{0.0f, 3.6f, -7.5f};
    glm::vec3 flyModeOffset{0.0f, 1.5f, 7.0f};
    float camChangeSpeedX = 0.12f, camChangeSpeedY = 0.08f, flyCamChangeY = 0.05f, camChangeSpeedZ = 0.5f;
    float camPositionX = 0.0f, camPositionY = 0.0f, camPositionZ = 0.0f;
    Cam currentCam = Cam::NormalCam;
    int camIndex = 0;
    int jumpAnimations = 0;     // "JumpAnimation" triggers fired
    float startingTime = 1.2f;  // StartingCam: the swoop in before the run's camera takes over

    void JumpAnimation();
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<PlayerCamera>& t);

private:
    static constexpr float kJumpBobTime = 0.5f;
    float jumpBob_ = 0.0f;
    float startLeft_ = 0.0f;
    glm::vec3 startFrom_{0.0f};
};

class CamTargetMovement : public engine::Component {
    WT_COMPONENT(CamTargetMovement)
public:
    glm::vec3 targetPosition{0.0f};
    float speed = 1.0f;
    void Update() override;
    static void Reflect(engine::TypeBuilder<CamTargetMovement>& t);
};

}  // namespace runner
