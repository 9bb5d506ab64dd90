// The zigzag game's sounds, synthesised once per run: two turn swishes, the gem chime, the gold
// coin, the speed step, the crash and the game over.
#pragma once

#include "engine/audio/audio_clip.h"

namespace zigzag::Sounds {

engine::AudioClipPtr TurnA();
engine::AudioClipPtr TurnB();
engine::AudioClipPtr Gem();
engine::AudioClipPtr Gold();
engine::AudioClipPtr LevelUp();
engine::AudioClipPtr Crash();
engine::AudioClipPtr GameOver();

}  // namespace zigzag::Sounds
