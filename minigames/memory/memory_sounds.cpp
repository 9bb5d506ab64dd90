#include "minigames/memory/memory_sounds.h"

#include <utility>

#include "engine/audio/synth.h"

namespace memory::MemorySounds {
namespace {
using namespace engine::synth;

// A soft mallet note: a bell over a little triangle.
Buffer Note(float midi, float seconds, float halfLife) {
    const float hz = MidiToHz(midi);
    Buffer bell = Bell(hz, seconds, halfLife);
    Buffer warm = Tone(Wave::Triangle, hz, seconds, 0.4f);
    ApplyDecay(warm, halfLife, 0.002f);
    Buffer out = Mix({&bell, &warm});
    FadeOut(out, 0.01f);
    return out;
}
}  // namespace

engine::AudioClipPtr Deal() {
    // A card sliding onto felt: filtered noise that swells and dies.
    Buffer out = Noise(0.12f, 0x5EED01u, 1.0f);
    LowPass(out, 2600.0f, 2);
    HighPass(out, 500.0f);
    ApplyAdsr(out, {0.03f, 0.06f, 0.0f, 0.02f}, 0.09f);
    Normalize(out, 0.25f);
    FadeOut(out, 0.005f);
    return ToClip("memory_deal", std::move(out));
}

engine::AudioClipPtr Uncover() {
    // A crisp flick of card stock.
    Buffer snap = Noise(0.05f, 0x5EED02u, 1.0f);
    HighPass(snap, 1800.0f);
    ApplyDecay(snap, 0.008f, 0.0008f);
    Buffer body = Tone(Wave::Sine, 520.0f, 0.05f, 0.5f);
    ApplyDecay(body, 0.01f, 0.001f);
    Buffer out = Mix({&snap, &body});
    Normalize(out, 0.3f);
    FadeOut(out, 0.004f);
    return ToClip("memory_uncover", std::move(out));
}

engine::AudioClipPtr FoundPair() {
    Buffer out;
    std::size_t offset = 0;
    for (float m : {76.0f, 79.0f, 84.0f}) {  // E5 G5 C6
        Buffer n = Note(m, 0.45f, 0.12f);
        MixInto(out, n, 1.0f, offset);
        offset += SampleCount(0.07f);
    }
    Normalize(out, 0.45f);
    FadeOut(out, 0.02f);
    return ToClip("memory_found_pair", std::move(out));
}

engine::AudioClipPtr NoPair() {
    Buffer a = Note(64.0f, 0.3f, 0.08f);  // E4, then a flat C4 below it
    Buffer b = Note(59.5f, 0.35f, 0.1f);
    Buffer out;
    MixInto(out, a, 1.0f, 0);
    MixInto(out, b, 1.0f, SampleCount(0.11f));
    LowPass(out, 2400.0f);
    Normalize(out, 0.4f);
    FadeOut(out, 0.02f);
    return ToClip("memory_no_pair", std::move(out));
}

}  // namespace memory::MemorySounds
