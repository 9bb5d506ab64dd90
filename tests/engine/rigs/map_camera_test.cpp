// The map camera: pans that keep the ground under the finger, pinch and wheel zoom within the
// limits, the input lock, the bounds, gestures that begin on the interface, flights, inertia.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object/game_object.h"
#include "engine/render/scene/camera.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/ui/graphics.h"
#include "rigs_fixture.h"

using namespace engine;

namespace {

class MapCameraTest : public rigs_test::RigsFixture {
protected:
    MapCameraTest() {
        camGo = GameObject::Create("maincamera");
        camGo->tag = "MainCamera";
        camGo->transform().SetPosition({0, 20, -20});
        camGo->transform().LookAt({0, 0, 0});
        cam = camGo->AddComponent<Camera>();
        map = camGo->AddComponent<MapCameraController>();
        Frame();
    }

    glm::vec3 Ground(glm::vec2 screen) const {
        glm::vec3 g(NAN);
        EXPECT_TRUE(map->ScreenToGround(screen, g));
        return g;
    }
    void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-2f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    void BothFingers(glm::vec2 a, glm::vec2 b, TouchPhase phase = TouchPhase::Moved) {
        Frame([&] {
            Input::InjectTouch(0, phase, a.x, a.y);
            Input::InjectTouch(1, phase, b.x, b.y);
        });
    }
    // Fingers 0 and 1 put down at a and b (one frame apart).
    void PutDownTwo(glm::vec2 a, glm::vec2 b) {
        Down(a, 0);
        Down(b, 1);
    }

    GameObject* camGo;
    Camera* cam;
    MapCameraController* map;
};

TEST_F(MapCameraTest, OneFingerDragKeepsTheGroundPointUnderTheFinger) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        cam->orthographicSize = 12;
        const glm::quat rotation = camGo->transform().rotation();
        const float height = camGo->transform().position().y;
        const glm::vec2 from(640, 360), to(980, 180);
        const glm::vec3 grabbed = Ground(from);
        Down(from);
        for (int i = 1; i <= 8; ++i) {
            glm::vec2 p = from + (to - from) * (float(i) / 8.0f);
            MoveTo(p);
            ExpectNear(Ground(p), grabbed);
        }
        EXPECT_TRUE(map->isGesturing());
        EXPECT_GT(glm::distance(Ground(from), grabbed), 5.0f);  // the view really moved
        EXPECT_EQ(camGo->transform().rotation(), rotation);
        EXPECT_FLOAT_EQ(camGo->transform().position().y, height);
        glm::vec3 at = camGo->transform().position();
        Up(to);
        Frame();
        Frame();
        EXPECT_FALSE(map->isGesturing());
        ExpectNear(camGo->transform().position(), at, 1e-5f);  // no inertia by default
    }
}

