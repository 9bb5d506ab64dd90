// DataManager: the draw-lines puzzle's data file of locks and stars, one per application (the
// first one created survives scene loads; later ones destroy themselves).
//
// InitGameData builds the records of the scene's missions, reads the file and merges the two
// (progress_data.h); the file is written on the first run and when the scene's missions or level
// counts changed. ResetGameData unlocks only mission 1 and every level 1 and clears the stars.
// RecordSolve keeps a finished level's stars and unlocks what comes next, and writes the file.
//
// Files: "<data folder>/draw-lines.bin" (CBOR, see progress_data.h) or ".xml". A write goes to a
// temporary file renamed into place, so a crash mid-write leaves the old file whole. A file that
// cannot be read is never written over: it is renamed to "<name>.corrupt-<UTC stamp>" and
// logged, and the scene's records are written in its place.
#pragma once

#include <optional>
#include <string>

#include "engine/object/game_object.h"
#include "minigames/drawlines/progress_data.h"

namespace drawlines {

class DataManager : public engine::Component {
    WT_COMPONENT(DataManager)
public:
    enum class SerilizationMethod : int { BINARY = 0, XML = 1 };

    std::string fileName = "draw-lines";
    SerilizationMethod serilizationMethod = SerilizationMethod::BINARY;
    MissionList sceneMissionsData;
    MissionList fileMissionsData;
    MissionList filterdMissionsData;
    std::string filePath;
    bool isNullOrEmpty = false;
    bool needsToSaveNewData = false;
    int writes = 0;         // files written since this manager was created (for inspection)
    std::string lastAside;  // where the last unreadable file was moved

    static engine::Ref<DataManager> instance;

    void Awake() override;
    void OnDestroy() override;

    void InitGameData();
    void ResetGameData();
    bool SaveMissionsToFile(const MissionList* list);
    std::optional<MissionList> LoadMissionsFromFile();
    // A finished level: stars and unlocks into the merged records and the file.
    void RecordSolve(int missionId, int levelId, StarsNumber stars);

    static std::string GetAndroidFileFolder();
    static std::string GetIPhoneFileFolder();
    static std::string GetWP8FileFolder();
    static std::string GetOthersFileFolder();

    static void Reflect(engine::TypeBuilder<DataManager>& t);
    static void ResetStatics();

private:
    std::string FileBaseName() const;  // "draw-lines.bin" / ".xml"; empty for another method
    void KeepAside(const std::string& reason);
};

}  // namespace drawlines
