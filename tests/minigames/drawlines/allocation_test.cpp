// A steady board frame allocates nothing: the countdown running, a finger held on a line.
#include <gtest/gtest.h>

#include "drawlines_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/widget.h"
#include "support/allocation_counter.h"

namespace drawlines_test {
namespace {

TEST_F(DrawLinesTest, ASteadyFrameWhileDrawingAllocatesNothing) {
    Enter();
    engine::UI::Layout();
    auto point = [](int cell) {
        return engine::Widget::Of(engine::GameObject::Find("GridCell-" + std::to_string(cell + 1)))->ScreenCenter();
    };
    glm::vec2 p = point(0);
    engine::Input::InjectMousePosition(p.x, p.y);
    engine::Input::InjectMouseButton(0, true);
    world.Step(1);
    p = point(5);
    engine::Input::InjectMousePosition(p.x, p.y);
    world.Step(5);  // the piece exists, the marker is shown
    ASSERT_EQ(gm->board.lines()[0].path.size(), 2u);
    const long before = testsupport::AllocationCount();
    world.Step(70);  // over a whole second: a countdown step and a timer tick
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    engine::Input::InjectMouseButton(0, false);
    world.Step(1);
}

}  // namespace
}  // namespace drawlines_test
