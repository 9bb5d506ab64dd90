// Sections: state · key mapping from SDL · touches · mouse · frame protocol · SDL events ·
// injection · queries.
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/log/log.h"
#include "engine/object/static_reset.h"

namespace engine {
namespace {

// --- state ----------------------------------------------------------------------------------

// Where a touch comes from: the left mouse button, an SDL finger, or an injected finger.
struct TouchSource {
    enum Kind : std::uint8_t { Mouse, Sdl, Injected } kind = Mouse;
    std::int64_t device = 0;
    std::int64_t finger = 0;
    bool operator==(const TouchSource&) const = default;
};

constexpr TouchSource kMouseSource{TouchSource::Mouse, 0, 0};

struct TouchSlot {
    Touch touch;
    TouchSource source;
    bool pendingEnd = false;  // lifted in the frame it began: reported as ended next frame
    TouchPhase endPhase = TouchPhase::Ended;
    double lastChange = 0.0;
    double beganAt = 0.0;
};

constexpr std::size_t kTextCapacity = 256;

struct State {
    std::array<std::uint8_t, kKeyCodeCount> keyHeld{};
    std::array<std::uint8_t, kKeyCodeCount> keyDown{};
    std::array<std::uint8_t, kKeyCodeCount> keyUp{};
    std::array<bool, Input::kMouseButtonCount> buttonHeld{};
    std::array<bool, Input::kMouseButtonCount> buttonDown{};
    std::array<bool, Input::kMouseButtonCount> buttonUp{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 scroll{0.0f};

    std::array<TouchSlot, Input::kMaxTouches> slots{};
    int touchCount = 0;
    double clock = 0.0;

    // The last quick tap, for tap counting.
    bool haveTap = false;
    double lastTapEnd = 0.0;
    glm::vec2 lastTapPosition{0.0f};
    int lastTapCount = 0;

    // The injected finger that moves the mouse, as SDL's touch-to-mouse does for real fingers.
    bool mouseFollowsFinger = false;
    TouchSource mouseFinger;

    std::string text;
    std::vector<std::string> warnedNames;  // grows only with new unknown names
};

State& S() {
    static State state = [] {
        State s;
        s.text.reserve(kTextCapacity);
        return s;
    }();
    return state;
}

bool ValidKey(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtonCount; }

void WarnUnknownKey(std::string_view name) {
    State& s = S();
    for (const std::string& warned : s.warnedNames) {
        if (warned == name) return;
    }
    s.warnedNames.emplace_back(name);
    std::string message = "Input: unknown key name \"";
    message.append(name);
    message += '"';
    Log::Warning(message);
}

KeyCode LookUp(std::string_view name) {
    KeyCode key = KeyCodeFromName(name);
    if (key == KeyCode::None) WarnUnknownKey(name);
    return key;
}

void SetKey(KeyCode key, bool down) {
    if (!ValidKey(key)) return;
    State& s = S();
    auto i = static_cast<std::size_t>(key);
    if (down) {
        if (s.keyHeld[i]) return;  // a second down without an up in between
        s.keyHeld[i] = 1;
        s.keyDown[i] = 1;
    } else {
        if (!s.keyHeld[i]) return;
        s.keyHeld[i] = 0;
        s.keyUp[i] = 1;
    }
}

// --- key mapping from SDL --------------------------------------------------------------------

KeyCode FromSdlKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    }
    switch (sym) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_RETURN2:
            return KeyCode::Return;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// SDL numbers buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
int FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// --- touches ---------------------------------------------------------------------------------

bool IsLive(const TouchSlot& slot) {
    return !slot.pendingEnd && slot.touch.phase != TouchPhase::Ended &&
           slot.touch.phase != TouchPhase::Canceled;
}

TouchSlot* FindLive(const TouchSource& source) {
    State& s = S();
    for (int i = 0; i < s.touchCount; ++i) {
        TouchSlot& slot = s.slots[i];
        if (slot.source == source && IsLive(slot)) return &slot;
    }
    return nullptr;
}

bool FingerIdInUse(int id) {
    const State& s = S();
    for (int i = 0; i < s.touchCount; ++i) {
        if (s.slots[i].touch.fingerId == id) return true;
    }
    return false;
}

int ChooseFingerId(int preferred) {
    if (preferred >= 0 && !FingerIdInUse(preferred)) return preferred;
    int id = 0;
    while (FingerIdInUse(id)) ++id;
    return id;
}

void MoveTouch(TouchSlot& slot, glm::vec2 position) {
    Touch& t = slot.touch;
    if (position == t.position) return;
    if (t.phase == TouchPhase::Began) {  // the start point follows the finger within its first frame
        t.position = position;
        return;
    }
    State& s = S();
    if (t.phase != TouchPhase::Moved) {
        t.phase = TouchPhase::Moved;
        t.deltaTime = static_cast<float>(s.clock - slot.lastChange);
        slot.lastChange = s.clock;
    }
    t.deltaPosition += position - t.position;
    t.position = position;
}

void RememberTap(const TouchSlot& slot) {
    State& s = S();
    s.haveTap = s.clock - slot.beganAt <= Input::kMultiTapTime;
    s.lastTapEnd = s.clock;
    s.lastTapPosition = slot.touch.position;
    s.lastTapCount = slot.touch.tapCount;
}

void FinishTouch(TouchSlot& slot, TouchPhase endPhase) {
    State& s = S();
    Touch& t = slot.touch;
    if (t.phase != TouchPhase::Moved) {
        t.deltaTime = static_cast<float>(s.clock - slot.lastChange);
        slot.lastChange = s.clock;
    }
    t.phase = endPhase;
    if (endPhase == TouchPhase::Ended) RememberTap(slot);
}

void TouchDown(const TouchSource& source, glm::vec2 position, int preferredId) {
    if (TouchSlot* existing = FindLive(source)) {  // a repeated down: treat as a move
        MoveTouch(*existing, position);
        return;
    }
    State& s = S();
    if (s.touchCount >= Input::kMaxTouches) return;
    if (!Input::multiTouchEnabled) {
        for (int i = 0; i < s.touchCount; ++i) {
            if (IsLive(s.slots[i])) return;
        }
    }
    int tapCount = 1;
    if (s.haveTap && s.clock - s.lastTapEnd <= Input::kMultiTapTime &&
        glm::distance(position, s.lastTapPosition) <= Input::kMultiTapDistance) {
        tapCount = s.lastTapCount + 1;
    }
    TouchSlot& slot = s.slots[s.touchCount];
    slot = TouchSlot{};
    slot.source = source;
    slot.touch.fingerId = ChooseFingerId(preferredId);
    slot.touch.position = position;
    slot.touch.phase = TouchPhase::Began;
    slot.touch.tapCount = tapCount;
    slot.lastChange = s.clock;
    slot.beganAt = s.clock;
    ++s.touchCount;
}

void TouchMove(const TouchSource& source, glm::vec2 position) {
    if (TouchSlot* slot = FindLive(source)) MoveTouch(*slot, position);
}

void TouchUp(const TouchSource& source, glm::vec2 position, bool canceled) {
    TouchSlot* slot = FindLive(source);
    if (!slot) return;
    MoveTouch(*slot, position);
    TouchPhase endPhase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (slot->touch.phase == TouchPhase::Began) {
        slot->pendingEnd = true;
        slot->endPhase = endPhase;
        return;
    }
    FinishTouch(*slot, endPhase);
}

// --- mouse -------------------------------------------------------------------------------------

// `fromTouch`: the event was synthesised from a finger, so it must not drive the mouse touch.
void MouseMove(glm::vec2 position, bool fromTouch) {
    State& s = S();
    s.mousePosition = position;
    if (!fromTouch) TouchMove(kMouseSource, position);
}

void MouseButton(int button, bool down, bool fromTouch) {
    if (!ValidButton(button)) return;
    State& s = S();
    auto i = static_cast<std::size_t>(button);
    if (down && !s.buttonHeld[i]) {
        s.buttonHeld[i] = true;
        s.buttonDown[i] = true;
    } else if (!down && s.buttonHeld[i]) {
        s.buttonHeld[i] = false;
        s.buttonUp[i] = true;
    }
    if (button != 0 || fromTouch) return;
    if (down) {
        TouchDown(kMouseSource, s.mousePosition, 0);
    } else {
        TouchUp(kMouseSource, s.mousePosition, false);
    }
}

// --- SDL coordinates -------------------------------------------------------------------------

glm::vec2 WindowToPixels(int x, int y, Uint32 windowId, glm::ivec2 drawable, glm::ivec2 window) {
    if (window.x <= 0 || window.y <= 0) {
        window = drawable;
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0;
            int wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) window = {ww, wh};
        }
    }
    glm::vec2 scale{1.0f};
    if (window.x > 0 && window.y > 0) {
        scale = glm::vec2(drawable) / glm::vec2(window);
    }
    float px = static_cast<float>(x) * scale.x;
    float py = static_cast<float>(y) * scale.y;
    return {px, static_cast<float>(drawable.y) - py};
}

