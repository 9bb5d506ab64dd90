#include "app/scene_list.h"

#include "ads/ads_automation.h"
#include "ads/ads_boot.h"
#include "app/app.h"
#include "app/title_scene.h"
#include "core/art/art.h"
#include "core/art/gallery_scene.h"
#include "core/audio/audio_automation.h"
#include "core/boot/boot_scenes.h"
#include "core/scene_names.h"
#include "core/state/state_automation.h"
#include "engine/net/ad_automation.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/scene_render_system.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_render.h"
#include "hub/hub_scene.h"
#include "minigames/breaker/breaker_scene.h"
#include "minigames/drawlines/drawlines_scene.h"
#include "minigames/mathquiz/mathquiz_scene.h"
#include "minigames/memory/memory_scene.h"
#include "minigames/piano/piano_scene.h"
#include "minigames/selector/selector_scene.h"
#include "minigames/tiles2048/scene.h"
#include "minigames/zigzag/zigzag_scene.h"
#include "runner/runner_scene.h"
#include "visit/visit_scene.h"

namespace app {

void RegisterGameCommands() {
    core::RegisterStateAutomation();
    core::RegisterAudioAutomation();
    engine::AdAutomation::RegisterCommand("ads");
    ads::RegisterAdsAutomation();
}

void RegisterScenes() {
    engine::UI::Install();
    RegisterGameCommands();
    ads::InstallBootHooks();     // the logo scene makes the ads manager; the loading screen shows its ad
    core::RegisterBootScenes();  // the logo scene is build index 0
    hub::RegisterHubScene();     // "SceneMain", build index 3
    minigames::RegisterSelectorScene();
    tiles2048::RegisterScene();
    mathquiz::RegisterScene();
    memory::RegisterScene();
    piano::RegisterScene();
    drawlines::RegisterScene();
    visit::RegisterScene();
    breaker::RegisterScene();
    runner::RegisterScene();
    zigzag::RegisterScene();
    core::RegisterArtTemplates();
    core::RegisterGalleryScene();  // review only: --scene Gallery
    engine::SceneManager::Register(core::kTitleScene, BuildTitleScene);
}

namespace {
int gLoadsBeforeStep = 0;
}

void BeforeStep() {
    gLoadsBeforeStep = engine::SceneManager::loadCount();
    engine::UI::ProcessInput();
}

void RenderFrame(engine::Renderer& renderer) {
    // A scene loaded at the end of this frame: its interface replaces the old one's now,
    // instead of one frame late.
    if (engine::SceneManager::loadCount() != gLoadsBeforeStep) {
        engine::UI::BuildDrawList();
        gLoadsBeforeStep = engine::SceneManager::loadCount();
    }
    engine::SceneRenderSystem::Instance().Render(renderer);
    engine::SubmitUIDrawList(engine::UI::DrawList(), renderer);
}

std::optional<glm::vec2> App::ScreenPointOf(engine::GameObject* obj) {
    if (auto p = engine::UI::FindWidgetScreenPoint(obj)) return p;
    if (engine::Camera* cam = engine::Camera::main()) {
        glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());
        if (s.z > 0) return glm::vec2(s.x, s.y);
    }
    return std::nullopt;
}

bool App::PressButton(engine::GameObject* obj, std::string& error) {
    auto* button = obj->GetComponent<engine::Button>();
    if (!button) {
        error = obj->name + " is not a button";
        return false;
    }
    if (!obj->activeInHierarchy()) {
        error = obj->name + " is hidden";
        return false;
    }
    if (engine::UI::inputBlocked) {
        error = "the interface takes no input now (a full-screen ad is showing?)";
        return false;
    }
    if (!button->Click()) {
        error = obj->name + " is not interactable";
        return false;
    }
    return true;
}

}  // namespace app
