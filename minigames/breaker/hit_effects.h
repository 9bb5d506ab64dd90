// The breaker's small feedback components, each on whichever scene object the scene puts it:
//
//   EmitParticlesOnHit      a contact begins: a burst of NumberOfParticles, and the combo ends
//                           (touch_count 0, is_touched false); on the paddle
//   PlaySoundOnHit_Pitch    a contact begins: the shared pitch rises by PitchStep (back to 1 past
//                           MaxPitch) and the sound plays at it; on the blocks
//   PlaySoundOnHit_Simple   a contact begins: the sound plays at the time scale's pitch; on the
//                           walls and the paddle
//   RandomColor             when created: a random opaque colour on its renderers; on extra balls
//   ScreenShaker            on the camera: a damped spring pulls x and z back to rest; Shake(power)
//   ScreenFlash             on the camera: Flash() blinks the background twice
//   ScreenShakerNotifier, ScreenFlashNotifier   markers
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace breaker {

class EmitParticlesOnHit : public engine::Component {
    WT_COMPONENT(EmitParticlesOnHit)
public:
    int NumberOfParticles = 30;
    int bursts = 0;  // for inspection

    void OnCollisionEnter(const engine::Collision& c) override;
    static void Reflect(engine::TypeBuilder<EmitParticlesOnHit>& t);
};

class PlaySoundOnHit_Pitch : public engine::Component {
    WT_COMPONENT(PlaySoundOnHit_Pitch)
public:
    engine::AudioClipPtr Sound;
    float PitchStep = 0.05f;
    float MaxPitch = 1.3f;
    static inline float pitch = 1.0f;

    void OnCollisionEnter(const engine::Collision& c) override;
    static void Reflect(engine::TypeBuilder<PlaySoundOnHit_Pitch>& t);
    static void ResetStatics() { pitch = 1.0f; }
};

class PlaySoundOnHit_Simple : public engine::Component {
    WT_COMPONENT(PlaySoundOnHit_Simple)
public:
    engine::AudioClipPtr Sound;
    int plays = 0;  // for inspection

    void OnCollisionEnter(const engine::Collision& c) override;
    static void Reflect(engine::TypeBuilder<PlaySoundOnHit_Simple>& t);
};

class RandomColor : public engine::Component {
    WT_COMPONENT(RandomColor)
public:
    void Awake() override;
    static void Reflect(engine::TypeBuilder<RandomColor>&) {}
};

class ScreenShaker : public engine::Component {
    WT_COMPONENT(ScreenShaker)
public:
    float Drag = 6.0f;
    float Elasticity = 200.0f;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};

    void Shake(glm::vec3 power);
    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<ScreenShaker>& t);
};

class ScreenFlash : public engine::Component {
    WT_COMPONENT(ScreenFlash)
public:
    float FlashDuration = 0.05f;
    glm::vec4 FlashColor{1.0f};
    glm::vec4 originalColor{0.0f};

    void Flash();
    void Awake() override;
    static void Reflect(engine::TypeBuilder<ScreenFlash>& t);

private:
    engine::Coroutine Blink();
    engine::CoroutineId running_;
};

class ScreenShakerNotifier : public engine::Component {
    WT_COMPONENT(ScreenShakerNotifier)
public:
    static void Reflect(engine::TypeBuilder<ScreenShakerNotifier>&) {}
};

class ScreenFlashNotifier : public engine::Component {
    WT_COMPONENT(ScreenFlashNotifier)
public:
    static void Reflect(engine::TypeBuilder<ScreenFlashNotifier>&) {}
};

}  // namespace breaker
