// VisitAutopilot: plays the visit by itself, for soak runs and tests. It holds the stick towards
// the next point of interest (a coin still lying about, the food, a treasure, a crate, the pond),
// jumps now and then, eats at the food, switches walk and run, and moves on to the next point
// once it is close, or after a while when something blocks the way. Steering is the pure function
// SteerTowards; the component presses the real buttons and stick.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/game_object.h"
#include "engine/object/handle.h"

namespace engine {
class VirtualStick;
}

namespace visit {

// The stick direction that turns an animal at `from` facing `heading` (degrees about +Y, 0 = +Z)
// towards `to`: full turn when the target is behind, forward when it is ahead.
glm::vec2 SteerTowards(glm::vec3 from, float headingDegrees, glm::vec3 to);

class VisitAutopilot : public engine::Component {
    WT_COMPONENT(VisitAutopilot)
public:
    engine::Ref<engine::VirtualStick> stick;
    float reach = 1.2f;          // close enough to a point
    float giveUpAfter = 25.0f;   // seconds on one point before the next
    int visited = 0;             // points reached or given up
    int jumps = 0, meals = 0;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<VisitAutopilot>& t);

private:
    void PickNext();
    std::vector<glm::vec3> points_;
    std::size_t next_ = 0;
    float onPoint_ = 0.0f;
    float jumpIn_ = 3.0f;
    float eatWait_ = 0.0f;
    float modeWait_ = 4.0f;
};

}  // namespace visit
