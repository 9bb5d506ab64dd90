// The draw-lines board scene "GameDrawLine" (selector slot 3): the board, its HUD, the level
// table with the mission tabs, the exit confirmation, the result and time-out panels, the
// solved-level dialog and the fade.
//
// Objects the automation driver and tests reach by name:
//   "GameManager"   GameManager (mission, level, numberOfRows/Columns, dots, lines, current_time,
//                   stars, ...; operations PressCell, MoveToCell, ReleaseDrag, DrawPath, RefreshGrid)
//   "UIEvents"      UIEvents (ButtonIsExitGame, ButtonYes, ButtonNo, BackTOSelectGameScene,
//                   ButtonLevels, ButtonCloseLevels, LoadGameScene)
//   "DataManager"   DataManager (survives scene loads; missions, writes, filePath)
//   "MissionList"   the "Mission-1".."Mission-4" objects (LevelsManager, Mission); "Missions"
//   "Grid"          its cells "GridCell-1".. (GridCell), lines "Line a-b" (Line), dots "Pair<n>-..."
//   panels          "ExitWindow", "ResultWindow", "TimeOutWindow", "LevelsWindow" (LevelsTable,
//                   entries "Level-<n>" with TableLevel, tabs "MissionTab-<ID>"), "AwesomeDialog",
//                   "BlackArea"
//   buttons         "ButtonLevels", "ButtonRefresh", "ButtonBack"; "ButtonYes", "ButtonNo";
//                   "ButtonResultLeave", "ButtonResultLevels"; "ButtonRetry", "ButtonOverLevels",
//                   "ButtonOverLeave"; "ButtonCloseLevels", "ButtonResetProgress"
#pragma once

#include <string_view>

#include "minigames/selector/game_slots.h"

namespace drawlines {

inline constexpr const char* kSceneName = minigames::kGameSlots[minigames::kDrawLineSlot].scene;
static_assert(std::string_view(minigames::kGameSlots[minigames::kDrawLineSlot].textKey) == "DrawLines",
              "slot 3 of the selector is the draw-lines puzzle");

void BuildScene();
void RegisterScene();

}  // namespace drawlines
