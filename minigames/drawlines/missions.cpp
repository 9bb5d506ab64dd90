/*
 * Reads the mission definitions once into a shared cache, and ties each mission object in the
 * scene to its button and its lock. A Mission takes its ID from its object's name and its grid
 * size from the LevelsManager on the same object, then dresses its button. Missions runs the data
 * manager's set-up and copies the lock of each record onto the mission with the same ID. That
 * matching needs every Mission::Awake to have run first, since an ID is -1 until then.
 */
#include "minigames/drawlines/missions.h"

#include <charconv>

#include "core/look/palette.h"
#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/store/content.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "minigames/drawlines/data_manager.h"

#include <fstream>
#include <sstream>

namespace drawlines {

// ---- content ---------------------------------------------------------------------------------

namespace {
// No value means the file has not been tried yet; an empty list can mean that it was tried and
// failed.
std::optional<std::vector<MissionDef>> gContent;
}

// The reference points into gContent, so it must not be kept across a Reset.
const std::vector<MissionDef>& LevelContent::Missions() {
    if (!gContent) {
        // Filled before the file is opened, so a failure leaves an empty list behind: the error is
        // logged once and later calls do not try again until Reset.
        gContent.emplace();
        const std::string path = engine::Content::Path(kFile);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            engine::Log::Error("draw-lines: cannot open " + path);
            return *gContent;
        }
        std::stringstream text;
        text << in.rdbuf();
        ContentResult r = ParseMissions(text.str());
        if (!r.error.empty()) {
            engine::Log::Error("draw-lines: " + path + ": " + r.error);
            // Missions parsed before the error are dropped with r, so callers never see part of a
            // file.
            return *gContent;
        }
        *gContent = std::move(r.missions);
    }
    return *gContent;
}

void LevelContent::Reset() { gContent.reset(); }
WT_STATIC_RESET(LevelContent::Reset);

// ---- LevelsManager ---------------------------------------------------------------------------

void LevelsManager::Reflect(engine::TypeBuilder<LevelsManager>& t) {
    t.Field("numberOfCols", &LevelsManager::numberOfCols);
    t.Field("numberOfRows", &LevelsManager::numberOfRows);
    t.Get("levelCount", [](const LevelsManager& m) { return int(m.levels.size()); });
}

// ---- Mission ---------------------------------------------------------------------------------

engine::Ref<Mission> Mission::wantedMission;

void Mission::ResetStatics() { wantedMission.reset(); }
WT_STATIC_RESET(Mission::ResetStatics);

// The ID is the number after the first dash: "Mission-12" gives 12.
void Mission::Awake() {
    const std::string& name = gameObject()->name;
    const size_t dash = name.find('-');
    int id = 0;
    bool ok = false;
    if (dash != std::string::npos) {
        const char* first = name.data() + dash + 1;
        const char* last = name.data() + name.size();
        const auto r = std::from_chars(first, last, id);
        // The number must run to the end of the name. For "Mission-3b" the parse succeeds but
        // stops at the b, so the name is refused.
        ok = r.ec == std::errc() && r.ptr == last && first != last;
    }
    if (!ok) {
        engine::Log::Error("Invalid Mission Name");
        // Needed because a refused name such as "Mission-3b" has already put 3 into id.
        id = 0;
    }
    ID = id;
    levelsManagerComponent = GetComponent<LevelsManager>();
    if (LevelsManager* lm = levelsManagerComponent.get()) {
        // Only an unset title is replaced, rows first: 5 rows and 7 columns give "5x7".
        if (missionTitle.empty() || missionTitle == "New Mission")
            missionTitle = std::to_string(lm->numberOfRows) + "x" + std::to_string(lm->numberOfCols);
    }
    engine::Log::Info("Setting up Mission <b>" + missionTitle + "</b> of ID " + std::to_string(ID));
    if (LevelsManager* lm = levelsManagerComponent.get()) {
        rowsNumber = lm->numberOfRows;
        colsNumber = lm->numberOfCols;
    }
    if (engine::Button* b = button.get()) {
        // Paints the open colour whatever isLocked says; a later SetLocked call brings in the
        // grey.
        if (auto* image = b->gameObject()->GetComponent<engine::Image>()) image->color = missionColor;
        if (engine::GameObject* title = b->gameObject()->FindChild("Title"))
            if (auto* label = title->GetComponent<engine::Label>()) label->SetText(missionTitle);
    }
}

