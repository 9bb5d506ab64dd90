// The brick breaker's own sounds, synthesised on first use and kept for the rest of the run:
//
//   Start     a bright rising three-note call (play begins, board cleared)   "breaker_start"
//   Failed    a soft falling slide (no ball left)                             "breaker_failed"
//   Block     a wooden mallet tock, pitched up along the combo                "breaker_block"
//   Wall      a short dull knock                                              "breaker_wall"
//   Paddle    a springy boing                                                 "breaker_paddle"
//   PickUp    a little sparkle (power-up caught)                              "breaker_pickup"
#pragma once

#include "engine/audio/audio_clip.h"

namespace breaker::BreakerSounds {

engine::AudioClipPtr Start();
engine::AudioClipPtr Failed();
engine::AudioClipPtr Block();
engine::AudioClipPtr Wall();
engine::AudioClipPtr Paddle();
engine::AudioClipPtr PickUp();

}  // namespace breaker::BreakerSounds
