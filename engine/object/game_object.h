// GameObject and Component: the object model every scene is made of.
//
// A GameObject has a name, tag, layer, an active flag, a Transform and components. The
// engine calls the components' hooks:
//   Awake        once, when the object is first active (at creation, or when activated later)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first Update
//   FixedUpdate  every fixed step (Time::fixedDeltaTime of game time)
//   Update / LateUpdate every frame, OnGUI each time the interface is drawn
//   OnDisable / OnDestroy
// Objects built inside a scene builder, a template or an ActivationBatch get their Awake and
// OnEnable after the whole batch is built, so assembly code can set fields first.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/handle.h"
#include "engine/object/transform.h"
#include "engine/object/type_info.h"
#include "engine/object/value.h"

namespace engine {
// Sequences (engine/flow/coroutine.h) are started on components; the object model only names them.
class Coroutine;
struct CoroutineId;


class Scene;
class Collider;
struct Collision;
struct ControllerColliderHit;
class GameObject;
class Component;
namespace detail {
void RefreshActivation(GameObject* obj);
void DestroyNow(GameObject* obj);
}  // namespace detail
void Destroy(GameObject* obj, float delay);
void Destroy(Component* c);
void KeepAcrossLoads(GameObject* obj);

class Component : public Object {
    friend class GameObject;
    friend struct Runtime;
    friend void detail::RefreshActivation(GameObject*);
    friend void detail::DestroyNow(GameObject*);
    friend void Destroy(Component*);

public:
    ~Component() override = default;

    virtual const TypeInfo& Type() const = 0;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed sequences and delayed calls (by operation name).
    CoroutineId StartCoroutine(Coroutine c);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    void Invoke(std::string op, float delay);
    void InvokeRepeating(std::string op, float delay, float repeatRate);
    void CancelInvoke(std::string_view op = {});
    bool IsInvoking(std::string_view op = {}) const;

    // Calls the named operation on every component of this object that has it.
    bool SendMessage(std::string_view op, const Value& arg = {}) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and no OnDisable since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    size_t slot_ = 0;  // place in the runtime's behaviour list
};

class GameObject : public Object {
    friend class Transform;
    friend class Scene;
    friend struct Runtime;
    friend void detail::RefreshActivation(GameObject*);
    friend void detail::DestroyNow(GameObject*);
    friend void Destroy(GameObject*, float);
    friend void KeepAcrossLoads(GameObject*);

public:
    // A new object in the active scene (or under `parent`, keeping its local pose at identity).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool SendMessage(std::string_view op, const Value& arg = {}) const;
    // Also to every descendant (active ones).
    void BroadcastMessage(std::string_view op, const Value& arg = {}) const;

    // Finding: names or paths ("Canvas/Panel/ButtonBuy"), active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Any object, active or not, by name or path.
    static GameObject* FindIncludingInactive(std::string_view nameOrPath);
    // A child (direct or by path) of this object.
    GameObject* FindChild(std::string_view path) const;

    // Hierarchy helpers.
    int RootIndex() const;
    void SetRootIndex(int index);

private:
    explicit GameObject(std::string n);
    void OnParentChanged(bool wasRoot);
    void Adopt(std::unique_ptr<Component> c);

    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
};

// Destroys the object (with its children) or component at the end of this frame, or after
// `delay` seconds of game time.
inline void Destroy(GameObject* obj) { Destroy(obj, 0.0f); }
// (declared above) Destroy(GameObject*, float delay), Destroy(Component*),
// KeepAcrossLoads(GameObject*): moves the object's root to the scene that survives loads.

// Components of a type in all loaded scenes (active objects unless includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// While one is alive, new objects wait with Awake/OnEnable until the outermost one ends.
class ActivationBatch {
public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

// ---- implementation -----------------------------------------------------------------

namespace detail {
void VisitAllObjects(bool includeInactive, bool (*fn)(GameObject*, void*), void* ctx);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    (void)T::StaticType();  // registers the type's name and tables on first use
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Adopt(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    struct Ctx {
        T* found = nullptr;
    } ctx;
    detail::VisitAllObjects(
        includeInactive,
        [](GameObject* o, void* p) {
            auto* c = static_cast<Ctx*>(p);
            c->found = o->GetComponent<T>();
            return c->found == nullptr;  // keep going until found
        },
        &ctx);
    return ctx.found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::VisitAllObjects(
        includeInactive,
        [](GameObject* o, void* p) {
            auto* v = static_cast<std::vector<T*>*>(p);
            for (T* t : o->GetComponents<T>()) v->push_back(t);
            return true;
        },
        &out);
    return out;
}

}  // namespace engine
