/*
 * Handles what lies on the road: the touch of a pickup or hazard, the burst a pickup leaves, and
 * its spin. The controller calls Touch when the vehicle comes within the radius; the block counts
 * the touch, sends its messages, plays its sound and, at its limit, shows the shared effect and
 * hides. Blocks are pooled, so the controller calls Rearm before showing one again.
 */
#include "minigames/zigzag/zir_block.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/time/time.h"

namespace zigzag {

void ZIRBlock::Awake() {
    isRemovable = removeAfterTouches > 0;
    touchesToRemove_ = removeAfterTouches;
}

// Without this, a block with a limit above one would keep its old count and vanish too early the
// next time.
void ZIRBlock::Rearm() { touches = 0; }

bool ZIRBlock::deadly() const {
    for (const TouchFunction& f : touchFunctions)
        if (f.functionName == "Die") return true;
    return false;
}

void ZIRBlock::Touch(engine::GameObject* other) {
    if (!other || !other->CompareTag(touchTargetTag)) return;
    ++touches;
    for (const TouchFunction& f : touchFunctions) {
        // Messages go out in list order, before the sound; one with an empty name or tag, or whose
        // target is not found, is skipped.
        if (f.targetTag.empty() || f.functionName.empty()) continue;
        if (engine::GameObject* target = engine::GameObject::FindWithTag(f.targetTag))
            target->SendMessage(f.functionName, engine::Value(f.functionParameter));
    }
    if (!soundSourceTag.empty() && soundHit) {
        if (engine::GameObject* s = engine::GameObject::FindWithTag(soundSourceTag))
            if (auto* source = s->GetComponent<engine::AudioSource>()) source->PlayOneShot(soundHit);
    }
    // A removable block goes back to its pool (the road lays it out again later).
    if (isRemovable && touches >= touchesToRemove_) {
        if (engine::GameObject* fx = deathEffect.get()) {
            fx->transform().SetPosition(transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
            fx->SetActive(false);  // shown again from its start
            fx->SetActive(true);
        }
        gameObject()->SetActive(false);
    }
}

void ZIRRemoveAfterTime::OnEnable() {
    age = 0.0f;
    transform().SetLocalScale(glm::vec3(1.0f));
}

void ZIRRemoveAfterTime::Update() {
    age += engine::Time::deltaTime;
    // With grow 2.5 and removeAfter 0.35 the effect ends at 1 + 2.5 * 0.35 = 1.875 times its size.
    transform().SetLocalScale(glm::vec3(1.0f + grow * age));
    if (age >= removeAfter) gameObject()->SetActive(false);
}

void ZIRRemoveAfterTime::Reflect(engine::TypeBuilder<ZIRRemoveAfterTime>& t) {
    t.Field("removeAfter", &ZIRRemoveAfterTime::removeAfter);
    t.Field("age", &ZIRRemoveAfterTime::age);
}

void ZIRBlock::Reflect(engine::TypeBuilder<ZIRBlock>& t) {
    t.Field("touchTargetTag", &ZIRBlock::touchTargetTag);
    t.Field("removeAfterTouches", &ZIRBlock::removeAfterTouches);
    t.Field("isRemovable", &ZIRBlock::isRemovable);
    t.Field("soundSourceTag", &ZIRBlock::soundSourceTag);
    t.Field("touchRadius", &ZIRBlock::touchRadius);
    t.Field("touches", &ZIRBlock::touches);
    t.Get("deadly", [](const ZIRBlock& b) { return b.deadly(); });
    t.Get("touchFunctions", [](const ZIRBlock& b) {
        std::vector<std::string> out;
        for (const TouchFunction& f : b.touchFunctions) out.push_back(f.targetTag + "." + f.functionName);
        return out;
    });
}

void ZIRSpin::Update() {
    engine::Transform& tr = transform();
    // Wrapping at 360 keeps the angle small, so float precision holds in a long run.
    angle_ = std::fmod(angle_ + degreesPerSecond * engine::Time::deltaTime, 360.0f);
    tr.SetLocalEulerAngles({0.0f, angle_, 0.0f});
    glm::vec3 p = tr.localPosition();
    // baseY must be set whenever the pickup is laid, since this overwrites the height each frame.
    p.y = baseY + bob * std::sin(engine::Time::time * 3.0f);
    tr.SetLocalPosition(p);
}

void ZIRSpin::Reflect(engine::TypeBuilder<ZIRSpin>& t) {
    t.Field("degreesPerSecond", &ZIRSpin::degreesPerSecond);
    t.Field("bob", &ZIRSpin::bob);
}

}  // namespace zigzag
