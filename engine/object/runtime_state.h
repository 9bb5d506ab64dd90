// Internal to engine/object: the runtime's shared bookkeeping.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"

namespace engine::detail {

struct DelayedDestroy {
    Ref<GameObject> obj;
    float at;
};

struct RuntimeState {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<Component*> behaviours;  // every component, creation order; null = removed
    bool behavioursHaveHoles = false;
    std::vector<Component*> startQueue;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<DelayedDestroy> delayed;
    int batchDepth = 0;
    std::vector<Ref<GameObject>> batchPending;
    std::vector<std::pair<int, System*>> systems;  // by order; null = removed
    bool systemsHaveHoles = false;
    int systemPassDepth = 0;
    std::vector<std::pair<int, System*>> pendingSystems;  // added during a pass
    float fixedAccumulator = 0;
    int pendingLoad = -1;
    std::shared_ptr<AsyncOperation> async;
    std::vector<std::pair<std::string, SceneManager::Builder>> sceneList;
    bool inFrame = false;
    bool unloading = false;                 // a whole scene is being dropped
    bool destroyBatch = false;              // the end-of-frame destroys are running
    std::vector<Component*> unloadingOwners;  // components whose sequences go in one pass
};

RuntimeState& RT();
Scene& ActiveSceneForNewObjects();
// Runs Awake/OnEnable/OnDisable for the subtree to match its active state now.
void RefreshActivation(GameObject* obj);
void DestroyNow(GameObject* obj);
void EnsurePersistent();

}  // namespace engine::detail
