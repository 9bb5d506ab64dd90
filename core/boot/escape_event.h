// EscapeEvent: what a back button does, set per scene. OnEscapeClick either loads `sceneName`
// asynchronously (and waits for the load to finish), or, with `leaveTheApplication`, shows the
// confirmation dialog of the scene object named "ExitConfirmDialog". An empty `sceneName` or a
// missing dialog does nothing.
#pragma once

#include <string>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace core {

class EscapeEvent : public engine::Component {
    WT_COMPONENT(EscapeEvent)
public:
    static constexpr const char* kExitDialogName = "ExitConfirmDialog";

    std::string sceneName;             // set per scene
    bool leaveTheApplication = false;  // set per scene

    void OnEscapeClick();
    static void Reflect(engine::TypeBuilder<EscapeEvent>& t);

private:
    engine::Coroutine LoadAndWait(std::string name);
};

}  // namespace core
