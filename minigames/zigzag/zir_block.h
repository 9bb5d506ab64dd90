// ZIRBlock: a pickup or a hazard lying on the road. When the vehicle (an object tagged
// `touchTargetTag`) touches it, each touch function sends its operation by name to the object
// tagged `targetTag` with its parameter: a gem sends the controller ChangeScore(100), a traffic
// cone sends the vehicle Die(0). A removable block (removeAfterTouches > 0) goes back to its pool
// after that many touches. Touches are found by the controller along the vehicle's path (the
// vehicle's centre within `touchRadius` on the ground).
//
// ZIRSpin turns and bobs a pickup so it reads as one.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"

namespace zigzag {

struct TouchFunction {
    std::string functionName = "ChangeScore";
    std::string targetTag = "GameController";
    float functionParameter = 100.0f;
};

class ZIRBlock : public engine::Component {
    WT_COMPONENT(ZIRBlock)
public:
    std::string touchTargetTag = "Player";
    std::vector<TouchFunction> touchFunctions;
    int removeAfterTouches = 0;  // touches left until it disappears; 0 = never
    bool isRemovable = false;    // removeAfterTouches > 0 when the block started
    std::string hitAnimation;    // no clip in this scene: the touch is told by sound and HUD
    engine::AudioClipPtr soundHit;
    std::string soundSourceTag = "GameController";
    // Shown 0.5 above the block when it disappears (a pooled effect that hides itself).
    engine::Ref<engine::GameObject> deathEffect;
    float touchRadius = 0.4f;
    int touches = 0;  // touches since the block was last laid on the road

    void Awake() override;
    // The vehicle `other` touches the block.
    void Touch(engine::GameObject* other);
    // Laid on the road again from its pool: its touches start over.
    void Rearm();
    // Any of its touch functions is Die.
    bool deadly() const;

    static void Reflect(engine::TypeBuilder<ZIRBlock>& t);

private:
    int touchesToRemove_ = 0;
};

// ZIRRemoveAfterTime: an effect that goes away `removeAfter` seconds of game time after it was
// shown, growing a little meanwhile (pooled: it hides instead of being destroyed).
class ZIRRemoveAfterTime : public engine::Component {
    WT_COMPONENT(ZIRRemoveAfterTime)
public:
    float removeAfter = 1.0f;
    float grow = 1.5f;  // scale gained per second
    float age = 0.0f;
    void OnEnable() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<ZIRRemoveAfterTime>& t);
};

class ZIRSpin : public engine::Component {
    WT_COMPONENT(ZIRSpin)
public:
    float degreesPerSecond = 120.0f;
    float bob = 0.06f;  // up and down, world units
    float baseY = 0.0f;
    void Update() override;
    static void Reflect(engine::TypeBuilder<ZIRSpin>& t);

private:
    float angle_ = 0.0f;
};

}  // namespace zigzag
