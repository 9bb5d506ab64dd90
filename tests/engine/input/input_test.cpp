#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/log/log.h"
#include "support/allocation_counter.h"

namespace engine {
namespace {

constexpr glm::ivec2 kScreen{800, 600};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Log::SetEcho(true);
    }

    static void Frame(float dt = 1.0f / 60.0f) { Input::BeginFrame(dt); }

    static void Sdl(const SDL_Event& e, glm::ivec2 window = kScreen) {
        Input::HandleSdlEvent(e, kScreen, window);
    }

    static SDL_Event KeyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event ButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    static SDL_Event MotionEvent(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        return e;
    }
    static SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float nx, float ny,
                                 SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        return e;
    }

    static int WarningsMentioning(const std::string& text) {
        int n = 0;
        for (const LogLine& line : Log::Recent(512)) {
            if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }
};

// --- key names ----------------------------------------------------------------------------------

TEST_F(InputTest, KeyNamesMapToCodesAndBack) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    const Case cases[] = {
        {"escape", KeyCode::Escape},
        {"space", KeyCode::Space},
        {"return", KeyCode::Return},
        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"a", KeyCode::A},
        {"z", KeyCode::Z},
        {"0", KeyCode::Alpha0},
        {"9", KeyCode::Alpha9},
        {"left shift", KeyCode::LeftShift},
        {"right ctrl", KeyCode::RightControl},
        {"f12", KeyCode::F12},
        {"[0]", KeyCode::Keypad0},
        {"page down", KeyCode::PageDown},
        {"Escape", KeyCode::Escape},
        {"LEFT SHIFT", KeyCode::LeftShift},
        {"esc", KeyCode::Escape},
        {"left control", KeyCode::LeftControl},
        {"", KeyCode::None},
        {"leftshift", KeyCode::None},
        {"aa", KeyCode::None},
        {"left shift ", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << '"' << c.name << '"';

    // Every key's own name leads back to it.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        auto code = static_cast<KeyCode>(k);
        ASSERT_FALSE(KeyName(code).empty()) << k;
        EXPECT_EQ(KeyCodeFromName(KeyName(code)), code) << KeyName(code);
    }
}

TEST_F(InputTest, UnknownKeyNameReadsFalseAndWarnsOncePerName) {
    Input::InjectKey("space", true);
    EXPECT_FALSE(Input::GetKey("spacebar"));
    EXPECT_FALSE(Input::GetKeyDown("spacebar"));
    EXPECT_FALSE(Input::GetKeyUp("spacebar"));
    Frame();
    EXPECT_FALSE(Input::GetKey("spacebar"));
    EXPECT_EQ(WarningsMentioning("\"spacebar\""), 1);

    EXPECT_FALSE(Input::GetKey("jump"));
    EXPECT_EQ(WarningsMentioning("\"jump\""), 1);
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_EQ(WarningsMentioning("Input"), 2);
}

// --- keys and buttons through frames --------------------------------------------------------------

