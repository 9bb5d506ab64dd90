// A fresh headless runtime for a test: runs every registered static reset (static_reset.h) on
// construction and destruction, and steps frames with a fixed clock. Input injected between two Step calls is
// what the next frame sees (each step ends by opening the next input frame).
#pragma once

#include <functional>

namespace engine::testing {

class TestWorld {
public:
    explicit TestWorld(float frameSeconds = 1.0f / 60.0f);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time went by.
    void StepSeconds(float seconds);
    // Steps until pred() holds or maxFrames passed; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 10000);
    float frameSeconds() const { return dt_; }

private:
    float dt_;
};

}  // namespace engine::testing
