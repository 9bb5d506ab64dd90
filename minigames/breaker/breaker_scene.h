// The brick breaker scene ("GameBreak", selector slot 5): a walled board seen from above in a
// meadow, the blocks of the board to play (one of five, breaker_rules.h), the paddle, one ball, the
// HUD, the result panel and the exit confirmation. See docs/scenes/breaker.md for the automation
// surface.
//
// Objects the automation driver and tests reach by name:
//   "GameController"  GameBreakManager (state, score, coin, best_score, blocksLeft, feedback, ...)
//   "Paddle"          Paddle (x, width, scale; MoveTo), EmitParticlesOnHit, PlaySoundOnHit_Simple
//   "Ball"            Ball (position, velocity, Launch); extra balls are "BallExtra"
//   "Block<row>_<column>"  Block, PlaySoundOnHit_Pitch, DropPowerUpOnHit (when it drops)
//   "WallLeft", "WallRight", "WallTop", "Bottom" (the trigger that takes lost balls)
//   "Main Camera"     ScreenShaker, ScreenFlash
//   windows           "HUD", "ResultWindow", "ExitWindow"
//   buttons           "ButtonBack", "ButtonRestart", "ButtonLeave", "ButtonYes", "ButtonNo"
//   labels            "FeedbackText", "ScoreValue", "BestValue", "CoinValue", "BoardValue",
//                     "ResultTitle", "ResultScoreValue", "ResultCoinValue", "ResultBestValue"
#pragma once

#include <string_view>

#include "minigames/selector/game_slots.h"

namespace breaker {

inline constexpr const char* kSceneName = minigames::kGameSlots[5].scene;
static_assert(std::string_view(minigames::kGameSlots[5].textKey) == "BrickBreaker",
              "slot 5 of the selector is the brick breaker");

// The board's geometry (world units; x across, z up the screen, balls in the plane y = 0).
inline constexpr float kWallInnerX = 22.5f;  // the side walls' inner faces
inline constexpr float kTopInnerZ = 15.5f;   // the top wall's inner face
inline constexpr float kBottomZ = -18.0f;    // the floor's lower edge; the "Bottom" trigger below
inline constexpr float kPaddleZ = -13.0f;
inline constexpr float kBallStartZ = -11.6f;
inline constexpr float kBlockPitchX = 3.4f;
inline constexpr float kBlockPitchZ = 1.9f;
inline constexpr float kTopRowZ = 12.5f;
inline constexpr int kBallLayer = 12;  // balls pass through each other (BuildScene)

// Templates the power-ups make.
inline constexpr const char* kExtraBallTemplate = "BreakerExtraBall";
const char* PowerUpTemplate(int kind);  // PowerUpKind as int; "" for None

void BuildScene();
void RegisterScene();
// The ball and power-up templates (also made by BuildScene).
void RegisterTemplates();

}  // namespace breaker
