// The boot chain's scenes, in build order:
//
//   0 "Logo"          the logo (Logo, 5 s), then "Main"
//   1 "Main"          the splash (UISplash: analytics, language), then "SceneLoading"
//   2 "SceneLoading"  the loading screen (UILoading), then "SceneMain" (the hub, registered by
//                     the hub module right after these: build index 3)
//
// RegisterBootScenes must come first in the scene list, so that the logo is build index 0.
#pragma once

#include "core/scene_names.h"

namespace core {

void RegisterBootScenes();

// The scene builders (RegisterBootScenes registers these).
void BuildLogoScene();
void BuildSplashScene();
void BuildLoadingScene();

}  // namespace core
