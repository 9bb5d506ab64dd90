// "SceneVisit": the 3D place where the player drives an animal of the chosen family.
//
// Objects the automation driver and tests reach by name (see docs/scenes/visit.md):
//   "PlayerSceneVisitManager"  the scene controller (the animal under control, its counters)
//   "UIPlayerMove"             the controls panel; "Stick" the on-screen stick
//   buttons  "ButtonBack", "ButtonRunWalk", "ButtonJump", "ButtonEat", "ButtonExchange",
//            "TaskList/1".."TaskList/4", "ButtonCloseTask", "ButtonCloseTaskEnd", "ButtonGet",
//            "ButtonGameOverBack"
//   windows  "PanelTask", "PanelTaskEnd", "PanelGameOver", "EatFoodGuide", "Damage"
//   areas    "EatFoodMeat", "EatFoodPlant", "SearchObj", "AdventureObj", "CrashedObj"
//   "Wild0".."Wild5" the companions (PlayerVisitAI); "Coin0".. the coins; "Terrain", "Water"
#pragma once

#include <string>

namespace visit {

// Builds the scene into the active scene (the scene list's builder).
void BuildScene();
// Adds "SceneVisit" to the scene list and the scene's automation ("visit", Visit.HoldStick ...).
void RegisterScene();
// The effect templates of the scene ("VisitCoinEffect", "VisitZoneEffect"); safe to call again.
void RegisterTemplates();
// The "visit" automation answer: one JSON object with the animal under control, every record,
// the zones' flags, the visible areas, the task list, the open windows and the companions.
std::string VisitStateJson();
// Registers the automation entries above (RegisterScene does it).
void RegisterVisitAutomation();

}  // namespace visit
