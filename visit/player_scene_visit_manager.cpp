/*
 * Runs the visit scene from one object that the panel, the hooks and the wild animals reach
 * through the static `instance`. Start clears the eat flags, prepares camera, ground and effect
 * pools, then fills two parallel lists, the spawned animals and their records, which the task
 * areas are chosen from. Button presses come in through the ChangeCurrentPlayer methods and end at
 * the AnimalInput of the animal under control. Counters flow the other way: once records have been
 * raised, ChangeTaskResult compares them with the level's tasks, and CompleteTask opens the end
 * window and marks the slot.
 */
#include "visit/player_scene_visit_manager.h"

#include "core/state/game_prefs_key.h"
#include "core/state/player_info.h"
#include "core/util/object_pool.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/render/scene/mesh_renderer.h"
#include "visit/action_zone.h"
#include "visit/animal_controller.h"
#include "visit/ui_player_move.h"
#include "visit/visit_rules.h"

namespace visit {

using core::GamePrefsKey;
using K = core::GameCatalogue;

WT_STATIC_RESET(PlayerSceneVisitManager::Reset);

// Statics outlive the scene's objects, so the eat flags must be cleared along with the reference,
// or a fresh run would begin with the state of the last one.
void PlayerSceneVisitManager::Reset() {
    instance.reset();
    TaskIsEnable = false;
    TaskIsBegin = false;
}

std::string_view CatalogueName(int index) {
    return K::IsAnimalIndex(index) ? K::PlayerName[std::size_t(index)] : std::string_view();
}

void PlayerSceneVisitManager::Awake() { instance = engine::Ref<PlayerSceneVisitManager>(this); }

void PlayerSceneVisitManager::OnDestroy() {
    // Only the published manager clears the reference: if a newer one has already taken `instance`
    // in its Awake, the late end of the old one must not wipe it.
    if (instance.get() == this) instance.reset();
}

void PlayerSceneVisitManager::Start() {
    // Keeps a second call from spawning the animals and readying the pools again.
    if (started_) return;
    started_ = true;
    // A visit left in the middle of a meal (or with the head in a zone) would otherwise keep the
    // eat button refused for good: the sequence that clears the flags ended with that scene.
    TaskIsEnable = false;
    TaskIsBegin = false;
    // 1. The camera's two stages: our rig carries both offsets itself.
    if (VirtualCamera) cameraComposer = cameraTransposer = engine::Ref<engine::Transform>(&VirtualCamera->transform());
    // 2. The ground of the family.
    const int tag = GamePrefsKey::CurrentSelectPlayerTag;
    // The tag is checked before it indexes the seven materials; with a tag outside the families
    // the ground keeps the material it has.
    if (meshrender && K::IsAnimalTag(tag)) meshrender->material = material[std::size_t(tag)];
    // The zones' effect, ready before the first zone is used (a pool made on first use would
    // build its copies in the middle of play).
    core::ObjectPoolManager::New(zoneEffect, 3);
    core::ObjectPoolManager::New(splashEffect, 2);
    // 3. The animals; 4. the task areas.
    InitAllPlayerVisible();
    // Must follow InitAllPlayerVisible, since the areas are picked from the records it has just
    // filled.
    InitTaskGameObj();
}

// `tag` is a position in the list of spawned animals, not a small tag. With small tags 0 and 2
// bought, position 1 is the animal of small tag 2. A position outside the list gives null.
engine::Transform* PlayerSceneVisitManager::GetCurrentPlayer(int tag) const {
    if (tag < 0 || tag >= GetPlayerLength()) return nullptr;
    return _player_move_snap[std::size_t(tag)].get();
}

// The name doubles as the key to the animal's record, so it has to equal the catalogue name
// exactly. PlayerInfo is asked first and the object's own name is the fallback; with no animal
// under control the result is empty.
std::string PlayerSceneVisitManager::GetCurrentPlayerName() const {
    if (!_current_player) return {};
    if (auto* info = _current_player->gameObject()->GetComponent<core::PlayerInfo>()) return info->PlayerName;
    return _current_player->gameObject()->name;
}

engine::GameObject* PlayerSceneVisitManager::FoodArea() const {
    const bool plant = FoodFor(GamePrefsKey::GetPetBigName(GamePrefsKey::CurrentSelectPlayerTag)) == FoodKind::Plant;
    return plant ? EatFoodPlant.get() : EatFoodMeat.get();
}

// Can be run again while the scene plays: the old animals are destroyed before their references
// are dropped, and the records start afresh, so counters gathered so far are lost. Pointers from
// RecordFor and the panel's record positions refer to the old list after such a call.
void PlayerSceneVisitManager::InitAllPlayerVisible() {
    for (auto& t : _player_move_snap)
        if (t) engine::Destroy(t->gameObject());
    _player_move_snap.clear();
    playerdatalist.clear();
    _current_player.reset();

    const int tag = GamePrefsKey::CurrentSelectPlayerTag;
    int chosen = -1;
    for (int small = 0; small < K::kAnimalsPerFamily; ++small) {
        if (!GamePrefsKey::getPlayerIsBuy(tag, small)) continue;
        const int index = K::AnimalIndex(tag, small);
        const std::string name(CatalogueName(index));
        engine::GameObject* animal =
            engine::Templates::Instantiate(name, spawnPoints[std::size_t(small)], glm::quat(1, 0, 0, 0));
        // A template that can't be made is skipped before either list grows, which keeps position
        // i of both lists on the same animal.
        if (!animal) continue;
        // PlayerTaskHook finds its record by this object name, so it must be the plain catalogue
        // name.
        animal->name = name;
        if (dressAnimal) dressAnimal(animal, index);
        _player_move_snap.emplace_back(&animal->transform());
        core::PlayerData record;
        record.life = 100.0f;
        record.playertag = index;
        playerdatalist.push_back(record);
        // Remembers the position in the list, not the small tag. With small tags 1 and 3 bought
        // and 3 selected, the list has two entries when 3 is reached, so `chosen` becomes 1.
        if (small == GamePrefsKey::CurrentSelectPlayerSmallTag) chosen = int(_player_move_snap.size()) - 1;
    }
    if (_player_move_snap.empty()) engine::Log::Info("SceneVisit: no bought animal in family " + std::to_string(tag));
    // The chosen animal not bought: the first one spawned is taken.
    current_player_tag = chosen >= 0 ? chosen : 0;

    // Both areas are set from the same choice, so showing the family's food also hides the other
    // kind.
    if (EatFoodPlant) EatFoodPlant->SetActive(FoodArea() == EatFoodPlant.get());
    if (EatFoodMeat) EatFoodMeat->SetActive(FoodArea() == EatFoodMeat.get());
    // Comes last because it needs the filled list and the chosen position.
    SetCurrentPLayer();
}

// Areas are only switched on here, never off, so an area already active stays active whatever the
// tasks say.
void PlayerSceneVisitManager::InitTaskGameObj() {
    std::vector<int> spawned;
    for (const auto& r : playerdatalist) spawned.push_back(r.playertag);
    // A slot asks for its area only while it is neither finished nor rewarded.
    const TaskAreas areas = AreasForLevel(GamePrefsKey::GetGameCurrentLevelData(), spawned, [](int slot) {
        return !GamePrefsKey::GetTaskIsFinshed(slot) && !GamePrefsKey::GetTaskIsReward(slot);
    });
    if (areas.search && SearchObj) SearchObj->SetActive(true);
    if (areas.adventure && AdventureObj) AdventureObj->SetActive(true);
    if (areas.crashed && CrashedObj) CrashedObj->SetActive(true);
}

// Applies `current_player_tag` to everything that follows the animal under control: input,
// selection, map, camera and panel. A position past the end wraps to the first, so with three
// animals 2 is followed by 3, which becomes 0. With no animals the current reference is cleared
// and the rest is skipped.
void PlayerSceneVisitManager::SetCurrentPLayer() {
    if (current_player_tag >= GetPlayerLength()) current_player_tag = 0;
    // Goes over all the animals, not just the old and new one, so that no second animal keeps
    // listening to the input.
    for (int i = 0; i < GetPlayerLength(); ++i) {
        engine::Transform* t = _player_move_snap[std::size_t(i)].get();
        if (!t) continue;
        if (auto* input = t->gameObject()->GetComponent<AnimalInput>()) input->SetEnabled(i == current_player_tag);
        if (auto* info = t->gameObject()->GetComponent<core::PlayerInfo>()) info->SetIsSelect(i == current_player_tag);
    }
    engine::Transform* current = GetCurrentPlayer(current_player_tag);
    _current_player = current ? engine::Ref<engine::Transform>(current) : engine::Ref<engine::Transform>();
    if (!current) return;
    if (_map) _map->SetTarget(current);
    if (VirtualCamera) {
        VirtualCamera->SetTarget(current);
        // The camera offsets belong to the animal; without PlayerInfo the rig keeps those of the
        // previous one.
        if (auto* info = current->gameObject()->GetComponent<core::PlayerInfo>()) {
            VirtualCamera->aimOffset = info->ComposerVec;
            VirtualCamera->followOffset = info->TransposerVec;
        }
    }
    // The panel may not exist yet when the scene starts; its own Start writes the coins and the
    // name again. ChangeRunOrWalk hands the panel's present gait to the new animal, which would
    // otherwise keep its own.
    if (UIPlayerMove::instance) {
        UIPlayerMove::instance->ChangeCoinNum();
        UIPlayerMove::instance->ChangePlayerName();
        UIPlayerMove::instance->ChangeRunOrWalk();
    }
}

void PlayerSceneVisitManager::ChangeCurrentPlayer() {
    // May step one past the end; SetCurrentPLayer does the wrapping.
    current_player_tag += 1;
    SetCurrentPLayer();
}

void PlayerSceneVisitManager::ChangeCurrentPlayerRunOrWalk(bool is_run) {
    if (!_current_player) return;
    if (auto* input = _current_player->gameObject()->GetComponent<AnimalInput>()) {
        if (is_run)
            input->PlayerRun();
        else
            input->PlayerWalk();
    }
}

void PlayerSceneVisitManager::ChangeCurrentPlayerJump() {
    if (!_current_player) return;
    if (auto* input = _current_player->gameObject()->GetComponent<AnimalInput>()) input->PlayerJump();
}

// The eat flags are not looked at here. ButtonChangeEat checks them, so a direct call starts the
// action even outside a zone.
void PlayerSceneVisitManager::ChangeCurrentPlayerEat() {
    if (!_current_player) return;
    if (auto* input = _current_player->gameObject()->GetComponent<AnimalInput>()) input->PlayerAction();
}

// The pointer leads into `playerdatalist` and dies when InitAllPlayerVisible rebuilds it, so look
// it up for each use instead of keeping it.
core::PlayerData* PlayerSceneVisitManager::RecordFor(std::string_view name) {
    for (auto& r : playerdatalist)
        if (CatalogueName(r.playertag) == name) return &r;
    return nullptr;
}

core::PlayerData* PlayerSceneVisitManager::CurrentRecord() {
    if (!_current_player) return nullptr;
    const std::string name = GetCurrentPlayerName();
    return RecordFor(name);
}

// Credits a meal to the animal under control for each zone in use in the family's food area, and
// starts that zone's effect. Two zones in use at once would raise EatCount by 2.
void PlayerSceneVisitManager::ChangeFoodVisibleHide() {
    engine::GameObject* area = FoodArea();
    if (!area || !area->activeInHierarchy()) return;
    const std::string current = GetCurrentPlayerName();
    for (ActionZone* zone : area->GetComponentsInChildren<ActionZone>()) {
        if (!zone->ZoneIsUse) continue;
        for (auto& r : playerdatalist) {
            if (CatalogueName(r.playertag) != current) continue;
            r.EatCount += 1;
            zone->InitEffect();
        }
    }
}

// Reached through the panel's refresh, or straight from the hook when there is no panel. A task is
// measured only against the record of the animal it names, whichever animal is under control, and
// a finished slot is passed over so that its end window doesn't open again.
void PlayerSceneVisitManager::ChangeTaskResult() {
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    for (int slot = 0; slot < K::kTaskSlots; ++slot) {
        const auto& task = K::TaskAt(level, slot);
        for (const auto& r : playerdatalist) {
            if (r.playertag != task[core::kTaskAnimal]) continue;
            const int type = task[core::kTaskType];
            if (type == 1 || GamePrefsKey::GetTaskIsFinshed(slot)) continue;
            // For type 8, life at or below 0 reports the game over on each pass while the task
            // stays open; the panel copes with the repeated calls.
            if (type == 8 && r.life <= 0.0f && UIPlayerMove::instance) UIPlayerMove::instance->ShowGameOver();
            if (CounterReached(r, type, task[core::kTaskTarget])) CompleteTask(slot);
        }
    }
}

void PlayerSceneVisitManager::CompleteTask(int slot) {
    if (UIPlayerMove::instance) UIPlayerMove::instance->InitTaskEnd(slot);
    GamePrefsKey::SetTaskIsFinshed(slot);
}

void PlayerSceneVisitManager::Reflect(engine::TypeBuilder<PlayerSceneVisitManager>& t) {
    using M = PlayerSceneVisitManager;
    // Writing this field alone moves nothing; SetCurrentPLayer has to be run afterwards to apply
    // it.
    t.Field("current_player_tag", &M::current_player_tag)
        .Get("TaskIsEnable", [](const M&) { return M::TaskIsEnable; })
        .Get("TaskIsBegin", [](const M&) { return M::TaskIsBegin; })
        .Get("playerLength", [](const M& m) { return m.GetPlayerLength(); })
        .Get("currentPlayerName", [](const M& m) { return m.GetCurrentPlayerName(); })
        .Get("currentPlayer", [](const M& m) { return engine::Value(m._current_player ? m._current_player->gameObject() : nullptr); })
        .Op("SetCurrentPLayer", &M::SetCurrentPLayer)
        .Op("ChangeCurrentPlayer", &M::ChangeCurrentPlayer)
        .Op("ChangeCurrentPlayerRunOrWalk", &M::ChangeCurrentPlayerRunOrWalk)
        .Op("ChangeCurrentPlayerJump", &M::ChangeCurrentPlayerJump)
        .Op("ChangeCurrentPlayerEat", &M::ChangeCurrentPlayerEat)
        .Op("ChangeFoodVisibleHide", &M::ChangeFoodVisibleHide)
        .Op("ChangeTaskResult", &M::ChangeTaskResult)
        .Op("InitAllPlayerVisible", &M::InitAllPlayerVisible);
    // The record of the animal under control, counter by counter.
    auto counter = [&t](const char* name, float (*read)(const core::PlayerData&)) {
        // `read` is captured by value because the getter outlives this call of `counter`. The cast
        // is needed since CurrentRecord isn't const; the record is only read, and a missing one
        // shows as 0.
        t.Get(name, [read](const M& m) {
            auto& self = const_cast<M&>(m);
            const core::PlayerData* r = self.CurrentRecord();
            return r ? read(*r) : 0.0f;
        });
    };
    counter("life", [](const core::PlayerData& r) { return r.life; });
    counter("MoveTime", [](const core::PlayerData& r) { return r.MoveTime; });
    counter("RunTime", [](const core::PlayerData& r) { return r.RunTime; });
    counter("SwimTime", [](const core::PlayerData& r) { return r.SwimTime; });
    counter("AdventureTime", [](const core::PlayerData& r) { return r.AdventureTime; });
    counter("JumpCount", [](const core::PlayerData& r) { return float(r.JumpCount); });
    counter("EatCount", [](const core::PlayerData& r) { return float(r.EatCount); });
    counter("SearchCount", [](const core::PlayerData& r) { return float(r.SearchCount); });
    counter("DivingCount", [](const core::PlayerData& r) { return float(r.DivingCount); });
    counter("CrashedCount", [](const core::PlayerData& r) { return float(r.CrashedCount); });
}

}  // namespace visit
