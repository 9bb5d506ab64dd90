#include "engine/object/game_object.h"

#include <algorithm>

#include "engine/flow/coroutine.h"
#include "engine/log/log.h"
#include "engine/object/runtime_state.h"
#include "engine/time/time.h"

namespace engine {
using detail::RT;

// ---- Component -----------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (RT().batchDepth > 0) {
        RT().batchPending.push_back(owner_);
        return;
    }
    bool want = enabled_ && owner_->activeInHierarchy() && !destroyQueued_;
    if (want && !live_) {
        live_ = true;
        OnEnable();
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            RT().startQueue.push_back(this);
        }
    } else if (!want && live_) {
        live_ = false;
        OnDisable();
    }
}

CoroutineId Component::StartCoroutine(Coroutine c) {
    if (!owner_->activeInHierarchy()) {
        Log::Warning("StartCoroutine on inactive object " + owner_->name + " ignored");
        return {};
    }
    return Scheduler::Start(this, std::move(c));
}
void Component::StopCoroutine(CoroutineId id) { Scheduler::Stop(id); }
void Component::StopAllCoroutines() { Scheduler::StopAll(this); }
void Component::Invoke(std::string op, float delay) { Scheduler::Invoke(this, std::move(op), delay, 0); }
void Component::InvokeRepeating(std::string op, float delay, float repeatRate) {
    Scheduler::Invoke(this, std::move(op), delay, std::max(repeatRate, 1e-4f));
}
void Component::CancelInvoke(std::string_view op) { Scheduler::CancelInvoke(this, op); }
bool Component::IsInvoking(std::string_view op) const {
    return Scheduler::IsInvoking(const_cast<Component*>(this), op);
}
bool Component::SendMessage(std::string_view op, const Value& arg) const {
    return owner_->SendMessage(op, arg);
}

// ---- GameObject ----------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    Scene& scene = parent ? *parent->scene_ : detail::ActiveSceneForNewObjects();
    scene.Add(std::move(obj));
    if (parent) raw->transform_.SetParent(&parent->transform_, false);
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (RT().batchDepth > 0) {
        RT().batchPending.push_back(this);
        return;
    }
    detail::RefreshActivation(this);
}

void GameObject::Adopt(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    auto& rt = RT();
    raw->slot_ = rt.behaviours.size();
    rt.behaviours.push_back(raw);
    if (rt.batchDepth > 0) {
        rt.batchPending.push_back(this);
        return;
    }
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->live_ && !raw->destroyQueued_ && activeInHierarchy()) {
            raw->live_ = true;
            raw->OnEnable();
            if (!raw->started_ && !raw->startQueued_) {
                raw->startQueued_ = true;
                rt.startQueue.push_back(raw);
            }
        }
    }
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyQueued_ && c->Type().name() == typeName) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(std::string_view op, const Value& arg) const {
    bool any = false;
    // Index loop: an operation may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        if (const OpInfo* info = c->Type().FindOp(op)) {
            bool ok = true;
            info->call(*c, arg, ok);
            if (!ok) Log::Warning("SendMessage " + std::string(op) + ": argument does not fit");
            any = true;
        }
    }
    return any;
}

void GameObject::BroadcastMessage(std::string_view op, const Value& arg) const {
    if (!activeInHierarchy()) return;
    SendMessage(op, arg);
    for (Transform* child : transform_.children()) child->gameObject()->BroadcastMessage(op, arg);
}

