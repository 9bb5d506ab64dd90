#include "engine/text/text_table.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/log/log.h"
#include "engine/text/csv.h"

namespace engine {
namespace {

std::string Normalized(std::string_view name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool AllEmpty(const std::vector<std::string>& fields) {
    for (const std::string& field : fields) {
        if (!field.empty()) return false;
    }
    return true;
}

}  // namespace

std::optional<TextTable::Column> TextTable::ColumnForLanguage(std::string_view languageName) {
    const std::string name = Normalized(languageName);
    if (name == "english") return Column::English;
    if (name == "chinese" || name == "chinesesimplified" || name == "chinesetraditional")
        return Column::Chinese;
    return std::nullopt;
}

bool TextTable::LoadString(std::string_view csv, std::string* error) {
    return Parse(csv, "text table", error);
}

bool TextTable::LoadFile(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = path + ": cannot open the file";
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return Parse(bytes.str(), path, error);
}

bool TextTable::MergeFile(const std::string& path, std::string* error) {
    TextTable more;
    if (!more.LoadFile(path, error)) return false;
    for (auto& [key, entry] : more.entries_) {
        auto [it, inserted] = entries_.try_emplace(key, entry);
        if (!inserted) {
            Log::Warning(path + ": the key \"" + key + "\" is given in another text file too; these texts win");
            it->second = std::move(entry);
        }
    }
    return true;
}

bool TextTable::Parse(std::string_view csv, const std::string& source, std::string* error) {
    const auto fail = [&](const std::string& what) {
        if (error) *error = source + ": " + what;
        return false;
    };

    CsvResult parsed = ParseCsv(csv);
    if (!parsed.ok()) return fail(parsed.error);

    std::size_t headerIndex = 0;
    while (headerIndex < parsed.rows.size() && AllEmpty(parsed.rows[headerIndex].fields)) ++headerIndex;
    if (headerIndex == parsed.rows.size())
        return fail("the table is empty (expected the header KEY,English,Chinese)");

    const CsvRow& header = parsed.rows[headerIndex];
    int keyColumn = -1, englishColumn = -1, chineseColumn = -1;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = Normalized(header.fields[i]);
        int* slot = nullptr;
        if (name == "key") {
            slot = &keyColumn;
        } else if (name == "english") {
            slot = &englishColumn;
        } else if (name == "chinese" || name == "chinesesimplified" || name == "chinesetraditional") {
            slot = &chineseColumn;
        }
        if (!slot) continue;
        if (*slot >= 0) {
            return fail("line " + std::to_string(header.line) + ": the column \"" + header.fields[i] +
                        "\" appears twice in the header");
        }
        *slot = static_cast<int>(i);
    }
    if (keyColumn < 0 || englishColumn < 0 || chineseColumn < 0) {
        return fail("line " + std::to_string(header.line) +
                    ": the header must name the columns KEY, English and Chinese");
    }

    decltype(entries_) entries;
    std::unordered_map<std::string_view, int> firstLine;  // key -> line, for duplicate warnings
    const auto fieldAt = [](const CsvRow& row, int column) -> std::string {
        return column < static_cast<int>(row.fields.size()) ? row.fields[column] : std::string();
    };
    for (std::size_t r = headerIndex + 1; r < parsed.rows.size(); ++r) {
        CsvRow& row = parsed.rows[r];
        if (AllEmpty(row.fields)) continue;
        if (row.fields.size() > header.fields.size()) {
            return fail("line " + std::to_string(row.line) + ": " + std::to_string(row.fields.size()) +
                        " fields but the header has " + std::to_string(header.fields.size()) +
                        " (a text with a comma must be quoted)");
        }
        std::string key = fieldAt(row, keyColumn);
        if (key.empty()) return fail("line " + std::to_string(row.line) + ": texts without a key");

        Entry entry{fieldAt(row, englishColumn), fieldAt(row, chineseColumn)};
        auto [it, inserted] = entries.try_emplace(std::move(key), std::move(entry));
        if (!inserted) {
            Log::Warning(source + ": line " + std::to_string(row.line) + ": the key \"" + it->first +
                         "\" was already given on line " + std::to_string(firstLine[it->first]) +
                         "; the later texts win");
            it->second = std::move(entry);
        } else {
            firstLine[it->first] = row.line;
        }
    }
    entries_ = std::move(entries);
    return true;
}

const std::string* TextTable::Find(std::string_view key, Column column) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    return column == Column::English ? &it->second.english : &it->second.chinese;
}

bool TextTable::Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

}  // namespace engine
