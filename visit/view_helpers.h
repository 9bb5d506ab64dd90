// Small view components of the visit scene:
//   CameraGuard   after the follow rig: keeps the camera above the ground and out of trees and rocks
//   MinimapFrame  on the minimap's frame: the minimap camera shows and hides with it
//   SpinBob       a marker that turns and bobs over a zone
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/game_object.h"
#include "engine/object/handle.h"

namespace visit {

class CameraGuard : public engine::Component {
    WT_COMPONENT(CameraGuard)
public:
    float clearance = 0.6f;  // over the ground, and around an obstacle
    bool corrected = false;  // the last frame moved the camera

    // Where a camera at `p` may stand: lifted over the ground and pushed out of obstacles.
    glm::vec3 Guard(glm::vec3 p) const;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<CameraGuard>& t);
};

class MinimapFrame : public engine::Component {
    WT_COMPONENT(MinimapFrame)
public:
    engine::Ref<engine::GameObject> camera;
    void OnEnable() override;
    void OnDisable() override;
};

class SpinBob : public engine::Component {
    WT_COMPONENT(SpinBob)
public:
    void Start() override;
    void Update() override;

private:
    glm::vec3 rest_{0.0f};
    float t_ = 0.0f;
};

}  // namespace visit
