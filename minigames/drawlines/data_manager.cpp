/*
 * Keeps the puzzle's lock and star records in step with a file in the data folder. InitGameData
 * comes first: it takes the scene's records, loads the file and leaves the merged result in
 * filterdMissionsData, which RecordSolve then updates and saves. Saving and loading share one path
 * for both formats, with serilizationMethod choosing the file name and the codec. A file that
 * can't be read or decoded goes to KeepAside, and the caller then sees the same empty result as
 * for a missing file.
 */
#include "minigames/drawlines/data_manager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/store/data_folder.h"
#include "minigames/drawlines/missions.h"

namespace drawlines {

engine::Ref<DataManager> DataManager::instance;

void DataManager::ResetStatics() { instance.reset(); }
WT_STATIC_RESET(DataManager::ResetStatics);

void DataManager::Awake() {
    // A later manager stops here, before it could replace the instance or be kept across loads.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::KeepAcrossLoads(gameObject());
}

void DataManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager that survives.
    if (instance.get() == this) instance.reset();
}

std::string DataManager::FileBaseName() const {
    switch (serilizationMethod) {
        case SerilizationMethod::BINARY:
            return fileName + ".bin";
        case SerilizationMethod::XML:
            return fileName + ".xml";
    }
    return {};
}

void DataManager::InitGameData() {
    isNullOrEmpty = false;
    needsToSaveNewData = false;
    std::optional<MissionList> scene = Missions::SceneRecords();
    // Without scene records there is nothing to merge into, so the file is not read and the
    // records held so far stay as they are.
    if (!scene || scene->empty()) return;
    sceneMissionsData = std::move(*scene);
    std::optional<MissionList> file = LoadMissionsFromFile();
    // A missing file, an unreadable one and an empty list all count as a first run: the scene's
    // records become both the file and the merged result.
    if (!file || file->empty()) {
        isNullOrEmpty = true;
        fileMissionsData.clear();
        SaveMissionsToFile(&sceneMissionsData);
        filterdMissionsData = sceneMissionsData;
        return;
    }
    fileMissionsData = std::move(*file);
    // The flag was cleared at the start, so it is true afterwards only if Merge set it. An
    // unchanged set of missions therefore causes no write.
    filterdMissionsData = Merge(sceneMissionsData, fileMissionsData, needsToSaveNewData);
    if (needsToSaveNewData) SaveMissionsToFile(&filterdMissionsData);
}

void DataManager::ResetGameData() {
    std::optional<MissionList> list = LoadMissionsFromFile();
    if (!list) return;
    ResetRecords(*list);
    // The reset is made on a copy loaded from the file. The records in memory change only after
    // the write succeeds, so a failed write leaves them as they were.
    if (!SaveMissionsToFile(&*list)) {
        engine::Log::Error("Game Data could not be reset: the file was not written");
        return;
    }
    // The merged records follow the file, so an open level table shows the reset at once.
    bool ignored = false;
    // The scene's records are empty if InitGameData has not filled them yet; the file's list is
    // then used as it is. Merge's flag is not needed, because the file was just written.
    filterdMissionsData = sceneMissionsData.empty() ? *list : Merge(sceneMissionsData, *list, ignored);
    engine::Log::Info("Game Data has been reset successfully");
}

void DataManager::RecordSolve(int missionId, int levelId, StarsNumber stars) {
    // The namespace is spelled out because the plain name would find this member and not the free
    // function. The file is written only when that function returns true.
    if (drawlines::RecordSolve(filterdMissionsData, missionId, levelId, stars))
        SaveMissionsToFile(&filterdMissionsData);
}

bool DataManager::SaveMissionsToFile(const MissionList* list) {
    const std::string base = FileBaseName();
    if (base.empty()) return false;  // another method writes nothing
    const bool binary = serilizationMethod == SerilizationMethod::BINARY;
    filePath = engine::DataFolder::Resolve(base);
    if (filePath.empty()) {
        engine::Log::Info(binary ? "Null or Empty file path" : "Null or Empty path");
        return false;
    }
    if (!list) {
        engine::Log::Info("Data is Null");
        return false;
    }
    engine::Log::Info(binary ? "Saving Data to Binary File" : "Saving Data to XML File");
    const std::string bytes = binary ? EncodeBinary(*list) : EncodeXml(*list);
    // The write takes the base name; the resolved filePath serves the messages here and the rename
    // in KeepAside.
    if (!engine::DataFolder::WriteFileAtomic(base, bytes)) {
        engine::Log::Error("Exception : cannot write " + filePath);
        return false;
    }
    ++writes;
    return true;
}

