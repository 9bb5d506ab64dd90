// A steady frame of the map allocates nothing: 28 animals roaming, markers bobbing, the menu up.
// (This file replaces the binary's allocation operators to count them.)
#include <gtest/gtest.h>

#include "hub_fixture.h"
#include "support/allocation_counter.h"

namespace hub_test {
namespace {

TEST_F(HubTest, SteadyFramesOfTheMapAllocateNothing) {
    for (int i = 0; i < core::GameCatalogue::kAnimalCount; ++i)
        GamePrefsKey::SavePlayerIsBuy(GamePrefsKey::GetPlayerName(i), true);
    GamePrefsKey::SetMapIsUnLock(5);
    EnterHub();
    world.StepSeconds(12.0f);  // every animal has set off; the gift's and markers' waits are over
    int framesWithAllocations = 0;
    long total = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const long before = testsupport::AllocationCount();
        world.Step();
        const long made = testsupport::AllocationCount() - before;
        total += made;
        if (made > 0) ++framesWithAllocations;
    }
    EXPECT_EQ(framesWithAllocations, 0) << total << " allocations";
}

}  // namespace
}  // namespace hub_test
