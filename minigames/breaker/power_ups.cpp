/*
 * Makes power-ups fall, applies them when the paddle catches them, and lets blocks drop them.
 * DropPowerUpOnHit creates the falling object, PowerUpBase moves it and detects the catch, and the
 * derived class does its own work in OnPickup. A caught object is hidden and not destroyed here,
 * since its sound and, for ChangeSpeed, its coroutine still run on it. The slow motion shares the
 * global time scale with GameBreakManager and pauses while the game is held.
 */
#include "minigames/breaker/power_ups.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/flow/coroutine.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/physics/collider.h"
#include "engine/render/scene/renderer_component.h"
#include "engine/time/time.h"
#include "minigames/breaker/board_pieces.h"
#include "minigames/breaker/game_break_manager.h"

namespace breaker {

using engine::Time;

WT_STATIC_RESET(ChangeSpeed::ResetStatics);

// ---- PowerUpBase -----------------------------------------------------------------------------------

void PowerUpBase::Awake() {
    // The source is meant to sound on the catch, so it must not play when the power-up appears.
    if (auto* s = GetComponent<engine::AudioSource>()) s->playOnAwake = false;
}

// Moves by scaled time, so drops slow down with the slow motion and stand still while time is
// stopped.
void PowerUpBase::Update() {
    transform().SetPosition(transform().position() + glm::vec3(0.0f, 0.0f, -DropSpeed) * Time::deltaTime);
}

void PowerUpBase::OnTriggerEnter(engine::Collider* other) {
    // The paddle is recognised by its object name, so renaming it would make the power-ups
    // uncatchable. The pickedUp test keeps a second contact from applying the effect twice.
    if (pickedUp || !other || other->gameObject()->name != "Paddle") return;
    pickedUp = true;
    OnPickup();
    if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
    SetRenderersEnabled(gameObject(), false);
    if (auto* s = GetComponent<engine::AudioSource>()) {
        s->pitch = Time::timeScale;
        if (Sound) s->PlayOneShot(Sound);
    }
}

// ---- ChangeSize ------------------------------------------------------------------------------------

void ChangeSize::OnPickup() {
    // The new scale is worked out from the present one, so several catches add to each other, and
    // no timer here undoes them.
    Paddle* paddle = Paddle::instance.get();
    if (!paddle) return;
    engine::Transform& t = paddle->transform();
    t.SetLocalScale(ResizedPaddle(t.localScale(), SizeIncrease, MinimalPaddleSize));
}

void ChangeSize::Reflect(engine::TypeBuilder<ChangeSize>& t) {
    t.Field("SizeIncrease", &ChangeSize::SizeIncrease);
    t.Field("MinimalPaddleSize", &ChangeSize::MinimalPaddleSize);
    t.Get("DropSpeed", [](const ChangeSize& p) { return p.DropSpeed; });
    t.Get("pickedUp", [](const ChangeSize& p) { return p.pickedUp; });
    t.Get("kind", [](const ChangeSize& p) { return std::string(PowerUpName(p.kind())); });
}

// ---- ChangeSpeed -----------------------------------------------------------------------------------

void ChangeSpeed::Update() {
    // The base call keeps the power-up falling. The real clock is used for the effect because
    // Time::deltaTime shrinks with the very time scale that the effect lowers, which would stretch
    // its length.
    PowerUpBase::Update();
    const float now = Time::realtimeSinceStartup;
    deltaTime = now - previousTime;
    previousTime = now;
}

void ChangeSpeed::OnPickup() {
    // A catch during a running slow motion neither restarts nor extends it.
    if (IsEffectAlreadyInProgress) return;
    StartCoroutine(SlowMotion());
}

namespace {
// Play is held behind the exit panel: the slow motion waits and leaves the time scale alone.
bool GameHeld() {
    GameBreakManager* m = GameBreakManager::instance.get();
    return m && m->IsHeld();
}
}  // namespace

// Runs in three phases: ease down to WantedTimeScale, stay there for EffectLength, ease back to 1.
// Each phase counts its own t from 0, and a phase of length 0 is skipped, so its division is not
// reached.
engine::Coroutine ChangeSpeed::SlowMotion() {
    IsEffectAlreadyInProgress = true;
    running = true;
    phase = 1;
    float t = 0.0f;
    while (t < BeginLength) {
        if (!GameHeld()) {
            t += deltaTime;
            // The ease runs from 1 to 0, so the scale goes from 1 down to WantedTimeScale. With a
            // wanted scale of 0.5, an ease value of 0.5 gives 0.75.
            Time::timeScale = Lerp(WantedTimeScale, 1.0f, EaseInOut(1.0f, 0.0f, t / BeginLength));
        }
        // The wait stands outside the held test, as the loop would otherwise spin without end
        // while the game is held.
        co_await engine::NextFrame();
    }
    phase = 2;
    t = 0.0f;
    while (t < EffectLength) {
        if (!GameHeld()) t += deltaTime;
        co_await engine::NextFrame();
    }
    phase = 3;
    t = 0.0f;
    while (t < EndLength) {
        if (!GameHeld()) {
            t += deltaTime;
            Time::timeScale = Lerp(WantedTimeScale, 1.0f, EaseInOut(0.0f, 1.0f, t / EndLength));
        }
        co_await engine::NextFrame();
    }
    phase = 4;
    running = false;
    IsEffectAlreadyInProgress = false;
}

void ChangeSpeed::OnDestroy() {
    // The effect ends with its object (a restart or leaving mid-effect): the flag must not stay set.
    if (running) {
        running = false;
        IsEffectAlreadyInProgress = false;
    }
}

void ChangeSpeed::Reflect(engine::TypeBuilder<ChangeSpeed>& t) {
    t.Field("WantedTimeScale", &ChangeSpeed::WantedTimeScale);
    t.Field("EffectLength", &ChangeSpeed::EffectLength);
    t.Field("BeginLength", &ChangeSpeed::BeginLength);
    t.Field("EndLength", &ChangeSpeed::EndLength);
    t.Get("DropSpeed", [](const ChangeSpeed& p) { return p.DropSpeed; });
    t.Get("pickedUp", [](const ChangeSpeed& p) { return p.pickedUp; });
    t.Get("kind", [](const ChangeSpeed& p) { return std::string(PowerUpName(p.kind())); });
    t.Field("running", &ChangeSpeed::running);
    t.Field("phase", &ChangeSpeed::phase);
    t.Get("IsEffectAlreadyInProgress", [](const ChangeSpeed&) { return ChangeSpeed::IsEffectAlreadyInProgress; });
}

// ---- ExtraBall -------------------------------------------------------------------------------------

void ExtraBall::OnPickup() {
    engine::GameObject* go = engine::Templates::Instantiate(BallPrefab, transform().position(),
                                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!go) return;
    if (Ball* ball = go->GetComponent<Ball>()) ball->Launch();
}

void ExtraBall::Reflect(engine::TypeBuilder<ExtraBall>& t) {
    t.Field("BallPrefab", &ExtraBall::BallPrefab);
    t.Get("DropSpeed", [](const ExtraBall& p) { return p.DropSpeed; });
    t.Get("pickedUp", [](const ExtraBall& p) { return p.pickedUp; });
    t.Get("kind", [](const ExtraBall& p) { return std::string(PowerUpName(p.kind())); });
}

// ---- DropPowerUpOnHit ------------------------------------------------------------------------------

void DropPowerUpOnHit::OnCollisionEnter(const engine::Collision&) {
    // A block without a template drops nothing and earns no coin, and later contacts with the same
    // block are ignored.
    if (dropped || effect_obj.empty()) return;
    dropped = true;
    // The coin is earned when the drop appears, whether or not the paddle catches it.
    if (GameBreakManager* m = GameBreakManager::instance.get()) m->SetCoin(1);
    engine::Templates::Instantiate(effect_obj, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void DropPowerUpOnHit::Reflect(engine::TypeBuilder<DropPowerUpOnHit>& t) {
    t.Field("effect_obj", &DropPowerUpOnHit::effect_obj);
    t.Field("dropped", &DropPowerUpOnHit::dropped);
}

}  // namespace breaker