namespace {
GameObject* FindByPath(Scene* scene, std::string_view path, bool includeInactive) {
    if (!scene) return nullptr;
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto ok = [&](GameObject* o) { return includeInactive || o->activeInHierarchy(); };
    if (slash == std::string_view::npos) {
        for (auto& o : scene->objects())
            if (o && o->name == first && !o->destroyQueued() && ok(o.get())) return o.get();
        return nullptr;
    }
    // A path: its first part names a root (absolute) or any object.
    for (auto& o : scene->objects()) {
        if (!o || o->name != first || o->destroyQueued()) continue;
        if (absolute && o->transform().parent()) continue;
        if (Transform* t = o->transform().Find(rest)) {
            GameObject* g = t->gameObject();
            if (!g->destroyQueued() && ok(g)) return g;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (GameObject* g = FindByPath(RT().active.get(), nameOrPath, false)) return g;
    return FindByPath(RT().persistent.get(), nameOrPath, false);
}

GameObject* GameObject::FindIncludingInactive(std::string_view nameOrPath) {
    if (GameObject* g = FindByPath(RT().active.get(), nameOrPath, true)) return g;
    return FindByPath(RT().persistent.get(), nameOrPath, true);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* s : {RT().active.get(), RT().persistent.get()}) {
        if (!s) continue;
        for (auto& o : s->objects())
            if (o && o->tag == tag && !o->destroyQueued_ && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : {RT().active.get(), RT().persistent.get()}) {
        if (!s) continue;
        for (auto& o : s->objects())
            if (o && o->tag == tag && !o->destroyQueued_ && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
}

int GameObject::RootIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots_;
    return int(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!scene_) return;
    auto& roots = scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    index = std::clamp(index, 0, int(roots.size()));
    roots.insert(roots.begin() + index, this);
}

void GameObject::OnParentChanged(bool wasRoot) {
    bool isRoot = transform_.parent() == nullptr;
    if (scene_ && wasRoot != isRoot) {
        auto& roots = scene_->roots_;
        if (isRoot)
            roots.push_back(this);
        else
            roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    if (!isRoot) {
        // Objects live in their root's scene.
        Scene* target = transform_.root()->gameObject()->scene_;
        if (target && target != scene_) {
            std::vector<GameObject*> subtree{this};
            for (size_t i = 0; i < subtree.size(); ++i)
                for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(c->gameObject());
            for (GameObject* g : subtree) {
                auto owned = g->scene_->Remove(g);
                target->Add(std::move(owned));
            }
        }
    }
    if (RT().batchDepth > 0)
        RT().batchPending.push_back(this);
    else
        detail::RefreshActivation(this);
}

// ---- free functions --------------------------------------------------------------------

void Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyQueued_) return;
    if (delay > 0) {
        RT().delayed.push_back({obj, Time::time + delay});
        return;
    }
    // The whole subtree stops taking part in the frame at once.
    std::vector<GameObject*> subtree{obj};
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroyQueued_ = true;
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(c->gameObject());
    }
    RT().destroyQueue.push_back(obj);
}

void Destroy(Component* c) {
    if (!c || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    RT().componentDestroyQueue.push_back(c);
}

void KeepAcrossLoads(GameObject* obj) {
    if (!obj) return;
    auto& rt = RT();
    detail::EnsurePersistent();
    Transform* root = obj->transform().root();
    GameObject* r = root->gameObject();
    if (r->scene() == rt.persistent.get()) return;
    std::vector<GameObject*> subtree{r};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(c->gameObject());
    for (GameObject* g : subtree) {
        auto owned = g->scene_->Remove(g);
        rt.persistent->Add(std::move(owned));
    }
}

ActivationBatch::ActivationBatch() { ++RT().batchDepth; }

ActivationBatch::~ActivationBatch() {
    auto& rt = RT();
    if (--rt.batchDepth > 0) return;
    // Objects woken here may start batches of their own; take the list as it stands.
    std::vector<Ref<GameObject>> pending;
    pending.swap(rt.batchPending);
    for (auto& ref : pending)
        if (GameObject* g = ref.get()) detail::RefreshActivation(g);
}

namespace detail {

void RefreshActivation(GameObject* obj) {
    auto& rt = RT();
    bool active = obj->activeInHierarchy() && !obj->destroyQueued();
    // Index loop: Awake may add components.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (active && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            active = obj->activeInHierarchy() && !obj->destroyQueued();
        }
        bool want = active && c->enabled_ && !c->destroyQueued_;
        if (want && !c->live_) {
            c->live_ = true;
            c->OnEnable();
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                rt.startQueue.push_back(c);
            }
        } else if (!want && c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
        // Sequences end when their object goes inactive.
        if (!active) Scheduler::StopAll(c);
    }
    // Copy: a hook may reparent children.
    size_t n = obj->transform_.childCount();
    for (size_t i = 0; i < n && i < size_t(obj->transform_.childCount()); ++i)
        RefreshActivation(obj->transform_.GetChild(int(i))->gameObject());
}

void VisitAllObjects(bool includeInactive, bool (*fn)(GameObject*, void*), void* ctx) {
    for (Scene* s : {RT().active.get(), RT().persistent.get()}) {
        if (!s) continue;
        for (auto& o : s->objects()) {
            if (!o || o->destroyQueued()) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (!fn(o.get(), ctx)) return;
        }
    }
}

}  // namespace detail
}  // namespace engine
