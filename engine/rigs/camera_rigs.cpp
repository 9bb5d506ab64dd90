// Camera rigs. Sections: helpers · CameraFollowRig · MapCameraController (fingers, gestures,
// zoom, flights) · MinimapCamera
#include "engine/rigs/camera_rigs.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/input/input.h"
#include "engine/render/camera_math.h"
#include "engine/render/scene/camera.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "engine/ui/sprites.h"
#include "engine/ui/ui.h"

namespace engine {

// ---- helpers --------------------------------------------------------------------------------

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));  // columns: right, up, forward
}

float DampFraction(float damping, float dt) {
    if (!(damping > 0.0f)) return 1.0f;
    if (!(dt > 0.0f)) return 0.0f;
    // ln(0.01): after `damping` seconds 1 % of the gap is left.
    return 1.0f - std::exp(-4.60517f * dt / damping);
}

namespace {
const char* NameOf(const Ref<Transform>& t) {
    Transform* p = t.get();
    return p ? p->gameObject()->name.c_str() : "";
}
}  // namespace

// ---- CameraFollowRig ------------------------------------------------------------------------

void CameraFollowRig::SetTarget(Transform* target) {
    follow = target;
    lookAt = target;
}

glm::vec3 CameraFollowRig::DesiredPosition() const {
    Transform* f = follow.get();
    if (!f) return transform().position();
    glm::vec3 offset = followOffset;
    if (offsetInTargetSpace) {
        if (keepWorldUp) {
            glm::vec3 heading = f->forward();
            heading.y = 0.0f;
            if (glm::length(heading) > 1e-6f)
                offset = glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0)) * offset;
        } else {
            offset = f->rotation() * offset;
        }
    }
    return f->position() + offset;
}

glm::vec3 CameraFollowRig::AimPoint() const {
    if (Transform* l = lookAt.get()) return l->position() + l->rotation() * aimOffset;
    return transform().position() + transform().forward();
}

void CameraFollowRig::Apply(float positionFraction, float rotationFraction) {
    Transform& t = transform();
    if (follow) {
        glm::vec3 from = t.position();
        t.SetPosition(from + (DesiredPosition() - from) * positionFraction);
    }
    if (lookAt) {
        glm::vec3 dir = AimPoint() - t.position();
        if (glm::length(dir) > 1e-6f) {
            glm::quat want = LookRotation(dir);
            t.SetRotation(rotationFraction >= 1.0f ? want : glm::slerp(t.rotation(), want, rotationFraction));
        }
    }
}

void CameraFollowRig::SnapNow() {
    Apply(1.0f, 1.0f);
    snapPending_ = false;
}

void CameraFollowRig::OnEnable() { snapPending_ = snapOnEnable; }

void CameraFollowRig::LateUpdate() {
    if (!follow && !lookAt) return;
    if (snapPending_) {
        SnapNow();
        return;
    }
    float dt = Time::deltaTime;
    Apply(DampFraction(positionDamping, dt), DampFraction(rotationDamping, dt));
}

void CameraFollowRig::Reflect(TypeBuilder<CameraFollowRig>& t) {
    t.Field("followOffset", &CameraFollowRig::followOffset)
        .Field("aimOffset", &CameraFollowRig::aimOffset)
        .Field("offsetInTargetSpace", &CameraFollowRig::offsetInTargetSpace)
        .Field("keepWorldUp", &CameraFollowRig::keepWorldUp)
        .Field("positionDamping", &CameraFollowRig::positionDamping)
        .Field("rotationDamping", &CameraFollowRig::rotationDamping)
        .Get("follow", [](const CameraFollowRig& r) { return std::string(NameOf(r.follow)); })
        .Get("lookAt", [](const CameraFollowRig& r) { return std::string(NameOf(r.lookAt)); })
        .Op("SnapNow", &CameraFollowRig::SnapNow);
}

// ---- MapCameraController: queries -----------------------------------------------------------

Camera* MapCameraController::camera() const {
    if (!camera_) camera_ = GetComponent<Camera>();
    return camera_.get();
}

bool MapCameraController::ScreenToGround(glm::vec2 screenPoint, glm::vec3& ground) const {
    Camera* cam = camera();
    if (!cam) return false;
    Ray ray = cam->ScreenPointToRay(screenPoint);
    float d = RayPlaneDistance(ray, Plane{{0.0f, 1.0f, 0.0f}, -groundHeight});
    if (!(d >= 0.0f)) return false;
    ground = ray.GetPoint(d);
    ground.y = groundHeight;
    return true;
}