TEST_F(MapCameraTest, PinchZoomsAboutTheFingersWithinTheLimits) {
    struct Case {
        MapZoomMode mode;
        float start, spreadValue, lo, hi;
    };
    // Spreading the fingers to twice their distance halves what the view spans.
    const float fovHalved = glm::degrees(2.0f * std::atan(std::tan(glm::radians(30.0f)) * 0.5f));
    const Case cases[] = {
        {MapZoomMode::FieldOfView, 60.0f, fovHalved, 20.0f, 70.0f},
        {MapZoomMode::OrthographicSize, 12.0f, 6.0f, 4.0f, 40.0f},
        {MapZoomMode::Height, 20.0f, 10.0f, 8.0f, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        camGo->transform().SetPosition({0, 20, -20});
        cam->fieldOfView = 60;
        cam->orthographic = c.mode == MapZoomMode::OrthographicSize;
        cam->orthographicSize = 12;
        map->zoomMode = c.mode;
        ASSERT_FLOAT_EQ(map->zoom(), c.start);

        const glm::vec2 a(560, 300), b(720, 300), mid(640, 300);
        const glm::vec3 pinned = Ground(mid);
        PutDownTwo(a, b);
        for (int i = 1; i <= 4; ++i) {
            float s = 80.0f + 80.0f * float(i) / 4.0f;
            BothFingers(mid - glm::vec2(s, 0), mid + glm::vec2(s, 0));
        }
        EXPECT_NEAR(map->zoom(), c.spreadValue, 0.01f * c.start);
        ExpectNear(Ground(mid), pinned, 0.02f);  // the point between the fingers stays

        // Dragging both fingers pans with them.
        BothFingers(mid + glm::vec2(-160, 100), mid + glm::vec2(160, 100));
        ExpectNear(Ground(mid + glm::vec2(0, 100)), pinned, 0.02f);

        BothFingers(mid + glm::vec2(-2, 100), mid + glm::vec2(2, 100));  // pinched shut
        EXPECT_FLOAT_EQ(map->zoom(), c.hi);
        BothFingers(mid + glm::vec2(-600, 100), mid + glm::vec2(600, 100));
        BothFingers(mid + glm::vec2(-2, 100), mid + glm::vec2(2, 100));
        BothFingers(mid + glm::vec2(-600, 100), mid + glm::vec2(600, 100));
        EXPECT_FLOAT_EQ(map->zoom(), c.lo);
        BothFingers(mid, mid, TouchPhase::Ended);
        Frame();
    }
}

TEST_F(MapCameraTest, WheelZoomsAboutThePointerUnlessOverTheInterface) {
    GameObject* canvas = UI::CreateCanvas("Canvas");
    Widget* panel = UI::CreateWidget("Panel", canvas, {0, 0}, {150, 150}, {300, 300});
    panel->gameObject()->AddComponent<Image>();
    const glm::vec2 pointer(900, 500);
    const glm::vec3 under = Ground(pointer);
    const float tanBefore = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    Frame([&] {
        Input::InjectMousePosition(pointer.x, pointer.y);
        Input::InjectScroll(0, 2);
    });
    EXPECT_NEAR(std::tan(glm::radians(cam->fieldOfView) * 0.5f), tanBefore * 0.81f, 1e-4f);
    ExpectNear(Ground(pointer), under, 0.02f);

    const float fov = cam->fieldOfView;
    Frame([&] {
        Input::InjectMousePosition(150, 150);  // over the panel
        Input::InjectScroll(0, -3);
    });
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
    map->inputLocked = true;
    Frame([&] {
        Input::InjectMousePosition(pointer.x, pointer.y);
        Input::InjectScroll(0, -3);
    });
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
}

TEST_F(MapCameraTest, LockedInputMovesNothingAndLockedGesturesStayDead) {
    const glm::vec3 start = camGo->transform().position();
    const float fov = cam->fieldOfView;
    map->inputLocked = true;
    Drag({640, 360}, {900, 200});
    EXPECT_EQ(camGo->transform().position(), start);
    Up({900, 200});
    PutDownTwo({560, 300}, {720, 300});
    BothFingers({300, 300}, {980, 300});
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
    BothFingers({300, 300}, {980, 300}, TouchPhase::Ended);

    // A finger that went down while locked stays ignored after the unlock.
    Down({640, 360});
    map->inputLocked = false;
    MoveTo({800, 300});
    MoveTo({900, 200});
    EXPECT_EQ(camGo->transform().position(), start);
    Up({900, 200});
    Frame();
    Drag({640, 360}, {700, 360});  // a fresh one pans
    EXPECT_NE(camGo->transform().position(), start);

    // Locking mid-gesture drops it for good.
    map->inputLocked = true;
    glm::vec3 at = camGo->transform().position();
    MoveTo({800, 360});
    map->inputLocked = false;
    MoveTo({900, 360});
    EXPECT_EQ(camGo->transform().position(), at);
    Up({900, 360});
    Frame();

    // So does a finger that was down before the controller was listening.
    map->SetEnabled(false);
    Down({640, 360});
    map->SetEnabled(true);
    MoveTo({800, 300});
    MoveTo({900, 200});
    EXPECT_EQ(camGo->transform().position(), at);
}

TEST_F(MapCameraTest, TheViewCentreStaysInTheBounds) {
    map->SetBounds(Rect(-5, -5, 10, 10));
    ExpectNear(map->ViewCenter(), {0, 0, 0});
    Drag({640, 360}, {100, 600}, 12);  // pulls the view far to the right and back
    glm::vec3 c = map->ViewCenter();
    EXPECT_NEAR(c.x, 5.0f, 1e-3f);
    EXPECT_NEAR(c.z, -5.0f, 1e-3f);
    Up({100, 600});

    map->CenterOn({-40, 0, 2});
    ExpectNear(map->ViewCenter(), {-5, 0, 2}, 1e-3f);

    // A camera assembled outside the bounds starts inside them.
    auto* other = GameObject::Create("Other");
    other->transform().SetPosition({30, 20, -20});
    other->transform().LookAt({30, 0, 0});
    other->AddComponent<Camera>()->depth = -1;
    auto* second = other->AddComponent<MapCameraController>();
    second->SetBounds(Rect(-5, -5, 10, 10));
    Frame();
    ExpectNear(second->ViewCenter(), {5, 0, 0}, 1e-3f);
}

TEST_F(MapCameraTest, GesturesThatBeginOnTheInterfaceAreIgnored) {
    GameObject* canvas = UI::CreateCanvas("Canvas");
    Widget* panel = UI::CreateWidget("Panel", canvas, {0, 0}, {150, 150}, {300, 300});
    panel->gameObject()->AddComponent<Image>();
    const glm::vec3 start = camGo->transform().position();
    Drag({150, 150}, {700, 400});  // begins on the panel
    EXPECT_EQ(camGo->transform().position(), start);
    EXPECT_FALSE(map->isGesturing());
    Up({700, 400});
    Frame();

    // One that begins on the map may pass over the panel.
    const glm::vec3 grabbed = Ground({700, 400});
    Drag({700, 400}, {200, 200});
    ExpectNear(Ground({200, 200}), grabbed);
    Up({200, 200});
    Frame();

    // A second finger that lands on the panel does not turn a pan into a pinch.
    const float fov = cam->fieldOfView;
    const glm::vec3 g = Ground({800, 400});
    Down({800, 400}, 0);
    Down({150, 150}, 1);
    BothFingers({900, 450}, {50, 50});
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
    ExpectNear(Ground({900, 450}), g);
}

TEST_F(MapCameraTest, FlyToGlidesThereIgnoringFingersAndCallsBackOnce) {
    map->SetBounds(Rect(-20, -20, 40, 40));
    int calls = 0;
    map->FlyTo({10, 0, 6}, 1.0f, [&] { ++calls; });
    EXPECT_TRUE(map->isFlying());
    const glm::vec3 from = map->ViewCenter();
    Drag({640, 360}, {300, 300}, 20);  // ignored during the flight
    glm::vec3 mid = map->ViewCenter();
    EXPECT_GT(glm::distance(mid, from), 0.5f);
    EXPECT_LT(glm::distance(mid, glm::vec3(10, 0, 6)), glm::distance(from, glm::vec3(10, 0, 6)));
    world.StepSeconds(1.2f);
    EXPECT_FALSE(map->isFlying());
    EXPECT_EQ(calls, 1);
    ExpectNear(map->ViewCenter(), {10, 0, 6}, 1e-3f);
    MoveTo({200, 300});  // the finger that was down during the flight stays ignored
    ExpectNear(map->ViewCenter(), {10, 0, 6}, 1e-3f);
    Up({200, 300});

    map->FlyTo({100, 0, -100}, 0.0f, [&] { ++calls; });  // no time: there at once, clamped
    EXPECT_EQ(calls, 2);
    ExpectNear(map->ViewCenter(), {20, 0, -20}, 1e-3f);
}

TEST_F(MapCameraTest, InertiaGlidesOnAfterAFlingAndComesToRest) {
    map->inertia = true;
    Drag({640, 360}, {400, 360}, 4);  // a quick fling to the left: the view moves right
    Up({400, 360});
    const glm::vec3 released = camGo->transform().position();
    Frame();
    Frame();
    glm::vec3 after = camGo->transform().position();
    EXPECT_GT(after.x - released.x, 0.1f);
    world.StepSeconds(3.0f);
    glm::vec3 rest = camGo->transform().position();
    world.StepSeconds(0.5f);
    ExpectNear(camGo->transform().position(), rest, 1e-4f);
    EXPECT_LT(glm::length(map->velocity()), 0.01f);

    // A touch stops the glide at once.
    Drag({640, 360}, {400, 360}, 4);
    Up({400, 360});
    Frame();
    Down({640, 360});
    glm::vec3 held = camGo->transform().position();
    Frame();
    Frame();
    ExpectNear(camGo->transform().position(), held, 1e-5f);
}

}  // namespace
