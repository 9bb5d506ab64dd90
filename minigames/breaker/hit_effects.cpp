/*
 * Gives feedback for contacts and for calls from other code: particles, sounds, colours, a camera
 * shake and a background flash. The three collision components act by themselves when a contact
 * begins, while the shaker and the flash wait for Shake or Flash to be called. Two of them also
 * touch shared state: the particle burst ends the manager's combo, and the pitched sound moves one
 * pitch common to all its instances.
 */
#include "minigames/breaker/hit_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/flow/coroutine.h"
#include "engine/object/static_reset.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "minigames/breaker/breaker_rules.h"
#include "minigames/breaker/game_break_manager.h"

namespace breaker {

using engine::Time;

WT_STATIC_RESET(PlaySoundOnHit_Pitch::ResetStatics);

// The combo is reset even when there is no particle system below this object, since the score
// depends on it and the burst is only for show.
void EmitParticlesOnHit::OnCollisionEnter(const engine::Collision&) {
    if (auto* ps = GetComponentInChildren<engine::ParticleSystem>()) ps->Emit(NumberOfParticles);
    ++bursts;
    GameBreakManager::touch_count = 0;
    GameBreakManager::is_touched = false;
}

void EmitParticlesOnHit::Reflect(engine::TypeBuilder<EmitParticlesOnHit>& t) {
    t.Field("NumberOfParticles", &EmitParticlesOnHit::NumberOfParticles);
    t.Field("bursts", &EmitParticlesOnHit::bursts);
}

void PlaySoundOnHit_Pitch::OnCollisionEnter(const engine::Collision&) {
    // The pitch moves before the sound plays, so the first hit after a reset sounds at 1.05 and
    // the next at 1.10 with the default step.
    pitch = NextPitch(pitch, PitchStep, MaxPitch);
    if (auto* s = GetComponent<engine::AudioSource>()) {
        s->pitch = pitch;
        if (Sound) s->PlayOneShot(Sound);
    }
}

void PlaySoundOnHit_Pitch::Reflect(engine::TypeBuilder<PlaySoundOnHit_Pitch>& t) {
    t.Field("PitchStep", &PlaySoundOnHit_Pitch::PitchStep);
    t.Field("MaxPitch", &PlaySoundOnHit_Pitch::MaxPitch);
    t.Get("pitch", [](const PlaySoundOnHit_Pitch&) { return PlaySoundOnHit_Pitch::pitch; });
}

void PlaySoundOnHit_Simple::OnCollisionEnter(const engine::Collision&) {
    ++plays;
    if (auto* s = GetComponent<engine::AudioSource>()) {
        // The sound follows the slow motion: at a time scale of 0.5 it plays at half pitch.
        s->pitch = Time::timeScale;
        if (Sound) s->PlayOneShot(Sound);
    }
}

void PlaySoundOnHit_Simple::Reflect(engine::TypeBuilder<PlaySoundOnHit_Simple>& t) {
    t.Field("plays", &PlaySoundOnHit_Simple::plays);
}

void RandomColor::Awake() {
    // The colour is drawn once and shared by the renderers, so a ball made of several parts stays
    // uniform.
    const glm::vec4 c(engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                      engine::Random::Range(0.0f, 1.0f), 1.0f);
    for (auto* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material.color = c;
}

// Adds to the velocity, so shakes in quick succession build up. The y part of power is ignored.
void ScreenShaker::Shake(glm::vec3 power) {
    velocity.x += power.x;
    velocity.z += power.z;
}

void ScreenShaker::Awake() { position = transform().position(); }

// Spring towards x = 0 and z = 0 with drag. The velocity is updated before the position, which
// keeps the swing steadier. From rest with velocity 1, drag 6 and dt 0.01, the velocity becomes
// 0.94 and the position 0.0094.
void ScreenShaker::Update() {
    const float dt = Time::deltaTime;
    velocity.x -= (position.x * Elasticity + velocity.x * Drag) * dt;
    velocity.z -= (position.z * Elasticity + velocity.z * Drag) * dt;
    position.x += velocity.x * dt;
    position.z += velocity.z * dt;
    glm::vec3 p = transform().position();
    transform().SetPosition({position.x, p.y, position.z});
}

void ScreenShaker::Reflect(engine::TypeBuilder<ScreenShaker>& t) {
    t.Op("Shake", &ScreenShaker::Shake);
    t.Field("Drag", &ScreenShaker::Drag);
    t.Field("Elasticity", &ScreenShaker::Elasticity);
    t.Field("position", &ScreenShaker::position);
    t.Field("velocity", &ScreenShaker::velocity);
}

void ScreenFlash::Awake() {
    // Taken once here and not in Flash, because a Flash during a blink would otherwise record the
    // flash colour as the one to restore.
    if (engine::Camera* cam = engine::Camera::main()) originalColor = cam->backgroundColor;
}

void ScreenFlash::Flash() {
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(Blink());
}

engine::Coroutine ScreenFlash::Blink() {
    for (int i = 0; i < 2; ++i) {
        if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = FlashColor;
        co_await engine::Wait(FlashDuration);
        if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = originalColor;
        // The wait between the two flashes; after the second there is nothing to wait for. At 0.05
        // each, the blink takes three waits, 0.15 in all.
        if (i == 0) co_await engine::Wait(FlashDuration);
    }
    running_ = {};
}

void ScreenFlash::Reflect(engine::TypeBuilder<ScreenFlash>& t) {
    t.Op("Flash", &ScreenFlash::Flash);
    t.Field("FlashDuration", &ScreenFlash::FlashDuration);
}

}  // namespace breaker
