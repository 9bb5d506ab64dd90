// The piano scene: one object, "Piano", whose PianoTouchScript draws the whole screen in the GUI
// pass and plays the keys (piano_touch_script.h), over a camera that clears to the lid's colour.
//
// For the automation driver: "Piano" PianoTouchScript — fields heldKeys, heldKeyNames,
// soundingPlayers, soundingCount, hSliderValue, instrument, sustain, coin_num, time_add, ...;
// operations SelectInstrument(1..3), ToggleSustain, SetScroll(px), PlayKey(j), ReleaseKey(j),
// EndLittleGame. Input: touches / the mouse on the keys (`touch down|move|up ID X Y`), the
// computer keys a s d f ... and w e t y ..., escape.
#pragma once

#include <string_view>

#include "minigames/selector/game_slots.h"

namespace piano {

inline constexpr const char* kSceneName = minigames::kGameSlots[4].scene;
static_assert(std::string_view(minigames::kGameSlots[4].textKey) == "Piano",
              "slot 4 of the selector is the piano");

void BuildScene();
void RegisterScene();

}  // namespace piano
