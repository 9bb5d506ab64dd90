/*
 * Runs the frame loop, owns the scenes and destroys objects, all over the one shared RuntimeState
 * from RT(). Step advances the clock, runs fixed steps, starts, updates and system passes, then
 * EndOfFrame carries out queued destroys, compacts storage and performs a requested scene load.
 * Hooks may add or destroy things while lists are being walked, so removal leaves null holes and
 * compaction waits until the walks are over. Destroyed objects lose their handles at once, but
 * their memory stays until Scene::Compact or until the whole scene is dropped. Scene and template
 * builders run inside an ActivationBatch.
 */
#include "engine/object/runtime.h"

#include <algorithm>

#include "engine/flow/coroutine.h"
#include "engine/log/log.h"
#include "engine/object/runtime_state.h"
#include "engine/object/static_reset.h"
#include "engine/time/time.h"

namespace engine {
namespace detail {

RuntimeState& RT() {
    static RuntimeState state;
    return state;
}

// Never fails: with no scene loaded it creates an empty one, whose index -1 marks it as not coming
// from the registered scene list.
Scene& ActiveSceneForNewObjects() {
    auto& rt = RT();
    if (!rt.active) rt.active = std::make_unique<Scene>("Untitled", -1);
    return *rt.active;
}

void EnsurePersistent() {
    auto& rt = RT();
    if (!rt.persistent) rt.persistent = std::make_unique<Scene>("Persistent", -1);
}

namespace {

// Lists parents before their children; DestroyNow walks the result backwards to bury children
// first.
void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform().children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

// Works in passes over the subtree: every OnDisable runs before the first OnDestroy, and only then
// are components taken out of the runtime's lists. During a scene unload it stops there, leaving
// objects linked and owned by the scene.
void DestroyNow(GameObject* obj) {
    std::vector<GameObject*> subtree;
    CollectSubtree(obj, subtree);
    // Hooks first, for the whole subtree, while everything still exists.
    for (GameObject* g : subtree) {
        // Marks descendants too, so ForEachRunning skips them and a component destroy still queued
        // for one of them is dropped in EndOfFrame.
        g->destroyQueued_ = true;
        // Indexing with a fresh size() survives a hook that adds a component, which could
        // reallocate the vector and break an iterator.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->live_) {
                // Cleared before the hook, so isActiveAndEnabled() already reads false inside
                // OnDisable.
                c->live_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // A component whose object was never active had no Awake, so it gets no OnDestroy
            // either.
            if (c->awoken_) c->OnDestroy();
        }
    for (GameObject* g : subtree)
        for (auto& c : g->components_) Runtime::DeleteComponentNow(c.get());
    // A whole scene going away frees its objects in one go (see UnloadScene).
    if (RT().unloading) return;
    // Unlink from the parent, then free children before parents.
    obj->transform().SetParent(nullptr, true);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        Scene* s = g->scene();
        if (!s) continue;
        s->Bury(s->Remove(g));  // freed when the scene compacts, at the end of the frame
    }
}

}  // namespace detail

using detail::RT;

// Frees nothing despite its name: it removes the component from the scheduler, the behaviour list
// and the start queue. The owner must call it before releasing the memory, or those lists would
// keep a dangling pointer.
void Runtime::DeleteComponentNow(Component* c) {
    auto& rt = RT();
    // During a scene unload or a burst of destroys, sequences are forgotten for all the
    // components at once (one pass over the scheduler instead of one per component).
    if (rt.unloading || rt.destroyBatch)
        rt.unloadingOwners.push_back(c);
    else
        Scheduler::ForgetOwner(c);
    // slot_ defaults to 0, so a component that was never listed would point at someone else's
    // entry; comparing the pointer keeps that entry intact.
    if (c->slot_ < rt.behaviours.size() && rt.behaviours[c->slot_] == c) {
        rt.behaviours[c->slot_] = nullptr;
        rt.behavioursHaveHoles = true;
    }
    if (c->startQueued_) {
        // Overwritten with null rather than erased, because CallStarts may be walking this queue
        // by index and skips nulls.
        std::replace(rt.startQueue.begin(), rt.startQueue.end(), c, static_cast<Component*>(nullptr));
        c->startQueued_ = false;
    }
}

// ---- Scene ---------------------------------------------------------------------------

Scene::~Scene() = default;

// Takes ownership and records the object's index, which Remove later uses to find it without a
// search. Only parentless objects join the root list.
void Scene::Add(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    raw->scene_ = this;
    raw->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (!raw->transform().parent()) roots_.push_back(raw);
}

std::unique_ptr<GameObject> Scene::Remove(GameObject* obj) {
    size_t slot = obj->sceneSlot_;
    // Returns null if the object isn't held at its recorded slot; Bury accepts that null and does
    // nothing.
    if (slot >= objects_.size() || objects_[slot].get() != obj) return nullptr;
    // The moved-from entry stays as a null hole, so the slots recorded in the other objects remain
    // correct until Compact.
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    ++holes_;
    rootsDirty_ = true;
    obj->scene_ = nullptr;
    return owned;
}

void Scene::Bury(std::unique_ptr<GameObject> obj) {
    if (!obj) return;
    // Its handles die now, exactly as if it were freed; only the memory waits for Compact.
    obj->ReleaseHandle();
    for (auto& c : obj->components()) c->ReleaseHandle();
    graveyard_.push_back(std::move(obj));
}

// Stale entries are filtered out on the first read after a removal, so removing many objects costs
// one pass instead of one per object.
const std::vector<GameObject*>& Scene::roots() const {
    if (rootsDirty_) {
        // Entries of objects that left still point at live memory (moved, or buried until Compact).
        std::erase_if(roots_, [this](GameObject* g) { return g->scene_ != this; });
        rootsDirty_ = false;
    }
    return roots_;
}

void Scene::Compact() {
    // Must come before the graveyard is cleared: the filter reads scene_ through pointers to
    // buried objects, which would be freed memory afterwards.
    roots();
    if (holes_ > 0) {
        // Keep creation order (finds and root lists rely on it).
        size_t out = 0;
        // Slides survivors down over the holes. With [A, null, C], C moves from 2 to 1, its
        // sceneSlot_ becomes 1 and the list shrinks to two entries.
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            if (out != i) objects_[out] = std::move(objects_[i]);
            objects_[out]->sceneSlot_ = out;
            ++out;
        }
        objects_.resize(out);
        holes_ = 0;
    }
    graveyard_.clear();
}

