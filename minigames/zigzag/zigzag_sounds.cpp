/*
 * Synthesises the game's short effects in memory from noise, sweeps and bell notes, without sound
 * files. Each public function keeps its clip in a function-local static, so the first call does
 * the work and later calls return the same clip. Phrase lays notes into one buffer, Swish makes
 * both turn sounds, and Make levels, fades and names the rest.
 */
#include "minigames/zigzag/zigzag_sounds.h"

#include <initializer_list>
#include <utility>

#include "engine/audio/synth.h"

namespace zigzag::Sounds {
namespace {
using namespace engine::synth;

// Notes start step seconds apart but ring longer, so they overlap. For the gold coin they start at
// 0, 0.05, 0.10 and 0.15 and ring 0.35, which makes about 0.5 seconds in all.
Buffer Phrase(std::initializer_list<float> midis, float step, float ring, float halfLife) {
    Buffer out;
    std::size_t offset = 0;
    for (float m : midis) {
        Buffer n = Bell(MidiToHz(m), ring, halfLife);
        MixInto(out, n, 1.0f, offset);
        offset += SampleCount(step);
    }
    return out;
}

engine::AudioClipPtr Swish(const char* name, float from, float to) {
    // The two filters keep the noise between about 1500 and 6000 Hz, so it reads as air over the
    // tone.
    Buffer air = Noise(0.12f, 7, 0.6f);
    HighPass(air, 1500.0f);
    LowPass(air, 6000.0f);
    ApplyDecay(air, 0.04f, 0.01f);
    Buffer tone = Sweep(Wave::Triangle, from, to, 0.1f, 0.4f);
    ApplyDecay(tone, 0.03f, 0.003f);
    Buffer out = Mix({&air, &tone});
    Normalize(out, 0.3f);
    FadeOut(out, 0.01f);
    return ToClip(name, std::move(out));
}

engine::AudioClipPtr Make(const char* name, Buffer b, float peak) {
    Normalize(b, peak);
    // Fading last brings the end down to silence, so the clip does not click when it stops.
    FadeOut(b, 0.01f);
    return ToClip(name, std::move(b));
}
}  // namespace

engine::AudioClipPtr TurnA() {
    static const engine::AudioClipPtr c = Swish("zigzag_turn_a", 520.0f, 880.0f);
    return c;
}
engine::AudioClipPtr TurnB() {
    static const engine::AudioClipPtr c = Swish("zigzag_turn_b", 600.0f, 1000.0f);
    return c;
}
engine::AudioClipPtr Gem() {
    static const engine::AudioClipPtr c = Make("zigzag_gem", Phrase({88.0f, 95.0f}, 0.06f, 0.3f, 0.08f), 0.4f);
    return c;
}
engine::AudioClipPtr Gold() {
    static const engine::AudioClipPtr c =
        Make("zigzag_gold", Phrase({84.0f, 88.0f, 91.0f, 96.0f}, 0.05f, 0.35f, 0.1f), 0.45f);
    return c;
}
engine::AudioClipPtr LevelUp() {
    static const engine::AudioClipPtr c =
        Make("zigzag_levelup", Phrase({72.0f, 76.0f, 79.0f, 84.0f, 88.0f}, 0.07f, 0.5f, 0.14f), 0.5f);
    return c;
}
engine::AudioClipPtr Crash() {
    static const engine::AudioClipPtr c = [] {
        Buffer n = Noise(0.5f, 11, 1.0f);
        LowPass(n, 900.0f, 2);
        ApplyDecay(n, 0.12f, 0.002f);
        Buffer thud = Sweep(Wave::Sine, 160.0f, 50.0f, 0.4f, 0.9f);
        ApplyDecay(thud, 0.1f, 0.002f);
        return Make("zigzag_crash", Mix({&n, &thud}), 0.6f);
    }();
    return c;
}
engine::AudioClipPtr GameOver() {
    static const engine::AudioClipPtr c = [] {
        Buffer b = Phrase({67.0f, 63.0f, 60.0f, 55.0f}, 0.18f, 0.7f, 0.2f);
        LowPass(b, 4000.0f);
        return Make("zigzag_gameover", std::move(b), 0.5f);
    }();
    return c;
}

}  // namespace zigzag::Sounds
