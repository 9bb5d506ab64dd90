/*
 * Converts mission records to CBOR or XML bytes and back, and applies the rules that build and
 * change those records in memory. Each decoder fills a fresh list and returns it once the whole
 * input has passed, so a caller gets a complete list or nullopt with a message. The rules form a
 * chain: SceneRecords makes the starting list, Merge lays decoded records over it, and RecordSolve
 * and ResetRecords edit a list in place. Lookups are linear searches on ID, so the first of two
 * equal IDs wins. No state is kept between calls.
 */
#include "minigames/drawlines/progress_data.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace drawlines {

using nlohmann::json;

LevelData* MissionData::FindLevelDataById(int id) {
    for (LevelData& l : levelsData)
        if (l.ID == id) return &l;
    return nullptr;
}

const LevelData* MissionData::FindLevelDataById(int id) const {
    // The cast selects the non-const overload, which only reads; without it this would call itself
    // without end. The result becomes const again on return.
    return const_cast<MissionData*>(this)->FindLevelDataById(id);
}

// The returned pointer aims into the vector, so adding or removing missions can leave it dangling.
MissionData* FindMissionDataById(int id, MissionList* list) {
    if (!list) return nullptr;
    for (MissionData& m : *list)
        if (m.ID == id) return &m;
    return nullptr;
}

const MissionData* FindMissionDataById(int id, const MissionList* list) {
    return FindMissionDataById(id, const_cast<MissionList*>(list));
}

// These words go into both file forms and must match StarsFromName exactly. A value outside the
// named ones is written as ZERO.
const char* StarsName(StarsNumber s) {
    switch (s) {
        case StarsNumber::ONE:
            return "ONE";
        case StarsNumber::TWO:
            return "TWO";
        case StarsNumber::THREE:
            return "THREE";
        default:
            return "ZERO";
    }
}

// The match is exact and case-sensitive. An empty name gives nullopt, which is how DecodeXml
// notices a missing starsNumber element.
std::optional<StarsNumber> StarsFromName(std::string_view name) {
    if (name == "ZERO") return StarsNumber::ZERO;
    if (name == "ONE") return StarsNumber::ONE;
    if (name == "TWO") return StarsNumber::TWO;
    if (name == "THREE") return StarsNumber::THREE;
    return std::nullopt;
}

// ---- binary (CBOR) ---------------------------------------------------------------------------

std::string EncodeBinary(const MissionList& list) {
    // Starts as an explicit array because a default json value is null: an empty list would
    // otherwise be written as null and refused by DecodeBinary's is_array check. The levels array
    // below needs the same.
    json records = json::array();
    for (const MissionData& m : list) {
        json levels = json::array();
        for (const LevelData& l : m.levelsData)
            levels.push_back({{"type", "LevelData"},
                              {"ID", l.ID},
                              {"isLocked", l.isLocked},
                              {"starsNumber", StarsName(l.starsNumber)}});
        records.push_back(
            {{"type", "MissionData"}, {"ID", m.ID}, {"isLocked", m.isLocked}, {"levelsData", levels}});
    }
    const json doc = {{"format", kBinaryFormatName}, {"version", kBinaryFormatVersion}, {"records", records}};
    const std::vector<std::uint8_t> bytes = json::to_cbor(doc);
    // The string is a byte container here and may hold zero bytes, so use its size, not C string
    // functions.
    return std::string(bytes.begin(), bytes.end());
}