// Without a button only the flag changes.
void Mission::SetLocked(bool locked) {
    isLocked = locked;
    if (engine::Button* b = button.get()) {
        b->interactable = !locked;
        b->disabledTint = glm::vec4(1.0f);  // a locked tab is solid grey, not see-through
        if (auto* image = b->gameObject()->GetComponent<engine::Image>())
            image->color = locked ? core::look::Disabled() : missionColor;
        if (engine::GameObject* lock = b->gameObject()->FindChild("Lock")) lock->SetActive(locked);
        if (engine::GameObject* title = b->gameObject()->FindChild("Title"))
            if (auto* label = title->GetComponent<engine::Label>()) {
                label->color = locked ? core::look::DisabledText() : core::look::White();
                label->outlineColor = label->color;  // the bold face follows the colour
            }
    }
}

void Mission::Reflect(engine::TypeBuilder<Mission>& t) {
    t.Field("ID", &Mission::ID);
    t.Field("isLocked", &Mission::isLocked);
    t.Field("missionTitle", &Mission::missionTitle);
    t.Field("rowsNumber", &Mission::rowsNumber);
    t.Field("colsNumber", &Mission::colsNumber);
    t.Get("wanted", [](const Mission& m) { return Mission::wantedMission.get() == &m; });
}

// ---- Missions --------------------------------------------------------------------------------

void Missions::Awake() {
    // Set-up comes first because ApplyLocks reads the manager's records.
    if (DataManager::instance) DataManager::instance->InitGameData();
    ApplyLocks();
}

void Missions::ApplyLocks() {
    std::vector<Mission*> all;
    for (engine::GameObject* obj : engine::GameObject::FindGameObjectsWithTag("Mission"))
        if (auto* m = obj->GetComponent<Mission>()) all.push_back(m);
    // With the feature off no records are needed, so this works without a DataManager too.
    if (!enableLockFeature) {
        for (Mission* m : all) m->SetLocked(false);
        return;
    }
    if (!DataManager::instance) return;
    // A record with no mission in the scene is skipped, and a mission with no record keeps its
    // present state.
    for (const MissionData& record : DataManager::instance->filterdMissionsData)
        if (Mission* m = FindMissionById(record.ID, all)) m->SetLocked(record.isLocked);
}

// The first match wins, so if two missions share an ID, only the earlier one in the list receives
// the record's lock.
Mission* Missions::FindMissionById(int id, const std::vector<Mission*>& missions) {
    for (Mission* m : missions)
        if (m && m->ID == id) return m;
    return nullptr;
}

std::optional<MissionList> Missions::SceneRecords() {
    engine::Log::Info("Loading Missions Data from Scene");
    const std::vector<engine::GameObject*> found = engine::GameObject::FindGameObjectsWithTag("Mission");
    if (found.empty()) {
        engine::Log::Info("No Mission with 'Mission' tag found");
        return std::nullopt;
    }
    std::vector<SceneMission> scene;
    for (engine::GameObject* obj : found) {
        const Mission* m = obj->GetComponent<Mission>();
        const LevelsManager* lm = obj->GetComponent<LevelsManager>();
        // An object lacking either component still gets an entry, with 0 in place of the missing
        // value, so entries and tagged objects stay one to one.
        scene.push_back({m ? m->ID : 0, lm ? int(lm->levels.size()) : 0});
    }
    // The namespace must be spelled out: inside this method the plain name finds the member
    // itself, which takes no arguments.
    return drawlines::SceneRecords(scene);
}

void Missions::Reflect(engine::TypeBuilder<Missions>& t) {
    t.Field("enableLockFeature", &Missions::enableLockFeature);
    t.Op("ApplyLocks", &Missions::ApplyLocks);
}

}  // namespace drawlines
