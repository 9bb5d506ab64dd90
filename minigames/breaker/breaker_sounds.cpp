/*
 * Synthesises the game's sounds in code instead of loading audio files. Each maker shapes one or
 * more buffers, sets the peak level and turns the result into a named clip. The public functions
 * at the end build their clip on the first call and return that same clip afterwards.
 */
#include "minigames/breaker/breaker_sounds.h"

#include <utility>

#include "engine/audio/synth.h"

namespace breaker::BreakerSounds {
namespace {
using namespace engine::synth;

// A bell gives the strike and a triangle wave of the same pitch the warmth; the closing fade
// avoids a click where the buffer is cut.
Buffer Note(float midi, float seconds, float halfLife) {
    const float hz = MidiToHz(midi);
    Buffer bell = Bell(hz, seconds, halfLife);
    Buffer warm = Tone(Wave::Triangle, hz, seconds, 0.3f);
    ApplyDecay(warm, halfLife, 0.002f);
    Buffer out = Mix({&bell, &warm});
    FadeOut(out, 0.01f);
    return out;
}

// Notes start every `step` seconds but sound for `ring`, so they overlap. For the start sound they
// begin at 0, 0.08 and 0.16 s and the last ends at about 0.61 s. Overlaps add up, so callers
// normalise afterwards.
Buffer Phrase(std::initializer_list<float> midis, float step, float ring, float halfLife) {
    Buffer out;
    std::size_t offset = 0;
    for (float m : midis) {
        Buffer n = Note(m, ring, halfLife);
        MixInto(out, n, 1.0f, offset);
        offset += SampleCount(step);
    }
    return out;
}

engine::AudioClipPtr MakeStart() {
    Buffer out = Phrase({67.0f, 72.0f, 79.0f}, 0.08f, 0.45f, 0.12f);  // G4 C5 G5
    Normalize(out, 0.45f);
    return ToClip("breaker_start", std::move(out));
}

engine::AudioClipPtr MakeFailed() {
    // The pitch falls from 440 to 150 Hz; the paddle's sweep rises instead.
    Buffer slide = Sweep(Wave::Triangle, 440.0f, 150.0f, 0.6f, 0.8f);
    ApplyDecay(slide, 0.3f, 0.005f);
    LowPass(slide, 2400.0f);
    Normalize(slide, 0.45f);
    FadeOut(slide, 0.05f);
    return ToClip("breaker_failed", std::move(slide));
}

engine::AudioClipPtr MakeBlock() {
    Buffer knock = Bell(740.0f, 0.16f, 0.03f);
    Buffer body = Tone(Wave::Sine, 370.0f, 0.16f, 0.6f);
    ApplyDecay(body, 0.035f, 0.001f);
    Buffer out = Mix({&knock, &body});
    LowPass(out, 4500.0f);
    Normalize(out, 0.35f);
    FadeOut(out, 0.01f);
    return ToClip("breaker_block", std::move(out));
}

engine::AudioClipPtr MakeWall() {
    Buffer thud = Tone(Wave::Sine, 180.0f, 0.08f, 0.8f);
    ApplyDecay(thud, 0.015f, 0.001f);
    Buffer click = Noise(0.02f, 7u, 0.3f);
    LowPass(click, 1800.0f);
    Buffer out = Mix({&thud, &click});
    Normalize(out, 0.25f);
    FadeOut(out, 0.01f);
    return ToClip("breaker_wall", std::move(out));
}

engine::AudioClipPtr MakePaddle() {
    Buffer boing = Sweep(Wave::Sine, 220.0f, 520.0f, 0.18f, 0.9f);
    ApplyDecay(boing, 0.06f, 0.002f);
    Normalize(boing, 0.35f);
    FadeOut(boing, 0.02f);
    return ToClip("breaker_paddle", std::move(boing));
}

engine::AudioClipPtr MakePickUp() {
    Buffer out = Phrase({84.0f, 88.0f, 91.0f, 96.0f}, 0.05f, 0.3f, 0.07f);
    Normalize(out, 0.4f);
    return ToClip("breaker_pickup", std::move(out));
}

}  // namespace

#define BREAKER_CACHED(Name)                                  \
    engine::AudioClipPtr Name() {                             \
        static const engine::AudioClipPtr clip = Make##Name(); \
        return clip;                                          \
    }
// Each name needs a matching Make function above.
BREAKER_CACHED(Start)
BREAKER_CACHED(Failed)
BREAKER_CACHED(Block)
BREAKER_CACHED(Wall)
BREAKER_CACHED(Paddle)
BREAKER_CACHED(PickUp)
#undef BREAKER_CACHED

}  // namespace breaker::BreakerSounds
