// GamePrefsKey: everything the game remembers between runs and scenes, and the only code that
// reads or writes those keys in the key/value store. It also carries the fixed catalogue
// (GameCatalogue: PlayerName, PetPrice, PetUnLockLevel, Task, Level_Reward).
//
// Stored keys (integers unless noted; booleans are 1/0 and read true only for exactly 1):
//   "GameCoins"               coin balance, default 200, never below 0
//   "GameTownName"            string, default "Oak Glen"
//   "IsSound" / "IsMusic"     default 1
//   "GameCurrentLevel"        stored level 0..13 (shown as level + 1), default 0
//   "GameCurrentExp"          rewarded tasks of the current level, default 0
//   "TaskFinished"<L><slot>   1 once the task in that slot of stored level L is finished
//   "TaskReward"<L><slot>     1 once its reward has been taken
//   "MapIsUnLock"<tag>        1 once that family's house is unlocked (houses 5 and 6)
//   "GuideIsEatFood"          1 once the eat-button guide has been shown
//   "buy"<animal name>        1 when the animal is owned ("buyTiger Bengala")
// Composed keys join the prefix and plain decimal numbers without separators; the level in the
// task keys is always the stored level at the moment of the call.
//
// Writes go to the store at once. Operations that change what the hub menu shows end with a hub
// refresh (StateHooks::HubRefresh). Main thread only.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "core/state/game_catalogue.h"

namespace core {

class GamePrefsKey : public GameCatalogue {
public:
    GamePrefsKey() = delete;

    // ---- stored keys and defaults --------------------------------------------------------
    static constexpr std::string_view kGameCoinsKey = "GameCoins";
    static constexpr std::string_view kTownNameKey = "GameTownName";
    static constexpr std::string_view kIsSoundKey = "IsSound";
    static constexpr std::string_view kIsMusicKey = "IsMusic";
    static constexpr std::string_view kCurrentLevelKey = "GameCurrentLevel";
    static constexpr std::string_view kCurrentExpKey = "GameCurrentExp";
    static constexpr std::string_view kTaskFinishedPrefix = "TaskFinished";
    static constexpr std::string_view kTaskRewardPrefix = "TaskReward";
    static constexpr std::string_view kMapUnlockPrefix = "MapIsUnLock";
    static constexpr std::string_view kGuideEatFoodKey = "GuideIsEatFood";
    static constexpr std::string_view kBuyPrefix = "buy";

    static constexpr int kDefaultCoins = 200;
    static constexpr std::string_view kDefaultTownName = "Oak Glen";

    // ---- run-time fields (not stored; defaults at every application start) ----------------
    static inline int CurrentSelectPlayerTag = 0;       // chosen family (animal tag)
    static inline int CurrentSelectPlayerSmallTag = 0;  // chosen animal within the family
    static inline VistSceneGameModel CurrentVistSceneGameModel = VistSceneGameModel::Default;
    static inline int ads_show_count = 0;  // interstitial pacing (the ads manager's)
    static inline int ads_show_max = 0;

    // ---- coins, town, switches -----------------------------------------------------------
    static int GetGameCoins();
    // Adds `Coins` (may be negative); a result of 0 or less is stored as 0. Hub refresh.
    static void AddGameCoins(int Coins);
    static std::string GetTownName();
    static void SetTownName(std::string_view name);  // hub refresh
    static void SaveIsSound(bool on);
    static bool GetIsSound();
    static void SaveIsMusic(bool on);
    static bool GetIsMusic();

    // ---- level and experience ------------------------------------------------------------
    // The stored level is kept within 0..13: a value outside is stored (and read) as the nearest
    // end, so the level can always index Task.
    static void SetGameCurrentLevelData(int level);
    static int GetGameCurrentLevelData();
    static void SetGameCurrentExpData(int exp);
    static int GetGameCurrentExpData();
    // One task of the current level has been rewarded: raise the experience, or after the
    // level's last task the level (at most 13) with experience 0 and the level-up panel. Hub
    // refresh.
    static void ChangeCurrentExp();

    // ---- task, house and guide flags -----------------------------------------------------
    // Slots are 0..3 of the current stored level; another slot is never stored (it would name a
    // key of another level: slot 12 at level 1 is level 11's slot 2) and reads false.
    static void SetTaskIsFinshed(int slot);
    static bool GetTaskIsFinshed(int slot);
    static void SetTaskIsReward(int slot);
    static bool GetTaskIsReward(int slot);
    static void SetMapIsUnLock(int tag);
    static bool GetMapIsUnLock(int tag);
    static void SetGuideIsEatFood();
    static bool GetGuideIsEatFood();

    // ---- ownership -----------------------------------------------------------------------
    static void SavePlayerIsBuy(std::string_view name, bool bought);
    // By family and small tag; a pair that names no animal (tag outside 0..6 or small tag
    // outside 0..3) changes nothing and reads false.
    static void SavePlayerIsBuy(int tag, int smallTag, bool bought);
    static bool getPlayerIsBuy(int tag, int smallTag);
    static bool getPlayerIsBuy(std::string_view name);

    // ---- names ---------------------------------------------------------------------------
    // Catalogue name of an animal index; "Boar Black" for any index outside 0..27.
    static std::string GetPlayerName(int index);
    // Family name of an animal tag; "Boar" for any tag outside 0..6.
    static std::string GetPetBigName(int tag);
    // Animal index whose name equals `name` exactly; 1 for any other string.
    static int GetPlayerTag(std::string_view name);
    // The text keys "PlayerName" / "PlayerExplanation" + (GetPlayerTag(name) + 1).
    static std::string GetLocalizationPlayerName(std::string_view name);
    static std::string GetLocalizationPlayerDescription(std::string_view name);
    // Description text + decimal target + unit text of a task type 1..10 (looked up in the text
    // table, no separator added); "Not Data." for any other type.
    static std::string GetTaskInfoString(int type, int target);

    // True when the pointer is over an interface element.
    static bool IsMouseOverUI();

    // ---- key names (also used by the automation "prefs" answer) ---------------------------
    static std::string TaskFinishedKey(int level, int slot);
    static std::string TaskRewardKey(int level, int slot);
    static std::string MapUnlockKey(int tag);
    static std::string BuyKey(std::string_view name);

    // Application start: the run-time fields back to their defaults (tests use it too).
    // Every change AddGameCoins made to the wallet in this run, summed (diagnostics: the
    // random-play checks hold the wallet to it, so no coin moves any other way).
    static inline std::int64_t coinJournal = 0;
    static void ResetRunTimeFields();
};

}  // namespace core
