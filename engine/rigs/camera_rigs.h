// Camera rigs: components that steer the camera object they sit on.
//
//   CameraFollowRig      keeps the camera at an offset from a follow target and aims it at a
//                        point on a look-at target, with optional damping (LateUpdate)
//   MapCameraController  the town map's camera: one-finger pan over the ground plane, two-finger
//                        pinch zoom, mouse wheel zoom, a bounds rectangle for the view centre,
//                        an input lock, optional inertia and tweened flights (FlyTo)
//   MinimapCamera        a second, top-down view that follows a target, drawn in a corner of
//                        the screen or into a render texture
//
// Damping values are seconds: the time the rig takes to close 99 % of a gap (0 = rigid). The
// rigs read Time::deltaTime; the map camera answers the player on real time
// (Time::unscaledDeltaTime), so it still pans and flies while the game is paused.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/flow/ease.h"
#include "engine/object/game_object.h"
#include "engine/render/rect.h"

namespace engine {

class Camera;
class Texture;

// The rotation whose +Z looks along `forward` with +Y as close to `up` as it can be (the same
// frame Transform::LookAt builds). Identity for a zero forward.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// How much of the remaining gap to close this frame: 1 - 0.01^(dt / damping); 1 when damping
// is 0 (rigid) or less.
float DampFraction(float damping, float dt);

// ---- CameraFollowRig ------------------------------------------------------------------------

class CameraFollowRig : public Component {
    WT_COMPONENT(CameraFollowRig)
public:
    Ref<Transform> follow;  // the camera keeps its offset from this (none: stays where it is)
    Ref<Transform> lookAt;  // the camera aims at this (none: keeps its rotation)
    // From the follow target to the camera. In the target's space (offsetInTargetSpace) the
    // offset turns with the target: with keepWorldUp only with its heading (a camera behind an
    // animal that climbs a slope stays level), otherwise with its whole rotation.
    glm::vec3 followOffset{0.0f, 3.0f, -6.0f};
    bool offsetInTargetSpace = true;
    bool keepWorldUp = true;
    // The point aimed at, from the look-at target's origin along its own axes (no scale).
    glm::vec3 aimOffset{0.0f};
    float positionDamping = 0.0f;  // seconds (0 = rigid)
    float rotationDamping = 0.0f;  // seconds (0 = rigid)
    // Jump straight to the target's pose in the first frame after being enabled.
    bool snapOnEnable = true;

    // Follow and look at the same object (null clears both).
    void SetTarget(Transform* target);
    // Where the offset puts the camera now (its own position without a follow target), and
    // the point it aims at (a point ahead of it without a look-at target).
    glm::vec3 DesiredPosition() const;
    glm::vec3 AimPoint() const;
    // The pose now, without damping (a cut, a teleported target).
    void SnapNow();

    void OnEnable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<CameraFollowRig>& t);

private:
    void Apply(float positionFraction, float rotationFraction);
    bool snapPending_ = true;
};

// ---- MapCameraController --------------------------------------------------------------------

enum class MapZoomMode {
    Auto,              // orthographicSize for an orthographic camera, else fieldOfView
    FieldOfView,       // the perspective angle, between minFieldOfView and maxFieldOfView
    OrthographicSize,  // between minOrthographicSize and maxOrthographicSize
    Height,            // the camera moves along its view axis: height above the ground
};

// On the map camera (it needs a Camera on the same object). The camera keeps its rotation; pans
// move it parallel to the ground plane y = groundHeight so the ground point under a dragging
// finger stays under that finger. A pinch scales the view about the point between the two
// fingers and pans with that point. The left mouse button drives a touch (see Input), so mouse
// drags pan too; the wheel zooms about the mouse pointer.
//
// A finger counts only when its touch began while this controller was listening, the input was
// not locked, no flight was under way and (with ignoreGesturesOverUI) the touch did not begin
// over the interface; any other finger is ignored until it lifts. Locking the input drops
// every gesture in progress and stops inertia.
class MapCameraController : public Component {
    WT_COMPONENT(MapCameraController)
public:
    bool inputLocked = false;
    bool ignoreGesturesOverUI = true;
    float groundHeight = 0.0f;  // the ground plane the pans follow