TEST_F(InputTest, KeyDownAndUpFlagsLastExactlyOneFrame) {
    Frame();
    Input::InjectKey("a", true);
    EXPECT_TRUE(Input::GetKeyDown("a"));
    EXPECT_TRUE(Input::GetKey("a"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown("b"));

    Frame();
    EXPECT_FALSE(Input::GetKeyDown("a"));
    EXPECT_TRUE(Input::GetKey("a"));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());

    Frame();
    EXPECT_TRUE(Input::GetKey("a"));
    Input::InjectKey("a", false);
    EXPECT_TRUE(Input::GetKeyUp("a"));
    EXPECT_FALSE(Input::GetKey("a"));

    Frame();
    EXPECT_FALSE(Input::GetKeyUp("a"));
    EXPECT_FALSE(Input::GetKey("a"));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, MouseButtonFlagsLastExactlyOneFrame) {
    for (int button = 0; button < 3; ++button) {
        SCOPED_TRACE(button);
        Frame();
        Input::InjectMouseButton(button, true);
        EXPECT_TRUE(Input::GetMouseButtonDown(button));
        EXPECT_TRUE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonDown((button + 1) % 3));
        Frame();
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_TRUE(Input::GetMouseButton(button));
        Input::InjectMouseButton(button, false);
        EXPECT_TRUE(Input::GetMouseButtonUp(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
        Frame();
        EXPECT_FALSE(Input::GetMouseButtonUp(button));
    }
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButtonDown(Input::kMouseButtonCount));
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportsBoth) {
    Frame();
    Input::InjectKey("space", true);
    Input::InjectKey("space", false);
    Input::InjectMouseButton(1, true);
    Input::InjectMouseButton(1, false);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::GetKey("space")) << "a tap reads as held in its frame";
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetMouseButton(1));

    Frame();
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetMouseButton(1));

    // Release and press again within a frame: both flags, and still held afterwards.
    Input::InjectKey("space", true);
    Frame();
    Input::InjectKey("space", false);
    Input::InjectKey("space", true);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    Frame();
    EXPECT_TRUE(Input::GetKey("space"));
}

TEST_F(InputTest, SdlKeysMapAndAutoRepeatIsNotAPress) {
    struct Case {
        SDL_Keycode sym;
        KeyCode code;
    };
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_q, KeyCode::Q},
        {SDLK_7, KeyCode::Alpha7},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_F3, KeyCode::F3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyName(c.code));
        Frame();
        Sdl(KeyEvent(c.sym, true));
        EXPECT_TRUE(Input::GetKeyDown(c.code));
        Frame();
        Sdl(KeyEvent(c.sym, true, /*repeat=*/true));
        EXPECT_FALSE(Input::GetKeyDown(c.code));
        EXPECT_TRUE(Input::GetKey(c.code));
        Sdl(KeyEvent(c.sym, false));
        EXPECT_TRUE(Input::GetKeyUp(c.code));
    }
}

