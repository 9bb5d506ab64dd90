#include "minigames/breaker/board_pieces.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/renderer_component.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "minigames/breaker/game_break_manager.h"

namespace breaker {

using engine::Input;
using engine::Time;

bool PointerOnPlane(float y, glm::vec3& hit) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(Input::mousePosition());
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    const float t = (y - ray.origin.y) / ray.direction.y;
    if (t < 0.0f) return false;
    hit = ray.GetPoint(t);
    return true;
}

void SetRenderersEnabled(engine::GameObject* go, bool enabled) {
    for (const auto& c : go->components())
        if (auto* r = dynamic_cast<engine::RendererComponent*>(c.get())) r->SetEnabled(enabled);
    for (engine::Transform* child : go->transform().children()) SetRenderersEnabled(child->gameObject(), enabled);
}

// ---- Paddle ------------------------------------------------------------------------------------------

void Paddle::Awake() {
    instance = this;
    targetX_ = transform().position().x;
}

void Paddle::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

float Paddle::x() const { return transform().position().x; }

float Paddle::width() const {
    float w = 0.0f;
    if (auto* box = GetComponent<engine::BoxCollider>()) w = box->size.x;
    if (auto* cap = GetComponent<engine::CapsuleCollider>()) w = cap->height;
    return w * std::fabs(transform().lossyScale().x);
}

float Paddle::limit() const { return freedom > 0.0f ? freedom : 0.0f; }

float Paddle::CrushLimit(float dir) const {
    // A ball beside the paddle on the side it moves to is never shoved sideways (it is past the
    // paddle's face and lost anyway), and one near the paddle's level keeps room between the
    // paddle's end and the wall: the paddle stops short of crushing it and throwing it through.
    struct Ctx {
        const Paddle* self;
        float dir, z, half, x, limit;
    } ctx{this, dir, transform().position().z, 0.5f * width(), x(), 1e9f};  // limit: along dir
    engine::detail::VisitAllObjects(
        false,
        [](engine::GameObject* o, void* p) {
            auto* c = static_cast<Ctx*>(p);
            const Ball* b = o->destroyQueued() ? nullptr : o->GetComponent<Ball>();
            if (!b) return true;
            const glm::vec3 q = b->transform().position();
            const float side = (q.x - c->x) * c->dir;  // how far ahead of the paddle's centre
            const float dz = std::fabs(q.z - c->z);
            if (side <= 0.0f) return true;
            const float gap = c->self->ballGap;
            // Limits as distances along dir from the board's middle (x * dir).
            if (dz < 0.5f * gap) c->limit = std::fmin(c->limit, q.x * c->dir - c->half - 0.5f * gap);
            if (dz < gap && c->self->wallInnerX > 0.0f)
                c->limit = std::fmin(c->limit, c->self->wallInnerX - c->half - gap);
            return true;
        },
        &ctx);
    return ctx.limit;
}

void Paddle::Place(float x) { targetX_ = ClampPaddleX(x, limit()); }

void Paddle::FixedUpdate() {
    // Towards the target at no more than maxSpeed: the kinematic body pushes what it meets, and a
    // push from a paddle moving at any speed could throw a ball through a wall.
    glm::vec3 p = transform().position();
    targetX_ = ClampPaddleX(targetX_, limit());
    const float step = maxSpeed * Time::fixedDeltaTime;
    const float dx = targetX_ - p.x;
    if (dx == 0.0f) return;
    float to = p.x + (dx > step ? step : (dx < -step ? -step : dx));
    const float dir = dx > 0.0f ? 1.0f : -1.0f;
    const float guard = CrushLimit(dir);  // how far along dir the paddle may go
    if (to * dir > guard) to = dir * std::fmax(p.x * dir, guard);
    if (to == p.x) return;
    p.x = to;
    if (auto* rb = GetComponent<engine::Rigidbody>(); rb && rb->isKinematic && rb->enabled())
        rb->MovePosition(p);
    else
        transform().SetPosition(p);
}

void Paddle::MoveTo(float x) { Place(x); }

void Paddle::Update() {
    // Held behind the exit panel or the time stop after it: the paddle stays.
    if (Time::timeScale <= 0.0f) {
        if (Input::GetMouseButtonUp(0) && isFirstTap) isFirstTap = false;
        return;
    }
    if (Input::GetMouseButton(0) && !isFirstTap) {
        glm::vec3 hit;
        if (PointerOnPlane(transform().position().y, hit)) Place(hit.x);
    }
    if (Input::GetMouseButtonUp(0) && isFirstTap) isFirstTap = false;

    float dir = 0.0f;
    if (Input::GetKey("left") || Input::GetKey("a")) dir -= 1.0f;
    if (Input::GetKey("right") || Input::GetKey("d")) dir += 1.0f;
    if (dir != 0.0f) {
        // From where the paddle is heading, so that frames between physics steps add up.
        Place(targetX_ + dir * keySpeed * Time::deltaTime);
    }
}

