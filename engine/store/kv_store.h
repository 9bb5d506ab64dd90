// The persisted key/value store: integer, float and string values under string keys.
//
//   KeyValueStore   the interface game code sees (usually through SavedPrefs)
//   MemoryStore     values in memory only (tests, and the fallback when no file can be opened)
//   SqliteStore     one SQLite file in the data folder (engine/store/sqlite_store.h)
//
// Every key holds exactly one typed value. Writing a key replaces its value and its type; reading
// it as another type gives the caller's default, as does reading a missing key.
//
// Stores are used from the main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// The numbers are what SqliteStore writes to its `type` column: keep them stable.
enum class KvType { None = 0, Int = 1, Float = 2, String = 3 };

// "none", "int", "float", "string".
const char* KvTypeName(KvType type);

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // Setters and deletes return false when the change could not be kept (logged); the store then
    // still holds what it held before the call.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    // The type of the value stored under `key`; KvType::None when there is none.
    virtual KvType TypeOf(std::string_view key) const = 0;
    // All keys, sorted.
    virtual std::vector<std::string> Keys() const = 0;

    // Deleting a missing key succeeds.
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
};

// One stored value; the alternative's index + 1 is its KvType.
using KvValue = std::variant<int, float, std::string>;

class MemoryStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    KvType TypeOf(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    // The stored value, or nullptr; valid until the next change of the store.
    const KvValue* Find(std::string_view key) const;
    std::size_t Size() const { return values_.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    template <typename T>
    void Put(std::string_view key, T&& value);

    // Transparent hash and equality: lookups take a string_view without building a std::string.
    std::unordered_map<std::string, KvValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
