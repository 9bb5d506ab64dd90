// The mission objects: each "Mission-<ID>" object (tag "Mission") carries a LevelsManager with
// its grid size and levels and a Mission with its ID, lock, colour and title; the Missions list
// runs the data manager's set-up and applies the locks. The level definitions come from the
// content file "drawlines/missions.json" (LevelContent), read once at start-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/object/game_object.h"
#include "minigames/drawlines/level_rules.h"
#include "minigames/drawlines/progress_data.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace drawlines {

// The shipped missions, read from the content folder on first use (an unreadable file is logged
// as an error and gives no missions).
struct LevelContent {
    static constexpr const char* kFile = "drawlines/missions.json";
    static const std::vector<MissionDef>& Missions();
    static void Reset();
};

class LevelsManager : public engine::Component {
    WT_COMPONENT(LevelsManager)
public:
    std::string defaultSprite;      // authoring default; not used in play
    bool createRandomColor = true;  // authoring flag; not used in play
    static constexpr int rowsLimit = 12, colsLimit = 12;
    int numberOfCols = 5, numberOfRows = 5;
    std::vector<Level> levels;

    static void Reflect(engine::TypeBuilder<LevelsManager>& t);
};

class Mission : public engine::Component {
    WT_COMPONENT(Mission)
public:
    int ID = -1;
    bool isLocked = true;
    static engine::Ref<Mission> wantedMission;
    glm::vec4 missionColor{1.0f};
    std::string missionTitle = "New Mission";
    int rowsNumber = 0, colsNumber = 0;
    engine::Ref<LevelsManager> levelsManagerComponent;
    // The mission's button: its tab in the level table, with the children "Title" and "Lock".
    engine::Ref<engine::Button> button;

    void Awake() override;
    void SetLocked(bool locked);  // the tab's state and its lock picture
    static void Reflect(engine::TypeBuilder<Mission>& t);
    static void ResetStatics();
};

class Missions : public engine::Component {
    WT_COMPONENT(Missions)
public:
    bool enableLockFeature = true;

    void Awake() override;
    // Applies the merged records' locks to the scene's missions (or removes every lock).
    void ApplyLocks();
    static Mission* FindMissionById(int id, const std::vector<Mission*>& missions);
    // The records the scene's missions call for (tag "Mission", in the order found); nullopt
    // when no object carries the tag.
    static std::optional<MissionList> SceneRecords();
    static void Reflect(engine::TypeBuilder<Missions>& t);
};

// An authoring aid: no data, no behaviour.
class MissionCreator : public engine::Component {
    WT_COMPONENT(MissionCreator)
public:
    static void Reflect(engine::TypeBuilder<MissionCreator>&) {}
};

}  // namespace drawlines
