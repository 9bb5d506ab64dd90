// The hub's pure rules: what the shop and the house panel show for an animal, which tasks the
// board lists, what the task card and the level panels show, the experience bar, the map's tap
// rule, the back key's order of closes and the town-name check. No engine objects: the
// components read the saved game, call these and set their widgets from the answers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/game_catalogue.h"

namespace hub {

// ---- animals in the shop and the house panel -------------------------------------------------

enum class AnimalState { Locked, Owned, ForSale };

// Locked while the shown level (stored + 1) is below the animal's unlock level, whoever owns it;
// then owned, else for sale.
AnimalState StateOf(int animalIndex, int storedLevel, bool owned);
const char* AnimalStateName(AnimalState state);  // "locked", "owned", "forsale"

// What a shop entry's children show.
struct ShopEntryView {
    bool lock = false;         // "Lock"
    bool buy = false;          // "ButtonBuy"
    bool labelBuy = false;     // "UILabelBuy"
    std::string buyLabel;      // the price on the buy button (for sale)
    std::string labelBuyText;  // the unlock text or the owned text
};
// unlockWord / boughtWord: the texts of "UnLock" and "Bought".
ShopEntryView ShopEntryFor(int animalIndex, AnimalState state, std::string_view unlockWord,
                           std::string_view boughtWord);

// What a house panel entry's children show.
struct HouseEntryView {
    bool buy = false;        // "ButtonBuy"
    bool lock = false;       // "Lock"
    bool unlock = false;     // "UnLock" (visit and run)
    bool lockLabel = false;  // "Lock/Label"
    std::string lockText;    // "<level> <UnLock>"
};
HouseEntryView HouseEntryFor(int animalIndex, AnimalState state, std::string_view unlockWord);

// The slots of the current level whose task names the bought animal (a purchase completes them).
std::vector<int> SlotsNamingAnimal(int storedLevel, int animalIndex);

// ---- the task board and the level panels ------------------------------------------------------

// The slots the board lists, top to bottom: non-empty and not yet rewarded.
std::vector<int> BoardSlots(int storedLevel, const std::array<bool, 4>& rewarded);

// Local position (y) of icon i below the first icon.
inline constexpr float kTaskIconStep = 75.0f;

// The task card's buttons for a slot.
struct CardButtons {
    bool start = false, skip = false, get = false;
};
CardButtons CardButtonsFor(bool finished, bool rewarded);

// The reward area for reward kind k and value v: sprite and label text. Empty for another kind.
struct RewardView {
    std::string sprite;
    std::string label;
};
std::optional<RewardView> RewardViewFor(int kind, int value);

// The scene a task is done in: the runner for type 1, else the visit scene.
const char* TaskSceneFor(int type);

// Level buttons: "LevelButtonShow" for the reached levels (index <= stored level), else
// "LevelButtonHide".
const char* LevelButtonSprite(int buttonIndex, int storedLevel);

// The level-up panel's animals: families 0 to 4 whose unlock level equals the new shown level
// (stored level + 1), in index order.
std::vector<std::string> NewAnimalsAt(int storedLevel);

// The experience bar: "e/n" and e / n (0 when the level has no tasks).
struct ExpView {
    std::string label;
    float value = 0.0f;
};
ExpView ExpFor(int storedLevel, int exp);

// ---- map input and the back key ---------------------------------------------------------------

// A touch counts as a tap when it ended less than this many pixels from where it began.
inline constexpr float kTapPixels = 15.0f;
inline constexpr float kTapRayLength = 150.0f;
bool IsTap(float movedPixels);

// The hub's closes on the back key, in this order; Quit when none is open. The first four are
// the game's fixed order; the hub's other panels follow, so back never quits the game from under
// an open panel (the house panel last: closing it flies the camera back).
enum class HubBack {
    MoreApp,
    RatePanel,
    Shop,
    MoreGames,
    NoCoin,
    LevelUp,
    TaskCard,
    LevelInfo,
    Level,
    Setting,
    Social,
    House,
    Quit
};
struct OpenPanels {
    bool moreApp = false, ratePanel = false, shop = false, moreGames = false;
    bool noCoin = false, levelUp = false, taskCard = false, levelInfo = false, level = false, setting = false,
         social = false, house = false;
};
HubBack HubBackStep(const OpenPanels& open);
const char* HubBackName(HubBack step);

// ---- town name ----------------------------------------------------------------------------------

inline constexpr int kTownNameMaxChars = 16;
// Trims blanks at both ends; accepts 1 to 16 characters (code points) of any script; refuses
// control characters and text that is not UTF-8. On refusal `errorKey` is the text key of the
// message to show ("TownNameEmpty", "TownNameTooLong", "TownNameBadChar").
bool CheckTownName(std::string_view input, std::string& trimmed, std::string& errorKey);

}  // namespace hub
