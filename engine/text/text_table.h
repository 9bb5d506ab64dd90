// A keyed two-language text table read from CSV.
//
// The first record names the columns: "KEY", "English" and "Chinese" (case and surrounding spaces
// do not matter, the order is free, further columns are ignored; "ChineseSimplified" or
// "ChineseTraditional" may head the Chinese column). Every further record is one key with its
// texts. Blank records are skipped; a record with more fields than the header, or texts without a
// key, is an error naming its line. A key given twice is warned about and the later record wins.
// A record with fewer fields than the header leaves the missing texts empty.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Hash that lets unordered containers keyed by std::string be searched with a string_view.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

class TextTable {
public:
    enum class Column { English, Chinese };

    // "English" -> English; "Chinese", "ChineseSimplified", "ChineseTraditional" -> Chinese
    // (case-insensitive). Anything else has no column.
    static std::optional<Column> ColumnForLanguage(std::string_view languageName);

    // Replace the contents with the table in `csv` / in the file at `path`. On failure the table
    // is left as it was, false is returned and `error` (if given) receives a message with the
    // file and line at fault.
    bool LoadString(std::string_view csv, std::string* error = nullptr);
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    // Adds the keys of another table file to this one (a game module's own texts). A key that is
    // already here is warned about and the added texts win. On failure nothing is added.
    bool MergeFile(const std::string& path, std::string* error = nullptr);

    // The text for `key` in `column`, or nullptr when the key is not in the table. The text may be
    // empty. The pointer stays valid until the next successful load.
    const std::string* Find(std::string_view key, Column column) const;
    bool Contains(std::string_view key) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::string english;
        std::string chinese;
    };
    bool Parse(std::string_view csv, const std::string& source, std::string* error);

    std::unordered_map<std::string, Entry, TransparentStringHash, std::equal_to<>> entries_;
};

}  // namespace engine
