#include "engine/store/prefs.h"

#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/store/data_folder.h"
#include "engine/store/sqlite_store.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore> gStore;
}  // namespace

KeyValueStore& SavedPrefs::Store() {
    if (!gStore) gStore = std::make_unique<MemoryStore>();
    return *gStore;
}

void SavedPrefs::Use(std::unique_ptr<KeyValueStore> store) { gStore = std::move(store); }

bool SavedPrefs::UsePersistentStore() {
    std::string path = DataFolder::Resolve(SqliteStore::kFileName);
    std::unique_ptr<SqliteStore> store = path.empty() ? nullptr : SqliteStore::Open(path);
    if (!store) {
        Log::Error("prefs: no persisted store; this run keeps its settings in memory only");
        Use(std::make_unique<MemoryStore>());
        return false;
    }
    Use(std::move(store));
    return true;
}

int SavedPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float SavedPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string SavedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool SavedPrefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
bool SavedPrefs::SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
bool SavedPrefs::SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
bool SavedPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool SavedPrefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
bool SavedPrefs::DeleteAll() { return Store().DeleteAll(); }

}  // namespace engine

namespace engine {
namespace {
void ForgetStore() { SavedPrefs::Use(nullptr); }
}  // namespace
WT_STATIC_RESET(ForgetStore)
}  // namespace engine
