/*
 * Builds five short effects in code, with no audio files to load. Each function layers bells,
 * tones or noise into a local buffer, normalises it and turns it into a named clip. A
 * function-local static holds the clip, so the synthesis runs on the first call only and later
 * calls return the same shared pointer.
 */
#include "visit/visit_sounds.h"

#include "engine/audio/synth.h"

namespace visit::VisitSounds {

namespace s = engine::synth;

namespace {
// The third Bell argument scales with the length, so a 0.6 s note gets 0.21.
s::Buffer Note(float midi, float seconds, float gain) {
    s::Buffer b = s::Bell(s::MidiToHz(midi), seconds, seconds * 0.35f);
    s::Scale(b, gain);
    return b;
}
}  // namespace

engine::AudioClipPtr TaskInfo() {
    static engine::AudioClipPtr clip = [] {
        s::Buffer b = Note(79, 0.5f, 0.5f);
        s::Normalize(b, 0.45f);
        return s::ToClip("visit_taskinfo", std::move(b));
    }();
    return clip;
}

engine::AudioClipPtr TaskEnd() {
    static engine::AudioClipPtr clip = [] {
        s::Buffer out;
        // MIDI notes starting 0.09 s apart: 0, 0.09, 0.18 and 0.27 s. Each is asked to last 0.6 s,
        // so they ring over one another.
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            s::MixInto(out, Note(notes[i], 0.6f, 0.5f), 1.0f, std::size_t(float(i) * 0.09f * s::kRate));
        // Normalise after mixing, since overlapping notes add up.
        s::Normalize(out, 0.55f);
        return s::ToClip("visit_taskend", std::move(out));
    }();
    return clip;
}

engine::AudioClipPtr GameOver() {
    static engine::AudioClipPtr clip = [] {
        s::Buffer out;
        const float notes[] = {67, 63, 58};
        for (int i = 0; i < 3; ++i) {
            s::Buffer t = s::Tone(s::Wave::Triangle, s::MidiToHz(notes[i]), 0.35f, 0.5f);
            s::ApplyDecay(t, 0.2f);
            // 0.35 s tones every 0.22 s overlap by 0.13 s.
            s::MixInto(out, t, 1.0f, std::size_t(float(i) * 0.22f * s::kRate));
        }
        s::FadeOut(out, 0.05f);
        s::Normalize(out, 0.5f);
        return s::ToClip("visit_gameover", std::move(out));
    }();
    return clip;
}

engine::AudioClipPtr Munch() {
    static engine::AudioClipPtr clip = [] {
        s::Buffer out;
        for (int i = 0; i < 3; ++i) {
            // The second argument changes per bite: 17, 18, 19.
            s::Buffer n = s::Noise(0.07f, 17u + unsigned(i), 0.6f);
            s::LowPass(n, 1800.0f, 2);
            s::ApplyDecay(n, 0.025f);
            // Bites of 0.07 s every 0.12 s leave 0.05 s gaps.
            s::MixInto(out, n, 1.0f, std::size_t(float(i) * 0.12f * s::kRate));
        }
        s::Normalize(out, 0.45f);
        return s::ToClip("visit_munch", std::move(out));
    }();
    return clip;
}

engine::AudioClipPtr Found() {
    static engine::AudioClipPtr clip = [] {
        s::Buffer out = Note(88, 0.4f, 0.5f);
        // Enters 0.08 s later and at lower gain, 0.4 against 0.5.
        s::MixInto(out, Note(93, 0.5f, 0.4f), 1.0f, std::size_t(0.08f * s::kRate));
        s::Normalize(out, 0.45f);
        return s::ToClip("visit_found", std::move(out));
    }();
    return clip;
}

}  // namespace visit::VisitSounds
