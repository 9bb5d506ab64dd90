/*
 * Steers a wild animal by moving one `target` transform that the navigation agent follows. Each
 * frame Update lets roaming, then chase, then contact place that target, so the later ones win,
 * and only then plans the path and sets the animation. Nothing runs until WaitToStart clears
 * `is_startupdate`. Bites lower the life in the manager's records, where ChangeTaskResult later
 * finds it.
 */
#include "visit/player_visit_ai.h"

#include <glm/geometric.hpp>

#include "core/state/player_data.h"
#include "engine/anim/animator.h"
#include "engine/flow/coroutine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/ui_player_move.h"
#include "visit/visit_rules.h"

namespace visit {

// Fills in only what the scene left unset. The place where the animal stands now becomes its home,
// from which the chase band is measured.
void PlayerVisitAI::StartAgent() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (agent) agent->updatePosition = agent->updateRotation = true;
    startposition = transform().position();
}

void PlayerVisitAI::Start() {
    StartAgent();
    StartCoroutine(WaitToStart());
}

engine::Coroutine PlayerVisitAI::WaitToStart() {
    co_await engine::Wait(engine::Random::Range(3.0f, 10.0f));
    is_startupdate = false;
    state = kRoaming;
}

void PlayerVisitAI::RandomeAnimalPosition() {
    // The timer restarts even when there is no marker to go to, so the next try waits a full
    // interval.
    timeadd = 0.0f;
    timemax = float(engine::Random::Range(10, 40));
    if (randomposition.empty() || !target) return;
    const auto& marker = randomposition[std::size_t(engine::Random::Range(0, int(randomposition.size())))];
    if (marker) target->SetPosition(marker->position());
}

void PlayerVisitAI::Attack() {
    attack_add = 0.0f;
    ++bites;
    auto* m = PlayerSceneVisitManager::instance.get();
    if (!m) return;
    const std::string current = m->GetCurrentPlayerName();
    for (auto& r : m->playerdatalist) {
        if (CatalogueName(r.playertag) != current) continue;
        // With 100 life at the spawn and 5 per bite, the twentieth bite brings it to 0.
        r.life -= attackHp;
        if (UIPlayerMove::instance) UIPlayerMove::instance->Damage();
        if (m->GetCurrentPlayer())
            if (auto* c = m->GetCurrentPlayer()->gameObject()->GetComponent<AnimalController>()) c->Hurt();
    }
}

void PlayerVisitAI::Update() {
    if (is_startupdate || !target || !agent || !agent->isOnNavMesh()) return;
    const float dt = engine::Time::deltaTime;
    // 1. Roaming.
    timeadd += dt;
    if (timeadd >= timemax) RandomeAnimalPosition();
    state = kRoaming;
    auto* m = PlayerSceneVisitManager::instance.get();
    engine::Transform* player = m ? m->GetCurrentPlayer() : nullptr;
    if (player) {
        const glm::vec3 p = player->position();
        // 2. Chase while the player is near home.
        if (InChaseBand(glm::distance(p, startposition)) && !Is_Distance_Stop) {
            // When the player leaves the band the target stays at this last place until the
            // roaming timer picks a marker.
            target->SetPosition(p);
            state = kChasing;
        }
        // 3. Contact.
        if (glm::distance(p, transform().position()) < kContactRange) {
            // Aiming at its own position makes the agent stop. The flag then blocks the chase,
            // which would otherwise pull the target back to the player next frame.
            target->SetPosition(transform().position());
            Is_Distance_Stop = true;
            state = kHolding;
            attack_add += dt;
            if (attack_add >= kBiteEvery) Attack();
        } else {
            // The bite timer also times the pause before the chase resumes, so time gathered in
            // contact since the last bite counts towards it.
            attack_add += dt;
            if (attack_add >= kChaseResume) Is_Distance_Stop = false;
        }
    }
    // 4. Walking. The path is planned again only when the target has moved (a path a frame
    // costs more than the whole step of the scene).
    const glm::vec3 goal = target->position();
    // Compared with the last planned goal, not last frame's, so small steps add up until they pass
    // 0.25. The huge starting value makes the first goal count as moved.
    if (glm::distance(goal, lastDestination_) > 0.25f) {
        agent->SetDestination(goal);
        lastDestination_ = goal;
    }
    if (!animator) return;
    if (agent->remainingDistance() > agent->stoppingDistance) {
        animator->SetFloat("Vertical", 1.0f);
        animator->SetBool("Stand", false);
        // Matches the stride to the ground speed: 4.4 units a second plays at 2, while 1.1 would
        // give 0.5 and is raised to 0.6.
        animator->speed = std::max(0.6f, glm::length(agent->velocity()) / 2.2f);
    } else {
        animator->SetInteger("IDInt", 0);
        animator->SetBool("Stand", true);
        animator->speed = 1.0f;
    }
}

void PlayerVisitAI::Reflect(engine::TypeBuilder<PlayerVisitAI>& t) {
    using A = PlayerVisitAI;
    t.Field("is_startupdate", &A::is_startupdate)
        .Field("Is_Distance_Stop", &A::Is_Distance_Stop)
        .Field("startposition", &A::startposition)
        .Field("attack_add", &A::attack_add)
        .Field("attackHp", &A::attackHp)
        .Field("timeadd", &A::timeadd)
        .Field("timemax", &A::timemax)
        .Field("state", &A::state)
        .Field("bites", &A::bites)
        .Op("RandomeAnimalPosition", &A::RandomeAnimalPosition)
        .Op("Attack", &A::Attack);
}

}  // namespace visit
