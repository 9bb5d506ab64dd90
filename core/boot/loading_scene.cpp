// "SceneLoading": a filled bar and a busy icon while the hub loads.
#include "core/look/look.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/spin_icon.h"
#include "core/boot/ui_loading.h"
#include "engine/object/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace core {
using namespace look;
using engine::GameObject;

void BuildLoadingScene() {
    AddSkyCamera();
    GameObject* canvas = AddCanvas("Canvas");
    AddMeadowBackdrop(canvas);
    AddGameName(canvas, {0.5f, 0.5f}, {0, 150});

    engine::Panel* panel = AddPanel(canvas, "LoadingPanel", {0.5f, 0.5f}, {0, -110}, {640, 150});
    GameObject* p = panel->gameObject();
    engine::Image* icon = AddRect(p, "LoadingIcon", {0.0f, 0.5f}, {62, 22}, {56, 56}, Primary());
    icon->sprite = SpinnerSprite();
    icon->gameObject()->AddComponent<SpinIcon>();
    AddTextLabel(p, "LoadingText", {0.0f, 0.5f}, {300, 22}, {420, 56}, "Loading", 36, Text(),
                 engine::TextAnchor::MiddleLeft);
    AddRect(p, "BarTrack", {0.5f, 0.5f}, {0, -36}, {560, 32}, PanelBorder(), 16);
    engine::Image* bar = AddRect(p, "LoadingProgressBar", {0.5f, 0.5f}, {0, -36}, {560, 32}, Good(), 16);
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0.0f;

    auto* loading = GameObject::Create("UILoading")->AddComponent<UILoading>();
    loading->LoadingProgressBar = bar;
}

}  // namespace core
