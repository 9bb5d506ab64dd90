#include "engine/render/scene/camera.h"

#include <algorithm>

#include <glm/mat3x3.hpp>

#include "engine/render/renderer.h"
#include "engine/render/scene/scene_registry.h"
#include "engine/render/texture.h"
#include "engine/time/application.h"

namespace engine {

// ---- SceneView --------------------------------------------------------------------------

SceneView SceneView::FromMatrices(const glm::mat4& view, const glm::mat4& projection, std::uint32_t mask) {
    SceneView v;
    v.view = view;
    v.projection = projection;
    v.viewProjection = projection * view;
    v.frustum = FrustumFromMatrix(v.viewProjection);
    v.cullingMask = mask;
    v.orthographic = IsOrthographic(projection);
    // Rows of the view's rotation are the camera axes; the third is the mirrored forward.
    v.right = glm::vec3(view[0][0], view[1][0], view[2][0]);
    v.up = glm::vec3(view[0][1], view[1][1], view[2][1]);
    v.forward = -glm::vec3(view[0][2], view[1][2], view[2][2]);
    v.rotation = glm::normalize(glm::quat_cast(glm::mat3(v.right, v.up, v.forward)));
    v.position = glm::vec3(glm::inverse(view)[3]);
    return v;
}

// ---- Camera -----------------------------------------------------------------------------

Camera::Camera() { scene_detail::EnsureSystem(); }

Camera::~Camera() {
    if (listed_) std::erase(scene_detail::R().cameras, this);
}

void Camera::OnEnable() {
    if (!listed_) scene_detail::R().cameras.push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (listed_) std::erase(scene_detail::R().cameras, this);
    listed_ = false;
}

Camera* Camera::main() {
    const auto& cams = scene_detail::R().cameras;
    for (Camera* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::allCameras() { return scene_detail::R().cameras; }

glm::vec2 Camera::surfaceSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return {float(Screen::width), float(Screen::height)};
}

namespace {
Rect ClampedRect(const Rect& r) {
    float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    float x1 = std::clamp(r.xMax(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
float AspectOf(const Rect& pixels) { return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f; }
}  // namespace

Rect Camera::pixelRect() const { return PixelViewport(ClampedRect(rect), surfaceSize()); }
int Camera::pixelWidth() const { return int(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return int(pixelRect().height + 0.5f); }
float Camera::aspect() const { return AspectOf(pixelRect()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    return CameraViewMatrix(transform().position(), transform().rotation());
}
glm::mat4 Camera::cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

glm::mat4 Camera::ProjectionFor(float aspectRatio) const {
    float nearClip = std::max(nearClipPlane, 1e-4f);
    float farClip = std::max(farClipPlane, nearClip + 1e-3f);
    return orthographic ? OrthographicProjection(orthographicSize, aspectRatio, nearClip, farClip)
                        : PerspectiveProjection(fieldOfView, aspectRatio, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return engine::WorldToScreenPoint(world, worldToCameraMatrix(), projectionMatrix(), pixelRect());
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return engine::ScreenToWorldPoint(screen, worldToCameraMatrix(), projectionMatrix(), pixelRect());
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return engine::WorldToViewportPoint(world, worldToCameraMatrix(), projectionMatrix());
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    return engine::ViewportToWorldPoint(viewport, worldToCameraMatrix(), projectionMatrix());
}
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    Rect r = pixelRect();
    float w = r.width != 0.0f ? r.width : 1.0f, h = r.height != 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}
Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return engine::ScreenPointToRay(screen, worldToCameraMatrix(), projectionMatrix(), pixelRect());
}
Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    return ScreenPointToRay(glm::vec2(ViewportToScreenPoint(glm::vec3(viewport, 0.0f))));
}

SceneView Camera::MakeView(glm::vec2 surface) const {
    Rect pixels = PixelViewport(ClampedRect(rect), surface);
    return SceneView::FromMatrices(worldToCameraMatrix(), ProjectionFor(AspectOf(pixels)), cullingMask);
}

CameraSetup Camera::MakeSetup(glm::vec2 surface) const {
    CameraSetup s;
    Rect pixels = PixelViewport(ClampedRect(rect), surface);
    s.view = worldToCameraMatrix();
    s.projection = ProjectionFor(AspectOf(pixels));
    s.viewport = pixels;
    switch (clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            s.clear = CameraClear::Color;
            break;
        case CameraClearFlags::Depth:
            s.clear = CameraClear::DepthOnly;
            break;
        case CameraClearFlags::Nothing:
            s.clear = CameraClear::Nothing;
            break;
    }
    s.clearColor = backgroundColor;
    s.target = targetTexture;
    const bool skybox = clearFlags == CameraClearFlags::Skybox && !orthographic;
    s.sky = skybox;
    s.skyZenith = skyZenithColor.a > 0.0f
                      ? skyZenithColor
                      : glm::vec4(glm::vec3(backgroundColor) * glm::vec3(0.62f, 0.80f, 0.95f), 1.0f);
    s.fog = skybox && fog;
    s.fogColor = backgroundColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    return s;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("fog", &Camera::fog)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd)
        .Field("skyZenithColor", &Camera::skyZenithColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Get("cullingMask", [](const Camera& c) { return int(c.cullingMask); })
        .Get("backgroundColor",
             [](const Camera& c) {
                 const glm::vec4& b = c.backgroundColor;
                 return std::vector<float>{b.r, b.g, b.b, b.a};
             })
        .Get("pixelWidth", [](const Camera& c) { return c.pixelWidth(); })
        .Get("pixelHeight", [](const Camera& c) { return c.pixelHeight(); });
}

}  // namespace engine