// ---- SceneManager ----------------------------------------------------------------------

namespace {
std::vector<std::pair<int, std::function<void(Scene&)>>>& LoadedListeners() {
    static std::vector<std::pair<int, std::function<void(Scene&)>>> l;
    return l;
}
int gNextListener = 1;
}  // namespace

// Registering a known name replaces its builder in place, so the scene keeps its build index.
void SceneManager::Register(std::string name, Builder builder) {
    auto& list = RT().sceneList;
    for (auto& [n, b] : list)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    list.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::IndexOf(std::string_view name) {
    auto& list = RT().sceneList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].first == name) return int(i);
    return -1;
}

bool SceneManager::Exists(std::string_view name) { return IndexOf(name) >= 0; }
int SceneManager::sceneCountInBuildSettings() { return int(RT().sceneList.size()); }

// Returns a reference, so an index out of range needs a static empty string to refer to.
const std::string& SceneManager::NameOf(int index) {
    static const std::string none;
    auto& list = RT().sceneList;
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].first : none;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> out;
    for (auto& [n, b] : RT().sceneList) out.push_back(n);
    return out;
}

// Only records the request; the switch happens in EndOfFrame, so the calling component keeps
// running in the old scene until then. The latest request wins: this one drops a waiting async
// load, and LoadSceneAsync clears a pending plain one.
bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    RT().pendingLoad = buildIndex;
    RT().async.reset();
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
        return false;
    }
    return LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = IndexOf(name);
    if (op->sceneIndex < 0) {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
        // The failed operation is returned already finished and never stored in RT(), so an
        // earlier request stays in force.
        op->isDone = true;  // never hangs a waiting caller
        op->progress = 1;
        return op;
    }
    RT().async = op;
    RT().pendingLoad = -1;
    return op;
}

