// "SceneMain", the town hub: the map (hub_scene.cpp) and its interface (hub_ui.cpp).
//
// Objects a test or a script reaches by name:
//   PlayerSceneMainManager, GLIptController, GameControl, Fade, SceneController, UIPanelTopAds
//   "Main Camera" (the map camera, MapCameraController), "MoveCamera" (the flight camera)
//   BoarHouse .. CougarHouse (PLayerHouseGround; children Model, Ground (the tap box on "Floor"),
//     AvatorHolder/Petavator, Site, CameraMove, RandomPosition/Spot0..4, Lock/Cloud for 5 and 6)
//   Volcano (Volcanic), AdsVedio/Gift
//   UIControl (the menu), UISetting, UIPrompt, UIHouse, UIShop, UITask, UILevel, UIUpgrade,
//   MoreGamesPanel (UIMoreGames)
#pragma once

namespace engine {
class GameObject;
}

namespace hub {

class PlayerSceneMainManager;

// The house roots' names by animal tag ("BoarHouse" ...).
const char* HouseObjectName(int tag);

void BuildHubScene();
// The interface on its canvases; `manager` gets its uiobj. Returns the menu's root.
engine::GameObject* BuildHubInterface(PlayerSceneMainManager& manager);
// The task icon template "HubTaskIcon" (safe to call again).
void RegisterHubTaskIconTemplate();
// Registers "SceneMain" and the hub's templates.
void RegisterHubScene();

// What the back key does in the hub: the first open of the more-apps panel, the rating panel,
// the shop and the more-games panel closes; then the hub's other panels (not-enough-coins,
// level-up, task card, level detail, level panel, settings, social, house panel); with none
// open the game quits. During a camera flight it waits for the flight to end.
void HubBackKey();

}  // namespace hub