namespace {

// Accepts any CBOR but refuses nesting deeper than the file ever holds, so a hostile file cannot
// drive the reader's recursion deep.
struct DepthGuard : nlohmann::json_sax<json> {
    int depth = 0;
    // A written file nests five deep: document map, records array, mission map, levelsData array,
    // level map. The limit leaves room for three more.
    static constexpr int kMaxDepth = 8;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Counts the container being opened before testing it. Returning false stops sax_parse, which
    // DecodeBinary then reports as "not a CBOR document".
    bool start_object(std::size_t) override { return ++depth <= kMaxDepth; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth <= kMaxDepth; }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

bool ReadInt(const json& obj, const char* key, int& out) {
    const auto it = obj.find(key);
    // True for signed and unsigned whole numbers, while a float such as 1.0 is refused. On failure
    // out keeps its old value.
    if (it == obj.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < -1'000'000 || v > 1'000'000) return false;
    out = int(v);
    return true;
}

bool ReadBool(const json& obj, const char* key, bool& out) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

std::optional<MissionList> DecodeBinary(std::string_view bytes, std::string& error) {
    // The limit is 4,194,304 bytes; a file of exactly that size still passes.
    if (bytes.size() > (1u << 22)) {
        error = "file too large";
        return std::nullopt;
    }
    DepthGuard guard;
    // First pass, which builds no tree and merely checks syntax and depth. The final true is
    // strict mode: bytes left over after the document make it fail.
    if (!json::sax_parse(bytes.begin(), bytes.end(), &guard, json::input_format_t::cbor, true)) {
        error = "not a CBOR document";
        return std::nullopt;
    }
    // Builds the tree once the depth is known to be bounded. The last argument turns exceptions
    // off, so a failure comes back as a discarded value.
    const json doc = json::from_cbor(bytes.begin(), bytes.end(), true, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a CBOR map";
        return std::nullopt;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kBinaryFormatName) {
        error = "not a draw-lines data file";
        return std::nullopt;
    }
    // Starts at 0 so that a missing or non-integer version is reported as "unknown version 0".
    int version = 0;
    if (!ReadInt(doc, "version", version) || version != kBinaryFormatVersion) {
        error = "unknown version " + std::to_string(version);
        return std::nullopt;
    }
    const auto records = doc.find("records");
    if (records == doc.end() || !records->is_array()) {
        error = "no records";
        return std::nullopt;
    }
    MissionList list;
    for (const json& m : *records) {
        MissionData md;
        // The order of tests matters: value() throws on a non-object, and the const [] needs a key
        // that exists, so is_object and contains come first. A missing type falls back to null,
        // which never equals the string.
        if (!m.is_object() || m.value("type", json()) != "MissionData" || !ReadInt(m, "ID", md.ID) ||
            !ReadBool(m, "isLocked", md.isLocked) || !m.contains("levelsData") ||
            !m["levelsData"].is_array()) {
            error = "bad MissionData record";
            return std::nullopt;
        }
        for (const json& l : m["levelsData"]) {
            LevelData ld;
            if (!l.is_object() || l.value("type", json()) != "LevelData" || !ReadInt(l, "ID", ld.ID) ||
                !ReadBool(l, "isLocked", ld.isLocked) || !l.contains("starsNumber") ||
                !l["starsNumber"].is_string()) {
                error = "bad LevelData record";
                return std::nullopt;
            }
            // One unknown star name rejects the whole file, not just this level.
            const auto stars = StarsFromName(l["starsNumber"].get<std::string>());
            if (!stars) {
                error = "bad starsNumber";
                return std::nullopt;
            }
            ld.starsNumber = *stars;
            md.levelsData.push_back(ld);
        }
        list.push_back(std::move(md));
    }
    return list;
}

// ---- XML -------------------------------------------------------------------------------------

std::string EncodeXml(const MissionList& list) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    // Written even for an empty list, which DecodeXml then reads back as an empty list.
    pugi::xml_node root = doc.append_child("ArrayOfMissionData");
    for (const MissionData& m : list) {
        pugi::xml_node mn = root.append_child("MissionData");
        mn.append_child("ID").text().set(m.ID);
        mn.append_child("isLocked").text().set(m.isLocked ? "true" : "false");
        // Added even when the mission has no levels, since DecodeXml refuses a MissionData without
        // this element.
        pugi::xml_node levels = mn.append_child("levelsData");
        for (const LevelData& l : m.levelsData) {
            pugi::xml_node ln = levels.append_child("LevelData");
            ln.append_child("ID").text().set(l.ID);
            ln.append_child("isLocked").text().set(l.isLocked ? "true" : "false");
            ln.append_child("starsNumber").text().set(StarsName(l.starsNumber));
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

namespace {

bool XmlInt(pugi::xml_node parent, const char* name, int& out) {
    const pugi::xml_node n = parent.child(name);
    if (!n) return false;
    const std::string_view s = n.child_value();
    const auto* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    // The whole text must be the number: "12x", " 12" and an empty element all fail. A value such
    // as 2000000 parses but fails the range test with out already overwritten, so callers must
    // drop the record on false.
    return r.ec == std::errc() && r.ptr == end && !s.empty() && out >= -1'000'000 && out <= 1'000'000;
}

bool XmlBool(pugi::xml_node parent, const char* name, bool& out) {
    const pugi::xml_node n = parent.child(name);
    if (!n) return false;
    const std::string_view s = n.child_value();
    // The comma stores the flag and then returns true, meaning "read". The result says whether the
    // element was valid, not what it held.
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

}  // namespace

std::optional<MissionList> DecodeXml(std::string_view bytes, std::string& error) {
    if (bytes.size() > (1u << 22)) {
        error = "file too large";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // load_buffer parses its own copy, so the caller's bytes stay unchanged.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("XML: ") + parsed.description();
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "ArrayOfMissionData") {
        error = "not a draw-lines data file";
        return std::nullopt;
    }
    MissionList list;
    // Walks by element name, so other elements between missions are skipped, whereas DecodeBinary
    // refuses a record of another type.
    for (pugi::xml_node mn = root.child("MissionData"); mn; mn = mn.next_sibling("MissionData")) {
        MissionData md;
        if (!XmlInt(mn, "ID", md.ID) || !XmlBool(mn, "isLocked", md.isLocked) || !mn.child("levelsData")) {
            error = "bad MissionData record";
            return std::nullopt;
        }
        for (pugi::xml_node ln = mn.child("levelsData").child("LevelData"); ln;
             ln = ln.next_sibling("LevelData")) {
            LevelData ld;
            // A missing child gives a null node whose value is an empty string, so stars ends up
            // empty and the record is refused below.
            const auto stars = StarsFromName(ln.child("starsNumber").child_value());
            if (!XmlInt(ln, "ID", ld.ID) || !XmlBool(ln, "isLocked", ld.isLocked) || !stars) {
                error = "bad LevelData record";
                return std::nullopt;
            }
            ld.starsNumber = *stars;
            md.levelsData.push_back(ld);
        }
        list.push_back(std::move(md));
    }
    return list;
}

// ---- rules -----------------------------------------------------------------------------------

MissionList SceneRecords(const std::vector<SceneMission>& missions) {
    MissionList list;
    for (size_t i = 0; i < missions.size(); ++i) {
        MissionData m;
        m.ID = missions[i].id;
        // The lock goes by position, not ID: missions with IDs 5 and 7 give 5 open and 7 locked.
        m.isLocked = i != 0;
        // Level IDs run from 1 to levelCount, and a count of zero or less gives a mission without
        // levels.
        for (int l = 1; l <= missions[i].levelCount; ++l)
            m.levelsData.push_back({l, l != 1, StarsNumber::ZERO});
        list.push_back(std::move(m));
    }
    return list;
}

MissionList Merge(const MissionList& scene, const MissionList& file, bool& changed) {
    MissionList merged;
    for (const MissionData& s : scene) {
        const MissionData* f = FindMissionDataById(s.ID, &file);
        // Only the counts are compared. With 20 levels in the scene and 18 in the file, the
        // mission takes the scene's fresh record and its saved stars are lost.
        if (f && f->levelsData.size() == s.levelsData.size()) {
            merged.push_back(*f);
        } else {
            merged.push_back(s);
            // Set but never cleared here, so the caller must start it at false. Dropping a mission
            // that only the file has does not set it.
            changed = true;
        }
    }
    return merged;
}

void ResetRecords(MissionList& list) {
    for (MissionData& m : list) {
        m.isLocked = m.ID != 1;
        for (LevelData& l : m.levelsData) {
            l.starsNumber = StarsNumber::ZERO;
            l.isLocked = l.ID != 1;
        }
    }
}

// Solving level 2 of a three-level mission unlocks level 3 and stops; solving level 3 finds no
// level 4 and goes on to open the next mission. An unknown mission returns false with nothing
// touched.
bool RecordSolve(MissionList& list, int missionId, int levelId, StarsNumber stars) {
    MissionData* m = FindMissionDataById(missionId, &list);
    if (!m) return false;
    bool changed = false;
    if (m->isLocked) {
        m->isLocked = false;
        changed = true;
    }
    if (LevelData* l = m->FindLevelDataById(levelId)) {
        if (l->isLocked) l->isLocked = false, changed = true;
        // Replaying a THREE level for ONE keeps THREE and does not count as a change.
        if (int(stars) > int(l->starsNumber)) l->starsNumber = stars, changed = true;
    }
    if (LevelData* next = m->FindLevelDataById(levelId + 1)) {
        if (next->isLocked) next->isLocked = false, changed = true;
        return changed;
    }
    // The mission's last level: the next mission opens.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        // The loop stops one short of the end, so the last mission in the list opens nothing and
        // list[i + 1] stays in range.
        if (list[i].ID != missionId) continue;
        MissionData& following = list[i + 1];
        if (following.isLocked) following.isLocked = false, changed = true;
        // Both locks have to go: the level table shows an entry as locked when either its mission
        // or its level is locked.
        if (LevelData* first = following.FindLevelDataById(1); first && first->isLocked)
            first->isLocked = false, changed = true;
        break;
    }
    return changed;
}

}  // namespace drawlines
