// The memory cards scene: the table with its pool of cards, the HUD (score, best, coins, turns
// with their bar, the back button), the game-over panel, the continue offer and the exit
// confirmation.
//
// Objects the automation driver and tests reach by name:
//   "GameController"   GameMemeoyController (pairCount, level_add, step, maxstep, score, coin,
//                      bestscore, deckNumber, pairs, faces, states, time, ...; ClickCard(k))
//   cards              "Card0".."Card13" (CardProperties; a Button that sends ClickCard(k)), each
//                      with "CardBack", "CardFront", "Glow" (a found pair), "Miss" (a miss);
//                      "CardShadow0".."CardShadow13"; all under "Table"
//   windows            "gamemain", "gameover", "gameads", "gameisexit"
//   buttons            "ButtonBack"; "ButtonRestart", "ButtonLeave"; "ButtonWatch",
//                      "ButtonNoThanks"; "ButtonYes", "ButtonNo"
//   labels             "ScoreValue", "BestValue", "CoinValue", "StepValue", "StepBar" (the bar),
//                      "ResultScoreValue", "ResultCoinValue", "ResultBestValue"
#pragma once

#include <string_view>

#include "minigames/selector/game_slots.h"

namespace memory {

inline constexpr const char* kSceneName = minigames::kGameSlots[1].scene;
static_assert(std::string_view(minigames::kGameSlots[1].textKey) == "MemoryCards",
              "slot 1 of the selector is the memory cards");

void BuildScene();
void RegisterScene();

}  // namespace memory
