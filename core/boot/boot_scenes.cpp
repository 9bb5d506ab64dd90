#include "core/boot/boot_scenes.h"

#include "engine/object/scene.h"
#include "engine/ui/ui.h"

namespace core {

void RegisterBootScenes() {
    engine::UI::Install();
    engine::SceneManager::Register(kLogoScene, BuildLogoScene);
    engine::SceneManager::Register(kSplashScene, BuildSplashScene);
    engine::SceneManager::Register(kLoadingScene, BuildLoadingScene);
}

}  // namespace core
