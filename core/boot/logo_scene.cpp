// The first scene: the game's logo over the meadow for five seconds.
#include "core/boot/boot_hooks.h"
#include "core/look/look.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/logo.h"
#include "engine/object/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace core {
using namespace look;
using engine::GameObject;

void BuildLogoScene() {
    AddSkyCamera();
    GameObject* canvas = AddCanvas("Canvas");
    AddMeadowBackdrop(canvas);

    // A badge with a paw print that pops in, and the name fading in under it.
    engine::Panel* badge = AddCircle(canvas, "Badge", {0.5f, 0.5f}, {0, 110}, 250, PanelFill(), Primary(), 8);
    AddPaw(badge->gameObject(), "Paw", {0.5f, 0.5f}, {0, 0}, 150, Primary());
    auto* pop = badge->gameObject()->AddComponent<engine::TweenScale>();
    pop->from = glm::vec3(0.1f);
    pop->to = glm::vec3(1.0f);
    pop->duration = 0.6f;
    pop->ease = engine::Ease::OutBack;

    engine::Widget* name = engine::UI::CreateWidget("GameName", canvas, {0.5f, 0.5f}, {0, -130}, {760, 220});
    AddGameName(name->gameObject(), {0.5f, 0.5f}, {0, 0});
    auto* fade = name->gameObject()->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->delay = 0.3f;
    fade->duration = 0.8f;

    GameObject::Create("Logo")->AddComponent<Logo>();

    // The ads manager is made here, before the loading screen needs it.
    if (BootHooks::buildInLogoScene) BootHooks::buildInLogoScene();
}

}  // namespace core
