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

// ---- Paddle ------------------------------------------------------------------------------------------

void Paddle::Awake() {
    instance = this;
    targetX_ = transform().position().x;
}

void Paddle::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

float Paddle::x() const { return targetX_; }

float Paddle::width() const {
    float w = 0.0f;
    if (auto* box = GetComponent<engine::BoxCollider>()) w = box->size.x;
    if (auto* cap = GetComponent<engine::CapsuleCollider>()) w = cap->height;
    return w * std::fabs(transform().lossyScale().x);
}

void Paddle::Place(float x) {
    x = ClampPaddleX(x, freedom);
    targetX_ = x;
    glm::vec3 p = transform().position();
    if (p.x == x) return;
    p.x = x;
    // The kinematic body moves there in the next physics step, pushing what it meets; the
    // transform follows at once so the frame sees where the paddle is going.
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
    t.Get("x", [](const Paddle& p) { return p.x(); });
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
                for (auto* r : gameObject()->GetComponentsInChildren<engine::RendererComponent>())
                    r->SetEnabled(false);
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
    if (other && other->gameObject()->name == "Bottom") engine::Destroy(gameObject());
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
