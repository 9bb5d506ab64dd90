// The runner's world: GameController streams the chosen family's track set ahead of the runner
// and completes distance tasks; RunnerSegment is one placed segment (its obstacles, coins,
// pick-ups and jump pads, and what the run has taken from it); GroundDestroyer hands a segment
// back to its pool once the runner is 128 units past it; Destroyer hides decorations that have
// left the view.
//
// Segments come from object pools (one per segment template, core::ObjectPoolManager), so a run of
// any length holds a constant number of objects: "destroying" a segment returns it to its pool and
// a pooled segment shown again starts over (coins back, obstacles back, monsters at home).
//
// Segment order: the two start segments are entries 0 and 1; then NextGroundIndex (runner_rules.h):
// 4 -> 5 -> 6 -> random 0..3, else random 0..6 with 5 and 6 read as 4.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "runner/runner_rules.h"

namespace runner {

class PlayerCamera;
class PlayerController;

class RunnerSegment : public engine::Component {
    WT_COMPONENT(RunnerSegment)
public:
    int family = 0, index = 0;
    const SegmentDef* def = nullptr;
    PlacedSegment placed;            // what the contact test sees (z set when placed)
    std::array<float, 64> walked{};  // per obstacle: units walked towards the runner
    std::vector<engine::Ref<engine::GameObject>> obstacleObjs;  // by obstacle index
    std::vector<engine::Ref<engine::GameObject>> coinObjs;      // lines in order, coins in order
    std::vector<engine::Ref<engine::GameObject>> pickUpObjs;
    std::vector<engine::Ref<engine::GameObject>> padObjs;
    std::uint64_t coinsTaken = 0;
    std::uint32_t pickUpsTaken = 0;

    void Place(float z);
    // Takes an obstacle away (a continue): hidden, and no longer hit.
    void DisableObstacle(int obstacle);
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<RunnerSegment>& t);
};

class GroundDestroyer : public engine::Component {
    WT_COMPONENT(GroundDestroyer)
public:
    static constexpr float kFirstCheck = 2.0f, kCheckEvery = 1.5f, kMinAge = 0.5f, kBehind = 128.0f;
    bool canBeDestroyed = false;
    float lastUpdateTime = 0.0f;  // when the segment started
    engine::Ref<engine::GameObject> Props;

    void OnEnable() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<GroundDestroyer>& t);

private:
    float nextCheck_ = 0.0f;
};

// On decorations: once seen, hidden 6 seconds after leaving the view (shown again when its
// segment comes back from the pool).
class Destroyer : public engine::Component {
    WT_COMPONENT(Destroyer)
public:
    static constexpr float kDelay = 6.0f;
    bool hideQueued() const { return hideAt_ >= 0.0f; }
    void OnEnable() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    static void Reflect(engine::TypeBuilder<Destroyer>& t);

private:
    bool seen_ = false;
    float hideAt_ = -1.0f;
};

class GameController : public engine::Component {
    WT_COMPONENT(GameController)
public:
    static inline engine::Ref<GameController> Static;

    // Set per scene.
    float NewWayDistance = kSegmentLength;
    float distanceToStopWorlds = kStopWorldsDistance;
    std::array<std::vector<std::string>, kFamilies> Worlds;  // World1..World7: segment template names
    std::vector<std::string> AllPlayers;                     // 28 runner template names
    engine::Ref<engine::Transform> NewBlockParent;
    engine::Ref<engine::Transform> mainCameraTrans;
    engine::Ref<PlayerCamera> cameraScript;
    std::function<void(PlayerController&)> onPlayerSpawned;  // dresses the runner (sounds)

    // State.
    bool isGamePaused = false;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<PlayerController> playerScript;
    engine::Ref<engine::GameObject> player;
    float lastPlayerPosition = 0.0f;
    int newWay_Index = 0;
    int selectedGroundIndex = -1, previousGroundIndex = -1;
    engine::Ref<engine::GameObject> CreatedObj;
    glm::vec3 lastObjPosition{0.0f};
    int family = 0;  // the animal tag the run uses
    int segmentsPlaced = 0, segmentsRemoved = 0;
    int tasksCompleted = 0;  // distance tasks completed in this run
    int forcedNext = -1;     // automation: the template index the next placement uses (once)

    // The live segments, oldest first (fixed capacity: no allocation while running).
    std::vector<RunnerSegment*> live;
    // The live segments as the contact test wants them; returns the count.
    int Placed(std::array<PlacedSegment, 16>& out) const;
    RunnerSegment* SegmentAt(float z) const;

    void CreateNewWay();
    void CameraJump();
    void RemoveSegment(RunnerSegment* segment);
    void CheckTaslIsComplete();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<GameController>& t);

private:
    RunnerSegment* SpawnSegment(int worldIndex, float z);
    bool enabledOnce_ = false;
    int level_ = 0;
    bool finished_[4] = {};
};

}  // namespace runner
