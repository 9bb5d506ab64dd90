// Steady play allocates nothing: the road, its pickups and decorations come from pools, the HUD's
// numbers are formatted in place, and the vehicle's moves and touches reuse what they have.
#include "../../support/allocation_counter.h"
#include "zigzag_fixture.h"

namespace zigzag_test {
namespace {

TEST_F(ZigzagTest, SteadyFramesAllocateNothing) {
    EnterAndStart();
    ctl->autopilot = true;
    world.StepSeconds(20.0f);  // well into the run: every slot of the ring has been used
    ASSERT_FALSE(ctl->isGameOver);
    const int scoreBefore = ctl->score;
    const std::int64_t pieceBefore = ctl->currentPiece();
    const long before = testsupport::AllocationCount();
    for (int i = 0; i < 1200; ++i) world.Step();
    const long allocations = testsupport::AllocationCount() - before;
    ASSERT_FALSE(ctl->isGameOver);
    EXPECT_GT(ctl->score, scoreBefore) << "pickups were collected";
    EXPECT_GT(ctl->currentPiece(), pieceBefore + 20) << "the road was laid on";
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace zigzag_test
