// Autopilot: runs the runner by the passability checker's solution of each segment, acting through
// the input exactly as swipes would. Used by the soak benchmark, the tests and the `runner
// autopilot` automation command. Plans for the run's track set are worked out when it is switched
// on (the checker allocates; running on does not).
#pragma once

#include <array>
#include <vector>

#include "engine/object/game_object.h"
#include "runner/runner_rules.h"

namespace runner {

class RunnerSegment;

class Autopilot : public engine::Component {
    WT_COMPONENT(Autopilot)
public:
    static inline engine::Ref<Autopilot> Static;
    int actions = 0;          // actions taken
    int segmentsEntered = 0;  // segments it has run through by plan

    // Called by the runner before each of its physics steps.
    void BeforeStep();
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Autopilot>& t);

private:
    std::array<std::array<std::vector<PlanStep>, 3>, kSegmentsPerWorld> plans_;
    int planned_ = -1;  // the family planned for
    const RunnerSegment* current_ = nullptr;
    const std::vector<PlanStep>* plan_ = nullptr;
    std::size_t next_ = 0;
};

}  // namespace runner
