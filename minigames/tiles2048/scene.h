// The 2048 scene, "Game2048": the board drawn in 3D through an orthographic camera, the HUD
// (score, best, coins, restart, back), the game-over panel and the exit-confirmation panel.
//
// Automation: the object "GameController" carries the Game (fields score, coin, best, gameState,
// movement; read-only grid, gameOver, tileCount, queuedMove; operations RestartGame, ExitGame,
// ButtonYes, ButtonNo, ButtonIsExitGame, SetGrid "v,v,...") and the static operations
// `Game2048.Grid` and `Game2048.SetGrid v,v,...` reach the live board. The unfinished game is the
// stored string "Game2048Game" (`kv get Game2048Game`).
#pragma once

#include "minigames/selector/game_slots.h"

namespace tiles2048 {

inline constexpr const char* kSceneName = minigames::kGameSlots[0].scene;  // "Game2048"
inline constexpr const char* kCellTemplate = "2048/Cell";
inline constexpr const char* kTileTemplate = "2048/Tile";

// Adds "Game2048" to the scene list and the board's static operations for automation.
void RegisterScene();
void BuildScene();
// The background cell and tile templates (BuildScene registers them too).
void RegisterTemplates();

}  // namespace tiles2048
