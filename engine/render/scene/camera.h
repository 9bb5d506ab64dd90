// Camera: the scene's eyes. Perspective or orthographic, a normalized viewport rect on the
// screen (or on its own target texture), clear flags, a draw order (depth) and a culling mask
// of layer bits. Every conversion between screen, viewport and world works headless: it is
// camera maths over Screen::width/height (or the target's size).
//
// SceneView is what one camera pass sees, ready for drawing and culling: matrices, the eye's
// position and axes, the frustum and the layer mask. Cameras make one; so can a plain
// CameraSetup (see RenderToTexture).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/game_object.h"
#include "engine/render/camera_math.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;
struct CameraSetup;

// Layer bits: bit n stands for GameObject::layer == n (0..31).
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline bool LayerInMask(int layer, std::uint32_t mask) {
    return layer >= 0 && layer < 32 && ((mask >> std::uint32_t(layer)) & 1u) != 0;
}

struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool orthographic = false;
    Frustum frustum;
    std::uint32_t cullingMask = kAllLayers;

    // From a view matrix (CameraViewMatrix) and a projection.
    static SceneView FromMatrices(const glm::mat4& view, const glm::mat4& projection,
                                  std::uint32_t cullingMask = kAllLayers);
    bool Sees(const Bounds& worldBounds) const { return AabbInFrustum(frustum, worldBounds); }
};

enum class CameraClearFlags {
    Skybox,      // a gradient sky from the background colour at the horizon to skyZenithColor
                 // overhead (perspective; orthographic cameras clear to the background colour)
    SolidColor,  // the background colour
    Depth,       // keep what earlier cameras drew, clear depth only
    Nothing,     // draw over everything
};

class Camera : public Component {
    WT_COMPONENT(Camera)
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the visible height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor = Rgb(0xBFE6FF);
    // Overhead colour of the Skybox gradient. Alpha 0 (the default): worked out from the
    // background colour, a deeper shade of it (#BFE6FF gives #76B8F2), so a scene with its own
    // background gets its own sky.
    glm::vec4 skyZenithColor{0.0f};
    // Distance fog towards the background colour (perspective cameras with the Skybox clear):
    // none nearer than fogStart, all fog from fogEnd (world units from the eye).
    bool fog = true;
    float fogStart = 80.0f;
    float fogEnd = 220.0f;
    float depth = 0.0f;     // draw order: lower first
    Rect rect{0, 0, 1, 1};  // normalized viewport on the screen or target (clamped to 0..1)
    std::uint32_t cullingMask = kAllLayers;
    // Draw into this texture (Texture::CreateRenderTarget) instead of the screen. Such cameras
    // are drawn before the screen's cameras in a frame.
    std::shared_ptr<Texture> targetTexture;

    // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }

    // Size of what the camera draws on: its target's size, or the screen's.
    glm::vec2 surfaceSize() const;
    Rect pixelRect() const;  // the viewport in pixels on the surface, origin bottom-left
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // pixelWidth / pixelHeight (1 when empty)

    glm::mat4 worldToCameraMatrix() const;  // the view matrix (GL eye space)
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const { return ProjectionFor(aspect()); }
    glm::mat4 ProjectionFor(float aspect) const;

    // Screen points are pixels (origin bottom-left) on the surface with z = distance in front
    // of the camera; viewport points are 0..1 across the camera rect.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    // The pass this camera draws, for a surface of `surfaceSize` pixels (the frame or target).
    SceneView MakeView(glm::vec2 surfaceSize) const;
    CameraSetup MakeSetup(glm::vec2 surfaceSize) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    bool listed_ = false;
};

}  // namespace engine
