#include "engine/testing/test_world.h"

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/runtime.h"
#include "engine/object/static_reset.h"

namespace engine::testing {
namespace {
void ResetAll() {
    ResetStatics();  // every facility's and module's registered reset, objects first, log last
}
}  // namespace

TestWorld::TestWorld(float frameSeconds) : dt_(frameSeconds) {
    Log::SetEcho(false);
    ResetAll();
}

TestWorld::~TestWorld() { ResetAll(); }

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Runtime::Step(dt_);
        AudioSystem::Update(dt_);
        // Input injected between steps belongs to the next frame.
        Input::BeginFrame(dt_);
    }
}

void TestWorld::StepSeconds(float seconds) {
    int frames = int(seconds / dt_ + 0.5f);
    Step(frames < 1 ? 1 : frames);
}

bool TestWorld::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step(1);
    }
    return pred();
}

}  // namespace engine::testing
