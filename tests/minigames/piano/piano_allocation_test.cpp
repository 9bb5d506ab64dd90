// Steady play allocates nothing: ten fingers sliding over the keys (strikes, releases, the GUI
// pass drawing the keyboard) and the voice bank mixing every sounding note.
#include <gtest/gtest.h>

#include <vector>

#include "core/scene_names.h"
#include "engine/audio/voice_bank.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/application.h"
#include "engine/ui/ui.h"
#include "minigames/piano/piano_scene.h"
#include "minigames/piano/piano_touch_script.h"
#include "support/allocation_counter.h"

namespace {

TEST(PianoAllocation, SteadyPlayAllocatesNothing) {
    engine::testing::TestWorld world;
    engine::SavedPrefs::Use(nullptr);
    engine::UI::Install();
    engine::Screen::width = 1920;
    engine::Screen::height = 1080;
    engine::SceneManager::Register(core::kSelectorScene, [] {});
    piano::RegisterScene();
    engine::SceneManager::LoadScene(piano::kSceneName);
    world.Step(2);
    auto* p = engine::GameObject::Find("Piano")->GetComponent<piano::PianoTouchScript>();
    ASSERT_NE(p, nullptr);
    p->SetScroll(0);
    p->ToggleSustain();  // off: every slide releases a key too

    auto frame = [&](int i) {
        for (int f = 0; f < 10; ++f) {
            // Each finger sweeps back and forth over two keys of its own.
            const float x = 190.0f * float(f) + 30.0f + float((i + 7 * f) % 40) * 3.0f;
            const float y = f % 2 == 0 ? 300.0f : 700.0f;  // white lower halves, the upper row
            engine::Input::InjectTouch(f + 1, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved,
                                       x, y);
        }
        world.Step(1);
    };
    for (int i = 0; i < 60; ++i) frame(i);  // warm up
    const int strikes = p->strikes;
    const std::uint64_t mixes = p->bank()->mixes();
    const long before = testsupport::AllocationCount();
    for (int i = 60; i < 240; ++i) frame(i);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    EXPECT_GT(p->strikes, strikes + 20);  // the fingers did play
    EXPECT_GT(p->bank()->mixes(), mixes);
    EXPECT_EQ(p->bank()->droppedCommands(), 0u);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
}

}  // namespace
