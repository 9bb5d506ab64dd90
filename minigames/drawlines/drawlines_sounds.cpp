/*
 * Synthesizes the puzzle's effects in code. Each builder shapes a waveform, normalizes it, fades
 * its tail and turns it into a clip, which a function-local static keeps, so synthesis runs only
 * on the first request and later callers share the result.
 */
#include "minigames/drawlines/drawlines_sounds.h"

#include <utility>

#include "engine/audio/synth.h"

namespace drawlines::DrawLineSounds {
namespace {
using namespace engine::synth;

engine::AudioClipPtr MakeBubble() {
    Buffer pop = Sweep(Wave::Sine, 520.0f, 880.0f, 0.07f, 0.8f);
    ApplyDecay(pop, 0.025f, 0.001f);
    LowPass(pop, 4000.0f);
    Normalize(pop, 0.25f);
    FadeOut(pop, 0.01f);
    return ToClip("drawlines_bubble", std::move(pop));
}

engine::AudioClipPtr MakeConnected() {
    Buffer a = Bell(MidiToHz(79.0f), 0.5f, 0.12f);
    Buffer b = Bell(MidiToHz(84.0f), 0.5f, 0.14f);
    Buffer out;
    MixInto(out, a, 1.0f, 0);
    // The second note is five semitones higher and enters 0.07 seconds after the first, so the
    // pair is heard as a rise.
    MixInto(out, b, 1.0f, SampleCount(0.07f));
    Normalize(out, 0.45f);
    FadeOut(out, 0.02f);
    return ToClip("drawlines_connected", std::move(out));
}

engine::AudioClipPtr MakeLocked() {
    Buffer thud = Tone(Wave::Triangle, 160.0f, 0.15f, 0.7f);
    ApplyDecay(thud, 0.04f, 0.002f);
    Normalize(thud, 0.35f);
    FadeOut(thud, 0.01f);
    return ToClip("drawlines_locked", std::move(thud));
}
}  // namespace

engine::AudioClipPtr Bubble() {
    static const engine::AudioClipPtr clip = MakeBubble();
    return clip;
}
engine::AudioClipPtr Connected() {
    static const engine::AudioClipPtr clip = MakeConnected();
    return clip;
}
engine::AudioClipPtr Locked() {
    static const engine::AudioClipPtr clip = MakeLocked();
    return clip;
}

}  // namespace drawlines::DrawLineSounds
