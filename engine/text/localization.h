// The game's text lookup: one keyed two-language table, a current language and a notification
// when the language changes. Everything here is static and meant for the main thread.
//
// Lookup rules (Get):
//   - the text for the key in the current language;
//   - an empty Chinese text falls back to the English text of the same key (an English text
//     that is empty stays empty: callers treat an empty result as "leave the text as it is");
//   - a key that is not in the table returns the key itself and logs one warning for that key
//     (the first time it is asked for, not at every call).
//
// The table is read lazily from DefaultTablePath() at the first lookup unless Load() or
// LoadString() was called before. DefaultTablePath() is <content dir>/localization.csv, where the
// content dir is the source tree's content/ folder unless SetContentDir() says otherwise; the
// lazy load also merges every <content dir>/text/*.csv (one file per game module) into it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Localization {
public:
    // Accepts "English", "Chinese", "ChineseSimplified" and "ChineseTraditional" (any case); the
    // Chinese names all select the Chinese column. Returns false and changes nothing for any other
    // name. Subscribers are notified once when the language actually changes.
    static bool SetLanguage(std::string_view name);
    // "English" or "Chinese": the names under which the table holds its columns.
    static const std::string& CurrentLanguage();

    // See the lookup rules above. The reference stays valid until the next Load/LoadString/Reset.
    static const std::string& Get(std::string_view key);
    // True when the key is in the table (no warning, no lazy-load side effects beyond loading).
    static bool Has(std::string_view key);

    // Change notification. Callbacks run on the thread calling SetLanguage; a callback may
    // subscribe or unsubscribe (itself or others) while being notified.
    static int Subscribe(std::function<void()> callback);
    static void Unsubscribe(int id);

    // Replace the table. On failure the previous table stays, the error is logged and returned.
    static bool Load(const std::string& path, std::string* error = nullptr);
    static bool LoadString(std::string_view csv, std::string* error = nullptr);

    static void SetContentDir(std::string dir);
    static std::string DefaultTablePath();

    // Tests: forget the table, subscribers and warned keys; back to English and the default path.
    static void Reset();
};

}  // namespace engine
