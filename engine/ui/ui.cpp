// Sections: state · layout pass · hit tests · pointer processing · drawing · the system · API
#include "engine/ui/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/gui.h"
#include "engine/object/scene.h"
#include "engine/ui/sprites.h"
#include "engine/ui/tweens.h"
#include "engine/ui/widget.h"

namespace engine {
namespace ui_detail {

// ---- state ---------------------------------------------------------------------------------

struct Node {
    Ref<Widget> widget;
    int parent = -1;
    int end = 0;  // one past the last node of this subtree
    std::uint32_t firstBehaviour = 0;
    std::uint32_t behaviourCount = 0;
    Rect clip;  // the clip from ancestors (when clipped)
    bool clipped = false;
    bool clipsChildren = false;
    bool blocks = true;  // canvas groups let raycasts through when false
};

struct Pointer {
    bool active = false;
    bool seen = false;
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<UIBehaviour> press;
    Ref<UIBehaviour> drag;
    bool dragging = false;
    bool eligibleForClick = false;
};

struct State {
    std::vector<Node> nodes;
    std::vector<Ref<UIBehaviour>> behaviours;
    std::vector<Canvas*> canvases;
    std::vector<int> clipEnds;
    bool laidOut = false;
    int layoutFrame = -1;
    int pass = 0;  // layout passes so far (widgets remember the last one that placed them)
    int processedFrame = -1;
    UIDrawList drawList;
    std::array<Pointer, Input::kMaxTouches> pointers{};
};

State& S() {
    static State s;
    return s;
}

// ---- layout pass ---------------------------------------------------------------------------

struct Frame {
    glm::mat3 toScreen{1.0f};
    glm::vec2 boxMin{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 axisScale{1.0f};
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

struct LayoutPass {
    // Places `w` in its parent's frame (or as the canvas area when `canvas` is the root's).
    static void Place(Widget& w, const Frame& parent, const Canvas* rootCanvas) {
        glm::mat3 m;
        if (rootCanvas) {
            float s = rootCanvas->scaleFactor();
            Rect px = rootCanvas->pixelRect();
            m = Translate({px.x, px.y});
            m[0][0] = s;
            m[1][1] = s;
            w.size_ = rootCanvas->size();
            w.boxMin_ = {0.0f, 0.0f};
        } else {
            const Transform& t = w.gameObject()->transform();
            glm::vec3 lp = t.localPosition();
            glm::vec3 ls = t.localScale() * w.stateScale;
            glm::vec2 aMin = parent.boxMin + w.anchorMin * parent.size;
            glm::vec2 aMax = parent.boxMin + w.anchorMax * parent.size;
            glm::vec2 size = glm::max(aMax - aMin + w.sizeDelta, glm::vec2(0.0f));
            glm::vec2 pivotAt = aMin + (aMax - aMin) * w.pivot + glm::vec2(lp.x, lp.y);
            glm::mat3 r3 = glm::mat3_cast(t.localRotation());
            glm::mat3 local(1.0f);
            local[0] = glm::vec3(glm::vec2(r3[0]) * ls.x, 0.0f);
            local[1] = glm::vec3(glm::vec2(r3[1]) * ls.y, 0.0f);
            local[2] = glm::vec3(pivotAt, 1.0f);
            m = parent.toScreen * local;
            w.size_ = size;
            w.boxMin_ = -w.pivot * size;
        }
        w.toScreen_ = m;
        float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        if (std::fabs(det) > 1e-12f) {
            w.fromScreen_ = glm::inverse(m);
        } else {  // scaled to nothing: no point is inside
            w.fromScreen_ = glm::mat3(0.0f);
            w.fromScreen_[2] = glm::vec3(1e30f, 1e30f, 1.0f);
        }
        w.axisScale_ = {glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))};
        w.screenScale_ = std::sqrt(w.axisScale_.x * w.axisScale_.y);
        w.rotation_ = glm::degrees(std::atan2(m[0][1], m[0][0]));
        w.parentAxisScale_ = parent.axisScale;
        glm::vec3 lp = w.gameObject()->transform().localPosition();
        w.layoutLocalPosition_ = {lp.x, lp.y};
        // Bounds of the four corners.
        glm::vec2 c[4] = {w.LocalToScreen(w.boxMin_), w.LocalToScreen(w.boxMin_ + glm::vec2(w.size_.x, 0)),
                          w.LocalToScreen(w.boxMin_ + glm::vec2(0, w.size_.y)),
                          w.LocalToScreen(w.boxMin_ + w.size_)};
        glm::vec2 lo = c[0], hi = c[0];
        for (auto& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        w.screen_ = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
        w.layoutPass_ = S().pass;
    }

    static bool IsCurrent(const Widget& w) { return w.layoutPass_ == S().pass; }

    static void Visit(State& st, GameObject* obj, int parentNode, const Frame& parent, Canvas* canvas,
                      bool isRoot) {
        if (obj->destroyQueued()) return;
        Widget* w = Widget::Of(obj);
        int index = int(st.nodes.size());
        st.nodes.emplace_back();
        CanvasGroup* group = nullptr;
        auto first = std::uint32_t(st.behaviours.size());
        const auto& comps = obj->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (auto* b = dynamic_cast<UIBehaviour*>(c))
                st.behaviours.emplace_back(b);
            else if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->isActiveAndEnabled())
                group = g;
        }
        auto count = std::uint32_t(st.behaviours.size()) - first;