void Paddle::Reflect(engine::TypeBuilder<Paddle>& t) {
    t.Op("MoveTo", &Paddle::MoveTo);
    t.Field("freedom", &Paddle::freedom);
    t.Field("isFirstTap", &Paddle::isFirstTap);
    t.Field("keySpeed", &Paddle::keySpeed);
    t.Field("wallInnerX", &Paddle::wallInnerX);
    t.Field("ballGap", &Paddle::ballGap);
    t.Get("limit", [](const Paddle& p) { return p.limit(); });
    t.Field("maxSpeed", &Paddle::maxSpeed);
    t.Get("x", [](const Paddle& p) { return p.x(); });
    t.Get("targetX", [](const Paddle& p) { return p.targetX(); });
    t.Get("width", [](const Paddle& p) { return p.width(); });
    t.Get("scale", [](const Paddle& p) { return p.transform().localScale(); });
}

// ---- Block -------------------------------------------------------------------------------------------

void Block::OnCollisionExit(const engine::Collision& c) {
    if (hit) return;
    hit = true;
    // 1. The combo points.
    if (GameBreakManager* m = GameBreakManager::instance.get())
        m->SetScore(ComboPoints(GameBreakManager::is_touched, GameBreakManager::touch_count));
    GameBreakManager::touch_count += 1;
    GameBreakManager::is_touched = true;
    // 2. No further hits; the wobble plays.
    if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
    partingVelocity_ = c.relativeVelocity;
    wobbleLeft = 0.0f;
    if (auto* anim = GetComponent<engine::Animation>()) {
        anim->Play();
        if (const engine::AnimationState* s = anim->GetState("Woggle")) wobbleLeft = s->length;
    }
    // 3. and 4. in the frame steps that follow (a zero-length wobble ends on the next one).
    if (wobbleLeft <= 0.0f) wobbleLeft = 1e-6f;
}

void Block::Update() {
    if (wobbleLeft > 0.0f) {
        wobbleLeft -= Time::deltaTime;
        if (wobbleLeft <= 0.0f) {
            wobbleLeft = 0.0f;
            if (FallDown) {
                velocity = partingVelocity_ * engine::Random::Range(1.0f, 2.0f) + glm::vec3(0.0f, 0.0f, -30.0f);
            } else {
                SetRenderersEnabled(gameObject(), false);
            }
        }
    }
    if (FallDown && velocity != glm::vec3(0.0f) && !BlockIsDestroyed)
        transform().SetPosition(transform().position() + velocity * Time::deltaTime);
}

void Block::OnBecameInvisible() {
    if (hit) BlockIsDestroyed = true;
}

void Block::Reflect(engine::TypeBuilder<Block>& t) {
    t.Field("FallDown", &Block::FallDown);
    t.Field("BlockIsDestroyed", &Block::BlockIsDestroyed);
    t.Field("velocity", &Block::velocity);
    t.Field("hit", &Block::hit);
    t.Field("wobbleLeft", &Block::wobbleLeft);
    t.Get("position", [](const Block& b) { return b.transform().position(); });
}

// ---- Ball --------------------------------------------------------------------------------------------

glm::vec3 Ball::velocity() const {
    auto* rb = GetComponent<engine::Rigidbody>();
    return rb ? rb->velocity() : glm::vec3(0.0f);
}

void Ball::SetVelocity(glm::vec3 v) {
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetVelocity(v);
}

void Ball::LaunchWith(bool usePointer) {
    const glm::vec3 fallback(engine::Random::Range(-1.0f, 1.0f), 0.0f, std::fabs(engine::Random::Range(0.0f, 1.0f)));
    const glm::vec3 from = transform().position();
    glm::vec3 hit(0.0f);
    const bool onPlane = usePointer && PointerOnPlane(from.y, hit);
    SetVelocity(LaunchVelocity(from, hit, onPlane, fallback, MinimumSpeed));
    hasBeenLaunched = true;
}

void Ball::Launch() { LaunchWith(true); }
void Ball::LaunchRandom() { LaunchWith(false); }

void Ball::Update() {
    if (!hasBeenLaunched) return;
    glm::vec3 v = velocity();
    if (ApplySpeedRule(v, limits())) SetVelocity(v);
}

void Ball::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->name == "Bottom") {
        engine::Destroy(gameObject());
    }
}

void Ball::Reflect(engine::TypeBuilder<Ball>& t) {
    t.Op("Launch", &Ball::Launch);
    t.Op("LaunchRandom", &Ball::LaunchRandom);
    t.Op("SetVelocity", &Ball::SetVelocity);
    t.Field("MinimumSpeed", &Ball::MinimumSpeed);
    t.Field("MaximumSpeed", &Ball::MaximumSpeed);
    t.Field("MinimumVerticalMovement", &Ball::MinimumVerticalMovement);
    t.Field("hasBeenLaunched", &Ball::hasBeenLaunched);
    t.Get("position", [](const Ball& b) { return b.transform().position(); });
    t.Get("velocity", [](const Ball& b) { return b.velocity(); });
}

}  // namespace breaker
