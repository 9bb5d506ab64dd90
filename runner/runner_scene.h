// The runner scene ("SceneRunner"): the chosen family's track, the running animal, the camera, the
// HUD with its menus, and the automation command `runner`.
//
// Objects the automation driver and tests reach by name:
//   "GameController"  GameController (segment list: segmentIndexes, segmentZ, segmentCount), Autopilot
//   "Player"          PlayerController (lane, x, y, z, position, state, Coin, pose, ...)
//   "InputController" InputController (swipes, touchState)
//   "Main Camera"     PlayerCamera
//   "UIControl"       UIControl (inGameCoinCount, inGameDistance, coinsText, distanceText,
//                     multiplierText, continueOffer, gameEnd, paused, countdownLeft), ProgressBar
//                     (magnetLeft, multiplierLeft)
//   "Tutorial"        Tutorials
//   windows           "HUD", "PauseMenu", "ContinueScreen", "NotEnoughCoins", "GameEndMenu",
//                     "UnlockPanel", "LoadingPanel"
//   buttons           "ButtonPause"; "ButtonResume", "ButtonRestart", "ButtonHome"; "ButtonCoinContinue",
//                     "ButtonVideoContinue", "ButtonNoThanks"; "ButtonNotEnoughOkay"; "ButtonEndRestart",
//                     "ButtonEndHome"; "ButtonToBoard"
//   labels            "CoinsCount", "DistanceCount", "MultiplierCount", "FinalScore", "FinalCoins",
//                     "BestScore", "SwipeInfo", "CountdownText", "PowerUpText", "HighestScoreText"
//
// `runner state` answers the runner's lane, position, state, distance, coins, power-ups, the HUD
// labels, the continue offer and the segment list; `runner swipe left|right|up|down` swipes;
// `runner autopilot on|off`; `runner select TAG SMALL` chooses the animal the next run uses.
#pragma once

namespace runner {

void BuildScene();
// Registers the scene, the runner's templates and the automation command.
void RegisterScene();

}  // namespace runner