Scene& SceneManager::GetActiveScene() { return detail::ActiveSceneForNewObjects(); }

namespace {
int gLoadCount = 0;
}
int SceneManager::loadCount() { return gLoadCount; }

int SceneManager::SubscribeSceneLoaded(std::function<void(Scene&)> fn) {
    LoadedListeners().emplace_back(gNextListener, std::move(fn));
    return gNextListener++;
}

void SceneManager::Unsubscribe(int id) {
    std::erase_if(LoadedListeners(), [id](auto& p) { return p.first == id; });
}

// ---- Templates -------------------------------------------------------------------------

namespace Templates {
namespace {
std::vector<std::pair<std::string, Builder>>& List() {
    static std::vector<std::pair<std::string, Builder>> list;
    return list;
}
// The pointer refers into the list's storage and stays valid only until a new template is added or
// the list is cleared.
const Builder* FindBuilder(std::string_view name) {
    for (auto& [n, b] : List())
        if (n == name) return &b;
    return nullptr;
}
}  // namespace

void Register(std::string name, Builder builder) {
    for (auto& [n, b] : List())
        if (n == name) {
            b = std::move(builder);
            return;
        }
    List().emplace_back(std::move(name), std::move(builder));
}

bool Exists(std::string_view name) { return FindBuilder(name) != nullptr; }

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : List()) out.push_back(n);
    return out;
}

GameObject* Instantiate(std::string_view name, glm::vec3 position, glm::quat rotation, Transform* parent) {
    const Builder* b = FindBuilder(name);
    if (!b) {
        Log::Error("Instantiate: no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // Holds back Awake and OnEnable until the function returns, so those hooks see the parent and
    // pose set below and not the builder's own.
    ActivationBatch batch;
    GameObject* obj = (*b)();
    if (!obj) return nullptr;
    if (parent) obj->transform().SetParent(parent, false);
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotation);
    return obj;
}

GameObject* Instantiate(std::string_view name, Transform* parent) {
    const Builder* b = FindBuilder(name);
    if (!b) {
        Log::Error("Instantiate: no template named '" + std::string(name) + "'");
        return nullptr;
    }
    ActivationBatch batch;
    GameObject* obj = (*b)();
    if (obj && parent) obj->transform().SetParent(parent, false);
    return obj;
}

void Clear() { List().clear(); }
}  // namespace Templates

// ---- the frame -------------------------------------------------------------------------

void Runtime::CallStarts() {
    auto& rt = RT();
    // Start may enable further components; they start in this same pass.
    for (size_t i = 0; i < rt.startQueue.size(); ++i) {
        Component* c = rt.startQueue[i];
        if (!c) continue;
        // Cleared before the checks, so a component skipped here for being inactive no longer
        // counts as queued and has to be queued again to get its Start.
        c->startQueued_ = false;
        if (!c->isActiveAndEnabled() || c->started()) continue;
        // Set before the call, so the component already counts as started while its own Start
        // runs.
        c->started_ = true;
        c->Start();
    }
    rt.startQueue.clear();
}

// Calls the hook on components that are live, started and not on an object awaiting destruction.
// Since Step runs fixed steps before CallStarts, a component first started this frame gets its
// first FixedUpdate in a later frame.
template <class F>
void Runtime::ForEachRunning(F&& hook) {
    auto& rt = RT();
    size_t n = rt.behaviours.size();  // components added during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = rt.behaviours[i];
        if (c && c->isActiveAndEnabled() && c->started() && !c->gameObject()->destroyQueued()) hook(c);
    }
}

void Runtime::CompactScenes() {
    auto& rt = RT();
    if (rt.active) rt.active->Compact();
    if (rt.persistent) rt.persistent->Compact();
}

