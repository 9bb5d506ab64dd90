/*
 * Synthesises the hub's sound clips in code: each function fills a sample buffer with noise, a
 * sweep or bells, sets its level and turns it into a named clip. The clip is kept in a
 * function-local static, so the synthesis runs on the first call and later calls return the same
 * clip.
 */
#include "hub/hub_sounds.h"

#include <array>

#include "engine/audio/synth.h"

namespace hub {

namespace s = engine::synth;

engine::AudioClipPtr HubSounds::Whoosh() {
    static engine::AudioClipPtr clip;
    if (clip) return clip;
    s::Buffer b = s::Noise(0.9f, 7, 0.5f);
    s::LowPass(b, 900.0f, 2);
    s::Adsr env{0.35f, 0.2f, 0.6f, 0.35f};
    s::ApplyAdsr(b, env, 0.55f);
    s::Normalize(b, 0.35f);
    return clip = s::ToClip("hub_whoosh", std::move(b));
}

engine::AudioClipPtr HubSounds::FamilyCall(int tag) {
    static std::array<engine::AudioClipPtr, 7> clips;
    // An out-of-range tag falls back to voice 0, so -1 and 7 both return tag 0's clip. This must
    // come before the two arrays are indexed.
    if (tag < 0 || tag >= 7) tag = 0;
    if (clips[size_t(tag)]) return clips[size_t(tag)];
    // from Hz, to Hz, seconds, wave: each family's voice
    struct Voice {
        float from, to, seconds;
        s::Wave wave;
    };
    static constexpr Voice voices[7] = {
        {140, 90, 0.35f, s::Wave::Saw},      {700, 520, 0.45f, s::Wave::Triangle},
        {900, 1300, 0.22f, s::Wave::Square}, {120, 80, 0.7f, s::Wave::Saw},
        {420, 620, 1.0f, s::Wave::Sine},     {160, 110, 0.8f, s::Wave::Saw},
        {300, 200, 0.45f, s::Wave::Square},
    };
    const Voice& v = voices[tag];
    s::Buffer b = s::Sweep(v.wave, v.from, v.to, v.seconds, 0.6f);
    s::LowPass(b, 2400.0f, 1);
    s::FadeIn(b, 0.03f);
    s::FadeOut(b, 0.12f);
    // Normalising last gives the families the same peak, however much the filter took away.
    s::Normalize(b, 0.4f);
    return clips[size_t(tag)] = s::ToClip("hub_call_" + std::to_string(tag), std::move(b));
}

engine::AudioClipPtr HubSounds::LevelUp() {
    static engine::AudioClipPtr clip;
    if (clip) return clip;
    // A rising C major arpeggio: MIDI 72, 76, 79, then 84, an octave above the first and held
    // longer.
    s::Buffer a = s::Bell(s::MidiToHz(72), 0.35f, 0.2f);
    s::Buffer b = s::Bell(s::MidiToHz(76), 0.35f, 0.2f);
    s::Buffer c = s::Bell(s::MidiToHz(79), 0.35f, 0.2f);
    s::Buffer d = s::Bell(s::MidiToHz(84), 0.8f, 0.4f);
    s::Buffer out = s::Concat({&a, &b, &c, &d});
    s::Normalize(out, 0.45f);
    return clip = s::ToClip("hub_levelup", std::move(out));
}

engine::AudioClipPtr HubSounds::Chime() {
    static engine::AudioClipPtr clip;
    if (clip) return clip;
    s::Buffer b = s::Bell(s::MidiToHz(81), 0.4f, 0.15f);
    s::Normalize(b, 0.3f);
    return clip = s::ToClip("hub_chime", std::move(b));
}

}  // namespace hub