std::optional<MissionList> DataManager::LoadMissionsFromFile() {
    const std::string base = FileBaseName();
    if (base.empty()) return std::nullopt;
    const bool binary = serilizationMethod == SerilizationMethod::BINARY;
    filePath = engine::DataFolder::Resolve(base);
    if (filePath.empty()) {
        engine::Log::Info("Null or Empty file path");
        return std::nullopt;
    }
    // A missing file is normal on a first run, so it is logged as information and nothing is moved
    // aside.
    if (!engine::DataFolder::Exists(base)) {
        engine::Log::Info(filePath + " is not exists");
        return std::nullopt;
    }
    engine::Log::Info(binary ? "Loading Data from Binary File" : "Loading Data from XML File");
    const std::optional<std::string> bytes = engine::DataFolder::ReadFile(base);
    std::string error;
    std::optional<MissionList> list;
    if (!bytes)
        error = "cannot read the file";
    else
        list = binary ? DecodeBinary(*bytes, error) : DecodeXml(*bytes, error);
    if (!list) {
        engine::Log::Error("Exception : " + error);
        // Relies on filePath having been set above, since KeepAside renames whatever it names.
        KeepAside(error);
        return std::nullopt;
    }
    return list;
}

void DataManager::KeepAside(const std::string& reason) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string aside = filePath + ".corrupt-" + stamp;
    std::error_code ec;
    // Two bad files within the same second would get the same name, and a POSIX rename replaces an
    // existing target. The loop therefore tries the endings "-2", "-3" and so on until a name is
    // free.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = filePath + ".corrupt-" + stamp + "-" + std::to_string(n);
    // If the rename fails, lastAside keeps its earlier value, so it names only files that were
    // really moved.
    if (std::rename(filePath.c_str(), aside.c_str()) != 0) {
        engine::Log::Error("draw-lines: cannot move '" + filePath + "' aside: " + std::strerror(errno));
        return;
    }
    lastAside = aside;
    engine::Log::Warning("draw-lines: the data file could not be read (" + reason + "); kept as '" + aside +
                         "', writing fresh records");
}

std::string DataManager::GetAndroidFileFolder() { return engine::DataFolder::Path(); }
std::string DataManager::GetIPhoneFileFolder() { return engine::DataFolder::Path(); }
std::string DataManager::GetWP8FileFolder() { return engine::DataFolder::Path(); }
std::string DataManager::GetOthersFileFolder() { return engine::DataFolder::Path(); }

void DataManager::Reflect(engine::TypeBuilder<DataManager>& t) {
    t.Op("InitGameData", &DataManager::InitGameData);
    t.Op("ResetGameData", &DataManager::ResetGameData);
    t.Field("fileName", &DataManager::fileName);
    t.Field("filePath", &DataManager::filePath);
    t.Field("isNullOrEmpty", &DataManager::isNullOrEmpty);
    t.Field("needsToSaveNewData", &DataManager::needsToSaveNewData);
    t.Field("writes", &DataManager::writes);
    t.Field("lastAside", &DataManager::lastAside);
    t.Get("serilizationMethod", [](const DataManager& d) { return int(d.serilizationMethod); });
    // One string per mission, with one character per level: "1:open:30x" means mission 1 is open,
    // its first level has three stars, the second is open with none and the third is locked.
    t.Get("missions", [](const DataManager& d) {
        std::vector<std::string> out;
        for (const MissionData& m : d.filterdMissionsData) {
            std::string s = std::to_string(m.ID) + (m.isLocked ? ":locked:" : ":open:");
            for (const LevelData& l : m.levelsData)
                s += l.isLocked ? "x" : std::to_string(int(l.starsNumber));
            out.push_back(s);
        }
        return out;
    });
}

}  // namespace drawlines
