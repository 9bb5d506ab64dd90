// The interface system: layout, pointer input, hit tests and the frame's draw list.
//
// Frame protocol (the app's main loop, the automation driver and tests do the same):
//     Input::BeginFrame(dt); ...feed events...;
//     UI::ProcessInput();        // layout, then presses / releases / clicks / drags / typing
//     Runtime::Step(dt);         // components' Update sees this frame's clicks already;
//                                // the interface pass lays out again, draws, calls OnGUI
//     renderer adapter: submit UI::DrawList()
// Pointer input is handled before Runtime::Step because components' Update runs before any
// system's update: handling it inside the frame would show every click one frame late. If a
// frame is stepped without UI::ProcessInput, the system handles that frame's input itself after
// LateUpdate (so bare Runtime::Step loops still work, one frame late). ProcessInput runs at most
// once per frame; call it outside Runtime::Step.
//
// Pointers come from Input's touches (the left mouse button drives a touch, so the mouse and
// every finger are handled the same way, each finger on its own). A press goes to the nearest
// object, from the topmost widget hit upwards, that takes presses (a button, toggle, slider,
// text field); a drag past UI::dragThreshold pixels goes to the nearest that takes drags (a
// scroll list, a slider) and cancels the press's click when that is another object. A click
// is a release over the object that took the press.
//
// While UI::inputBlocked is set (a full-screen ad, a modal flow) every widget and GUI control
// ignores input and presses in progress are cancelled.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/ui_draw_list.h"

namespace engine {

class GameObject;
class Widget;
class UIBehaviour;

struct UI {
    static inline bool inputBlocked = false;
    static inline float dragThreshold = 10.0f;  // screen pixels
    // ProcessInput gives Input's typed text and backspace / return / escape to the focused text
    // field. Turn off when the app feeds TextInput::HandleTextInput / HandleKey itself.
    static inline bool routeKeyboardFromInput = true;

    // Adds the interface system to the runtime (once; later calls do nothing). Runtime::Reset
    // clears the interface's state (pointers, focus, sprites, GUI settings, inputBlocked).
    static void Install();
    static bool installed();
    // Logs an error for every button, toggle, text field or tweener whose bound call names an
    // operation its target does not have (or has no target); returns how many. Runs for every
    // scene when it is built.
    static int CheckBoundCalls(const std::string& sceneName);

    static void ProcessInput();
    // A layout pass now (ProcessInput and the interface pass run one each frame). Widgets
    // created or moved since the last pass have stale rectangles until the next one.
    static void Layout();
    // Layout + the retained widgets' draws into the draw list (the interface pass does this,
    // then appends the OnGUI draws).
    static void BuildDrawList();

    // Hit tests on the current layout (laid out first when no pass ran this frame).
    static bool IsPointerOverUI(glm::vec2 screenPoint);
    static bool IsMouseOverUI();
    // The topmost widget under the point that is a raycast target, or null.
    static Widget* RaycastTop(glm::vec2 screenPoint);

    static const UIDrawList& DrawList();
    static UIDrawList& MutableDrawList();  // the GUI overlay appends here

    // The centre of the object's widget on the screen (pixels, origin bottom-left), after a
    // fresh layout; nullopt when the object is not an active laid-out widget.
    static std::optional<glm::vec2> FindWidgetScreenPoint(GameObject* obj);

    // Scene assembly helpers.
    static GameObject* CreateCanvas(std::string name, int sortOrder = 0);
    // A child widget anchored at `anchor` (0..1 in the parent), pivot at its centre, `position`
    // the offset in reference pixels.
    static Widget* CreateWidget(std::string name, GameObject* parent, glm::vec2 anchor = {0.5f, 0.5f},
                                glm::vec2 position = {0.0f, 0.0f}, glm::vec2 size = {100.0f, 100.0f});
    // Stretched over the whole parent.
    static Widget* CreateStretched(std::string name, GameObject* parent);

    // Clears pointers, focus, draw list, GUI state, sprites and inputBlocked (Runtime::Reset).
    static void ResetState();
};

}  // namespace engine
