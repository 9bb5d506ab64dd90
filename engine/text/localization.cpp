#include "engine/text/localization.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/store/content.h"
#include "engine/text/text_table.h"

namespace engine {
namespace {

const std::string kEnglish = "English";
const std::string kChinese = "Chinese";

struct Subscriber {
    int id;
    std::function<void()> callback;
};

struct State {
    TextTable table;
    bool loadAttempted = false;
    TextTable::Column column = TextTable::Column::English;
    std::string contentDir;  // empty: the game's content folder (engine::Content::Dir())
    std::vector<Subscriber> subscribers;
    int nextId = 1;
    // Keys asked for but missing; also the storage the returned key references point into.
    std::unordered_set<std::string, TransparentStringHash, std::equal_to<>> missing;
};

State& S() {
    static State state;
    return state;
}

std::string TextDir() { return S().contentDir.empty() ? Content::Dir() : S().contentDir; }

void EnsureLoaded() {
    State& s = S();
    if (s.loadAttempted) return;
    s.loadAttempted = true;
    if (!Localization::Load(Localization::DefaultTablePath())) return;
    // Each game module may keep its own texts in <content dir>/text/*.csv; they join the table.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(TextDir()) / "text";
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".csv") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string message;
        if (!s.table.MergeFile(file.string(), &message)) Log::Error("Localization: " + message);
    }
}

}  // namespace

bool Localization::SetLanguage(std::string_view name) {
    const auto column = TextTable::ColumnForLanguage(name);
    if (!column) {
        Log::Warning("Localization: unknown language \"" + std::string(name) + "\" (use English or Chinese)");
        return false;
    }
    State& s = S();
    if (*column == s.column) return true;
    s.column = *column;

    // Notify a snapshot of ids, skipping any that a callback unsubscribed along the way.
    std::vector<int> ids;
    ids.reserve(s.subscribers.size());
    for (const Subscriber& sub : s.subscribers) ids.push_back(sub.id);
    for (int id : ids) {
        for (const Subscriber& sub : s.subscribers) {
            if (sub.id != id) continue;
            std::function<void()> callback = sub.callback;  // the vector may change under it
            callback();
            break;
        }
    }
    return true;
}

const std::string& Localization::CurrentLanguage() {
    return S().column == TextTable::Column::English ? kEnglish : kChinese;
}

const std::string& Localization::Get(std::string_view key) {
    EnsureLoaded();
    State& s = S();
    if (const std::string* text = s.table.Find(key, s.column)) {
        if (text->empty() && s.column != TextTable::Column::English) {
            return *s.table.Find(key, TextTable::Column::English);
        }
        return *text;
    }
    auto it = s.missing.find(key);
    if (it == s.missing.end()) {
        it = s.missing.emplace(key).first;
        Log::Warning("Localization: no text for the key \"" + *it + "\"");
    }
    return *it;
}

bool Localization::Has(std::string_view key) {
    EnsureLoaded();
    return S().table.Contains(key);
}

int Localization::Subscribe(std::function<void()> callback) {
    State& s = S();
    const int id = s.nextId++;
    s.subscribers.push_back({id, std::move(callback)});
    return id;
}

void Localization::Unsubscribe(int id) {
    auto& subs = S().subscribers;
    for (auto it = subs.begin(); it != subs.end(); ++it) {
        if (it->id == id) {
            subs.erase(it);
            return;
        }
    }
}

bool Localization::Load(const std::string& path, std::string* error) {
    State& s = S();
    s.loadAttempted = true;
    std::string message;
    if (!s.table.LoadFile(path, &message)) {
        Log::Error("Localization: " + message);
        if (error) *error = message;
        return false;
    }
    s.missing.clear();
    Log::Info("Localization: " + std::to_string(s.table.size()) + " keys from " + path);
    return true;
}

bool Localization::LoadString(std::string_view csv, std::string* error) {
    State& s = S();
    s.loadAttempted = true;
    std::string message;
    if (!s.table.LoadString(csv, &message)) {
        Log::Error("Localization: " + message);
        if (error) *error = message;
        return false;
    }
    s.missing.clear();
    return true;
}

void Localization::SetContentDir(std::string dir) { S().contentDir = std::move(dir); }

std::string Localization::DefaultTablePath() { return TextDir() + "/localization.csv"; }

void Localization::Reset() { S() = State(); }

}  // namespace engine

namespace engine {
WT_STATIC_RESET(Localization::Reset)
}  // namespace engine
