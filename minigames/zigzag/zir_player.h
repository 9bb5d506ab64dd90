// ZIRPlayer: one vehicle. Its heading turns towards `turnDirection` (interpolated, snapping within
// 5 degrees) with a little lean into the turn; the controller drives it forward along the road
// (see ZIRGameController) in the direction of `turnDirection`, so a turn takes effect in the frame
// of the tap, whatever the frame rate. Off the road it falls: it carries on, drops and tumbles,
// and after kFallSeconds it dies (Die), which tells the controller GameOver(2), shows the crash
// effect where it lies and switches the vehicle off.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"

namespace zigzag {

class ZIRPlayer : public engine::Component {
    WT_COMPONENT(ZIRPlayer)
public:
    static constexpr float kFallSeconds = 0.55f;

    engine::Ref<engine::GameObject> gameController;  // the object tagged "GameController" when unset
    float speed = 3.2f;                               // world units per second of game time
    float turnSpeed = 100.0f;
    float turnDirection = 0.0f;  // the target heading
    float heading = 0.0f;        // the heading the vehicle shows
    float roll = 0.0f;           // its lean, degrees
    engine::Ref<engine::GameObject> deathEffect;  // the crash effect object (tag "PLayerCrash")
    std::string animationVictory = "PlayerVictory";
    bool isVictorious = false;
    std::vector<engine::AudioClipPtr> soundTurn;
    std::string soundSourceTag = "GameController";
    engine::Ref<engine::GameObject> soundSource;
    // Falling off the road.
    bool isFalling = false;
    float fallTime = 0.0f;
    float fallSpeed = 0.0f;
    bool dead = false;
    int turns = 0;

    void Awake() override;
    void Start() override;

    // Operations reached by message name.
    void SetTurn(float direction);
    void SetRestartposition(float direction);
    void Die(int deathType);
    void Victory();

    // The controller's per-frame calls.
    void Steer(float dt);   // heading and lean
    void BeginFall();
    void Fall(float dt);    // carries on falling; dies when the fall is over
    // Back on the road at `position`, heading `direction`, upright.
    void PlaceOnRoad(glm::vec3 position, float direction);

    static void Reflect(engine::TypeBuilder<ZIRPlayer>& t);

private:
    void ApplyPose();
};

}  // namespace zigzag