TEST_F(InputTest, LosingFocusReleasesKeysAndCancelsTouches) {
    Input::InjectKey("left", true);
    Input::InjectMousePosition(10, 10);
    Input::InjectMouseButton(0, true);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Sdl(e);
    EXPECT_TRUE(Input::GetKeyUp("left"));
    EXPECT_FALSE(Input::GetKey("left"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// --- touches ------------------------------------------------------------------------------------

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Frame();
    Input::InjectTouch(0, TouchPhase::Began, 100, 100);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, glm::vec2(100, 100));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0));

    Frame(0.1f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.1f);

    Frame(0.1f);
    Input::InjectTouch(0, TouchPhase::Moved, 110, 95);
    Input::InjectTouch(0, TouchPhase::Moved, 120, 90);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(120, 90));
    EXPECT_EQ(t.deltaPosition, glm::vec2(20, -10)) << "both moves of the frame add up";
    EXPECT_NEAR(t.deltaTime, 0.2f, 1e-5f) << "time since the touch began";

    Frame(0.1f);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0));

    Frame(0.1f);
    Input::InjectTouch(0, TouchPhase::Ended, 125, 90);
    ASSERT_EQ(Input::touchCount(), 1);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(125, 90));
    EXPECT_EQ(t.deltaPosition, glm::vec2(5, 0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

TEST_F(InputTest, TouchThatBeginsAndEndsInOneFrameShowsBothPhases) {
    Frame();
    Input::InjectTouch(3, TouchPhase::Began, 50, 60);
    Input::InjectTouch(3, TouchPhase::Ended, 52, 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(52, 60));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Canceled goes the same way.
    Input::InjectTouch(3, TouchPhase::Began, 50, 60);
    Input::InjectTouch(3, TouchPhase::Canceled, 50, 60);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepOrderAndGetFreeIds) {
    Frame();
    Sdl(FingerEvent(SDL_FINGERDOWN, 1001, 0.1f, 0.5f));
    Sdl(FingerEvent(SDL_FINGERDOWN, 1002, 0.2f, 0.5f));
    Sdl(FingerEvent(SDL_FINGERDOWN, 1003, 0.3f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);

    Frame();
    Sdl(FingerEvent(SDL_FINGERUP, 1002, 0.2f, 0.5f));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    // A new finger in the same frame must not take the id still reported as ended.
    Sdl(FingerEvent(SDL_FINGERDOWN, 1004, 0.4f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 4);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 3);

    Frame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 3);
    Sdl(FingerEvent(SDL_FINGERDOWN, 1005, 0.5f, 0.5f));
    EXPECT_EQ(Input::GetTouch(3).fingerId, 1) << "the smallest free id is reused";
    // Motion of an unknown finger is ignored.
    Sdl(FingerEvent(SDL_FINGERMOTION, 4242, 0.9f, 0.9f));
    EXPECT_EQ(Input::touchCount(), 4);
}

TEST_F(InputTest, TouchLimitsHold) {
    Frame();
    for (int f = 0; f < Input::kMaxTouches + 2; ++f) Input::InjectTouch(f, TouchPhase::Began, 10.0f * f, 10);
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);

    Input::Reset();
    Input::multiTouchEnabled = false;
    Input::InjectTouch(0, TouchPhase::Began, 10, 10);
    Input::InjectTouch(1, TouchPhase::Began, 20, 10);
    EXPECT_EQ(Input::touchCount(), 1);
    Input::InjectTouch(1, TouchPhase::Ended, 20, 10);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Reset();
    EXPECT_TRUE(Input::multiTouchEnabled);
}

TEST_F(InputTest, QuickTapsAtOneSpotCountUp) {
    auto tap = [](float x, float holdSeconds) {
        Input::InjectTouch(0, TouchPhase::Began, x, 100);
        int count = Input::GetTouch(Input::touchCount() - 1).tapCount;
        Frame(holdSeconds);
        Input::InjectTouch(0, TouchPhase::Ended, x, 100);
        Frame(0.1f);
        return count;
    };
    Frame();
    EXPECT_EQ(tap(100, 0.05f), 1);
    EXPECT_EQ(tap(105, 0.05f), 2);
    EXPECT_EQ(tap(100, 0.05f), 3);
    EXPECT_EQ(tap(300, 0.05f), 1) << "too far away";
    Frame(1.0f);
    EXPECT_EQ(tap(300, 0.05f), 1) << "too late";
    EXPECT_EQ(tap(300, 1.0f), 2);
    EXPECT_EQ(tap(300, 0.05f), 1) << "the previous touch was a hold, not a tap";
}

// --- mouse and touch together ---------------------------------------------------------------------

TEST_F(InputTest, LeftMouseButtonDrivesTouchZero) {
    Frame();
    Input::InjectMousePosition(200, 300);
    Input::InjectMouseButton(1, true);  // right button: no touch
    EXPECT_EQ(Input::touchCount(), 0);
    Input::InjectMouseButton(0, true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 300));

    Frame();
    Input::InjectMousePosition(230, 280);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -20));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(230, 280));

    Frame();
    Input::InjectMouseButton(0, false);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Moving without the button makes no touch.
    Input::InjectMousePosition(10, 10);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RealFingerWithSynthesisedMouseIsOneTouch) {
    Frame();
    // What SDL delivers for one finger on a touch screen: the finger, then the mouse it makes.
    Sdl(FingerEvent(SDL_FINGERDOWN, 55, 0.5f, 0.5f));
    Sdl(MotionEvent(400, 300, SDL_TOUCH_MOUSEID));
    Sdl(ButtonEvent(SDL_BUTTON_LEFT, true, 400, 300, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the mouse still sees the finger";
    EXPECT_EQ(Input::mousePosition(), glm::vec2(400, 300));

    Frame();
    Sdl(FingerEvent(SDL_FINGERMOTION, 55, 0.6f, 0.5f));
    Sdl(MotionEvent(480, 300, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    Frame();
    Sdl(FingerEvent(SDL_FINGERUP, 55, 0.6f, 0.5f));
    Sdl(ButtonEvent(SDL_BUTTON_LEFT, false, 480, 300, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RealMouseWithSynthesisedFingerIsOneTouch) {
    Frame();
    // With the mouse-to-touch hint on, SDL adds finger events from the mouse's own device.
    Sdl(ButtonEvent(SDL_BUTTON_LEFT, true, 100, 100));
    Sdl(FingerEvent(SDL_FINGERDOWN, 0, 0.125f, 0.1667f, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(Input::touchCount(), 1);
    Sdl(ButtonEvent(SDL_BUTTON_LEFT, false, 100, 100));
    Sdl(FingerEvent(SDL_FINGERUP, 0, 0.125f, 0.1667f, SDL_MOUSE_TOUCHID));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, InjectedFingerAlsoMovesTheMouseLikeARealOne) {
    Frame();
    Input::InjectTouch(4, TouchPhase::Began, 30, 40);
    Input::InjectTouch(5, TouchPhase::Began, 90, 40);  // a second finger leaves the mouse alone
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    Frame();
    Input::InjectTouch(5, TouchPhase::Moved, 95, 40);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));
    Input::InjectTouch(4, TouchPhase::Moved, 35, 45);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(35, 45));
    Input::InjectTouch(4, TouchPhase::Ended, 35, 45);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 2) << "the mouse it moved makes no touch of its own";
}

// --- coordinates -----------------------------------------------------------------------------------

TEST_F(InputTest, SdlCoordinatesBecomeBottomLeftPixels) {
    Sdl(MotionEvent(10, 20));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 580));
    Sdl(MotionEvent(0, 0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 600));

    // A high-density window: half as many screen coordinates as pixels.
    Sdl(MotionEvent(10, 20), {400, 300});
    EXPECT_EQ(Input::mousePosition(), glm::vec2(20, 560));

    Sdl(ButtonEvent(SDL_BUTTON_LEFT, true, 100, 150));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 450));
    Sdl(ButtonEvent(SDL_BUTTON_LEFT, false, 100, 150));

    Sdl(FingerEvent(SDL_FINGERDOWN, 9, 0.25f, 0.1f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 200.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 540.0f);
}

TEST_F(InputTest, ScrollAddsUpWithinAFrame) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    Sdl(e);
    Sdl(e);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.preciseX = 0.5f;
    Sdl(e);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(-0.5f, 1.0f));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "ni");
    Sdl(e);
    Input::InjectText("\xe5\xa5\xbd");
    EXPECT_EQ(Input::inputString(), "ni\xe5\xa5\xbd");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

