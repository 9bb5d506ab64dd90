// The nine buttons of the mini-game selector: which game each slot starts, the scene it loads
// and the text key of its caption. This table is the one place these names are written down;
// every mini-game registers its scene under the name given here.
//
//   slot  scene            game
//   0     "Game2048"       the 2048 sliding tiles
//   1     "GameMemory"     memory cards
//   2     "GameMathQuiz"   the timed math quiz
//   3     "GameDrawLine"   the draw-lines puzzle (always slot 3)
//   4     "GamePiano"      the 88-key piano
//   5     "GameBreak"      the brick breaker
//   6     "GameZigzag"     the zigzag runner
//   7     "SceneRunner"    the three-lane runner
//   8     "GameMoreGames"  more games (not built yet: shows as coming soon)
//
// A slot whose scene is not in the build's scene list shows "coming soon" and starts nothing.
#pragma once

#include <array>
#include <string_view>

#include "core/scene_names.h"

namespace minigames {

inline constexpr const char* kSelectorScene = core::kSelectorScene;
inline constexpr const char* kHubScene = core::kHubScene;

struct GameSlot {
    const char* scene;    // the scene the slot loads
    const char* textKey;  // the caption, a key of the text table
};

inline constexpr int kGameSlotCount = 9;
inline constexpr int kDrawLineSlot = 3;

inline constexpr std::array<GameSlot, kGameSlotCount> kGameSlots{{
    {core::k2048Scene, "Game2048"},
    {core::kMemoryScene, "MemoryCards"},
    {core::kMathQuizScene, "MathQuiz"},
    {core::kDrawLineScene, "DrawLines"},
    {core::kPianoScene, "Piano"},
    {core::kBreakScene, "BrickBreaker"},
    {core::kZigzagScene, "Zigzag"},
    {core::kRunnerScene, "Runner"},
    {core::kMoreGamesScene, "MoreGames"},
}};

}  // namespace minigames
