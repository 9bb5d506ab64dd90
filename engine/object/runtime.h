// The frame loop. One call to Runtime::Step runs a whole frame:
//   clock → async scene progress → fixed steps (FixedUpdate, systems, fixed waits)
//   → Start → Update → coroutines and delayed calls → systems' update → LateUpdate
//   → systems' late pass
//   → the interface pass (OnGUI) → end of frame (destroys, scene load, end-of-frame waits)
// Additions and removals are queued and applied at fixed points of the frame.
#pragma once

#include <functional>

namespace engine {

class Scene;

class Component;
class GameObject;

// A facility that needs a place in the frame (physics, animation, audio, rendering).
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep() {}       // after FixedUpdate, each fixed step
    virtual void Update() {}          // after Update and the coroutines (tweens, animation)
    virtual void LateFrame() {}       // after LateUpdate
    virtual void Gui() {}             // the interface pass (draws and calls OnGUI)
    virtual void SceneUnloading() {}  // before a scene's objects are destroyed
    virtual void SceneLoaded(Scene&) {}  // a scene was built and woken (before load listeners)
    virtual void Reset() {}           // the runtime is being reset
};

struct Runtime {
    static void Step(float frameSeconds);
    static void AddSystem(System* s, int order);
    static void RemoveSystem(System* s);
    // Calls OnGUI on every active, started component (used by the interface pass).
    static void CallOnGUI();
    // Destroys every scene and object, empties the scene list, templates and scheduler,
    // and resets the clock: a fresh runtime (tests).
    static void Reset();
    // Counts for diagnostics and tests.
    static size_t LiveComponentCount();

    // Engine internals (engine/object only).
    static void DeleteComponentNow(Component* c);
    static void CallStarts();
    static void CompactBehaviours();
    static void CompactScenes();
    static void EndOfFrame();
    template <class F>
    static void ForEachRunning(F&& hook);
};

}  // namespace engine
