#include "minigames/piano/piano_samples.h"

#include <utility>

#include "engine/audio/synth.h"

namespace piano::PianoSamples {
namespace {
using namespace engine::synth;

// Clean at both ends: no sub-sonic or DC content, nothing near the top, a soft first millisecond
// and a tail that reaches zero.
engine::AudioClipPtr Finish(const char* name, Buffer b, float fundamental, float topHz) {
    HighPass(b, fundamental * 0.5f, 2);
    LowPass(b, topHz, 2);
    FadeIn(b, 0.001f);
    FadeOut(b, 0.04f);
    Normalize(b, 0.9f);
    return ToClip(name, std::move(b));
}

// A sine partial of `hz` at `level`, decaying with `halfLife`.
void AddPartial(Buffer& out, float hz, float level, float halfLife, float seconds) {
    Buffer p = Tone(Wave::Sine, hz, seconds, level);
    ApplyDecay(p, halfLife, 0.0015f);
    MixInto(out, p);
}

engine::AudioClipPtr MakeGrand() {
    StringParams params;
    params.brightness = 1.1f;
    params.thump = 0.05f;
    params.maxPartials = 20;
    return Finish("piano_grand", StruckString(kGrandHz, 3.2f, params), kGrandHz, 9000.0f);
}

engine::AudioClipPtr MakeMusicBox() {
    const float f = kMusicBoxHz;
    const float seconds = 3.0f;
    Buffer out = Silence(seconds);
    AddPartial(out, f, 1.0f, 0.7f, seconds);
    AddPartial(out, f * 2.0f, 0.18f, 0.35f, seconds);
    AddPartial(out, f * 5.4f, 0.22f, 0.09f, seconds);  // the tine's bright, quickly gone overtone
    AddPartial(out, f * 8.9f, 0.08f, 0.04f, seconds);
    return Finish("piano_music_box", std::move(out), f, 8000.0f);
}

engine::AudioClipPtr MakeMarimba() {
    const float f = kMarimbaHz;
    const float seconds = 1.8f;
    Buffer out = Silence(seconds);
    AddPartial(out, f, 1.0f, 0.3f, seconds);
    AddPartial(out, f * 3.93f, 0.35f, 0.07f, seconds);  // the bar's tuned overtone
    AddPartial(out, f * 9.2f, 0.1f, 0.02f, seconds);
    return Finish("piano_marimba", std::move(out), f, 7000.0f);
}
}  // namespace

// Made on first use and kept: the clips never change, and rendering them takes a moment.
engine::AudioClipPtr Grand() {
    static const engine::AudioClipPtr clip = MakeGrand();
    return clip;
}
engine::AudioClipPtr MusicBox() {
    static const engine::AudioClipPtr clip = MakeMusicBox();
    return clip;
}
engine::AudioClipPtr Marimba() {
    static const engine::AudioClipPtr clip = MakeMarimba();
    return clip;
}

}  // namespace piano::PianoSamples