// Closes the holes left by DeleteComponentNow, keeping the order. It must not run during a
// ForEachRunning pass, as entries shift under the index; EndOfFrame calls it after the frame's
// passes.
void Runtime::CompactBehaviours() {
    auto& rt = RT();
    if (!rt.behavioursHaveHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < rt.behaviours.size(); ++r) {
        Component* c = rt.behaviours[r];
        if (!c) continue;
        // Keeps slot_ matching the new position, otherwise a later DeleteComponentNow would miss
        // the entry and leave a dangling pointer.
        c->slot_ = w;
        rt.behaviours[w++] = c;
    }
    rt.behaviours.resize(w);
    rt.behavioursHaveHoles = false;
}

namespace {
// Systems may be added or removed by a system's own pass (a tween started from a callback):
// walk by index, skip removed entries, and compact only between passes.
template <class F>
void ForEachSystem(F&& fn) {
    auto& rt = RT();
    // Only the outermost pass may reshape the list; a nested one would shift entries under the
    // loop still walking it.
    if (rt.systemPassDepth == 0) {
        if (rt.systemsHaveHoles) {
            std::erase_if(rt.systems, [](const auto& p) { return p.second == nullptr; });
            rt.systemsHaveHoles = false;
        }
        if (!rt.pendingSystems.empty()) {
            // Moved to a local first, because AddSystem itself erases from pendingSystems and
            // would otherwise alter the list being iterated.
            auto pending = std::move(rt.pendingSystems);
            rt.pendingSystems.clear();
            for (auto& [order, sys] : pending) Runtime::AddSystem(sys, order);
        }
    }
    ++rt.systemPassDepth;
    for (size_t i = 0; i < rt.systems.size(); ++i)
        if (System* s = rt.systems[i].second) fn(s);
    --rt.systemPassDepth;
}

// Runs every object's disable and destroy hooks and forgets its sequences; the caller then
// drops the scene, which frees the objects all at once.
void UnloadScene(Scene* scene) {
    if (!scene) return;
    auto& rt = RT();
    ForEachSystem([](System* s) { s->SceneUnloading(); });
    scene->Compact();
    // A copy, because hooks run by DestroyNow may change the scene's own root list.
    std::vector<GameObject*> roots = scene->roots();
    rt.unloading = true;
    rt.unloadingOwners.clear();
    for (GameObject* r : roots) detail::DestroyNow(r);
    rt.unloading = false;
    // DeleteComponentNow gathered these owners instead of calling the scheduler for each; the
    // scheduler must forget them before the caller frees the scene.
    Scheduler::ForgetOwners(rt.unloadingOwners);
    rt.unloadingOwners.clear();
}

void PerformLoad(int index) {
    auto& rt = RT();
    Scene* old = rt.active.get();
    // This runs the hooks but frees no scene objects, so the queue filters below can still follow
    // pointers into the old scene. It is freed when rt.active is replaced.
    UnloadScene(old);
    // Destroys still queued for the surviving scene stay queued; the old scene's go with it.
    std::erase_if(rt.destroyQueue, [old](GameObject* g) { return g->scene() == old; });
    std::erase_if(rt.componentDestroyQueue, [old](Component* c) { return c->gameObject()->scene() == old; });
    rt.active = std::make_unique<Scene>(rt.sceneList[size_t(index)].first, index);
    std::erase_if(rt.delayed, [](const detail::DelayedDestroy& d) { return !d.obj; });
    rt.fixedAccumulator = 0;
    Time::timeSinceLevelLoad = 0;
    {
        // The inner block ends the batch before the notifications below, so systems and listeners
        // find a scene whose objects have had their Awake and OnEnable.
        ActivationBatch batch;
        rt.sceneList[size_t(index)].second();
    }
    ++gLoadCount;
    ForEachSystem([&](System* s) { s->SceneLoaded(*rt.active); });
    auto listeners = LoadedListeners();  // a listener may unsubscribe
    for (auto& [id, fn] : listeners) fn(*rt.active);
}

}  // namespace

