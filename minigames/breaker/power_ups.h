// The breaker's power-ups and the drop that makes them.
//
// PowerUpBase: falls down the board at DropSpeed; when the object named "Paddle" enters its
// trigger, the concrete power-up's OnPickup runs, its collider and renderers go off (it keeps
// falling, hidden, until the scene ends) and its sound plays at the current time scale's pitch.
// Anything else entering the trigger is ignored.
//
// ChangeSize: the paddle's local scale += SizeIncrease, each axis at least MinimalPaddleSize; it
// lasts until the scene ends.
// ChangeSpeed: a slow motion of the whole game (one at a time, application-wide through
// IsEffectAlreadyInProgress): the time scale eases from 1 to WantedTimeScale over BeginLength,
// stays for EffectLength and eases back over EndLength (real seconds). While the game is held
// behind its exit panel (GameBreakManager::IsHeld) the effect neither advances nor touches the
// time scale, so it never lifts that pause; and when its object goes with the scene mid-effect,
// the flag is cleared, so the next slow motion works.
// ExtraBall: a new ball from BallPrefab at the power-up, launched at once.
// DropPowerUpOnHit (on blocks): when a contact with the block begins, one coin to the game and a
// power-up from effect_obj at the block (once per block).
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "minigames/breaker/breaker_rules.h"

namespace breaker {

class PowerUpBase : public engine::Component {
public:
    float DropSpeed = 5.0f;
    engine::AudioClipPtr Sound;
    bool pickedUp = false;

    virtual void OnPickup() {}
    virtual PowerUpKind kind() const = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

class ChangeSize : public PowerUpBase {
    WT_COMPONENT(ChangeSize)
public:
    glm::vec3 SizeIncrease{0.0f};
    glm::vec3 MinimalPaddleSize{0.4f, 1.0f, 0.4f};

    void OnPickup() override;
    PowerUpKind kind() const override {
        return SizeIncrease.x < 0.0f ? PowerUpKind::Shrink : PowerUpKind::Grow;
    }
    static void Reflect(engine::TypeBuilder<ChangeSize>& t);
};

class ChangeSpeed : public PowerUpBase {
    WT_COMPONENT(ChangeSpeed)
public:
    static inline bool IsEffectAlreadyInProgress = false;
    float WantedTimeScale = 0.5f;
    float EffectLength = 2.0f;
    float BeginLength = 0.8f;
    float EndLength = 0.4f;
    float deltaTime = 0.0f;
    float previousTime = 0.0f;

    bool running = false;  // this power-up's slow motion is under way
    int phase = 0;         // 0 none, 1 slowing down, 2 holding, 3 speeding up, 4 done

    void OnPickup() override;
    PowerUpKind kind() const override { return PowerUpKind::SlowMotion; }
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<ChangeSpeed>& t);
    static void ResetStatics() { IsEffectAlreadyInProgress = false; }

private:
    engine::Coroutine SlowMotion();
};

class ExtraBall : public PowerUpBase {
    WT_COMPONENT(ExtraBall)
public:
    std::string BallPrefab;  // the ball's template name

    void OnPickup() override;
    PowerUpKind kind() const override { return PowerUpKind::ExtraBall; }
    static void Reflect(engine::TypeBuilder<ExtraBall>& t);
};

class DropPowerUpOnHit : public engine::Component {
    WT_COMPONENT(DropPowerUpOnHit)
public:
    std::string effect_obj;  // the power-up's template name
    bool dropped = false;

    void OnCollisionEnter(const engine::Collision& c) override;
    static void Reflect(engine::TypeBuilder<DropPowerUpOnHit>& t);
};

}  // namespace breaker