glm::vec3 MapCameraController::ViewCenter() const {
    glm::vec3 below = transform().position();
    below.y = groundHeight;
    Camera* cam = camera();
    if (!cam) return below;
    Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    float d = RayPlaneDistance(ray, Plane{{0.0f, 1.0f, 0.0f}, -groundHeight});
    if (!(d >= 0.0f)) return below;
    glm::vec3 p = ray.GetPoint(d);
    p.y = groundHeight;
    return p;
}

glm::vec3 MapCameraController::ClampToBounds(glm::vec3 p) const {
    p.y = groundHeight;
    if (!useBounds) return p;
    p.x = std::clamp(p.x, bounds.xMin(), std::max(bounds.xMin(), bounds.xMax()));
    p.z = std::clamp(p.z, bounds.yMin(), std::max(bounds.yMin(), bounds.yMax()));
    return p;
}

// ---- MapCameraController: moving ------------------------------------------------------------

void MapCameraController::MoveFlat(glm::vec3 delta) {
    if (delta.x == 0.0f && delta.z == 0.0f) return;
    Transform& t = transform();
    t.SetPosition(t.position() + glm::vec3(delta.x, 0.0f, delta.z));
}

void MapCameraController::KeepInBounds() {
    if (!useBounds) return;
    glm::vec3 c = ViewCenter();
    MoveFlat(ClampToBounds(c) - c);
}

void MapCameraController::PanBy(glm::vec3 worldDelta) {
    MoveFlat(worldDelta);
    KeepInBounds();
}

void MapCameraController::CenterOn(glm::vec3 point) {
    MoveFlat(ClampToBounds(point) - ViewCenter());
    KeepInBounds();
}

MapZoomMode MapCameraController::ResolvedZoomMode() const {
    if (zoomMode != MapZoomMode::Auto) return zoomMode;
    Camera* cam = camera();
    return cam && cam->orthographic ? MapZoomMode::OrthographicSize : MapZoomMode::FieldOfView;
}

float MapCameraController::zoom() const {
    Camera* cam = camera();
    switch (ResolvedZoomMode()) {
        case MapZoomMode::OrthographicSize:
            return cam ? cam->orthographicSize : 0.0f;
        case MapZoomMode::Height:
            return transform().position().y - groundHeight;
        default:
            return cam ? cam->fieldOfView : 0.0f;
    }
}

void MapCameraController::SetZoom(float value) {
    Camera* cam = camera();
    if (!cam || !std::isfinite(value)) return;
    auto clampTo = [value](float lo, float hi) {
        return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    };
    switch (ResolvedZoomMode()) {
        case MapZoomMode::OrthographicSize:
            cam->orthographicSize = clampTo(minOrthographicSize, maxOrthographicSize);
            break;
        case MapZoomMode::Height: {
            Transform& t = transform();
            float now = t.position().y - groundHeight;
            float want = clampTo(minHeight, maxHeight);
            glm::vec3 f = t.forward();
            if (f.y < -1e-3f)  // slide along the view axis: the view centre stays put
                t.SetPosition(t.position() + f * ((now - want) / -f.y));
            else
                t.SetPosition(glm::vec3(t.position().x, groundHeight + want, t.position().z));
            break;
        }
        default:
            cam->fieldOfView = clampTo(minFieldOfView, maxFieldOfView);
            break;
    }
}

void MapCameraController::ScaleView(float ratio) {
    Camera* cam = camera();
    if (!cam) return;
    if (ResolvedZoomMode() == MapZoomMode::FieldOfView) {
        // Scale what the view spans, not the angle: tan(fov / 2) grows with the ratio.
        float half = std::tan(glm::radians(cam->fieldOfView) * 0.5f) * ratio;
        SetZoom(glm::degrees(2.0f * std::atan(half)));
    } else {
        SetZoom(zoom() * ratio);
    }
}

void MapCameraController::ZoomBy(float ratio, glm::vec2 screenPivot) {
    if (!(ratio > 0.0f) || !std::isfinite(ratio) || !camera()) return;
    glm::vec3 before, after;
    bool pinned = ScreenToGround(screenPivot, before);
    ScaleView(ratio);
    if (pinned && ScreenToGround(screenPivot, after)) MoveFlat(before - after);
    KeepInBounds();
}

// ---- MapCameraController: fingers and gestures ----------------------------------------------