// Order matters here: due delayed destroys join the queue, the queues drain until hooks add no
// more, storage is compacted, and only then may a scene load run.
void Runtime::EndOfFrame() {
    auto& rt = RT();
    // Delayed destroys that came due.
    for (auto& d : rt.delayed)
        if (d.obj && Time::time >= d.at) Destroy(d.obj.get());
    std::erase_if(rt.delayed,
                  [](const detail::DelayedDestroy& d) { return !d.obj || d.obj->destroyQueued(); });

    // Destroys, including ones that OnDestroy hooks queue.
    while (!rt.destroyQueue.empty() || !rt.componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        // Swapping leaves an empty queue for hooks to fill; what they add is handled in the next
        // round of the outer loop.
        comps.swap(rt.componentDestroyQueue);
        for (Component* c : comps) {
            GameObject* g = c->gameObject();
            if (g->destroyQueued()) continue;  // goes with its object
            if (c->isActiveAndEnabled()) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->awoken()) c->OnDestroy();
            // Runs before the erase below, which frees the component. destroyBatch is normally off
            // at this point, so its sequences are forgotten at once and not deferred.
            DeleteComponentNow(c);
            auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(g->components());
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objs;
        objs.swap(rt.destroyQueue);
        // Refs guard against a double destroy: if a parent and its child are both queued,
        // destroying the parent buries the child, whose Ref then reads null and is skipped.
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        const bool outer = !rt.destroyBatch;
        rt.destroyBatch = true;
        for (auto& r : refs)
            if (GameObject* g = r.get()) detail::DestroyNow(g);
        if (outer) {
            rt.destroyBatch = false;
            std::vector<Component*> owners;
            owners.swap(rt.unloadingOwners);
            // Has to precede CompactScenes, which frees the buried objects whose components are
            // listed here.
            Scheduler::ForgetOwners(owners);
        }
    }
    // Buried objects are freed here, after all queued hooks have run.
    CompactScenes();
    CompactBehaviours();

    // A pending scene load.
    if (rt.async && !rt.async->isDone && rt.async->progress >= 0.9f && rt.async->allowSceneActivation) {
        auto op = rt.async;
        // Cleared before loading, so a new request made by the scene's builder or a listener isn't
        // wiped afterwards; the local op keeps the operation alive meanwhile.
        rt.async.reset();
        PerformLoad(op->sceneIndex);
        op->progress = 1;
        op->isDone = true;
    } else if (rt.pendingLoad >= 0) {
        int index = rt.pendingLoad;
        // Reset first for the same reason: a LoadScene call made during the load stays pending for
        // the next frame.
        rt.pendingLoad = -1;
        PerformLoad(index);
    }
    Scheduler::ResumeEndOfFrame();
}

