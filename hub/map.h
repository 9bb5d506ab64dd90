// The town map's behaviour: the hub controller (PlayerSceneMainManager) with its two camera
// flights, one PLayerHouseGround per house, the roaming controller of every hub animal
// (AnimalRoam, on the "(AI)" templates), the map's tap handler (GLIptController) and the
// tappable volcano (Volcanic).
//
//   Sections: PlayerSceneMainManager · PLayerHouseGround · AnimalRoam · GLIptController · Volcanic
//
// Camera states: the map view (map camera active, menu shown, touch input free, is_movecamera
// false) and the close-up (flight camera active, menu hidden, input locked, is_movecamera
// true). A flight to a house: markers hidden, the fade covers the screen for 1 s, the cameras
// swap and the flight camera tweens to the house's close-up in 1.2 s, then the house panel
// opens. The way back tweens in 1 s behind a 1.5 s fade; the map camera returns 0.5 s after
// the tween ends.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace engine {
class Animator;
class Camera;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
}  // namespace engine

namespace hub {

class PLayerHouseGround;

// ---- PlayerSceneMainManager -----------------------------------------------------------------

class PlayerSceneMainManager : public engine::Component {
    WT_COMPONENT(PlayerSceneMainManager)
public:
    static constexpr float kFlyInSeconds = 1.2f;
    static constexpr float kFlyBackSeconds = 1.0f;

    static inline engine::Ref<PlayerSceneMainManager> instance;

    std::vector<engine::Ref<PLayerHouseGround>> _house;  // by animal tag, 7 entries
    engine::Ref<engine::Camera> movecamera;              // the flight camera
    engine::Ref<engine::GameObject> uiobj;               // the menu, hidden during a flight
    engine::Ref<engine::Camera> maincamera;              // the map camera (MapCameraController)
    engine::AudioClipPtr _clipcameramove;
    bool is_movecamera = false;
    int flights = 0;  // flights to a house started (inspection)

    void InitPlayerVisible();
    // Flies to the close-up given by the object's position and orientation.
    void MoveCameraToHouse(engine::GameObject* movetrans);
    void BackCamera();
    void HideAllAvator();
    void ShowAllAvator();
    void ShowCloudEffect(int tag);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<PlayerSceneMainManager>& t);

private:
    engine::Coroutine FlyIn(glm::vec3 position, glm::vec3 euler);
    engine::Coroutine MapCameraBack();
    void SetMapInputLocked(bool locked);
    void StartFade(float in, float out);
};

// ---- PLayerHouseGround ----------------------------------------------------------------------

class PLayerHouseGround : public engine::Component {
    WT_COMPONENT(PLayerHouseGround)
public:
    static constexpr float kLockedMarkerRaise = 6.0f;

    int player_tag = 0;
    std::string target = "RoamTarget";  // template of a roaming target marker
    engine::Ref<engine::GameObject> targetrandomposition;
    engine::Ref<engine::GameObject> cameramoveposition;
    engine::Ref<engine::GameObject> petavator;
    engine::Ref<engine::GameObject> site;
    engine::Ref<engine::GameObject> lockobj;
    engine::AudioClipPtr _clipsite;

    glm::vec3 siteposition{0.0f};
    glm::vec3 startavatorposition{0.0f};
    std::vector<engine::Ref<engine::MeshRenderer>> randomposition;
    std::vector<engine::Ref<engine::GameObject>> _player_move_snap;
    int markerSequences = 0;  // marker sequences that ran to their end (inspection)

    void InitPlayerVisible();
    void ClickGround();
    void HideAvator();
    void ShowAvator();
    void ShowUnLockEffect();

    bool locked() const;
    int spawnedCount() const { return int(_player_move_snap.size()); }

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<PLayerHouseGround>& t);

private:
    engine::Coroutine MarkerSequence(float delay);
    engine::Coroutine ShowAvatorLater(float delay);
    void StartMarkerSequence();
    engine::CoroutineId marker_{};
    bool started_ = false;
};

// ---- AnimalRoam -----------------------------------------------------------------------------

// On every hub animal: waits 3 to 10 s, then walks from roaming spot to roaming spot, staying
// 10 to 39 s on each target.
class AnimalRoam : public engine::Component {
    WT_COMPONENT(AnimalRoam)
public:
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::MeshRenderer>> randomposition;
    bool waiting = true;
    float elapsed = 0.0f;
    float dwell = 10.0f;

    // New target: a random spot, a dwell of 10 to 39 whole seconds.
    void Retarget();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AnimalRoam>& t);

private:
    engine::Coroutine WaitThenRoam();
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    glm::vec3 lastDestination_{1e9f};
    int verticalId_ = 0, standId_ = 0, idIntId_ = 0;
};

// ---- GLIptController ------------------------------------------------------------------------

class GLIptController : public engine::Component {
    WT_COMPONENT(GLIptController)
public:
    static inline engine::Ref<GLIptController> instance;

    glm::vec3 _begin_point{0.0f};
    float distance = 0.0f;
    bool beClick = false;
    std::string lastHit;  // what the last tap test hit (inspection): "", "gift", "volcano", a house

    // The tap test at a touch's end position (pixels, origin bottom-left).
    void TapTest(glm::vec2 endPosition);

    void Awake() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<GLIptController>& t);
};

// ---- Volcanic -------------------------------------------------------------------------------

class Volcanic : public engine::Component {
    WT_COMPONENT(Volcanic)
public:
    engine::Ref<engine::ParticleSystem> particlesystem;
    glm::vec3 startpos{0.0f};
    int clicks = 0;

    void Click();

    void Start() override;
    static void Reflect(engine::TypeBuilder<Volcanic>& t);
};

// The "(AI)" templates: every catalogue animal with a navigation agent, an animator driven by
// "Vertical" / "Stand" / "IDInt" and its roaming controller; and "RoamTarget". Safe to call again.
void RegisterHubAnimalTemplates();

}  // namespace hub
