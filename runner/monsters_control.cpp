/*
 * Drives the monsters that stand or walk on a segment. MonstersControl makes the decisions: it
 * times random attacks, walks boars and golems along z to MoveZTarget, and records the distance
 * walked in the segment's walked array, which the contact data points to. MonsterPoser turns them
 * into movement, computing the pose of body, head and arms from sine curves in each Update.
 * Control passes one way, through SetTrigger and the walking flag, and attack names must be ones
 * that AttackName can return for the poser's type.
 */
#include "runner/monsters_control.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "runner/game_controller.h"

namespace runner {

namespace {
constexpr const char* kBoarAttacks[] = {"Bite Attack", "Tusk Attack", "Cast Spell"};
constexpr const char* kGolemAttacks[] = {"Right Punch Attack", "Shockwave Attack", "Spin Attack Once",
                                         "Cast Spell"};
constexpr const char* kGhostAttacks[] = {"Bite Attack", "Surround Attack", "Cast Spell"};
constexpr float kPi = 3.14159265f;

// Rises from 0 to 1 at t = 0.5 and falls back: 0.25 gives about 0.71. Outside 0 to 1 it is 0, so a
// pose begins and ends at rest.
float Bump01(float t) { return t <= 0.0f || t >= 1.0f ? 0.0f : std::sin(t * kPi); }
}  // namespace

// ---- MonstersControl ------------------------------------------------------------------------------

int MonstersControl::AttackCount(MonsterType type) {
    // The counts must match the name tables above and the clamps in AttackName. The dragon's 0
    // means that Update never triggers an attack for it.
    switch (type) {
        case MonsterType::LandWildBoar:
            return 3;
        case MonsterType::LandRockGolem:
            return 4;
        case MonsterType::FlyGhost:
            return 3;
        case MonsterType::FlyDragon:
            return 0;
    }
    return 0;
}

const char* MonstersControl::AttackName(MonsterType type, int i) {
    switch (type) {
        case MonsterType::LandWildBoar:
            // Clamping keeps any index inside the table: 5 gives the last name, -1 the first.
            return kBoarAttacks[std::clamp(i, 0, 2)];
        case MonsterType::LandRockGolem:
            return kGolemAttacks[std::clamp(i, 0, 3)];
        case MonsterType::FlyGhost:
            return kGhostAttacks[std::clamp(i, 0, 2)];
        case MonsterType::FlyDragon:
            return "";
    }
    return "";
}

void MonstersControl::OnEnable() {
    age_ = 0.0f;
    nextAttack_ = 0.0f;
    walkingStarted_ = false;
    Run = false;
    // Monsters that stand still attack, and golems attack even while they walk; a boar that can
    // move does not. With nextAttack_ at 0, the first attack comes in the first Update.
    attacking_ = !CanMove || MonsterTypeSet == MonsterType::LandRockGolem;
    glm::vec3 p = transform().localPosition();
    // Being at home agrees with the zeroed walked array that RunnerSegment::OnEnable leaves.
    p.z = homeZ;
    transform().SetLocalPosition(p);
    if (MonsterAni) MonsterAni->walking = false;
}

void MonstersControl::OnDisable() {
    attacking_ = false;  // its timed calls end with it
}

void MonstersControl::Update() {
    const float dt = engine::Time::deltaTime;
    age_ += dt;
    const int n = AttackCount(MonsterTypeSet);
    if (attacking_ && n > 0 && age_ >= nextAttack_) {
        // Stepping the due time, not restarting it from age_, keeps a late frame from delaying all
        // later attacks.
        nextAttack_ += kAttackEvery;
        ++attacks;
        if (MonsterAni) MonsterAni->SetTrigger(AttackName(MonsterTypeSet, engine::Random::Range(0, n)));
    }
    const bool walker =
        MonsterTypeSet == MonsterType::LandWildBoar || MonsterTypeSet == MonsterType::LandRockGolem;
    // This comes after the attack code, so monsters that never walk still attack.
    if (!CanMove || !walker || age_ < kWalkDelay) return;
    glm::vec3 p = transform().localPosition();
    // The exact comparison works because the last step assigns MoveZTarget itself.
    if (p.z == MoveZTarget) return;
    if (!walkingStarted_) {
        walkingStarted_ = true;
        if (MonsterTypeSet == MonsterType::LandWildBoar) Run = true;
        if (MonsterAni) MonsterAni->walking = true;
    }
    const float step = kWalkSpeed * dt;
    // With a step of 0.05 and 0.03 left to go, the monster lands on the target; a full step would
    // overshoot and make it swing back and forth.
    p.z = std::fabs(MoveZTarget - p.z) <= step ? MoveZTarget : p.z + (MoveZTarget > p.z ? step : -step);
    transform().SetLocalPosition(p);
    // The array has 64 entries. The distance grows as z falls: home at 10 and now at 7.5 gives
    // 2.5.
    if (segment && obstacleIndex >= 0 && obstacleIndex < 64)
        segment->walked[std::size_t(obstacleIndex)] = homeZ - p.z;
    if (p.z == MoveZTarget) {
        Run = false;
        if (MonsterAni) MonsterAni->walking = false;
    }
}

void MonstersControl::Reflect(engine::TypeBuilder<MonstersControl>& t) {
    t.Field("CanMove", &MonstersControl::CanMove);
    t.Field("MoveZTarget", &MonstersControl::MoveZTarget);
    t.Field("MonsterTypeSet", &MonstersControl::MonsterTypeSet);
    t.Field("Run", &MonstersControl::Run);
    t.Field("attacks", &MonstersControl::attacks);
}

// ---- MonsterPoser ---------------------------------------------------------------------------------

bool MonsterPoser::Knows(MonsterType type, const std::string& name) {
    if (name == "Idle" || name == "Walk") return true;
    // An attack counts as known only for a type that has it, so a ghost refuses "Tusk Attack".
    for (int i = 0; i < MonstersControl::AttackCount(type); ++i)
        if (name == MonstersControl::AttackName(type, i)) return true;
    return false;
}

void MonsterPoser::SetTrigger(std::string name) {
    if (!Knows(type, name)) {
        // Each unknown name is counted but only the first is logged, and the running action
        // carries on.
        if (unknownNames++ == 0) engine::Log::Error("MonsterPoser: no pose named \"" + name + "\"");
        return;
    }
    action = std::move(name);
    // Triggering the action that is already playing starts it over.
    actionTime = 0.0f;
}

void MonsterPoser::Update() {
    const float dt = engine::Time::deltaTime;
    clock_ += dt;
    actionTime += dt;
    if (!partsFound_) {  // the model's parts, found once
        // Set even if a part is missing, so the search is not repeated; missing parts are skipped
        // when the pose is applied.
        partsFound_ = true;
        engine::GameObject* go = gameObject();
        auto find = [go](const char* path) -> engine::Transform* {
            engine::GameObject* o = go->FindChild(path);
            return o ? &o->transform() : nullptr;
        };
        body_ = find("Body");
        head_ = find("Head");
        armLeft_ = find("Body/ArmLeft");
        armRight_ = find("Body/ArmRight");
    }
    engine::Transform* body = body_.get();
    engine::Transform* head = head_.get();
    engine::Transform* armL = armLeft_.get();
    engine::Transform* armR = armRight_.get();
    // An action lasts 0.8 seconds, with its peak at 0.4. Past the end this is already 0, so the
    // change to Idle does not jump.
    const float a = action == "Idle" ? 0.0f : Bump01(actionTime / 0.8f);
    if (actionTime > 0.8f) action = "Idle";
    // One bob takes about 0.5 seconds when walking and about 2.1 at rest.
    const float bob = std::sin(clock_ * (walking ? 12.0f : 3.0f));
    glm::vec3 bodyPos{0.0f, 0.0f, 0.0f}, bodyRot{0.0f}, headRot{0.0f}, headPos{0.0f}, armLRot{0.0f},
        armRRot{0.0f};
    bodyPos.y = (walking ? 0.06f : 0.03f) * bob;
    if (type == MonsterType::FlyGhost || type == MonsterType::FlyDragon)
        bodyPos.y = 0.15f * std::sin(clock_ * 2.0f);
    if (type == MonsterType::FlyDragon) {
        armLRot.z = 25.0f * std::sin(clock_ * 4.0f);  // the wings
        armRRot.z = -armLRot.z;
    }
    if (walking) {
        armLRot.x = 30.0f * bob;
        armRRot.x = -30.0f * bob;
    }
    if (action == "Bite Attack") {
        headPos.z = -0.35f * a;
        headRot.x = 25.0f * a;
    } else if (action == "Tusk Attack") {
        // A full sine wave, not a bump: the head is 40 degrees to one side at 0.2 seconds and to
        // the other at 0.6.
        headRot.y = 40.0f * std::sin(actionTime / 0.8f * 2.0f * kPi);
        headRot.x = 15.0f * a;
    } else if (action == "Cast Spell") {
        bodyPos.y += 0.25f * a;
        headRot.x = -25.0f * a;
        armLRot.z += 70.0f * a;
        armRRot.z -= 70.0f * a;
    } else if (action == "Right Punch Attack") {
        // Replaces this arm's walking swing, so a golem that punches as it walks swings only the
        // other arm.
        armRRot.x = -100.0f * a;
        bodyRot.y = -15.0f * a;
    } else if (action == "Shockwave Attack") {
        bodyPos.y -= 0.3f * a;
        armLRot.x = -120.0f * a;
        armRRot.x = -120.0f * a;
    } else if (action == "Spin Attack Once") {
        // Runs straight from 0 to 360 degrees, which looks the same as 0, so the body need not
        // turn back.
        bodyRot.y = 360.0f * std::clamp(actionTime / 0.8f, 0.0f, 1.0f);
    } else if (action == "Surround Attack") {
        armLRot.z += 80.0f * a;
        armRRot.z -= 80.0f * a;
        bodyRot.y = 40.0f * std::sin(actionTime * 8.0f);
    }
    if (body) {
        body->SetLocalPosition(bodyPos);
        body->SetLocalEulerAngles(bodyRot);
    }
    if (head) {
        // The head is not a child of the body, so the body's offset and turn are added to make it
        // follow. The arms are found under Body and need only their own rotation.
        head->SetLocalPosition(bodyPos + headPos);
        head->SetLocalEulerAngles(bodyRot + headRot);
    }
    if (armL) armL->SetLocalEulerAngles(armLRot);
    if (armR) armR->SetLocalEulerAngles(armRRot);
}

void MonsterPoser::Reflect(engine::TypeBuilder<MonsterPoser>& t) {
    t.Field("action", &MonsterPoser::action);
    t.Field("walking", &MonsterPoser::walking);
    t.Field("unknownNames", &MonsterPoser::unknownNames);
    t.Op("SetTrigger", &MonsterPoser::SetTrigger);
}

}  // namespace runner
