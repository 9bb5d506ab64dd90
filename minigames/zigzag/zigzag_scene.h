// The zigzag scene: the road game with its vehicles, the road pool, the HUD, the start panel, the
// result panel, the exit confirmation and the continue offer.
//
// Objects the automation driver and tests reach by name:
//   "GameController"  ZIRGameController (score, highScore, coin, gameSpeed, heading, position,
//                     speed, roadAhead, best, continueOffer, ...; operations TurnPlayer / turn,
//                     Unpause, ButtonYes, ...); tag "GameController", holds the sound source
//   "Car", "Bus", "Kart"  the vehicles (ZIRPlayer, tag "Player"); one is active
//   "CameraRig"       the camera rig (the camera "Main Camera" is its child)
//   "Road"            the road pool: "Slot0".."Slot95", each a piece with its pickups
//                     ("Gem", "Gold", "Cone": ZIRBlock) and its decorations beside it
//   panels            "HUD" (gameCanvas), "TapArea" (canvesgame), "StartPanel" (pauseCanvas),
//                     "ResultPanel" (gameresultCanvas), "ExitPanel" (gameisexitCanvas),
//                     "ContinuePanel" (adsCanvase), "Message" (messageObject)
//   buttons           "ButtonStart", "ButtonStartBack", "ButtonPause", "ButtonRestart",
//                     "ButtonLeave", "ButtonYes", "ButtonNo", "ButtonWatch", "ButtonNoThanks"
//   labels            "ScoreValue", "BestValue", "CoinValue", "SpeedValue", "ResultScoreValue",
//                     "ResultBestValue", "ResultCoinValue", "StartText"
#pragma once

#include "core/scene_names.h"

namespace zigzag {

inline constexpr const char* kSceneName = core::kZigzagScene;
inline constexpr int kRoadSlots = 96;

// Builds the scene into the active scene. `vehicle` picks the vehicle (0 car, 1 bus, 2 kart);
// -1 draws one at random.
void BuildScene(int vehicle = -1);
void RegisterScene();

}  // namespace zigzag
