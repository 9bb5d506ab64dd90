/*
 * Turns, tilts, drops and repositions the vehicle. SetTurn only stores a target direction, and
 * Steer then eases the visible heading and roll toward it without moving the vehicle. BeginFall
 * arms a fall that Fall advances until its time is up, when Die reports the game over to the
 * controller. PlaceOnRoad clears that state for a new or resumed run.
 */
#include "minigames/zigzag/zir_player.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/time/random.h"
#include "minigames/zigzag/zigzag_rules.h"

namespace zigzag {

namespace {
// The shortest signed turn from a to b, degrees.
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of b - a, so one correction of 360 is enough: from 350 to 10 gives -340,
    // then +20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

void ZIRPlayer::Awake() {
    if (!gameController) gameController = engine::GameObject::FindWithTag("GameController");
    if (!soundSource && !soundSourceTag.empty()) soundSource = engine::GameObject::FindWithTag(soundSourceTag);
}

void ZIRPlayer::Start() { ApplyPose(); }

void ZIRPlayer::SetTurn(float direction) {
    turnDirection = direction;
    ++turns;
    if (engine::GameObject* s = soundSource.get(); s && !soundTurn.empty()) {
        const auto& clip = soundTurn[size_t(engine::Random::Range(0, int(soundTurn.size())))];
        if (auto* source = s->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
    }
}

void ZIRPlayer::SetRestartposition(float direction) {
    turnDirection = direction;
    glm::vec3 p = transform().localPosition();
    // 45 splits the default headings 0 and 90. The visible heading stays as it was until Steer or
    // another pose update.
    if (direction >= 45.0f)
        p.z -= 1.0f;
    else
        p.x -= 1.0f;
    transform().SetLocalPosition(p);
}

void ZIRPlayer::Die(int deathType) {
    (void)deathType;
    // Keeps GameOver from being sent twice; PlaceOnRoad clears the flag but does not reactivate
    // the object.
    if (dead) return;
    dead = true;
    if (engine::GameObject* c = gameController.get()) c->SendMessage("GameOver", engine::Value(2.0f));
    if (engine::GameObject* fx = deathEffect.get()) {
        glm::vec3 at = transform().position();
        fx->transform().SetPosition(at);
        fx->SetActive(true);
    }
    gameObject()->SetActive(false);
}

void ZIRPlayer::Victory() { isVictorious = true; }

void ZIRPlayer::Steer(float dt) {
    const float d = DeltaAngle(heading, turnDirection);
    // With dt * turnSpeed at 0.2, a gap of 90 closes by 18. The last 5 degrees snap, as easing
    // alone would never quite arrive.
    if (std::fabs(d) > 5.0f)
        heading += d * Clamp01(dt * turnSpeed);
    else
        heading = turnDirection;
    // Uses the gap left after this step, so the lean fades to zero once the heading has arrived.
    const float targetRoll = DeltaAngle(heading, turnDirection) * 0.5f;
    roll += (targetRoll - roll) * Clamp01(dt * turnSpeed * 0.2f);
    ApplyPose();
}

void ZIRPlayer::BeginFall() {
    // A repeated call must not restart the fall's timer and speed.
    if (isFalling) return;
    isFalling = true;
    fallTime = 0.0f;
    fallSpeed = 0.0f;
}

void ZIRPlayer::Fall(float dt) {
    if (!isFalling || dead) return;
    fallTime += dt;
    fallSpeed += 18.0f * dt;
    glm::vec3 p = transform().position();
    // Drifts on along the travel direction at 60% of speed, not along the heading still being
    // eased.
    p += HeadingForward(turnDirection) * (speed * 0.6f * dt);
    p.y -= fallSpeed * dt;
    transform().SetPosition(p);
    // Nose down and a roll as it tips over the edge.
    transform().SetLocalEulerAngles({fallTime * 140.0f, heading, fallTime * 60.0f});
    if (fallTime >= kFallSeconds) Die(0);
}

void ZIRPlayer::PlaceOnRoad(glm::vec3 position, float direction) {
    isFalling = false;
    dead = false;
    fallTime = fallSpeed = 0.0f;
    isVictorious = false;
    // Setting both leaves Steer no turn to finish.
    turnDirection = heading = direction;
    roll = 0.0f;
    transform().SetPosition(position);
    ApplyPose();
}

void ZIRPlayer::ApplyPose() { transform().SetLocalEulerAngles({0.0f, heading, roll}); }

void ZIRPlayer::Reflect(engine::TypeBuilder<ZIRPlayer>& t) {
    t.Op("SetTurn", &ZIRPlayer::SetTurn);
    t.Op("SetRestartposition", &ZIRPlayer::SetRestartposition);
    t.Op("Die", &ZIRPlayer::Die);
    t.Op("Victory", &ZIRPlayer::Victory);
    t.Field("speed", &ZIRPlayer::speed);
    t.Field("turnSpeed", &ZIRPlayer::turnSpeed);
    t.Field("turnDirection", &ZIRPlayer::turnDirection);
    t.Field("heading", &ZIRPlayer::heading);
    t.Field("isVictorious", &ZIRPlayer::isVictorious);
    t.Field("isFalling", &ZIRPlayer::isFalling);
    t.Field("dead", &ZIRPlayer::dead);
    t.Field("turns", &ZIRPlayer::turns);
    t.Field("gameController", &ZIRPlayer::gameController);
    t.Field("deathEffect", &ZIRPlayer::deathEffect);
}

}  // namespace zigzag