void MapCameraController::TrackFingers() {
    for (Finger& f : fingers_) f.seen = false;
    const bool closed = inputLocked || flying_;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        Finger* f = nullptr;
        for (Finger& g : fingers_)
            if (g.id == t.fingerId) f = &g;
        if (f && t.phase == TouchPhase::Began) f->id = -1;  // the same id put down again
        if (!f || f->id < 0) {
            f = nullptr;
            for (Finger& g : fingers_)
                if (g.id < 0) {
                    f = &g;
                    break;
                }
            if (!f) continue;
            *f = Finger{};
            f->id = t.fingerId;
            f->last = t.position;
            // Only a touch that begins now, on the map, can steer it.
            f->ignored = t.phase != TouchPhase::Began || closed ||
                         (ignoreGesturesOverUI && UI::IsPointerOverUI(t.position));
        }
        f->seen = true;
        f->ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        f->now = t.phase == TouchPhase::Canceled ? f->last : t.position;
        if (closed) f->ignored = true;
    }
    for (Finger& f : fingers_)
        if (f.id >= 0 && !f.seen) f = Finger{};
}

void MapCameraController::Gesture(float dt) {
    Finger* a = nullptr;
    Finger* b = nullptr;
    int count = 0;
    for (Finger& f : fingers_) {
        if (f.id < 0 || f.ignored) continue;
        ++count;
        if (!a)
            a = &f;
        else if (!b)
            b = &f;
    }
    activeFingers_ = count;
    if (!a) return;
    Transform& t = transform();
    glm::vec3 start = t.position();
    if (!b) {
        glm::vec3 g0, g1;
        if (a->now != a->last && ScreenToGround(a->last, g0) && ScreenToGround(a->now, g1)) PanBy(g0 - g1);
        if (dt > 0.0f) {  // smoothed over about 50 ms: a finger held still before lifting flings nothing
            glm::vec3 v = (t.position() - start) / dt;
            velocity_ = glm::mix(velocity_, v, 1.0f - std::exp(-dt / 0.05f));
        }
        return;
    }
    velocity_ = glm::vec3(0.0f);
    glm::vec2 m0 = (a->last + b->last) * 0.5f, m1 = (a->now + b->now) * 0.5f;
    float d0 = glm::distance(a->last, b->last), d1 = glm::distance(a->now, b->now);
    glm::vec3 g0, g1;
    bool pinned = ScreenToGround(m0, g0);
    if (d0 > 1.0f && d1 > 1.0f && d0 != d1) ScaleView(d0 / d1);  // apart: closer in
    // The ground point that was between the fingers is between them again.
    if (pinned && ScreenToGround(m1, g1)) MoveFlat(g0 - g1);
    KeepInBounds();
}

void MapCameraController::Wheel() {
    float notches = Input::mouseScrollDelta().y;
    if (notches == 0.0f) return;
    glm::vec2 pointer = Input::mousePosition();
    if (ignoreGesturesOverUI && UI::IsPointerOverUI(pointer)) return;
    float step = std::clamp(wheelZoomStep, 0.0f, 0.9f);
    ZoomBy(std::pow(1.0f - step, notches), pointer);  // away from the player zooms in
}

void MapCameraController::Glide(float dt) {
    if (!inertia || activeFingers_ > 0) return;
    if (glm::length(velocity_) < 0.01f || !(dt > 0.0f)) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    Transform& t = transform();
    glm::vec3 start = t.position();
    glm::vec3 want = velocity_ * dt;
    PanBy(want);
    glm::vec3 got = t.position() - start;
    if (std::abs(got.x - want.x) > 1e-4f) velocity_.x = 0.0f;  // stopped by the bounds
    if (std::abs(got.z - want.z) > 1e-4f) velocity_.z = 0.0f;
    velocity_ *= std::exp(-std::max(0.0f, inertiaDamping) * dt);
}

// ---- MapCameraController: flights -----------------------------------------------------------

void MapCameraController::FlyTo(glm::vec3 point, float seconds, std::function<void()> done) {
    Transform& t = transform();
    glm::vec3 d = ClampToBounds(point) - ViewCenter();
    glm::vec3 dest = t.position() + glm::vec3(d.x, 0.0f, d.z);
    velocity_ = glm::vec3(0.0f);
    for (Finger& f : fingers_)
        if (f.id >= 0) f.ignored = true;
    activeFingers_ = 0;
    if (!(seconds > 0.0f)) {
        flying_ = false;
        flyDone_ = nullptr;
        t.SetPosition(dest);
        if (done) done();
        return;
    }
    flying_ = true;
    flyTime_ = 0.0f;
    flyDuration_ = seconds;
    flyFrom_ = t.position();
    flyTo_ = dest;
    flyDone_ = std::move(done);
}

void MapCameraController::StopFlight() {
    flying_ = false;
    flyDone_ = nullptr;
}