    MapZoomMode zoomMode = MapZoomMode::Auto;
    float minFieldOfView = 20.0f, maxFieldOfView = 70.0f;
    float minOrthographicSize = 4.0f, maxOrthographicSize = 40.0f;
    float minHeight = 8.0f, maxHeight = 80.0f;
    float wheelZoomStep = 0.1f;  // fraction of the view per wheel notch (0..0.9)

    // The view centre (the ground point at the middle of the view) stays in this rectangle of
    // the ground: x along world X, y along world Z.
    bool useBounds = false;
    Rect bounds;

    // After a pan the view glides on and slows down (velocity shrinks by e each 1/inertiaDamping s).
    bool inertia = false;
    float inertiaDamping = 5.0f;

    Ease flyEase = Ease::InOutSine;

    void SetBounds(const Rect& groundRect) {
        bounds = groundRect;
        useBounds = true;
    }

    Camera* camera() const;
    // The ground point seen at a screen point (pixels, origin bottom-left); false when the ray
    // through it does not meet the ground.
    bool ScreenToGround(glm::vec2 screenPoint, glm::vec3& ground) const;
    // The ground point at the middle of the view (the camera's axis meets the ground; straight
    // below the camera when it does not).
    glm::vec3 ViewCenter() const;

    // The zoomed quantity now (degrees, orthographic size or height) and its limits.
    MapZoomMode ResolvedZoomMode() const;
    float zoom() const;
    void SetZoom(float value);  // clamped to the limits
    // Scales the view by `ratio` (< 1 zooms in) about a screen point: the ground under it stays.
    void ZoomBy(float ratio, glm::vec2 screenPivot);

    // Moves the camera over the ground (the y of delta is ignored), then keeps the bounds.
    void PanBy(glm::vec3 worldDelta);
    // Puts the view centre over a ground point at once (within the bounds).
    void CenterOn(glm::vec3 point);
    // Glides the view centre to a ground point (within the bounds) over `seconds` along flyEase;
    // gestures are ignored meanwhile. `done` runs once at the end (at once for seconds <= 0). A
    // new flight replaces one under way (whose callback then never runs).
    void FlyTo(glm::vec3 point, float seconds, std::function<void()> done = {});
    void StopFlight();
    bool isFlying() const { return flying_; }
    // A finger (or two) is steering the view.
    bool isGesturing() const { return activeFingers_ > 0; }
    glm::vec3 velocity() const { return velocity_; }

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<MapCameraController>& t);

private:
    struct Finger {
        int id = -1;
        glm::vec2 last{0.0f};
        glm::vec2 now{0.0f};
        bool ignored = false;
        bool ending = false;
        bool seen = false;
    };
    void TrackFingers();
    void Gesture(float dt);
    void Wheel();
    void Glide(float dt);
    void Fly(float dt);
    void KeepInBounds();
    void ScaleView(float ratio);
    glm::vec3 ClampToBounds(glm::vec3 groundPoint) const;
    void MoveFlat(glm::vec3 delta);

    std::array<Finger, 10> fingers_{};
    int activeFingers_ = 0;
    glm::vec3 velocity_{0.0f};
    mutable Ref<Camera> camera_;

    bool flying_ = false;
    float flyTime_ = 0.0f, flyDuration_ = 0.0f;
    glm::vec3 flyFrom_{0.0f}, flyTo_{0.0f};
    std::function<void()> flyDone_;
};

// ---- MinimapCamera --------------------------------------------------------------------------

// On its own camera object (a Camera is added when missing). Every LateUpdate the camera hovers
// `height` above the target looking straight down, orthographic, showing `size` units from the
// middle to the top edge. It draws into the normalized screen rectangle `viewport`, or, with
// textureSize > 0, into a square render texture of that many pixels, registered as the sprite
// `spriteName` (when set) so an Image can show it. Do not tag it "MainCamera".
class MinimapCamera : public Component {
    WT_COMPONENT(MinimapCamera)
public:
    Ref<Transform> target;
    float size = 15.0f;
    float height = 60.0f;
    bool rotateWithTarget = false;               // true: the target's heading points up on the map
    Rect viewport{0.78f, 0.62f, 0.2f, 0.3556f};  // top-right corner, square on a 16:9 screen
    float depth = 10.0f;                         // drawn after the main camera
    int textureSize = 0;
    std::string spriteName;

    void SetTarget(Transform* t) { target = t; }
    Camera* camera() const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<MinimapCamera>& t);

private:
    void Place();
    mutable Ref<Camera> camera_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
