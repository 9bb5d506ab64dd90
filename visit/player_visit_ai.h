// PlayerVisitAI: a wild animal of the visit place. It waits 3 to 10 s, then roams between its
// marker points on the navigation mesh; when the animal under control comes within 1 to 25 units
// of its home it runs after it, and closer than 4 units it stops and bites every two seconds,
// taking `attackHp` life from the animal under control (the damage flash shows each bite).
//
// State for the automation: "state" is 0 waiting, 1 roaming, 2 chasing, 3 holding.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "engine/object/handle.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace visit {

class PlayerVisitAI : public engine::Component {
    WT_COMPONENT(PlayerVisitAI)
public:
    enum State { kWaiting = 0, kRoaming = 1, kChasing = 2, kHolding = 3 };

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> target;
    std::vector<engine::Ref<engine::Transform>> randomposition;
    bool is_startupdate = true;
    bool Is_Distance_Stop = false;
    glm::vec3 startposition{0.0f};
    float attack_add = 0.0f;
    float attackHp = 5.0f;
    float timeadd = 0.0f;
    float timemax = 10.0f;
    int state = kWaiting;
    int bites = 0;

    void SetTarget(engine::Transform* t) { target = t; }
    void RandomeAnimalPosition();
    virtual void StartAgent();
    void Attack();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<PlayerVisitAI>& t);

private:
    engine::Coroutine WaitToStart();
    glm::vec3 lastDestination_{1e9f};
};

}  // namespace visit
