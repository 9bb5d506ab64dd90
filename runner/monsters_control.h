// The monsters placed on the segments (MonstersControl): an attack every second fired as a trigger
// on the monster's poser, and for the wild boar and the rock golem a walk towards the runner that
// begins 10 seconds after the monster starts. MonsterPoser shows the model's poses: "Idle", "Walk"
// and each attack; a name it does not know is logged as an error once.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/object/game_object.h"

namespace runner {

class RunnerSegment;

enum class MonsterType : int { LandWildBoar = 0, LandRockGolem = 1, FlyGhost = 2, FlyDragon = 3 };

class MonsterPoser : public engine::Component {
    WT_COMPONENT(MonsterPoser)
public:
    MonsterType type = MonsterType::LandWildBoar;
    std::string action = "Idle";  // the attack playing, or "Idle"
    float actionTime = 0.0f;
    bool walking = false;
    int unknownNames = 0;

    void SetTrigger(std::string name);
    void Update() override;
    static bool Knows(MonsterType type, const std::string& name);
    static void Reflect(engine::TypeBuilder<MonsterPoser>& t);

private:
    float clock_ = 0.0f;
    bool partsFound_ = false;
    engine::Ref<engine::Transform> body_, head_, armLeft_, armRight_;
};

class MonstersControl : public engine::Component {
    WT_COMPONENT(MonstersControl)
public:
    static constexpr float kWalkDelay = 10.0f, kWalkSpeed = 3.0f, kAttackEvery = 1.0f;
    bool CanMove = false;
    float MoveZTarget = 0.0f;  // local z to walk to
    MonsterType MonsterTypeSet = MonsterType::LandWildBoar;
    engine::Ref<MonsterPoser> MonsterAni;
    RunnerSegment* segment = nullptr;  // where it reports how far it walked
    int obstacleIndex = -1;
    float homeZ = 0.0f;
    bool Run = false;  // the boar's "Run" parameter
    int attacks = 0;

    static const char* AttackName(MonsterType type, int i);
    static int AttackCount(MonsterType type);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<MonstersControl>& t);

private:
    float age_ = 0.0f, nextAttack_ = 0.0f;
    bool attacking_ = false, walkingStarted_ = false;
};

}  // namespace runner
