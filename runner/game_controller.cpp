/*
 * Keeps a moving stretch of track around the runner. GameController places two segments in Awake,
 * then one more each time the runner has covered another NewWayDistance. Every placement goes
 * through the object pool: RunnerSegment::OnEnable clears what the last use left behind, and Place
 * then sets the new z. GroundDestroyer ends the cycle by calling RemoveSegment, which takes the
 * segment off the live list before pooling it. SegmentAt and Placed read that list, so it must
 * hold only segments that are on the track.
 */
#include "runner/game_controller.h"

#include <algorithm>

#include "core/state/game_prefs_key.h"
#include "core/util/object_pool.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/physics/physics.h"
#include "engine/render/scene/camera.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "runner/player_camera.h"
#include "runner/player_controller.h"
#include "runner/ui_control.h"

namespace runner {

namespace {
// A plain function around the engine's random range, so that CreateNewWay can pass it to
// NextGroundIndex.
int Draw(int lo, int hi) { return engine::Random::Range(lo, hi); }
void ResetStatics() { GameController::Static.reset(); }
}  // namespace
WT_STATIC_RESET(ResetStatics);

// ---- RunnerSegment --------------------------------------------------------------------------------

void RunnerSegment::Place(float z) {
    placed.def = def;
    placed.z = z;
    // The pointer shares this segment's own array, so the distances MonstersControl writes there
    // also show in the copies Placed hands out.
    placed.walked = walked.data();
}

void RunnerSegment::DisableObstacle(int obstacle) {
    // The mask has 64 bits, and shifting by a negative count or by 64 and more is undefined.
    if (obstacle < 0 || obstacle >= 64) return;
    // Obstacle 3 sets the bit of value 8. The bit is set even when no object is listed for that
    // obstacle.
    placed.disabled |= std::uint64_t(1) << obstacle;
    if (std::size_t(obstacle) < obstacleObjs.size() && obstacleObjs[std::size_t(obstacle)])
        obstacleObjs[std::size_t(obstacle)]->SetActive(false);
}

void RunnerSegment::OnEnable() {
    // Looked up afresh on each enable, so family and index must be right by then. placed.z keeps
    // its old value until Place is called.
    def = &Segment(family, index);
    placed.def = def;
    placed.disabled = 0;
    placed.padsUsed = 0;
    placed.walked = walked.data();
    walked.fill(0.0f);
    coinsTaken = 0;
    pickUpsTaken = 0;
    // Everything the last run through took away or hid comes back: coins, pick-ups, obstacles,
    // and the decorations a Destroyer hid.
    for (engine::Transform* child : transform().children())
        if (!child->gameObject()->activeSelf()) child->gameObject()->SetActive(true);
}

void RunnerSegment::Reflect(engine::TypeBuilder<RunnerSegment>& t) {
    t.Field("family", &RunnerSegment::family);
    t.Field("index", &RunnerSegment::index);
    t.Get("z", [](const RunnerSegment& s) { return s.placed.z; });
    t.Get("coinsLeft", [](const RunnerSegment& s) {
        // Each taken coin is one set bit: 12 coins with three bits set leave 9.
        return s.def ? s.def->coinCount() - int(__builtin_popcountll(s.coinsTaken)) : 0;
    });
    t.Get("source", [](const RunnerSegment& s) { return s.def ? s.def->source : std::string(); });
}

// ---- GroundDestroyer ------------------------------------------------------------------------------

void GroundDestroyer::OnEnable() {
    lastUpdateTime = engine::Time::time;
    nextCheck_ = engine::Time::time + kFirstCheck;
}

void GroundDestroyer::Update() {
    // The position is tested on a timer, not in each frame: first 2 seconds after enabling, then
    // every 1.5 seconds. A segment can therefore stay a little longer than the distance alone
    // suggests.
    if (engine::Time::time < nextCheck_) return;
    nextCheck_ = engine::Time::time + kCheckEvery;
    if (!canBeDestroyed || engine::Time::time - lastUpdateTime <= kMinAge) return;
    // A segment at z 100 goes when a check finds the runner beyond 228.
    if (PlayerController::thisPosition.z > transform().localPosition().z + kBehind) {
        // Cleared first, so the segment is handed back once. OnEnable does not set it again;
        // SpawnSegment does so for the next use.
        canBeDestroyed = false;
        if (GameController::Static)
            GameController::Static->RemoveSegment(GetComponent<RunnerSegment>());
        else
            core::ObjectPoolManager::Unspawn(gameObject());
    }
}

void GroundDestroyer::Reflect(engine::TypeBuilder<GroundDestroyer>& t) {
    t.Field("canBeDestroyed", &GroundDestroyer::canBeDestroyed);
    t.Field("lastUpdateTime", &GroundDestroyer::lastUpdateTime);
}

// ---- Destroyer ------------------------------------------------------------------------------------

void Destroyer::OnEnable() {
    // Drops a countdown left from the last use; a negative hideAt_ means that nothing is queued.
    seen_ = false;
    hideAt_ = -1.0f;
}
void Destroyer::OnBecameVisible() {
    seen_ = true;
    // Coming back into view cancels the countdown, and leaving again starts a full one.
    hideAt_ = -1.0f;
}
void Destroyer::OnBecameInvisible() {
    // Without the seen_ test, a decoration still far ahead could be hidden before the runner ever
    // got to it.
    if (seen_) hideAt_ = engine::Time::time + kDelay;
}
void Destroyer::Update() {
    if (hideAt_ >= 0.0f && engine::Time::time >= hideAt_) {
        hideAt_ = -1.0f;
        gameObject()->SetActive(false);  // its segment shows it again when it comes back
    }
}
void Destroyer::Reflect(engine::TypeBuilder<Destroyer>& t) {
    t.Get("hideQueued", [](const Destroyer& d) { return d.hideQueued(); });
}

// ---- GameController -------------------------------------------------------------------------------

void GameController::Awake() {
    Static = this;
    live.reserve(32);
    if (engine::Camera* cam = engine::Camera::main()) mainCameraTrans = &cam->transform();
    engine::Physics::IgnoreLayerCollision(0, 2, true);

    family = core::GamePrefsKey::CurrentSelectPlayerTag;
    const int small = core::GamePrefsKey::CurrentSelectPlayerSmallTag;
    int animal = core::GameCatalogue::AnimalIndex(family, small);
    // Entry 0 stands in when either tag is not valid. The index is still checked against
    // AllPlayers, so a short list gives no runner instead of a read past its end.
    if (!core::GameCatalogue::IsAnimalTag(family) || !core::GameCatalogue::IsSmallTag(small)) animal = 0;
    if (animal >= 0 && std::size_t(animal) < AllPlayers.size()) {
        player =
            engine::Templates::Instantiate(AllPlayers[std::size_t(animal)], {0, 0, 0}, glm::quat(1, 0, 0, 0));
    }
    if (player) {
        playerTransform = &player->transform();
        playerScript = player->GetComponent<PlayerController>();
        if (playerScript && onPlayerSpawned) onPlayerSpawned(*playerScript);
        if (cameraScript) {
            if (engine::GameObject* t = player->FindChild("CameraTarget"))
                cameraScript->targetTrans = &t->transform();
        }
    }
    // The two start segments.
    for (int i = 0; i < 2; ++i) SpawnSegment(i, NewWayDistance * float(i));
    // Slots 0 and 1 are taken, so the next segment goes to slot 2, at twice NewWayDistance.
    newWay_Index = 2;
}

void GameController::OnEnable() {
    // Only the first enable starts the bookkeeping; switching the object off and on during a run
    // keeps the distance mark and the finished tasks.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    lastPlayerPosition = playerTransform ? playerTransform->position().z : 0.0f;
    previousGroundIndex = -1;
    level_ = core::GamePrefsKey::GetGameCurrentLevelData();
    for (int slot = 0; slot < 4; ++slot) finished_[slot] = core::GamePrefsKey::GetTaskIsFinshed(slot);
}

RunnerSegment* GameController::SpawnSegment(int worldIndex, float z) {
    // Worlds needs an index in range, so a tag that is no animal uses the list of family 0. This
    // serves the start segments; CreateNewWay does not spawn for such a tag.
    const int f = core::GameCatalogue::IsAnimalTag(family) ? family : 0;
    const std::vector<std::string>& list = Worlds[std::size_t(f)];
    if (worldIndex < 0 || std::size_t(worldIndex) >= list.size()) return nullptr;
    engine::GameObject* obj =
        core::ObjectPoolManager::Spawn(list[std::size_t(worldIndex)], {0.0f, 0.0f, z}, glm::quat(1, 0, 0, 0));
    if (!obj) return nullptr;
    if (NewBlockParent) obj->transform().SetParent(NewBlockParent.get(), false);
    // Set again after parenting, so that z counts from NewBlockParent.
    obj->transform().SetLocalPosition({0.0f, 0.0f, z});
    auto* seg = obj->GetComponent<RunnerSegment>();
    if (seg) {
        seg->Place(z);
        live.push_back(seg);
    }
    // Arms the destroyer and stamps the start time that its minimum age is measured from.
    if (auto* gd = obj->GetComponent<GroundDestroyer>()) {
        gd->canBeDestroyed = true;
        gd->lastUpdateTime = engine::Time::time;
    }
    CreatedObj = obj;
    ++segmentsPlaced;
    return seg;
}

void GameController::CreateNewWay() {
    if (Worlds[0].empty() || !playerTransform) return;
    // Placement stops once the runner is distanceToStopWorlds or more past the last position used,
    // which is 0 until this method has placed something.
    if (playerTransform->position().z - lastObjPosition.z >= distanceToStopWorlds) return;
    // Worked out from the slot number and not by adding to the last position, so rounding errors
    // do not build up over a long run.
    lastObjPosition = {0.0f, 0.0f, NewWayDistance * float(newWay_Index)};
    // This runs even when forcedNext then replaces the result. The forced index also becomes
    // previousGroundIndex, so the order carries on from it.
    int next = NextGroundIndex(previousGroundIndex, Draw);
    if (forcedNext >= 0 && forcedNext < kSegmentsPerWorld) {
        next = forcedNext;
        forcedNext = -1;
    }
    selectedGroundIndex = next;
    previousGroundIndex = next;
    if (core::GameCatalogue::IsAnimalTag(family)) {
        SpawnSegment(next, lastObjPosition.z);
    } else if (CreatedObj) {  // no track set for this tag: the last segment moves on
        CreatedObj->transform().SetLocalPosition(lastObjPosition);
        // Moving the transform alone would leave placed.z at the old position, which is what
        // SegmentAt and Placed read.
        if (auto* seg = CreatedObj->GetComponent<RunnerSegment>()) seg->Place(lastObjPosition.z);
    }
    ++newWay_Index;
}

void GameController::RemoveSegment(RunnerSegment* segment) {
    if (!segment) return;
    // The segment must leave the list before it is pooled, or SegmentAt could still return it.
    // Erasing keeps the others in order.
    auto it = std::find(live.begin(), live.end(), segment);
    if (it != live.end()) live.erase(it);
    ++segmentsRemoved;
    core::ObjectPoolManager::Unspawn(segment->gameObject());
}

int GameController::Placed(std::array<PlacedSegment, 16>& out) const {
    int n = 0;
    for (RunnerSegment* s : live) {
        // When more than 16 segments are live, the newest ones are left out.
        if (n >= int(out.size())) break;
        out[std::size_t(n++)] = s->placed;
    }
    return n;
}

RunnerSegment* GameController::SegmentAt(float z) const {
    // The start belongs to a segment and the end does not, so the joint at z = NewWayDistance is
    // in slot 1 and not also in slot 0. Where no segment lies, the result is null.
    for (RunnerSegment* s : live)
        if (z >= s->placed.z && z < s->placed.z + NewWayDistance) return s;
    return nullptr;
}

void GameController::CameraJump() {
    if (cameraScript) cameraScript->JumpAnimation();
}

void GameController::CheckTaslIsComplete() {
    if (!UIControl::Static) return;
    const float distance = UIControl::Static->inGameDistance;
    for (int slot = 0; slot < 4; ++slot) {
        if (finished_[slot]) continue;
        const auto& task = core::GameCatalogue::TaskAt(level_, slot);
        // An animal of -1 skips the slot, and only tasks of type 1 are judged by distance here.
        if (task[core::kTaskAnimal] == -1 || task[core::kTaskType] != 1) continue;
        // A target of 500 is met at exactly 500, not at 499.9.
        if (float(task[core::kTaskTarget]) > distance) continue;
        // This flag keeps later frames from counting the task and showing the panel again.
        finished_[slot] = true;
        ++tasksCompleted;
        UIControl::Static->ShowUnlockPanel();
        core::GamePrefsKey::SetTaskIsFinshed(slot);
    }
}

void GameController::Update() {
    if (playerTransform) {
        const float z = playerTransform->position().z;
        // The mark moves on by whole segments, not to where the runner happens to be in this
        // frame: otherwise every frame's overshoot adds up and the track falls behind the runner.
        if (z > lastPlayerPosition + NewWayDistance) {
            // At most one segment is placed per frame; if the runner covers two lengths in one
            // frame, the next frame catches up.
            CreateNewWay();
            lastPlayerPosition += NewWayDistance;
        }
    }
    CheckTaslIsComplete();
}

void GameController::OnDestroy() {
    // Static may already point to a newer controller, which must stay registered when this one
    // goes.
    if (Static.get() == this) Static.reset();
}

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
    t.Field("NewWayDistance", &GameController::NewWayDistance);
    t.Field("distanceToStopWorlds", &GameController::distanceToStopWorlds);
    t.Field("isGamePaused", &GameController::isGamePaused);
    t.Field("lastPlayerPosition", &GameController::lastPlayerPosition);
    t.Field("newWay_Index", &GameController::newWay_Index);
    t.Field("selectedGroundIndex", &GameController::selectedGroundIndex);
    t.Field("previousGroundIndex", &GameController::previousGroundIndex);
    t.Field("lastObjPosition", &GameController::lastObjPosition);
    t.Field("family", &GameController::family);
    t.Field("segmentsPlaced", &GameController::segmentsPlaced);
    t.Field("segmentsRemoved", &GameController::segmentsRemoved);
    t.Field("tasksCompleted", &GameController::tasksCompleted);
    t.Field("forcedNext", &GameController::forcedNext);
    t.Get("segmentCount", [](const GameController& g) { return int(g.live.size()); });
    // This list and segmentZ both follow the order of live, so equal positions in them describe
    // the same segment.
    t.Get("segmentIndexes", [](const GameController& g) {
        std::vector<int> v;
        for (RunnerSegment* s : g.live) v.push_back(s->index);
        return v;
    });
    t.Get("segmentZ", [](const GameController& g) {
        std::vector<float> v;
        for (RunnerSegment* s : g.live) v.push_back(s->placed.z);
        return v;
    });
    t.Op("CreateNewWay", &GameController::CreateNewWay);
    t.Op("CameraJump", &GameController::CameraJump);
}

}  // namespace runner
