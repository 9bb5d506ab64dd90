/*
 * Plays the visit by steering the stick from one stored point to the next and pressing the same UI
 * handlers a player would. Start must fill the points before Update does anything. In each frame a
 * meal comes first and suspends the rest; otherwise the goal is checked, the stick is set, and the
 * run and jump timers are served.
 */
#include "visit/visit_autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object/scene.h"
#include "engine/time/time.h"
#include "engine/ui/virtual_stick.h"
#include "visit/action_zone.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/ui_player_move.h"
#include "visit/visit_rules.h"

namespace visit {

// The heading error is wrapped so the turn takes the short way round. Heading 350 with a target at
// 10 gives -340, wrapped to 20, so turn is 0.44 with full forward. Past 100 degrees the animal
// turns without forward input, and on top of the target the stick is centred.
glm::vec2 SteerTowards(glm::vec3 from, float heading, glm::vec3 to) {
    const glm::vec2 d(to.x - from.x, to.z - from.z);
    if (glm::length(d) < 1e-4f) return {0.0f, 0.0f};
    float want = glm::degrees(std::atan2(d.x, d.y)) - heading;
    want = std::remainder(want, 360.0f);  // -180 .. 180, positive: to the right
    const float turn = std::clamp(want / 45.0f, -1.0f, 1.0f);
    const float forward = std::fabs(want) > 100.0f ? 0.0f : 1.0f;
    return {turn, forward};
}

void VisitAutopilot::Start() {
    // The places worth going to, in a loop: coins, food, treasures, crates, the pond's middle.
    for (Coin* c : engine::FindObjectsOfType<Coin>()) points_.push_back(c->transform().position());
    // Positions are copied once, so a point stays in the loop even if its object later goes away.
    for (ActionZone* z : engine::FindObjectsOfType<ActionZone>()) points_.push_back(z->transform().position());
    points_.push_back({kPondCentre.x, 0.0f, kPondCentre.y});
    next_ = 0;
}

void VisitAutopilot::PickNext() {
    ++visited;
    onPoint_ = 0.0f;
    // Steps of 7 reach each point before repeating unless the count is a multiple of 7; ten points
    // give 0, 7, 4, 1 and so on.
    if (!points_.empty()) next_ = (next_ + 7) % points_.size();  // hop about the place
}

void VisitAutopilot::Update() {
    auto* m = PlayerSceneVisitManager::instance.get();
    engine::Transform* t = m ? m->GetCurrentPlayer() : nullptr;
    if (!t || !stick || points_.empty()) return;
    const float dt = engine::Time::deltaTime;
    auto* ui = UIPlayerMove::instance.get();
    auto* c = t->gameObject()->GetComponent<AnimalController>();
    if (!c) return;

    // At the food: eat, and wait out the meal.
    if (eatWait_ > 0.0f) {
        eatWait_ -= dt;
        stick->Release();
        return;
    }
    if (ui && PlayerSceneVisitManager::TaskIsEnable && !PlayerSceneVisitManager::TaskIsBegin) {
        ui->ButtonChangeEat();
        // The flag is read again because a press may not start a meal; if it did not, steering
        // goes on and the press is retried next frame.
        if (PlayerSceneVisitManager::TaskIsBegin) {
            ++meals;
            eatWait_ = 2.2f;
            return;
        }
    }

    const glm::vec3 goal = points_[next_];
    const glm::vec3 p = t->position();
    onPoint_ += dt;
    if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(goal.x, goal.z)) < reach || onPoint_ > giveUpAfter) PickNext();
    const glm::vec3 f = t->forward();
    // Reads points_[next_] again, since PickNext may just have made goal stale.
    const glm::vec2 dir = SteerTowards(p, glm::degrees(std::atan2(f.x, f.z)), points_[next_]);
    stick->Hold({dir.x, dir.y, 0.0f});

    // Run to far points, walk the last stretch (the walk counts too), at most one change in 3 s.
    modeWait_ -= dt;
    const bool far = glm::distance(glm::vec2(p.x, p.z), glm::vec2(points_[next_].x, points_[next_].z)) > 9.0f;
    if (ui && modeWait_ <= 0.0f && ui->is_run != far) {
        ui->ButtonChangeRun();
        modeWait_ = 3.0f;
    }

    jumpIn_ -= dt;
    if (jumpIn_ <= 0.0f && ui) {
        ui->ButtonChangeJump();
        ++jumps;
        // The gap varies from 4 to 8 seconds; after 7 visits it is 6. It does not run down during
        // meals.
        jumpIn_ = 4.0f + float(visited % 5);
    }
}

void VisitAutopilot::Reflect(engine::TypeBuilder<VisitAutopilot>& t) {
    t.Field("visited", &VisitAutopilot::visited).Field("jumps", &VisitAutopilot::jumps).Field("meals", &VisitAutopilot::meals);
}

}  // namespace visit
