#include "core/boot/escape_event.h"

#include "core/boot/confirm_dialog.h"
#include "engine/flow/coroutine.h"
#include "engine/object/scene.h"

namespace core {

void EscapeEvent::OnEscapeClick() {
    if (!leaveTheApplication) {
        if (!sceneName.empty()) StartCoroutine(LoadAndWait(sceneName));
        return;
    }
    if (engine::GameObject* obj = engine::GameObject::Find(kExitDialogName))
        if (auto* dialog = obj->GetComponent<ConfirmDialog>()) dialog->Show();
}

engine::Coroutine EscapeEvent::LoadAndWait(std::string name) {
    auto op = engine::SceneManager::LoadSceneAsync(name);
    while (!op->isDone) co_await engine::NextFrame();
}

void EscapeEvent::Reflect(engine::TypeBuilder<EscapeEvent>& t) {
    t.Field("sceneName", &EscapeEvent::sceneName);
    t.Field("leaveTheApplication", &EscapeEvent::leaveTheApplication);
    t.Op("OnEscapeClick", &EscapeEvent::OnEscapeClick);
}

}  // namespace core
