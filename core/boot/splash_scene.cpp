// "Main": the splash. It starts analytics, picks the language and moves on within a frame.
#include "core/look/look.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/ui_splash.h"
#include "engine/object/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"

namespace core {
using namespace look;
using engine::GameObject;

void BuildSplashScene() {
    AddSkyCamera();
    GameObject* canvas = AddCanvas("Canvas");
    AddMeadowBackdrop(canvas);
    engine::Panel* card = AddPanel(canvas, "SplashCard", {0.5f, 0.5f}, {0, 40}, {720, 380});
    AddPaw(card->gameObject(), "Paw", {0.5f, 0.78f}, {0, 0}, 90, Primary());
    AddGameName(card->gameObject(), {0.5f, 0.38f}, {0, 0}, 0.9f);

    // The analytics keys are the publisher's configuration; empty in this build.
    GameObject::Create("UISplash")->AddComponent<UISplash>();
}

}  // namespace core
