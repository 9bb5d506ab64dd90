// SavedPrefs: the static face of the key/value store that game code calls.
//
//   engine::SavedPrefs::SetInt("Coins", 200);
//   int coins = engine::SavedPrefs::GetInt("Coins", 0);
//
// The operations go to the current store. The application opens the persisted one at start
// (UsePersistentStore); until something is installed, the first call creates an in-memory store,
// so tests and tools need no set-up. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/store/kv_store.h"

namespace engine {

class SavedPrefs {
public:
    SavedPrefs() = delete;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Each write is kept before the call returns; false when it could not be (logged).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Installs `store` as the current store (nullptr: back to a fresh in-memory one on next use).
    static void Use(std::unique_ptr<KeyValueStore> store);
    // The current store, created in memory when none was installed.
    static KeyValueStore& Store();

    // Opens "prefs.db" in the data folder and installs it. When that fails (logged) an in-memory
    // store is installed instead, so the game still runs, and false is returned.
    static bool UsePersistentStore();
};

}  // namespace engine