// Advances the game by one frame. A negative frameSeconds counts as zero, so the clocks never run
// backwards because of it.
void Runtime::Step(float frameSeconds) {
    auto& rt = RT();
    detail::EnsurePersistent();
    detail::ActiveSceneForNewObjects();
    rt.inFrame = true;

    // The clock.
    float unscaled = std::max(0.0f, frameSeconds);
    Time::unscaledDeltaTime = unscaled;
    Time::realtimeSinceStartup += unscaled;
    Time::unscaledTime += unscaled;
    // The cap applies before the scale, and only to game time. With a 0.5 s frame, a maximum of
    // 0.1 and a scale of 0.5, deltaTime is 0.05 while unscaledTime still gains 0.5.
    Time::deltaTime = std::min(unscaled, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::timeSinceLevelLoad += Time::deltaTime;
    ++Time::frameCount;

    // Async loads make progress over a few frames.
    if (rt.async && !rt.async->isDone) rt.async->progress = std::min(0.9f, rt.async->progress + 0.15f);

    // Fixed steps from an accumulator, capped.
    rt.fixedAccumulator += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // With a 0.02 step, an accumulated 0.05 runs two steps and carries 0.01 into the next frame.
    // The small tolerance keeps rounding error from postponing a step that is due, and a step size
    // of zero or less skips the loop, which could otherwise never drain.
    while (Time::fixedDeltaTime > 0 && rt.fixedAccumulator >= Time::fixedDeltaTime - 1e-6f) {
        if (steps == Time::maxFixedStepsPerFrame) {
            rt.fixedAccumulator = 0;  // too far behind: drop the rest
            break;
        }
        Time::inFixedTimeStep = true;
        // Hooks read the step length through deltaTime during fixed steps; the frame's own value
        // is restored after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        ForEachRunning([](Component* c) { c->FixedUpdate(); });
        ForEachSystem([](System* s) { s->FixedStep(); });
        Scheduler::ResumeFixed();
        rt.fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;

    CallStarts();
    ForEachRunning([](Component* c) { c->Update(); });
    Scheduler::ResumeFrame();
    ForEachSystem([](System* s) { s->Update(); });
    // Components enabled by Update, a resumed sequence or a system get their Start now, so they
    // can take part in this frame's LateUpdate.
    CallStarts();
    ForEachRunning([](Component* c) { c->LateUpdate(); });
    ForEachSystem([](System* s) { s->LateFrame(); });
    ForEachSystem([](System* s) { s->Gui(); });
    EndOfFrame();
    rt.inFrame = false;
}

// Step doesn't call this; drawing the interface is a separate call, and it may happen any number
// of times per frame.
void Runtime::CallOnGUI() {
    ForEachRunning([](Component* c) { c->OnGUI(); });
}

// Keeps systems sorted by ascending order, with equal orders in the sequence they were added.
// During a pass the system is parked in pendingSystems, since inserting would shift entries under
// the running loop.
void Runtime::AddSystem(System* s, int order) {
    auto& rt = RT();
    for (auto& p : rt.systems)
        if (p.second == s) p.second = nullptr;  // re-adding moves it to its new order
    std::erase_if(rt.pendingSystems, [s](const auto& p) { return p.second == s; });
    rt.systemsHaveHoles = true;
    if (rt.systemPassDepth > 0) {
        rt.pendingSystems.emplace_back(order, s);  // joins before the next pass
        return;
    }
    auto at = std::upper_bound(rt.systems.begin(), rt.systems.end(), order,
                               [](int o, const auto& p) { return o < p.first; });
    rt.systems.insert(at, {order, s});
}

// Leaves a null for the next outermost pass to erase, so a system may remove itself or another
// from within its own callback. Removing an unknown system does no harm.
void Runtime::RemoveSystem(System* s) {
    for (auto& p : RT().systems)
        if (p.second == s) p.second = nullptr;
    std::erase_if(RT().pendingSystems, [s](const auto& p) { return p.second == s; });
    RT().systemsHaveHoles = true;
}

size_t Runtime::LiveComponentCount() {
    size_t n = 0;
    // Counts around the holes, so the result is right even before CompactBehaviours has run.
    for (Component* c : RT().behaviours)
        if (c) ++n;
    return n;
}

// Returns the runtime to an empty state. Scenes are unloaded while the scheduler, scene list and
// clock still exist, because destroy hooks may use them; clearing the queues afterwards also
// discards whatever those hooks queued.
void Runtime::Reset() {
    auto& rt = RT();
    ForEachSystem([](System* s) { s->Reset(); });
    UnloadScene(rt.active.get());
    UnloadScene(rt.persistent.get());
    rt.active.reset();
    rt.persistent.reset();
    Scheduler::Reset();
    rt.behaviours.clear();
    rt.behavioursHaveHoles = false;
    rt.startQueue.clear();
    rt.destroyQueue.clear();
    rt.componentDestroyQueue.clear();
    rt.delayed.clear();
    rt.batchDepth = 0;
    rt.batchPending.clear();
    rt.fixedAccumulator = 0;
    rt.pendingLoad = -1;
    rt.async.reset();
    rt.sceneList.clear();
    LoadedListeners().clear();
    Templates::Clear();
    Time::Reset();
}

}  // namespace engine

namespace engine {
// Objects go first: their destroy hooks still see the state they use.
WT_STATIC_RESET_ORDERED(Runtime::Reset, -100)
}  // namespace engine