// --- steady state ---------------------------------------------------------------------------------

TEST_F(InputTest, SteadyFramesDoNotAllocate) {
    auto playFrame = [](int i) {
        Input::BeginFrame(1.0f / 60.0f);
        float x = static_cast<float>(i % 50);
        Input::InjectKey(KeyCode::Space, i % 2 == 0);
        Input::InjectKey("left", i % 3 == 0);
        Input::InjectMousePosition(x, 10);
        Input::InjectMouseButton(0, i % 4 < 2);
        Input::InjectTouch(1, i % 5 == 0 ? TouchPhase::Ended : TouchPhase::Began, x, 20);
        Input::InjectTouch(2, TouchPhase::Moved, x, 30);
        SDL_Event e = FingerEvent(i % 6 == 0 ? SDL_FINGERUP : SDL_FINGERDOWN, 77, 0.5f, 0.5f);
        Sdl(e);
        Input::InjectText("x");
        (void)Input::GetKey("space");
        (void)Input::GetKeyDown(KeyCode::LeftArrow);
        for (int t = 0; t < Input::touchCount(); ++t) (void)Input::GetTouch(t);
    };
    Input::InjectTouch(2, TouchPhase::Began, 0, 30);
    for (int i = 0; i < 100; ++i) playFrame(i);  // warm up
    const long before = testsupport::AllocationCount();
    for (int i = 0; i < 1000; ++i) playFrame(i);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace engine
