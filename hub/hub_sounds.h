// The hub's own short sounds, synthesised once per run: the camera flight's whoosh, each
// family's call (a grunt, a bleat, a yip, a growl, a howl, a bellow, a snarl), the level-up
// fanfare and the prompt's chime.
#pragma once

#include "engine/audio/audio_clip.h"

namespace hub {

struct HubSounds {
    static engine::AudioClipPtr Whoosh();
    static engine::AudioClipPtr FamilyCall(int tag);
    static engine::AudioClipPtr LevelUp();
    static engine::AudioClipPtr Chime();
};

}  // namespace hub
