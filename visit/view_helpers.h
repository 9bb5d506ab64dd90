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

// On the camera, before the follow rig: while the animal under control eats, the camera swings
// round to a three-quarter view so the meal can be seen, and back behind it afterwards.
class CameraMood : public engine::Component {
    WT_COMPONENT(CameraMood)
public:
    float swing = 70.0f;     // degrees round the animal while it eats
    float damping = 0.6f;    // seconds
    float angle = 0.0f;      // where the swing is now
    void Update() override;
    static void Reflect(engine::TypeBuilder<CameraMood>& t);
};

class MinimapFrame : public engine::Component {
    WT_COMPONENT(MinimapFrame)
public:
    engine::Ref<engine::GameObject> camera;
    void OnEnable() override;
    void OnDisable() override;
};

// A flat mark drawn only by the minimap (layer "MinimapIcon"): with followCurrent it sits over the
// animal under control and turns with it.
class MinimapIcon : public engine::Component {
    WT_COMPONENT(MinimapIcon)
public:
    bool followCurrent = false;
    float height = 8.0f;
    void LateUpdate() override;
};

// The life of the animal under control as a bar under its name (green, turning red when low).
class LifeBarView : public engine::Component {
    WT_COMPONENT(LifeBarView)
public:
    float shown = 100.0f;
    void Update() override;
    static void Reflect(engine::TypeBuilder<LifeBarView>& t);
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
