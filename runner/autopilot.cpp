/*
 * Replays plans worked out in advance. OnEnable solves each segment of the current family for all
 * three entry lanes; BeforeStep picks one of these plans when the runner enters a segment and
 * sends its steps as the runner's position reaches them. Until a family has been planned, planned_
 * is -1 and BeforeStep does nothing.
 */
#include "runner/autopilot.h"

#include "engine/object/static_reset.h"
#include "runner/game_controller.h"
#include "runner/player_controller.h"

namespace runner {

namespace {
void ResetStatics() { Autopilot::Static.reset(); }
}  // namespace
WT_STATIC_RESET(ResetStatics);

void Autopilot::OnEnable() {
    Static = this;
    const int family = GameController::Static ? GameController::Static->family : 0;
    // Plans outlive OnDisable, so switching on again for the same family skips the costly solving.
    if (planned_ != family && family >= 0 && family < kFamilies) {
        for (int i = 0; i < kSegmentsPerWorld; ++i)
            for (int lane = 0; lane < 3; ++lane)
                plans_[std::size_t(i)][std::size_t(lane)] = CheckSegment(Segment(family, i), lane).plan;
        planned_ = family;
    }
    current_ = nullptr;
    plan_ = nullptr;
}

void Autopilot::OnDisable() {
    current_ = nullptr;
    plan_ = nullptr;
}

void Autopilot::BeforeStep() {
    PlayerController* p = PlayerController::Static.get();
    GameController* gc = GameController::Static.get();
    if (!p || !gc || planned_ < 0 || !p->sim.alive) return;
    const RunnerSegment* seg = gc->SegmentAt(p->sim.z);
    if (!seg) return;
    const float local = p->sim.z - seg->placed.z;
    // The segment becomes current even when no plan is taken, so a runner that enters it in the
    // air or rolling gets no actions until the next segment.
    if (seg != current_) {
        current_ = seg;
        plan_ = nullptr;
        next_ = 0;
        // A plan holds from the segment's start only.
        if (local < 0.5f && p->sim.grounded && p->sim.rollLeft <= 0.0f) {
            plan_ = &plans_[std::size_t(seg->index)][std::size_t(p->sim.lane)];
            ++segmentsEntered;
        }
    }
    if (!plan_) return;
    InputController* in = InputController::Static.get();
    // Steps go out up to 0.1 units early: one planned at 12.0 is sent once local reaches 11.9. The
    // loop sends all that are due, so two close steps can share one physics step.
    while (next_ < plan_->size() && (*plan_)[next_].z <= local + 0.1f) {
        const Action a = (*plan_)[next_++].action;
        ++actions;
        const Swipe s = a == Action::Left    ? Swipe::Left
                        : a == Action::Right ? Swipe::Right
                        : a == Action::Jump  ? Swipe::Up
                                             : Swipe::Down;
        if (in)
            in->Act(s);
        else if (a == Action::Left)
            p->LeftSideMoving();
        else if (a == Action::Right)
            p->RightSideMoving();
        else if (a == Action::Jump)
            p->Jump();
        else
            p->Slide_Roll();
    }
}

void Autopilot::Reflect(engine::TypeBuilder<Autopilot>& t) {
    t.Field("actions", &Autopilot::actions);
    t.Field("segmentsEntered", &Autopilot::segmentsEntered);
}

}  // namespace runner