        Frame f;
        f.alpha = parent.alpha;
        f.interactable = parent.interactable;
        f.blocks = parent.blocks;
        if (group) {
            if (group->ignoreParentGroups) {
                f.alpha = 1.0f;
                f.interactable = true;
                f.blocks = true;
            }
            f.alpha *= group->alpha;
            f.interactable = f.interactable && group->interactable;
            f.blocks = f.blocks && group->blocksRaycasts;
        }
        f.alpha *= w->alpha;
        w->finalAlpha_ = f.alpha;
        w->groupInteractable_ = f.interactable;
        w->canvas_ = canvas;

        Place(*w, parent, isRoot ? canvas : nullptr);
        bool relayout = false, clips = false;
        for (std::uint32_t i = first; i < first + count; ++i) {
            UIBehaviour* b = st.behaviours[i].get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (b->OnLayout(*w)) relayout = true;
            if (b->ClipsChildren()) clips = true;
        }
        if (relayout) Place(*w, parent, isRoot ? canvas : nullptr);

        f.toScreen = w->toScreen_;
        f.boxMin = w->boxMin_;
        f.size = w->size_;
        f.axisScale = w->axisScale_;
        f.clipped = parent.clipped || clips;
        f.clip =
            clips ? (parent.clipped ? Rect::Intersect(parent.clip, w->screen_) : w->screen_) : parent.clip;

        {
            Node& n = st.nodes[size_t(index)];
            n.widget = w;
            n.parent = parentNode;
            n.firstBehaviour = first;
            n.behaviourCount = count;
            n.clip = parent.clip;
            n.clipped = parent.clipped;
            n.clipsChildren = clips;
            n.blocks = f.blocks;
        }
        Transform& t = obj->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject* child = t.GetChild(i)->gameObject();
            if (child->activeSelf()) Visit(st, child, index, f, canvas, false);
        }
        st.nodes[size_t(index)].end = int(st.nodes.size());
    }

    static bool IsNestedCanvas(const Canvas* c) {
        const Transform* p = c->gameObject()->transform().parent();
        return p && p->gameObject()->GetComponentInParent<Canvas>() != nullptr;
    }

    static void Run(State& st) {
        ++st.pass;
        st.nodes.clear();
        st.behaviours.clear();
        st.canvases.clear();
        for (Canvas* c : Canvas::All())
            if (c->isActiveAndEnabled() && !IsNestedCanvas(c)) st.canvases.push_back(c);
        // Insertion sort: stable, no allocation, a handful of canvases.
        for (size_t i = 1; i < st.canvases.size(); ++i)
            for (size_t j = i; j > 0 && st.canvases[j - 1]->sortOrder > st.canvases[j]->sortOrder; --j)
                std::swap(st.canvases[j - 1], st.canvases[j]);
        for (Canvas* c : st.canvases) {
            Frame root;
            Visit(st, c->gameObject(), -1, root, c, true);
        }
        st.laidOut = true;
        st.layoutFrame = Time::frameCount;
    }
};

void EnsureLayout() {
    State& st = S();
    if (!st.laidOut || st.layoutFrame != Time::frameCount) LayoutPass::Run(st);
}

// ---- hit tests -----------------------------------------------------------------------------

