#include "core/state/game_prefs_key.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/state/state_hooks.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/text/localization.h"
#include "engine/ui/ui.h"

namespace core {
namespace {

using engine::SavedPrefs;

// Booleans are 1/0; only exactly 1 reads as true (a missing key reads as `missing`).
bool ReadBool(std::string_view key, bool missing) { return SavedPrefs::GetInt(key, missing ? 1 : 0) == 1; }
void WriteBool(std::string_view key, bool value) { SavedPrefs::SetInt(key, value ? 1 : 0); }

std::string Composed(std::string_view prefix, int a) {
    std::string key(prefix);
    key += std::to_string(a);
    return key;
}
std::string Composed(std::string_view prefix, int a, int b) {
    std::string key = Composed(prefix, a);
    key += std::to_string(b);
    return key;
}

int ClampLevel(int level) { return std::clamp(level, 0, GamePrefsKey::kMaxStoredLevel); }

}  // namespace

// ---- coins, town, switches ---------------------------------------------------------------

int GamePrefsKey::GetGameCoins() { return SavedPrefs::GetInt(kGameCoinsKey, kDefaultCoins); }

void GamePrefsKey::AddGameCoins(int Coins) {
    // Summed wide so a huge gain saturates instead of wrapping into a negative balance.
    const std::int64_t before = GetGameCoins();
    std::int64_t balance = before + Coins;
    balance = std::clamp<std::int64_t>(balance, 0, INT_MAX);
    SavedPrefs::SetInt(kGameCoinsKey, int(balance));
    coinJournal += balance - before;
    StateHooks::HubRefresh();
}

std::string GamePrefsKey::GetTownName() { return SavedPrefs::GetString(kTownNameKey, kDefaultTownName); }

void GamePrefsKey::SetTownName(std::string_view name) {
    SavedPrefs::SetString(kTownNameKey, name);
    StateHooks::HubRefresh();
}

void GamePrefsKey::SaveIsSound(bool on) { WriteBool(kIsSoundKey, on); }
bool GamePrefsKey::GetIsSound() { return ReadBool(kIsSoundKey, true); }
void GamePrefsKey::SaveIsMusic(bool on) { WriteBool(kIsMusicKey, on); }
bool GamePrefsKey::GetIsMusic() { return ReadBool(kIsMusicKey, true); }

// ---- level and experience ----------------------------------------------------------------

void GamePrefsKey::SetGameCurrentLevelData(int level) {
    SavedPrefs::SetInt(kCurrentLevelKey, ClampLevel(level));
}
int GamePrefsKey::GetGameCurrentLevelData() { return ClampLevel(SavedPrefs::GetInt(kCurrentLevelKey, 0)); }
void GamePrefsKey::SetGameCurrentExpData(int exp) { SavedPrefs::SetInt(kCurrentExpKey, exp); }
int GamePrefsKey::GetGameCurrentExpData() { return SavedPrefs::GetInt(kCurrentExpKey, 0); }

void GamePrefsKey::ChangeCurrentExp() {
    const int exp = GetGameCurrentExpData();
    const int level = GetGameCurrentLevelData();
    const int tasks = TaskCount(level);
    if (exp + 1 < tasks) {
        SetGameCurrentExpData(exp + 1);
    } else {
        // The level's last task: up one level (the top level stays), and the panel either way.
        SetGameCurrentLevelData(std::min(level + 1, kMaxStoredLevel));
        SetGameCurrentExpData(0);
        StateHooks::ShowLevelUp();
    }
    StateHooks::HubRefresh();
}

// ---- task, house and guide flags ---------------------------------------------------------

std::string GamePrefsKey::TaskFinishedKey(int level, int slot) {
    return Composed(kTaskFinishedPrefix, level, slot);
}
std::string GamePrefsKey::TaskRewardKey(int level, int slot) {
    return Composed(kTaskRewardPrefix, level, slot);
}
std::string GamePrefsKey::MapUnlockKey(int tag) { return Composed(kMapUnlockPrefix, tag); }
std::string GamePrefsKey::BuyKey(std::string_view name) {
    std::string key(kBuyPrefix);
    key += name;
    return key;
}

void GamePrefsKey::SetTaskIsFinshed(int slot) {
    if (IsTaskSlot(slot)) SavedPrefs::SetInt(TaskFinishedKey(GetGameCurrentLevelData(), slot), 1);
}
bool GamePrefsKey::GetTaskIsFinshed(int slot) {
    return IsTaskSlot(slot) && ReadBool(TaskFinishedKey(GetGameCurrentLevelData(), slot), false);
}
void GamePrefsKey::SetTaskIsReward(int slot) {
    if (IsTaskSlot(slot)) SavedPrefs::SetInt(TaskRewardKey(GetGameCurrentLevelData(), slot), 1);
}
bool GamePrefsKey::GetTaskIsReward(int slot) {
    return IsTaskSlot(slot) && ReadBool(TaskRewardKey(GetGameCurrentLevelData(), slot), false);
}

void GamePrefsKey::SetMapIsUnLock(int tag) { SavedPrefs::SetInt(MapUnlockKey(tag), 1); }
bool GamePrefsKey::GetMapIsUnLock(int tag) { return ReadBool(MapUnlockKey(tag), false); }
void GamePrefsKey::SetGuideIsEatFood() { SavedPrefs::SetInt(kGuideEatFoodKey, 1); }
bool GamePrefsKey::GetGuideIsEatFood() { return ReadBool(kGuideEatFoodKey, false); }

// ---- ownership ---------------------------------------------------------------------------

void GamePrefsKey::SavePlayerIsBuy(std::string_view name, bool bought) { WriteBool(BuyKey(name), bought); }

void GamePrefsKey::SavePlayerIsBuy(int tag, int smallTag, bool bought) {
    // An out-of-range pair would otherwise land on another animal's key.
    if (!IsAnimalTag(tag) || !IsSmallTag(smallTag)) return;
    SavePlayerIsBuy(PlayerName[AnimalIndex(tag, smallTag)], bought);
}

bool GamePrefsKey::getPlayerIsBuy(int tag, int smallTag) {
    if (!IsAnimalTag(tag) || !IsSmallTag(smallTag)) return false;
    return getPlayerIsBuy(PlayerName[AnimalIndex(tag, smallTag)]);
}

bool GamePrefsKey::getPlayerIsBuy(std::string_view name) { return ReadBool(BuyKey(name), false); }

// ---- names -------------------------------------------------------------------------------

std::string GamePrefsKey::GetPlayerName(int index) {
    return std::string(IsAnimalIndex(index) ? PlayerName[index] : PlayerName[0]);
}

std::string GamePrefsKey::GetPetBigName(int tag) {
    return std::string(IsAnimalTag(tag) ? PetBigName[tag] : PetBigName[0]);
}

int GamePrefsKey::GetPlayerTag(std::string_view name) {
    for (int i = 0; i < kAnimalCount; ++i)
        if (PlayerName[i] == name) return i;
    return 1;
}

std::string GamePrefsKey::GetLocalizationPlayerName(std::string_view name) {
    return Composed("PlayerName", GetPlayerTag(name) + 1);
}

std::string GamePrefsKey::GetLocalizationPlayerDescription(std::string_view name) {
    return Composed("PlayerExplanation", GetPlayerTag(name) + 1);
}

std::string GamePrefsKey::GetTaskInfoString(int type, int target) {
    const TaskTypeInfo* info = FindTaskType(type);
    if (!info) return "Not Data.";
    std::string text = engine::Localization::Get(info->descriptionKey);
    text += std::to_string(target);
    text += engine::Localization::Get(info->unitKey);
    return text;
}

bool GamePrefsKey::IsMouseOverUI() { return engine::UI::IsMouseOverUI(); }

void GamePrefsKey::ResetRunTimeFields() {
    CurrentSelectPlayerTag = 0;
    CurrentSelectPlayerSmallTag = 0;
    CurrentVistSceneGameModel = VistSceneGameModel::Default;
    ads_show_count = 0;
    ads_show_max = 0;
}

}  // namespace core

namespace core {
WT_STATIC_RESET(GamePrefsKey::ResetRunTimeFields)
}  // namespace core
