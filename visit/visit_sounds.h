// The visit scene's own sounds, synthesised on first use and kept for the run:
//   TaskInfo  a soft bell when the task window opens        "visit_taskinfo"
//   TaskEnd   a bright rising arpeggio on a finished task    "visit_taskend"
//   GameOver  three notes falling to a rest                  "visit_gameover"
//   Munch     a crunchy nibble when a meal is eaten          "visit_munch"
//   Found     a little sparkle for a treasure or a crate     "visit_found"
#pragma once

#include "engine/audio/audio_clip.h"

namespace visit::VisitSounds {

engine::AudioClipPtr TaskInfo();
engine::AudioClipPtr TaskEnd();
engine::AudioClipPtr GameOver();
engine::AudioClipPtr Munch();
engine::AudioClipPtr Found();

}  // namespace visit::VisitSounds