bool NodeIsTarget(const State& st, const Node& n) {
    for (std::uint32_t i = n.firstBehaviour; i < n.firstBehaviour + n.behaviourCount; ++i) {
        UIBehaviour* b = st.behaviours[i].get();
        if (b && b->isActiveAndEnabled() && b->IsRaycastTarget()) return true;
    }
    return false;
}

int TopNodeAt(const State& st, glm::vec2 p) {
    for (int i = int(st.nodes.size()) - 1; i >= 0; --i) {
        const Node& n = st.nodes[size_t(i)];
        if (!n.blocks) continue;
        if (n.clipped && !n.clip.Contains(p)) continue;
        Widget* w = n.widget.get();
        if (!w || !NodeIsTarget(st, n)) continue;
        if (w->RectContainsScreenPoint(p)) return i;
    }
    return -1;
}

UIBehaviour* FindHandler(const State& st, int node, bool drag) {
    for (int i = node; i >= 0; i = st.nodes[size_t(i)].parent) {
        const Node& n = st.nodes[size_t(i)];
        for (std::uint32_t k = n.firstBehaviour; k < n.firstBehaviour + n.behaviourCount; ++k) {
            UIBehaviour* b = st.behaviours[k].get();
            if (b && b->isActiveAndEnabled() && (drag ? b->HandlesDrag() : b->HandlesPointer())) return b;
        }
    }
    return nullptr;
}

// ---- pointer processing --------------------------------------------------------------------

PointerEvent EventOf(const Pointer& p, glm::vec2 delta) {
    PointerEvent ev;
    ev.pointerId = p.id;
    ev.position = p.position;
    ev.pressPosition = p.pressPosition;
    ev.delta = delta;
    return ev;
}

bool IsOver(const State& st, const UIBehaviour* target, glm::vec2 p) {
    int hit = TopNodeAt(st, p);
    return hit >= 0 && FindHandler(st, hit, false) == target;
}

void Press(State& st, Pointer& p, int id, glm::vec2 pos) {
    p = Pointer{};
    p.active = true;
    p.seen = true;
    p.id = id;
    p.position = p.pressPosition = pos;
    p.eligibleForClick = true;
    int hit = TopNodeAt(st, pos);
    UIBehaviour* press = hit >= 0 ? FindHandler(st, hit, false) : nullptr;
    UIBehaviour* drag = hit >= 0 ? FindHandler(st, hit, true) : nullptr;
    if (TextInput* focused = TextInput::focused(); focused && focused != press) focused->Unfocus();
    p.press = press;
    p.drag = drag;
    if (press) {
        PointerEvent ev = EventOf(p, {0.0f, 0.0f});
        ev.overPressTarget = true;
        press->OnPointerDown(ev);
    }
}

void Move(State& st, Pointer& p, glm::vec2 pos) {
    glm::vec2 delta = pos - p.position;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    p.position = pos;
    PointerEvent ev = EventOf(p, delta);
    UIBehaviour* drag = p.drag.get();
    if (!p.dragging && drag && glm::length(pos - p.pressPosition) >= UI::dragThreshold) {
        p.dragging = true;
        UIBehaviour* press = p.press.get();
        if (press && press != drag) {  // the drag takes over: no click for the pressed object
            ev.overPressTarget = false;
            press->OnPointerUp(ev);
            p.press.reset();
            p.eligibleForClick = false;
        }
        drag->OnBeginDrag(ev);
    }
    if (UIBehaviour* press = p.press.get()) {
        ev.overPressTarget = IsOver(st, press, pos);
        press->OnPointerMove(ev);
    }
    if (p.dragging)
        if (UIBehaviour* d = p.drag.get()) d->OnDrag(ev);
}

void Release(State& st, Pointer& p, glm::vec2 pos, bool canceled) {
    if (!canceled) Move(st, p, pos);
    PointerEvent ev = EventOf(p, {0.0f, 0.0f});
    Pointer done = p;
    p = Pointer{};  // free the slot first: handlers may press again
    UIBehaviour* press = done.press.get();
    bool over = press && !canceled && IsOver(st, press, done.position);
    ev.overPressTarget = over;
    if (press) press->OnPointerUp(ev);
    if (press && done.eligibleForClick && over)
        if (UIBehaviour* still = done.press.get()) still->OnPointerClick(ev);
    if (done.dragging)
        if (UIBehaviour* d = done.drag.get()) d->OnEndDrag(ev);
}

