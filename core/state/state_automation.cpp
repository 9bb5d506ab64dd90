#include "core/state/state_automation.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/state/game_prefs_key.h"
#include "engine/flow/static_ops.h"

namespace core {
namespace {

using engine::Value;
using Args = std::vector<std::string>;
namespace ops = engine::StaticOps;

const std::string kPrefix = "GamePrefsKey.";

std::optional<int> IntArg(const Args& a, size_t i, std::string& error) {
    auto v = Value(a[i]).AsInt();
    if (!v) error = "not a whole number: " + a[i];
    return v;
}

std::optional<bool> BoolArg(const Args& a, size_t i, std::string& error) {
    auto v = Value(a[i]).AsBool();
    if (!v) error = "not a boolean (true/false/1/0): " + a[i];
    return v;
}

void ArityError(std::string& error, const char* expected, size_t got) {
    error = std::string("expects ") + expected + ", got " + std::to_string(got) + " argument" +
            (got == 1 ? "" : "s");
}

void RegisterBool(const std::string& name, void (*save)(bool)) {
    ops::Register(kPrefix + name, ops::Fn([save](const Args& a, std::string& e) -> Value {
                      if (a.size() != 1) {
                          ArityError(e, "1 argument", a.size());
                          return {};
                      }
                      auto on = BoolArg(a, 0, e);
                      if (!on) return {};
                      save(*on);
                      return {};
                  }));
}

// A run-time int field: no argument reads it, one argument writes it (and answers the new value).
void RegisterIntField(const std::string& name, int& field) {
    int* f = &field;
    ops::Register(kPrefix + name, ops::Fn([f](const Args& a, std::string& e) -> Value {
                      if (a.size() > 1) {
                          ArityError(e, "0 or 1 argument", a.size());
                          return {};
                      }
                      if (a.size() == 1) {
                          auto v = IntArg(a, 0, e);
                          if (!v) return {};
                          *f = *v;
                      }
                      return *f;
                  }));
}

}  // namespace

std::string StatePrefsJson() {
    using nlohmann::json;
    using K = GamePrefsKey;

    json owned = json::array();
    for (std::string_view name : K::PlayerName)
        if (K::getPlayerIsBuy(name)) owned.push_back(name);

    const int level = K::GetGameCurrentLevelData();
    json tasks = json::array();
    for (int slot = 0; slot < K::kTaskSlots; ++slot) {
        if (K::TaskAt(level, slot)[kTaskAnimal] == -1) continue;
        tasks.push_back({{"slot", slot},
                         {"finished", K::GetTaskIsFinshed(slot)},
                         {"rewarded", K::GetTaskIsReward(slot)}});
    }

    json houses = json::array();
    for (int tag = 0; tag < K::kFamilyCount; ++tag)
        if (tag < K::kFirstLockedHouse || K::GetMapIsUnLock(tag)) houses.push_back(tag);

    json j = {{"coins", K::GetGameCoins()},
              {"townName", K::GetTownName()},
              {"sound", K::GetIsSound()},
              {"music", K::GetIsMusic()},
              {"level", level},
              {"exp", K::GetGameCurrentExpData()},
              {"owned", owned},
              {"tasks", tasks},
              {"houses", houses},
              {"guideIsEatFood", K::GetGuideIsEatFood()}};
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

void RegisterStateAutomation() {
    using K = GamePrefsKey;

    // Coins, town, switches.
    ops::Register(kPrefix + "GetGameCoins", [] { return Value(K::GetGameCoins()); });
    ops::RegisterInt(kPrefix + "AddGameCoins", [](int coins) {
        K::AddGameCoins(coins);
        return Value();
    });
    ops::Register(kPrefix + "GetTownName", [] { return Value(K::GetTownName()); });
    ops::RegisterString(kPrefix + "SetTownName", [](const std::string& name) {
        K::SetTownName(name);
        return Value();
    });
    RegisterBool("SaveIsSound", &K::SaveIsSound);
    ops::Register(kPrefix + "GetIsSound", [] { return Value(K::GetIsSound()); });
    RegisterBool("SaveIsMusic", &K::SaveIsMusic);
    ops::Register(kPrefix + "GetIsMusic", [] { return Value(K::GetIsMusic()); });

    // Level and experience.
    ops::RegisterInt(kPrefix + "SetGameCurrentLevelData", [](int level) {
        K::SetGameCurrentLevelData(level);
        return Value();
    });
    ops::Register(kPrefix + "GetGameCurrentLevelData", [] { return Value(K::GetGameCurrentLevelData()); });
    ops::RegisterInt(kPrefix + "SetGameCurrentExpData", [](int exp) {
        K::SetGameCurrentExpData(exp);
        return Value();
    });
    ops::Register(kPrefix + "GetGameCurrentExpData", [] { return Value(K::GetGameCurrentExpData()); });
    ops::Register(kPrefix + "ChangeCurrentExp", [] {
        K::ChangeCurrentExp();
        return Value();
    });

    // Flags.
    ops::RegisterInt(kPrefix + "SetTaskIsFinshed", [](int slot) {
        K::SetTaskIsFinshed(slot);
        return Value();
    });
    ops::RegisterInt(kPrefix + "GetTaskIsFinshed", [](int slot) { return Value(K::GetTaskIsFinshed(slot)); });
    ops::RegisterInt(kPrefix + "SetTaskIsReward", [](int slot) {
        K::SetTaskIsReward(slot);
        return Value();
    });
    ops::RegisterInt(kPrefix + "GetTaskIsReward", [](int slot) { return Value(K::GetTaskIsReward(slot)); });
    ops::RegisterInt(kPrefix + "SetMapIsUnLock", [](int tag) {
        K::SetMapIsUnLock(tag);
        return Value();
    });
    ops::RegisterInt(kPrefix + "GetMapIsUnLock", [](int tag) { return Value(K::GetMapIsUnLock(tag)); });
    ops::Register(kPrefix + "SetGuideIsEatFood", [] {
        K::SetGuideIsEatFood();
        return Value();
    });
    ops::Register(kPrefix + "GetGuideIsEatFood", [] { return Value(K::GetGuideIsEatFood()); });

    // Ownership: (name, bool) or (tag, small tag, bool); (name) or (tag, small tag).
    ops::Register(kPrefix + "SavePlayerIsBuy", ops::Fn([](const Args& a, std::string& e) -> Value {
                      if (a.size() == 2) {
                          auto bought = BoolArg(a, 1, e);
                          if (bought) K::SavePlayerIsBuy(a[0], *bought);
                      } else if (a.size() == 3) {
                          auto tag = IntArg(a, 0, e);
                          auto small = tag ? IntArg(a, 1, e) : std::nullopt;
                          auto bought = small ? BoolArg(a, 2, e) : std::nullopt;
                          if (bought) K::SavePlayerIsBuy(*tag, *small, *bought);
                      } else {
                          ArityError(e, "NAME BOOL or TAG SMALLTAG BOOL", a.size());
                      }
                      return {};
                  }));
    ops::Register(kPrefix + "getPlayerIsBuy", ops::Fn([](const Args& a, std::string& e) -> Value {
                      if (a.size() == 1) return K::getPlayerIsBuy(a[0]);
                      if (a.size() == 2) {
                          auto tag = IntArg(a, 0, e);
                          auto small = tag ? IntArg(a, 1, e) : std::nullopt;
                          if (small) return K::getPlayerIsBuy(*tag, *small);
                          return {};
                      }
                      ArityError(e, "NAME or TAG SMALLTAG", a.size());
                      return {};
                  }));

    // Names and texts.
    ops::RegisterInt(kPrefix + "GetPlayerName", [](int index) { return Value(K::GetPlayerName(index)); });
    ops::RegisterInt(kPrefix + "GetPetBigName", [](int tag) { return Value(K::GetPetBigName(tag)); });
    ops::RegisterString(kPrefix + "GetPlayerTag",
                        [](const std::string& name) { return Value(K::GetPlayerTag(name)); });
    ops::RegisterString(kPrefix + "GetLocalizationPlayerName",
                        [](const std::string& name) { return Value(K::GetLocalizationPlayerName(name)); });
    ops::RegisterString(kPrefix + "GetLocalizationPlayerDescription", [](const std::string& name) {
        return Value(K::GetLocalizationPlayerDescription(name));
    });
    ops::Register(kPrefix + "GetTaskInfoString", ops::Fn([](const Args& a, std::string& e) -> Value {
                      if (a.size() != 2) {
                          ArityError(e, "TYPE TARGET", a.size());
                          return {};
                      }
                      auto type = IntArg(a, 0, e);
                      auto target = type ? IntArg(a, 1, e) : std::nullopt;
                      if (!target) return {};
                      return K::GetTaskInfoString(*type, *target);
                  }));
    ops::Register(kPrefix + "IsMouseOverUI", [] { return Value(K::IsMouseOverUI()); });

    // Run-time fields.
    RegisterIntField("CurrentSelectPlayerTag", K::CurrentSelectPlayerTag);
    RegisterIntField("CurrentSelectPlayerSmallTag", K::CurrentSelectPlayerSmallTag);
    RegisterIntField("ads_show_count", K::ads_show_count);
    RegisterIntField("ads_show_max", K::ads_show_max);
    ops::Register(kPrefix + "CurrentVistSceneGameModel", ops::Fn([](const Args& a, std::string& e) -> Value {
                      if (a.size() > 1) {
                          ArityError(e, "0 or 1 argument", a.size());
                          return {};
                      }
                      if (a.size() == 1) {
                          auto mode = IntArg(a, 0, e);
                          if (!mode) return {};
                          if (*mode < 0 || *mode > 3) {
                              e = "not a visit mode (0..3): " + a[0];
                              return {};
                          }
                          K::CurrentVistSceneGameModel = VistSceneGameModel(*mode);
                      }
                      return int(K::CurrentVistSceneGameModel);
                  }));

    ops::RegisterCommand(
        "prefs",
        [](const Args& a, std::string& e) -> std::string {
            if (!a.empty()) {
                ArityError(e, "no arguments", a.size());
                return {};
            }
            return StatePrefsJson();
        },
        "prefs",
        "the whole saved game state as one object (coins, town, sound, music, level, experience, owned "
        "animals, the current level's task flags, open houses, guide flag)");
}

}  // namespace core
