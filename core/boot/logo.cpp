#include "core/boot/logo.h"

#include "core/scene_names.h"
#include "engine/flow/coroutine.h"
#include "engine/object/scene.h"

namespace core {

void Logo::Awake() { StartCoroutine(ShowThenLoad()); }

engine::Coroutine Logo::ShowThenLoad() {
    co_await engine::Wait(sleepTime);
    engine::SceneManager::LoadScene(kSplashScene);
}

void Logo::Reflect(engine::TypeBuilder<Logo>& t) { t.Field("sleepTime", &Logo::sleepTime); }

}  // namespace core