void MapCameraController::Fly(float dt) {
    flyTime_ += std::max(0.0f, dt);
    float u = std::min(1.0f, flyTime_ / flyDuration_);
    transform().SetPosition(glm::mix(flyFrom_, flyTo_, Evaluate(flyEase, u)));
    if (u < 1.0f) return;
    flying_ = false;
    std::function<void()> done = std::move(flyDone_);
    flyDone_ = nullptr;
    if (done) done();  // may start another flight
}

// ---- MapCameraController: hooks -------------------------------------------------------------

void MapCameraController::Start() { KeepInBounds(); }

void MapCameraController::OnDisable() {
    for (Finger& f : fingers_) f = Finger{};
    activeFingers_ = 0;
    velocity_ = glm::vec3(0.0f);
}

void MapCameraController::LateUpdate() {
    const float dt = Time::unscaledDeltaTime;
    TrackFingers();
    if (flying_) {
        activeFingers_ = 0;
        Fly(dt);
    } else if (inputLocked) {
        activeFingers_ = 0;
        velocity_ = glm::vec3(0.0f);
    } else {
        Gesture(dt);
        Wheel();
        Glide(dt);
    }
    for (Finger& f : fingers_) {
        f.last = f.now;
        if (f.ending) f = Finger{};
    }
}

void MapCameraController::Reflect(TypeBuilder<MapCameraController>& t) {
    t.Field("inputLocked", &MapCameraController::inputLocked)
        .Field("ignoreGesturesOverUI", &MapCameraController::ignoreGesturesOverUI)
        .Field("groundHeight", &MapCameraController::groundHeight)
        .Field("zoomMode", &MapCameraController::zoomMode)
        .Field("useBounds", &MapCameraController::useBounds)
        .Field("inertia", &MapCameraController::inertia)
        .Get("zoom", [](const MapCameraController& c) { return c.zoom(); })
        .Get("viewCenter", [](const MapCameraController& c) { return c.ViewCenter(); })
        .Get("flying", [](const MapCameraController& c) { return c.isFlying(); })
        .Get("gesturing", [](const MapCameraController& c) { return c.isGesturing(); })
        .Op("CenterOn", &MapCameraController::CenterOn)
        .Op("SetZoom", &MapCameraController::SetZoom);
}

// ---- MinimapCamera --------------------------------------------------------------------------

Camera* MinimapCamera::camera() const {
    if (!camera_) camera_ = GetComponent<Camera>();
    return camera_.get();
}

void MinimapCamera::Awake() {
    Camera* cam = camera();
    if (!cam) camera_ = cam = gameObject()->AddComponent<Camera>();
    cam->orthographic = true;
    cam->clearFlags = CameraClearFlags::SolidColor;
    if (textureSize > 0) {
        texture_ = Texture::CreateRenderTarget(textureSize, textureSize);
        texture_->name = spriteName.empty() ? gameObject()->name : spriteName;
        cam->targetTexture = texture_;
        cam->rect = Rect(0, 0, 1, 1);
        if (!spriteName.empty())
            SpriteRegistry::Add(spriteName, texture_, Rect(0, 0, 1, 1), glm::vec2(float(textureSize)),
                                texture_->Id());
    }
    Place();
}

void MinimapCamera::Place() {
    Camera* cam = camera();
    if (!cam) return;
    cam->orthographicSize = size;
    cam->depth = depth;
    cam->farClipPlane = std::max(cam->farClipPlane, height + 100.0f);
    if (!texture_) cam->rect = viewport;
    Transform* t = target.get();
    if (!t) return;
    glm::vec3 up(0.0f, 0.0f, 1.0f);  // north up
    if (rotateWithTarget) {
        glm::vec3 heading = t->forward();
        heading.y = 0.0f;
        if (glm::length(heading) > 1e-6f) up = glm::normalize(heading);
    }
    transform().SetPosition(t->position() + glm::vec3(0.0f, height, 0.0f));
    transform().SetRotation(LookRotation(glm::vec3(0.0f, -1.0f, 0.0f), up));
}

void MinimapCamera::LateUpdate() { Place(); }

void MinimapCamera::OnDestroy() {
    if (!texture_ || spriteName.empty()) return;
    const Sprite* s = SpriteRegistry::Find(spriteName);
    if (s && s->textureId == texture_->Id()) SpriteRegistry::Remove(spriteName);
}

void MinimapCamera::Reflect(TypeBuilder<MinimapCamera>& t) {
    t.Field("size", &MinimapCamera::size)
        .Field("height", &MinimapCamera::height)
        .Field("rotateWithTarget", &MinimapCamera::rotateWithTarget)
        .Field("spriteName", &MinimapCamera::spriteName)
        .Get("target", [](const MinimapCamera& m) { return std::string(NameOf(m.target)); });
}

}  // namespace engine
