// The draw-lines puzzle's progress records (a lock per mission, a lock and stars per level) and
// their two file forms, with the rules that build, merge, reset and advance them. Pure: bytes in,
// records out; the DataManager component does the files and the log.
//
// The binary form is CBOR (RFC 8949) written through nlohmann-json, a self-describing encoding:
//   {"format": "wildtown.draw-lines", "version": 1,
//    "records": [{"type": "MissionData", "ID": 1, "isLocked": false,
//                 "levelsData": [{"type": "LevelData", "ID": 1, "isLocked": false,
//                                 "starsNumber": "ZERO"}, ...]}, ...]}
// A reader refuses another format name or a version it does not know.
//
// The XML form (pugixml): <ArrayOfMissionData><MissionData><ID>1</ID><isLocked>false</isLocked>
// <levelsData><LevelData><ID>1</ID><isLocked>false</isLocked><starsNumber>ZERO</starsNumber>
// </LevelData>...</levelsData></MissionData>...</ArrayOfMissionData>
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/drawlines/board_rules.h"

namespace drawlines {

struct LevelData {
    int ID = 1;
    bool isLocked = true;
    StarsNumber starsNumber = StarsNumber::ZERO;
    bool operator==(const LevelData&) const = default;
};

struct MissionData {
    int ID = 0;
    bool isLocked = true;
    std::vector<LevelData> levelsData;
    LevelData* FindLevelDataById(int id);
    const LevelData* FindLevelDataById(int id) const;
    bool operator==(const MissionData&) const = default;
};

using MissionList = std::vector<MissionData>;

MissionData* FindMissionDataById(int id, MissionList* list);
const MissionData* FindMissionDataById(int id, const MissionList* list);

const char* StarsName(StarsNumber s);
std::optional<StarsNumber> StarsFromName(std::string_view name);

// ---- file forms ------------------------------------------------------------------------------

inline constexpr const char* kBinaryFormatName = "wildtown.draw-lines";
inline constexpr int kBinaryFormatVersion = 1;

std::string EncodeBinary(const MissionList& list);
std::string EncodeXml(const MissionList& list);
// The records, or nullopt with `error` set when the bytes are not a whole, valid file.
std::optional<MissionList> DecodeBinary(std::string_view bytes, std::string& error);
std::optional<MissionList> DecodeXml(std::string_view bytes, std::string& error);

// ---- rules -----------------------------------------------------------------------------------

// Records for missions as the scene lists them (ID and level count each, in scene order): the
// first mission unlocked, every mission's level 1 unlocked, no stars.
struct SceneMission {
    int id = 0;
    int levelCount = 0;
};
MissionList SceneRecords(const std::vector<SceneMission>& missions);

// Scene records against file records: a file record with the same ID and level count is kept,
// any other scene mission starts over; missions gone from the scene are dropped. `changed` is
// set when the result differs from what the file held in a way that must be written.
MissionList Merge(const MissionList& scene, const MissionList& file, bool& changed);

// Only mission 1 and every mission's level 1 unlocked, no stars.
void ResetRecords(MissionList& list);

// A solved level: its stars kept at the best so far, the next level unlocked, and after a
// mission's last level the next mission (in list order) unlocked. True when anything changed.
bool RecordSolve(MissionList& list, int missionId, int levelId, StarsNumber stars);

}  // namespace drawlines
