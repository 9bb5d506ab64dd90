#include "core/boot/loading_rotation.h"

#include "engine/flow/coroutine.h"
#include "engine/object/scene.h"

namespace core {

void LoadingRotation::Awake() { StartCoroutine(WaitThenRestart()); }

engine::Coroutine LoadingRotation::WaitThenRestart() {
    co_await engine::Wait(kWaitSeconds);
    if (engine::SceneManager::sceneCountInBuildSettings() > 0)
        engine::SceneManager::LoadSceneAsync(engine::SceneManager::NameOf(0));
}

}  // namespace core