glm::vec2 FingerToPixels(float nx, float ny, glm::ivec2 drawable) {
    return {nx * static_cast<float>(drawable.x), (1.0f - ny) * static_cast<float>(drawable.y)};
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// --- frame protocol ------------------------------------------------------------------------------

void Input::BeginFrame(float unscaledDeltaTime) {
    State& s = S();
    if (unscaledDeltaTime > 0.0f) s.clock += unscaledDeltaTime;
    s.keyDown.fill(0);
    s.keyUp.fill(0);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scroll = glm::vec2(0.0f);
    s.text.clear();

    // Touches reported as ended last frame go; the rest keep their order.
    int kept = 0;
    for (int i = 0; i < s.touchCount; ++i) {
        TouchPhase phase = s.slots[i].touch.phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
        if (kept != i) s.slots[kept] = s.slots[i];
        ++kept;
    }
    s.touchCount = kept;

    for (int i = 0; i < s.touchCount; ++i) {
        TouchSlot& slot = s.slots[i];
        slot.touch.deltaPosition = glm::vec2(0.0f);
        if (slot.pendingEnd) {
            slot.pendingEnd = false;
            FinishTouch(slot, slot.endPhase);
        } else {
            slot.touch.phase = TouchPhase::Stationary;
            slot.touch.deltaTime = static_cast<float>(s.clock - slot.lastChange);
        }
    }
}

void Input::Reset() {
    State& s = S();
    std::string text = std::move(s.text);
    s = State{};
    text.clear();
    s.text = std::move(text);
    if (s.text.capacity() < kTextCapacity) s.text.reserve(kTextCapacity);
    multiTouchEnabled = true;
}

void Input::ReleaseAll() {
    State& s = S();
    for (int k = 1; k < kKeyCodeCount; ++k) SetKey(static_cast<KeyCode>(k), false);
    for (int b = 0; b < kMouseButtonCount; ++b) MouseButton(b, false, true);
    for (int i = 0; i < s.touchCount; ++i) {
        TouchSlot& slot = s.slots[i];
        if (IsLive(slot)) TouchUp(slot.source, slot.touch.position, true);
    }
    s.mouseFollowsFinger = false;
}

// --- SDL events ----------------------------------------------------------------------------------

void Input::HandleSdlEvent(const SDL_Event& event, glm::ivec2 drawableSize, glm::ivec2 windowSize) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat) return;  // auto-repeat is not a new press
            SetKey(FromSdlKey(event.key.keysym.sym), true);
            return;
        case SDL_KEYUP:
            SetKey(FromSdlKey(event.key.keysym.sym), false);
            return;
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            MouseMove(WindowToPixels(m.x, m.y, m.windowID, drawableSize, windowSize),
                      m.which == SDL_TOUCH_MOUSEID);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            bool fromTouch = b.which == SDL_TOUCH_MOUSEID;
            MouseMove(WindowToPixels(b.x, b.y, b.windowID, drawableSize, windowSize), fromTouch);
            MouseButton(FromSdlButton(b.button), event.type == SDL_MOUSEBUTTONDOWN, fromTouch);
            return;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            glm::vec2 delta{w.preciseX, w.preciseY};
