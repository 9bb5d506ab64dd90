// The puzzle's synthesized effects: a soft bubble per step of a line, a bright chime when a line
// joins its pair, and a low knock for a locked level.
#pragma once

#include "engine/audio/audio_clip.h"

namespace drawlines::DrawLineSounds {
engine::AudioClipPtr Bubble();
engine::AudioClipPtr Connected();
engine::AudioClipPtr Locked();
}  // namespace drawlines::DrawLineSounds
