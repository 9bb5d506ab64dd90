// PlayerSceneVisitManager: the visit scene's controller. When the scene starts it dresses the
// ground for the chosen family, spawns every bought animal of the family (small tag ascending),
// puts the chosen one under control, shows the food area of the family and the task areas the open
// tasks need, and decides when a task is complete (ChangeTaskResult). The counters themselves are
// advanced by the animals' hooks (PlayerTaskHook, ActionZone, ChangeFoodVisibleHide).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/state/player_data.h"
#include "engine/object/game_object.h"
#include "engine/object/handle.h"
#include "engine/render/material.h"

namespace engine {
class CameraFollowRig;
class MeshRenderer;
class MinimapCamera;
}  // namespace engine

namespace visit {

class PlayerSceneVisitManager : public engine::Component {
    WT_COMPONENT(PlayerSceneVisitManager)
public:
    static inline engine::Ref<PlayerSceneVisitManager> instance;
    // An eat zone (or task zone) holds the head: the eat button works only then.
    static inline bool TaskIsEnable = false;
    // An eat action is in progress.
    static inline bool TaskIsBegin = false;

    // Set per scene.
    engine::Ref<engine::CameraFollowRig> VirtualCamera;
    engine::Ref<engine::MeshRenderer> meshrender;
    std::array<engine::Material, 7> material{};
    engine::Ref<engine::GameObject> EatFoodMeat, EatFoodPlant;
    engine::Ref<engine::GameObject> SearchObj, AdventureObj, CrashedObj;
    engine::Ref<engine::MinimapCamera> _map;
    // Where the animal of each small tag appears (the templates stand at the origin).
    std::array<glm::vec3, 4> spawnPoints{};
    // Scene content: gives a freshly loaded animal its controller, input, hook and PlayerInfo.
    std::function<void(engine::GameObject* animal, int animalIndex)> dressAnimal;
    // Trees and rocks as circles the animals slide along and the camera keeps out of:
    // (x, z, radius, top height).
    std::vector<glm::vec4> obstacles;
    // The effect template the task zones show when used up (its pool is readied at the start).
    std::string zoneEffect = "VisitZoneEffect";
    std::string splashEffect = "VisitSplash";  // an animal falling into the water

    // Run-time state.
    engine::Ref<engine::Transform> cameraComposer;    // the rig's aim stage (the rig itself here)
    engine::Ref<engine::Transform> cameraTransposer;  // the rig's follow stage
    std::vector<engine::Ref<engine::Transform>> _player_move_snap;
    engine::Ref<engine::Transform> _current_player;
    std::vector<core::PlayerData> playerdatalist;
    int current_player_tag = 0;

    engine::Transform* GetCurrentPlayer() const { return _current_player.get(); }
    engine::Transform* GetCurrentPlayer(int tag) const;
    std::string GetCurrentPlayerName() const;
    int GetPlayerLength() const { return int(_player_move_snap.size()); }
    void SetCurrentPLayer();
    void ChangeCurrentPlayer();
    void ChangeCurrentPlayerRunOrWalk(bool is_run);
    void ChangeCurrentPlayerJump();
    void ChangeCurrentPlayerEat();
    void ChangeFoodVisibleHide();
    void ChangeTaskResult();
    void InitAllPlayerVisible();
    void InitTaskGameObj();
    void CompleteTask(int slot);

    // The record of an animal by its name (the catalogue name of its playertag), or null.
    core::PlayerData* RecordFor(std::string_view animalName);
    // The record of the animal under control, or null.
    core::PlayerData* CurrentRecord();
    // The food area of the family (plant for Deer and Moose, meat otherwise).
    engine::GameObject* FoodArea() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<PlayerSceneVisitManager>& t);
    static void Reset();  // the statics, for a fresh run

private:
    bool started_ = false;
};

// The catalogue name of an animal index without building a string ("" outside 0..27).
std::string_view CatalogueName(int animalIndex);

}  // namespace visit
