// The memory game's four effects, synthesised: the card dealt onto the table, a card turned,
// a pair found and a miss.
#pragma once

#include "engine/audio/audio_clip.h"

namespace memory::MemorySounds {

engine::AudioClipPtr Deal();
engine::AudioClipPtr Uncover();
engine::AudioClipPtr FoundPair();
engine::AudioClipPtr NoPair();

}  // namespace memory::MemorySounds