#else
            glm::vec2 delta{static_cast<float>(w.x), static_cast<float>(w.y)};
#endif
            if (w.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            S().scroll += delta;
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return;  // synthesised from the mouse: we do our own
            TouchSource source{TouchSource::Sdl, static_cast<std::int64_t>(f.touchId),
                               static_cast<std::int64_t>(f.fingerId)};
            glm::vec2 position = FingerToPixels(f.x, f.y, drawableSize);
            if (event.type == SDL_FINGERDOWN) {
                TouchDown(source, position, -1);
            } else if (event.type == SDL_FINGERMOTION) {
                TouchMove(source, position);
            } else {
                TouchUp(source, position, false);
            }
            return;
        }
        case SDL_TEXTINPUT:
            InjectText(event.text.text);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default:
            return;
    }
}

// --- injection -----------------------------------------------------------------------------------

void Input::InjectKey(std::string_view name, bool down) { SetKey(LookUp(name), down); }
void Input::InjectKey(KeyCode key, bool down) { SetKey(key, down); }
void Input::InjectMouseButton(int button, bool down) { MouseButton(button, down, false); }
void Input::InjectMousePosition(float x, float y) { MouseMove({x, y}, false); }
void Input::InjectScroll(float dx, float dy) { S().scroll += glm::vec2(dx, dy); }