void CancelAll(State& st) {
    for (Pointer& p : st.pointers)
        if (p.active) Release(st, p, p.position, true);
}

Pointer* FindPointer(State& st, int id) {
    for (Pointer& p : st.pointers)
        if (p.active && p.id == id) return &p;
    return nullptr;
}

Pointer* FreePointer(State& st) {
    for (Pointer& p : st.pointers)
        if (!p.active) return &p;
    return nullptr;
}

void RouteKeyboard() {
    if (!UI::routeKeyboardFromInput || !TextInput::focused()) return;
    std::string_view typed = Input::inputString();
    if (!typed.empty()) TextInput::HandleTextInput(typed);
    for (KeyCode k : {KeyCode::Backspace, KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Escape})
        if (Input::GetKeyDown(k)) TextInput::HandleKey(k);
}

void ProcessInputNow() {
    State& st = S();
    LayoutPass::Run(st);
    if (UI::inputBlocked) {
        CancelAll(st);
        return;
    }
    for (Pointer& p : st.pointers) p.seen = false;
    int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        Pointer* p = FindPointer(st, t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                if (p) Release(st, *p, p->position, true);
                if ((p = FreePointer(st))) Press(st, *p, t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p) {
                    p->seen = true;
                    Move(st, *p, t.position);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p) Release(st, *p, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    for (Pointer& p : st.pointers)
        if (p.active && !p.seen) Release(st, p, p.position, true);  // the touch went away
    RouteKeyboard();
}

// ---- drawing -------------------------------------------------------------------------------

void DrawRetained(State& st) {
    UIDrawList& list = st.drawList;
    list.Clear();
    st.clipEnds.clear();
    size_t count = st.nodes.size();
    for (size_t i = 0; i < count;) {
        while (!st.clipEnds.empty() && int(i) >= st.clipEnds.back()) {
            list.PopClip();
            st.clipEnds.pop_back();
        }
        const Node& n = st.nodes[i];
        Widget* w = n.widget.get();
        if (!w || w->finalAlpha() <= 0.0f) {  // invisible: skip the whole subtree
            i = size_t(n.end);
            continue;
        }
        UIDrawContext ctx{list, *w, w->finalAlpha()};
        for (std::uint32_t k = n.firstBehaviour; k < n.firstBehaviour + n.behaviourCount; ++k) {
            UIBehaviour* b = st.behaviours[k].get();
            if (b && b->isActiveAndEnabled()) b->Draw(ctx);
        }
        if (n.clipsChildren && n.end > int(i) + 1) {
            list.PushClip(w->screenRect());
            st.clipEnds.push_back(n.end);
        }
        ++i;
    }
    while (!st.clipEnds.empty()) {
        list.PopClip();
        st.clipEnds.pop_back();
    }
}

// ---- the system ----------------------------------------------------------------------------

class UISystem final : public System {
public:
    // Every button, toggle, text field and tweener of a new scene calls operations that exist:
    // a misspelt operation is an error when the scene is built, not a warning at the first tap.
    void SceneLoaded(Scene& scene) override { UI::CheckBoundCalls(scene.name()); }
    void LateFrame() override {
        State& st = S();
        if (st.processedFrame != Time::frameCount) {
            st.processedFrame = Time::frameCount;
            ProcessInputNow();
        }
    }
    void Gui() override {
        LayoutPass::Run(S());
        DrawRetained(S());
        GuiBeginFrame();
        Runtime::CallOnGUI();
        GuiEndFrame();
    }
    void Reset() override { UI::ResetState(); }
};

UISystem& TheSystem() {
    static UISystem sys;
    return sys;
}
bool gInstalled = false;

}  // namespace ui_detail

using namespace ui_detail;

// ---- API -------------------------------------------------------------------------------------

void UI::Install() {
    if (gInstalled) return;
    gInstalled = true;
    Runtime::AddSystem(&TheSystem(), 900);
}

bool UI::installed() { return gInstalled; }

namespace {
struct BoundCallCheck {
    const std::string* scene;
    int bad = 0;
};

void CheckCalls(BoundCallCheck& c, GameObject* owner, const std::vector<BoundCall>& calls) {
    for (const BoundCall& call : calls) {
        GameObject* target = call.target.get();
        bool found = false;
        if (target)
            for (auto& comp : target->components()) found = found || comp->Type().FindOp(call.operation);
        if (found) continue;
        ++c.bad;
        std::string path = owner->name;
        for (Transform* t = owner->transform().parent(); t; t = t->parent())
            path = t->gameObject()->name + "/" + path;
        Log::Error("scene '" + *c.scene + "': '" + path + "' calls '" + call.operation + "' on " +
                   (target ? "'" + target->name + "', which has no such operation" : "no object"));
    }
}

bool CheckObjectCalls(GameObject* g, void* p) {
    auto& c = *static_cast<BoundCallCheck*>(p);
    for (auto& comp : g->components()) {
        Component* k = comp.get();
        if (auto* b = dynamic_cast<Button*>(k)) CheckCalls(c, g, b->onClick);
        if (auto* t = dynamic_cast<Toggle*>(k)) CheckCalls(c, g, t->onValueChangedCalls);
        if (auto* i = dynamic_cast<TextInput*>(k)) CheckCalls(c, g, i->onSubmitCalls);
        if (auto* w = dynamic_cast<UITweener*>(k)) CheckCalls(c, g, w->onFinishedCalls);
    }
    return true;
}
}  // namespace

int UI::CheckBoundCalls(const std::string& sceneName) {
    BoundCallCheck check{&sceneName};
    detail::VisitAllObjects(true, &CheckObjectCalls, &check);
    return check.bad;
}

void UI::ProcessInput() {
    State& st = S();
    int frame = Time::frameCount + 1;  // the frame about to be stepped
    if (st.processedFrame == frame) return;
    st.processedFrame = frame;
    ProcessInputNow();
}

void UI::Layout() { LayoutPass::Run(S()); }

void UI::BuildDrawList() {
    State& st = S();
    LayoutPass::Run(st);
    DrawRetained(st);
}

bool UI::IsPointerOverUI(glm::vec2 screenPoint) {
    // While something covers the whole screen (a full-screen ad), every point is "interface":
    // code that reads the pointer itself then leaves it alone too.
    if (inputBlocked) return true;
    EnsureLayout();
    return TopNodeAt(S(), screenPoint) >= 0;
}

bool UI::IsMouseOverUI() { return IsPointerOverUI(Input::mousePosition()); }

Widget* UI::RaycastTop(glm::vec2 screenPoint) {
    EnsureLayout();
    int hit = TopNodeAt(S(), screenPoint);
    return hit >= 0 ? S().nodes[size_t(hit)].widget.get() : nullptr;
}

const UIDrawList& UI::DrawList() { return S().drawList; }
UIDrawList& UI::MutableDrawList() { return S().drawList; }

std::optional<glm::vec2> UI::FindWidgetScreenPoint(GameObject* obj) {
    if (!obj || !obj->activeInHierarchy()) return std::nullopt;
    LayoutPass::Run(S());
    Widget* w = obj->GetComponent<Widget>();
    if (!w || !LayoutPass::IsCurrent(*w)) return std::nullopt;
    return w->ScreenCenter();
}

GameObject* UI::CreateCanvas(std::string name, int sortOrder) {
    GameObject* obj = GameObject::Create(std::move(name));
    Widget::Of(obj);
    obj->AddComponent<Canvas>()->sortOrder = sortOrder;
    return obj;
}

Widget* UI::CreateWidget(std::string name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    GameObject* obj = GameObject::Create(std::move(name), parent);
    Widget* w = obj->AddComponent<Widget>();
    w->SetAnchor(anchor);
    w->sizeDelta = size;
    w->SetAnchoredPosition(position);
    return w;
}

Widget* UI::CreateStretched(std::string name, GameObject* parent) {
    GameObject* obj = GameObject::Create(std::move(name), parent);
    Widget* w = obj->AddComponent<Widget>();
    w->Stretch();
    return w;
}

void UI::ResetState() {
    State& st = S();
    st.nodes.clear();
    st.behaviours.clear();
    st.canvases.clear();
    st.laidOut = false;
    st.layoutFrame = -1;
    st.processedFrame = -1;
    st.drawList.Clear();
    for (Pointer& p : st.pointers) p = Pointer{};
    inputBlocked = false;
    ResetControls();
    GuiReset();
    SpriteRegistry::Clear();
}

}  // namespace engine
