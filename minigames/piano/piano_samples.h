// The piano scene's three instruments, synthesised once per run and kept: each one sample at its
// own pitch, which the instrument's offset tunes to the keyboard (sample pitch = A2 x 2^(-offset
// / 12)):
//   1  "grand"      a struck string at G4 (392 Hz), offset -22
//   2  "music box"  a plucked steel tine at A3 (220 Hz), offset -12
//   3  "marimba"    a struck wooden bar at F#4 (370 Hz), offset -21
// Each is high-passed below its fundamental and low-passed above what it needs, and starts and
// ends at zero, so it can be replayed from A0 (a fourteenth of its rate) to C8 (up to 19 times)
// without rumble or hiss.
#pragma once

#include "engine/audio/audio_clip.h"

namespace piano::PianoSamples {

inline constexpr float kGrandHz = 392.0f;
inline constexpr float kMusicBoxHz = 220.0f;
inline constexpr float kMarimbaHz = 369.99f;

engine::AudioClipPtr Grand();
engine::AudioClipPtr MusicBox();
engine::AudioClipPtr Marimba();

}  // namespace piano::PianoSamples