void Input::InjectTouch(int fingerId, TouchPhase phase, float x, float y) {
    State& s = S();
    TouchSource source{TouchSource::Injected, 0, fingerId};
    glm::vec2 position{x, y};
    bool drivesMouse = s.mouseFollowsFinger && s.mouseFinger == source;
    switch (phase) {
        case TouchPhase::Began:
            TouchDown(source, position, fingerId);
            if (!s.mouseFollowsFinger) {
                s.mouseFollowsFinger = true;
                s.mouseFinger = source;
                MouseMove(position, true);
                MouseButton(0, true, true);
            }
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            TouchMove(source, position);
            if (drivesMouse) MouseMove(position, true);
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            TouchUp(source, position, phase == TouchPhase::Canceled);
            if (drivesMouse) {
                MouseMove(position, true);
                MouseButton(0, false, true);
                s.mouseFollowsFinger = false;
            }
            return;
    }
}

void Input::InjectText(std::string_view utf8) { S().text.append(utf8); }

// --- queries -------------------------------------------------------------------------------------

bool Input::GetKey(KeyCode key) {
    if (!ValidKey(key)) return false;
    const State& s = S();
    auto i = static_cast<std::size_t>(key);
    return s.keyHeld[i] || s.keyDown[i];
}
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keyDown[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keyUp[static_cast<std::size_t>(key)]; }
bool Input::GetKey(std::string_view name) { return GetKey(LookUp(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(LookUp(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(LookUp(name)); }

bool Input::anyKey() {
    const State& s = S();
    auto on = [](auto v) { return v != 0; };
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), on) ||
           std::any_of(s.keyDown.begin(), s.keyDown.end(), on) ||
           std::any_of(s.buttonHeld.begin(), s.buttonHeld.end(), on) ||
           std::any_of(s.buttonDown.begin(), s.buttonDown.end(), on);
}

bool Input::anyKeyDown() {
    const State& s = S();
    auto on = [](auto v) { return v != 0; };
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), on) ||
           std::any_of(s.buttonDown.begin(), s.buttonDown.end(), on);
}

std::string_view Input::inputString() { return S().text; }

bool Input::GetMouseButton(int button) {
    if (!ValidButton(button)) return false;
    const State& s = S();
    auto i = static_cast<std::size_t>(button);
    return s.buttonHeld[i] || s.buttonDown[i];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().buttonDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().buttonUp[static_cast<std::size_t>(button)];
}
glm::vec2 Input::mousePosition() { return S().mousePosition; }
glm::vec2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return S().touchCount; }

Touch Input::GetTouch(int index) {
    const State& s = S();
    if (index < 0 || index >= s.touchCount) return Touch{};
    return s.slots[static_cast<std::size_t>(index)].touch;
}

}  // namespace engine

namespace engine {
WT_STATIC_RESET(Input::Reset)
}  // namespace engine
