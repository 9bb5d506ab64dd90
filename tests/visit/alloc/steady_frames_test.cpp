// A steady frame of the visit allocates nothing: the animal running on the stick, three more of
// its family standing by, six wild animals roaming and chasing, the panel counting every second.
#include <gtest/gtest.h>

#include "../../support/allocation_counter.h"
#include "core/art/art.h"
#include "core/art/game_sprites.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/random.h"
#include "engine/ui/ui.h"
#include "engine/ui/virtual_stick.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/player_visit_ai.h"
#include "visit/visit_scene.h"

namespace {

TEST(VisitSteadyFrames, AllocateNothing) {
    engine::testing::TestWorld world;
    engine::Log::SetEcho(false);
    engine::SavedPrefs::Use(nullptr);
    engine::Random::InitState(3);
    engine::UI::Install();
    core::RegisterArtTemplates();
    core::RegisterGameSprites(nullptr);
    engine::SceneManager::Register(core::kHubScene, [] {});
    visit::RegisterScene();
    for (int s = 0; s < 4; ++s) core::GamePrefsKey::SavePlayerIsBuy(4, s, true);
    core::GamePrefsKey::CurrentSelectPlayerTag = 4;
    core::GamePrefsKey::CurrentSelectPlayerSmallTag = 0;
    engine::SceneManager::LoadScene(core::kVisitScene);
    world.Step(2);
    engine::GameObject::Find("Stick")->GetComponent<engine::VirtualStick>()->Hold({0.25f, 1.0f, 0.0f});
    world.StepSeconds(12.0f);  // past the panel's start and the wild animals' wait
    int roaming = 0;
    for (auto* ai : engine::FindObjectsOfType<visit::PlayerVisitAI>()) roaming += !ai->is_startupdate;
    ASSERT_EQ(roaming, 6);

    const long before = testsupport::AllocationCount();
    world.StepSeconds(3.0f);  // three of the panel's once-a-second refreshes among them
    const long made = testsupport::AllocationCount() - before;
    EXPECT_EQ(made, 0) << made << " allocations in 3 s of steady play";
    EXPECT_GT(visit::PlayerSceneVisitManager::instance->playerdatalist[0].RunTime, 5.0f);
}

}  // namespace
