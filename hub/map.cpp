/*
 * Runs the hub map, where a tap on a house flies the camera to it and animals the player owns
 * wander around their house. Control starts in GLIptController, which turns a finished touch into
 * a raycast and passes it to a gift, the volcano or a house; the house stores the selection and
 * asks PlayerSceneMainManager for the flight. The manager's is_movecamera flag is shared state: it
 * is set when a flight starts and blocks further house choices until the camera has flown back.
 * Houses spawn their animals from templates that RegisterHubAnimalTemplates sets up, so that call
 * has to come before the manager's Start. Each spawned animal can then be given a marker object,
 * which AnimalRoam moves between spots and walks towards.
 */
#include "hub/map.h"

#include <memory>

#include "ads/ads_vedio.h"
#include "ads/mobile_ads_manager.h"
#include "core/art/animal_pose.h"
#include "core/art/art.h"
#include "core/audio/audio_manager.h"
#include "core/boot/fade_in.h"
#include "core/state/game_prefs_key.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/flow/coroutine.h"
#include "engine/flow/tween.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/scene/camera.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "hub/hub_rules.h"
#include "hub/panels.h"

namespace hub {

using core::GamePrefsKey;
using engine::GameObject;

namespace {
void ResetStatics() {
    PlayerSceneMainManager::instance.reset();
    GLIptController::instance.reset();
}
WT_STATIC_RESET(ResetStatics);

// An empty reference is skipped, so scene objects that are not assigned need no check at the call
// site.
void SetActive(const engine::Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}
}  // namespace

// ---- PlayerSceneMainManager -----------------------------------------------------------------

void PlayerSceneMainManager::Awake() { instance = this; }

void PlayerSceneMainManager::Start() { InitPlayerVisible(); }

// Clears the singleton only while it still points here, so a newer manager that has already
// registered itself in Awake is left in place.
void PlayerSceneMainManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Can be called again after a purchase: each house skips animals it has already spawned and adds
// just the new ones.
void PlayerSceneMainManager::InitPlayerVisible() {
    if (UIControl::instance) UIControl::instance->ChangeGameInfo();
    for (auto& h : _house)
        if (PLayerHouseGround* house = h.get()) house->InitPlayerVisible();
}

void PlayerSceneMainManager::HideAllAvator() {
    for (auto& h : _house)
        if (PLayerHouseGround* house = h.get()) house->HideAvator();
}

void PlayerSceneMainManager::ShowAllAvator() {
    for (auto& h : _house)
        if (PLayerHouseGround* house = h.get()) house->ShowAvator();
}

void PlayerSceneMainManager::ShowCloudEffect(int tag) {
    // The tag is used as a position in _house, so values outside the list are ignored instead of
    // indexing past its end.
    if (tag < 0 || tag >= int(_house.size())) return;
    if (PLayerHouseGround* house = _house[size_t(tag)].get()) house->ShowUnLockEffect();
}

void PlayerSceneMainManager::StartFade(float in, float out) {
    if (GameObject* fade = GameObject::Find("Fade"))
        if (auto* f = fade->GetComponent<core::FadeIn>()) f->StartFadeIn(in, out);
}

void PlayerSceneMainManager::SetMapInputLocked(bool locked) {
    if (engine::Camera* cam = maincamera.get())
        if (auto* map = cam->GetComponent<engine::MapCameraController>()) map->inputLocked = locked;
}

void PlayerSceneMainManager::MoveCameraToHouse(GameObject* movetrans) {
    // is_movecamera stays set through the flight and the close-up, until BackCamera finishes or
    // finds a camera missing, so a second call in between does nothing.
    if (is_movecamera || !movetrans) return;
    if (_clipcameramove) core::AudioManager::PlaySound(_clipcameramove);
    is_movecamera = true;
    ++flights;
    HideAllAvator();
    StartFade(1.0f, 1.0f);
    if (ads::MobileAdsManager* m = ads::MobileAdsManager::Instance.get()) m->HideBannerAds();
    // Position and angles are passed by value because FlyIn sleeps first; the target object may
    // change or go away during that second without affecting the flight.
    StartCoroutine(FlyIn(movetrans->transform().position(), movetrans->transform().eulerAngles()));
}

engine::Coroutine PlayerSceneMainManager::FlyIn(glm::vec3 position, glm::vec3 euler) {
    // The switch of cameras is held back for one second while the fade started by
    // MoveCameraToHouse is running.
    co_await engine::Wait(1.0f);
    engine::Camera* fly = movecamera.get();
    engine::Camera* map = maincamera.get();
    if (!fly || !map) co_return;
    SetMapInputLocked(true);
    fly->gameObject()->SetActive(true);
    map->gameObject()->SetActive(false);
    SetActive(uiobj, false);
    engine::Transform& t = fly->transform();
    // The flying camera takes over the map camera's exact pose before the tweens start, so the
    // change from one camera to the other does not show as a jump.
    t.SetPosition(map->transform().position());
    t.SetRotation(map->transform().rotation());
    engine::DOMove(t, position, kFlyInSeconds);
    // Move and rotation last equally long, so one completion callback is enough to open the house
    // panel once the camera has arrived.
    engine::DORotate(t, euler, kFlyInSeconds).OnComplete([] {
        if (UIHouse::instance) UIHouse::instance->ShowHouseInfo();
    });
}

void PlayerSceneMainManager::BackCamera() {
    engine::Camera* fly = movecamera.get();
    engine::Camera* map = maincamera.get();
    if (_clipcameramove) core::AudioManager::PlaySound(_clipcameramove);
    StartFade(1.5f, 1.0f);
    // With a camera missing there is no flight back to wait for, so the flag is released at once;
    // otherwise no house could be chosen again.
    if (!fly || !map) {
        is_movecamera = false;
        return;
    }
    engine::Transform& t = fly->transform();
    engine::DOMove(t, map->transform().position(), kFlyBackSeconds);
    // The tween can finish after this manager has been destroyed, so the callback keeps a
    // reference it can test instead of a bare this.
    engine::Ref<PlayerSceneMainManager> self = this;
    engine::DORotate(t, map->transform().eulerAngles(), kFlyBackSeconds).OnComplete([self] {
        PlayerSceneMainManager* m = self.get();
        if (!m) return;
        m->ShowAllAvator();
        // The flag drops half a second before the map view returns. A flight started in that gap
        // still waits a full second in FlyIn, so its camera switch comes after MapCameraBack has
        // finished.
        m->is_movecamera = false;
        m->StartCoroutine(m->MapCameraBack());
    });
}

// Undoes what FlyIn switched: flying camera off, map camera on, map input unlocked and the hub UI
// shown again.
engine::Coroutine PlayerSceneMainManager::MapCameraBack() {
    co_await engine::Wait(0.5f);
    if (engine::Camera* fly = movecamera.get()) fly->gameObject()->SetActive(false);
    if (engine::Camera* map = maincamera.get()) map->gameObject()->SetActive(true);
    SetMapInputLocked(false);
    SetActive(uiobj, true);
}

void PlayerSceneMainManager::Reflect(engine::TypeBuilder<PlayerSceneMainManager>& t) {
    t.Op("InitPlayerVisible", &PlayerSceneMainManager::InitPlayerVisible);
    t.Op("MoveCameraToHouse", &PlayerSceneMainManager::MoveCameraToHouse);
    t.Op("BackCamera", &PlayerSceneMainManager::BackCamera);
    t.Op("HideAllAvator", &PlayerSceneMainManager::HideAllAvator);
    t.Op("ShowAllAvator", &PlayerSceneMainManager::ShowAllAvator);
    t.Op("ShowCloudEffect", &PlayerSceneMainManager::ShowCloudEffect);
    t.Field("is_movecamera", &PlayerSceneMainManager::is_movecamera);
    t.Field("flights", &PlayerSceneMainManager::flights);
    // An empty slot is reported as an empty string, which keeps the positions in the result equal
    // to those in _house, the same ones ShowCloudEffect takes.
    t.Get("_house", [](const PlayerSceneMainManager& m) {
        std::vector<std::string> out;
        for (auto& h : m._house) out.push_back(h ? PathText(h->gameObject()) : "");
        return out;
    });
    t.Get("movecamera", [](const PlayerSceneMainManager& m) {
        return PathOf(m.movecamera ? m.movecamera->gameObject() : nullptr);
    });
    t.Get("maincamera", [](const PlayerSceneMainManager& m) {
        return PathOf(m.maincamera ? m.maincamera->gameObject() : nullptr);
    });
    t.Get("uiobj", [](const PlayerSceneMainManager& m) { return PathOf(m.uiobj); });
    t.Get("mapView", [](const PlayerSceneMainManager& m) {
        return m.maincamera && m.maincamera->gameObject()->activeInHierarchy();
    });
}

// ---- PLayerHouseGround ----------------------------------------------------------------------

void PLayerHouseGround::Awake() {
    // The list is rebuilt from the mesh renderers below targetrandomposition; a child without a
    // renderer does not count as a spot.
    randomposition.clear();
    if (GameObject* spots = targetrandomposition.get())
        for (auto* mr : spots->GetComponentsInChildren<engine::MeshRenderer>()) randomposition.push_back(mr);
}

// Records the marker holder's resting position before any sequence raises it. MarkerSequence reads
// started_ to know whether this has happened.
void PLayerHouseGround::Start() {
    started_ = true;
    if (GameObject* s = site.get()) siteposition = s->transform().position();
    if (GameObject* a = petavator.get())
        if (engine::Transform* holder = a->transform().parent()) startavatorposition = holder->position();
}

// Houses below kFirstLockedHouse are never locked, whatever the saved state says; from that tag
// on, the saved unlock decides.
bool PLayerHouseGround::locked() const {
    return player_tag >= core::GameCatalogue::kFirstLockedHouse && !GamePrefsKey::GetMapIsUnLock(player_tag);
}

// Spawns the owned animals of this house's family that are not there yet, then chooses between
// animals and marker. A house with animals hides its marker, while an empty one starts the marker
// sequence.
void PLayerHouseGround::InitPlayerVisible() {
    for (int small = 0; small < core::GameCatalogue::kAnimalsPerFamily; ++small) {
        const int i = core::GameCatalogue::AnimalIndex(player_tag, small);
        if (!core::GameCatalogue::IsAnimalIndex(i)) continue;
        const std::string name(core::GameCatalogue::PlayerName[size_t(i)]);
        // A price of zero means the animal is owned from the start. This is saved before the
        // ownership test below, so free animals appear on the very first run.
        if (core::GameCatalogue::PetPrice[size_t(i)] == 0)
            GamePrefsKey::SavePlayerIsBuy(player_tag, small, true);
        bool spawned = false;
        // An animal counts as present when a live entry carries its catalogue name, so an entry
        // whose object is gone does not stop a new spawn.
        for (auto& a : _player_move_snap)
            if (a && a->name == name) spawned = true;
        if (spawned || !GamePrefsKey::getPlayerIsBuy(player_tag, small)) continue;

        // Each animal starts on a spot of its own, so a family does not pile up at the door.
        glm::vec3 at = transform().position();
        // The list size before the push picks the spot and wraps around: with 3 spots, the first
        // four animals get spots 0, 1, 2 and 0. Without a usable spot the house's own position
        // remains.
        if (!randomposition.empty())
            if (auto* spot =
                    randomposition[size_t(int(_player_move_snap.size()) % int(randomposition.size()))].get())
                at = spot->transform().position();
        GameObject* animal = engine::Templates::Instantiate(name + "(AI)", at,
                                                            engine::QuatFromEuler({0, 180, 0}), &transform());
        if (!animal) continue;
        // The plain catalogue name, without the "(AI)" suffix, is what the duplicate check above
        // compares on the next call.
        animal->name = name;
        if (!target.empty())
            if (GameObject* marker =
                    engine::Templates::Instantiate(target, at, glm::quat(1, 0, 0, 0), &transform()))
                if (auto* roam = animal->GetComponent<AnimalRoam>()) {
                    // Both fields have to be set before Retarget, which reads them to move the
                    // marker to a random spot. Retarget needs nothing from AnimalRoam::Start, so
                    // it can run straight after the spawn.
                    roam->target = marker;
                    roam->randomposition = randomposition;
                    roam->Retarget();
                }
        _player_move_snap.push_back(animal);
    }
    if (!_player_move_snap.empty())
        HideAvator();
    else
        StartMarkerSequence();
}

// Stops a sequence that is still waiting before starting a new one, so at most one is pending for
// a house.
void PLayerHouseGround::StartMarkerSequence() {
    if (marker_) StopCoroutine(marker_);
    marker_ = StartCoroutine(MarkerSequence(engine::Random::Range(1.0f, 2.0f)));
}

engine::Coroutine PLayerHouseGround::MarkerSequence(float delay) {
    co_await engine::Wait(delay);
    // Nothing below waits again, so the handle is dropped here and HideAvator will not try to stop
    // a sequence that is already past its delay.
    marker_ = {};
    if (player_tag >= core::GameCatalogue::kFirstLockedHouse) {
        engine::Transform* holder = petavator ? petavator->transform().parent() : nullptr;
        // If Start has not run yet, the resting position is taken now, before the holder is
        // raised.
        if (!started_ && holder) startavatorposition = holder->position();
        if (locked()) {
            SetActive(lockobj, true);
            // The raise is added to the stored resting position, not to the current one, so a
            // locked house that runs this several times still ends up exactly one raise high.
            if (holder) holder->SetPosition(startavatorposition + glm::vec3(0, kLockedMarkerRaise, 0));
        } else {
            SetActive(lockobj, false);
            // An opened house lowers its marker at once, not only when the hub is built again.
            if (holder) holder->SetPosition(startavatorposition);
        }
    }
    // The marker is shown only after it has been placed. The counter below therefore counts
    // sequences that ran to the end, not those stopped during the delay.
    SetActive(petavator, true);
    ++markerSequences;
}

void PLayerHouseGround::HideAvator() {
    // A marker sequence still waiting would show the marker during a flight: it goes too.
    if (marker_) {
        StopCoroutine(marker_);
        marker_ = {};
    }
    SetActive(petavator, false);
}

void PLayerHouseGround::ShowAvator() {
    if (!_player_move_snap.empty())
        HideAvator();
    else
        StartMarkerSequence();
}

// Plays the cloud opening, then refreshes the marker a second later. In a house without animals
// ShowAvator adds its own delay of 1 to 2 seconds, so lockobj goes away roughly 2 to 3 seconds
// after this call, provided the unlock has been saved by then.
void PLayerHouseGround::ShowUnLockEffect() {
    if (GameObject* lock = lockobj.get())
        if (GameObject* cloud = lock->FindChild("Cloud"))
            if (auto* anim = cloud->GetComponent<engine::Animator>()) anim->SetTrigger("OpenCloud");
    StartCoroutine(ShowAvatorLater(1.0f));
}

engine::Coroutine PLayerHouseGround::ShowAvatorLater(float delay) {
    co_await engine::Wait(delay);
    ShowAvator();
}

void PLayerHouseGround::ClickGround() {
    if (UIHouse::instance && UIHouse::instance->isOpen()) return;
    // A flight under way (or the close-up) takes no second house: checked before the selection
    // changes, so the panel always lists the house the camera flew to.
    if (PlayerSceneMainManager::instance && PlayerSceneMainManager::instance->is_movecamera) return;
    core::AudioManager::PlayButtonClick();
    if (_clipsite) core::AudioManager::PlaySound(_clipsite);
    // Stored before the flight begins, because the panel opens at the end of it and lists the
    // selected house.
    GamePrefsKey::CurrentSelectPlayerTag = player_tag;
    if (PlayerSceneMainManager::instance)
        PlayerSceneMainManager::instance->MoveCameraToHouse(cameramoveposition.get());
}

void PLayerHouseGround::Reflect(engine::TypeBuilder<PLayerHouseGround>& t) {
    t.Op("InitPlayerVisible", &PLayerHouseGround::InitPlayerVisible);
    t.Op("ClickGround", &PLayerHouseGround::ClickGround);
    t.Op("HideAvator", &PLayerHouseGround::HideAvator);
    t.Op("ShowAvator", &PLayerHouseGround::ShowAvator);
    t.Op("ShowUnLockEffect", &PLayerHouseGround::ShowUnLockEffect);
    t.Field("player_tag", &PLayerHouseGround::player_tag);
    t.Field("target", &PLayerHouseGround::target);
    t.Field("markerSequences", &PLayerHouseGround::markerSequences);
    t.Get("petavator", [](const PLayerHouseGround& h) { return PathOf(h.petavator); });
    t.Get("lockobj", [](const PLayerHouseGround& h) { return PathOf(h.lockobj); });
    t.Get("site", [](const PLayerHouseGround& h) { return PathOf(h.site); });
    t.Get("cameramoveposition", [](const PLayerHouseGround& h) { return PathOf(h.cameramoveposition); });
    t.Get("targetrandomposition", [](const PLayerHouseGround& h) { return PathOf(h.targetrandomposition); });
    t.Get("markerShown", [](const PLayerHouseGround& h) { return IsShown(h.petavator); });
    t.Get("cloudShown", [](const PLayerHouseGround& h) { return IsShown(h.lockobj); });
    // Height of the holder above its resting position: 0 for an open house, kLockedMarkerRaise
    // once a locked house has placed its marker. Without a marker it also reads 0.
    t.Get("markerHeight", [](const PLayerHouseGround& h) {
        engine::Transform* holder = h.petavator ? h.petavator->transform().parent() : nullptr;
        return holder ? holder->position().y - h.startavatorposition.y : 0.0f;
    });
    t.Get("locked", [](const PLayerHouseGround& h) { return h.locked(); });
    t.Get("spawned", [](const PLayerHouseGround& h) { return h.spawnedCount(); });
    t.Get("_player_move_snap", [](const PLayerHouseGround& h) {
        std::vector<std::string> out;
        for (auto& a : h._player_move_snap) out.push_back(a ? PathText(a.get()) : "");
        return out;
    });
    t.Get("roamingSpots", [](const PLayerHouseGround& h) { return int(h.randomposition.size()); });
}

// ---- AnimalRoam -----------------------------------------------------------------------------

void AnimalRoam::Start() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    animator_ = GetComponent<engine::Animator>();
    if (engine::NavMeshAgent* a = agent_.get()) {
        a->updatePosition = true;
        a->updateRotation = true;
    }
    // The parameter names are hashed once here because Update uses them every frame.
    verticalId_ = engine::Animator::StringToHash("Vertical");
    standId_ = engine::Animator::StringToHash("Stand");
    idIntId_ = engine::Animator::StringToHash("IDInt");
    StartCoroutine(WaitThenRoam());
}

// Keeps a new animal still for 3 to 10 seconds. The random length stops a family from setting off
// all at once.
engine::Coroutine AnimalRoam::WaitThenRoam() {
    co_await engine::Wait(engine::Random::Range(3.0f, 10.0f));
    waiting = false;
}

// Starts a new stay and moves the marker to a random spot; the animal itself is not touched, as
// Update notices the moved marker. The same spot can come up twice, and then the animal just stays
// for another period.
void AnimalRoam::Retarget() {
    elapsed = 0.0f;
    dwell = float(engine::Random::Range(10, 40));
    if (GameObject* t = target.get(); t && !randomposition.empty()) {
        // The index relies on the integer Range leaving out its upper bound: with 4 spots, k runs
        // from 0 to 3.
        const int k = engine::Random::Range(0, int(randomposition.size()));
        if (auto* spot = randomposition[size_t(k)].get())
            t->transform().SetPosition(spot->transform().position());
    }
}

void AnimalRoam::Update() {
    engine::NavMeshAgent* agent = agent_.get();
    GameObject* t = target.get();
    // While any of these conditions holds, the timer below stands still too, so the time before
    // roaming does not use up the first stay.
    if (waiting || !agent || !t || !agent->isOnNavMesh()) return;
    elapsed += engine::Time::deltaTime;
    // The time runs from the choice of the target, not from the arrival. With a dwell of 12, an
    // animal that walks for 5 seconds stands for about 7, and one still on its way after 12 turns
    // to a new target.
    if (elapsed >= dwell) Retarget();
    const glm::vec3 here = transform().position();
    // Brings the agent's own position back to the transform when the two differ, so the path is
    // followed from where the animal really is.
    if (agent->nextPosition() != here) agent->SetNextPosition(here);
    // The path is planned again only when the target moved: the same destination every frame
    // would give the same path.
    const glm::vec3 goal = t->transform().position();
    // The goal is remembered only if the agent accepted it; a refused destination is tried again
    // on the next frame.
    if (goal != lastDestination_ && agent->SetDestination(goal)) lastDestination_ = goal;
    if (engine::Animator* anim = animator_.get()) {
        // Stand alone decides when walking ends: Vertical keeps its 1.0 after arrival, and the
        // controller's way back to Idle looks only at Stand.
        if (agent->remainingDistance() > agent->stoppingDistance) {
            anim->SetFloat(verticalId_, 1.0f);
            anim->SetBool(standId_, false);
        } else {
            anim->SetInteger(idIntId_, 0);
            anim->SetBool(standId_, true);
        }
    }
}

void AnimalRoam::Reflect(engine::TypeBuilder<AnimalRoam>& t) {
    t.Op("Retarget", &AnimalRoam::Retarget);
    t.Field("waiting", &AnimalRoam::waiting);
    t.Field("elapsed", &AnimalRoam::elapsed);
    t.Field("dwell", &AnimalRoam::dwell);
    t.Get("target", [](const AnimalRoam& r) { return PathOf(r.target); });
    t.Get("walking", [](const AnimalRoam& r) {
        engine::Animator* a = r.animator_.get();
        return a != nullptr && !a->GetBool("Stand");
    });
}

// ---- GLIptController ------------------------------------------------------------------------

void GLIptController::Awake() { instance = this; }

// Follows the first touch only: its start is stored, and its end is tested against that start.
void GLIptController::LateUpdate() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began)
        _begin_point = glm::vec3(touch.position, 0.0f);
    else if (touch.phase == engine::TouchPhase::Ended)
        TapTest(touch.position);
}

// Needs _begin_point from the start of the same touch. lastHit is cleared first, so it stays empty
// when the touch triggers nothing; a touch ending over UI leaves distance and beClick at their
// earlier values.
void GLIptController::TapTest(glm::vec2 endPosition) {
    lastHit.clear();
    if (engine::UI::IsPointerOverUI(endPosition)) return;
    distance = glm::length(glm::vec2(_begin_point) - endPosition);
    // A drag across the map ends here as well. The ray is still cast for it, but every action
    // below also requires beClick.
    beClick = IsTap(distance);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    static const int floor = engine::LayerMask::GetMask("Floor");
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(endPosition), hit, kTapRayLength, floor)) return;
    GameObject* obj = hit.gameObject();
    if (!obj) return;
    // Gifts come first and are searched for up the parent chain. A gift that was hit ends the test
    // even for a drag, so nothing behind it in the order reacts.
    if (auto* gift = obj->GetComponentInParent<ads::AdsVedio>()) {
        if (beClick) {
            lastHit = "gift";
            gift->ShowVideo();
        }
        return;
    }
    // A disabled volcano does not take the touch; the test goes on to the house below.
    if (auto* volcano = obj->GetComponent<Volcanic>(); volcano && volcano->enabled()) {
        if (beClick) {
            lastHit = "volcano";
            volcano->Click();
        }
        return;
    }
    // The house component is looked up on the direct parent of the object with the box collider,
    // and a disabled collider makes the house untappable.
    auto* box = obj->GetComponent<engine::BoxCollider>();
    if (box && box->enabled() && beClick) {
        engine::Transform* parent = obj->transform().parent();
        if (auto* house = parent ? parent->gameObject()->GetComponent<PLayerHouseGround>() : nullptr) {
            // Records which house was hit, even if ClickGround then refuses because the panel is
            // open or a flight is under way.
            lastHit = parent->gameObject()->name;
            house->ClickGround();
        }
    }
}

void GLIptController::Reflect(engine::TypeBuilder<GLIptController>& t) {
    t.Field("distance", &GLIptController::distance);
    t.Field("beClick", &GLIptController::beClick);
    t.Field("_begin_point", &GLIptController::_begin_point);
    t.Field("lastHit", &GLIptController::lastHit);
}

// ---- Volcanic -------------------------------------------------------------------------------

void Volcanic::Start() { startpos = transform().position(); }

// Every jump ends at startpos, recorded in Start, and running tweens are ended first. Quick
// repeated taps therefore cannot make the volcano drift from its place.
void Volcanic::Click() {
    ++clicks;
    engine::KillTweensOf(*gameObject(), true);
    engine::DOJump(transform(), startpos, 1.2f, 1, 0.3f);
    if (engine::ParticleSystem* p = particlesystem.get()) {
        // Stopping before playing restarts the effect when a tap comes while it is still running.
        p->Stop(false);
        p->Play();
    }
    core::AudioManager::PlayButtonClick();
}

void Volcanic::Reflect(engine::TypeBuilder<Volcanic>& t) {
    t.Op("Click", &Volcanic::Click);
    t.Field("clicks", &Volcanic::clicks);
    t.Field("startpos", &Volcanic::startpos);
}

// ---- templates ------------------------------------------------------------------------------

namespace {
// Built on the first call and then shared by every hub animal, so the parameters and transitions
// exist once.
std::shared_ptr<engine::AnimatorController> RoamController() {
    static std::shared_ptr<engine::AnimatorController> c;
    if (c) return c;
    c = std::make_shared<engine::AnimatorController>("HubAnimal");
    c->AddFloat("Vertical");
    // Stand begins as true, so an animal rests until AnimalRoam::Update clears it.
    c->AddBool("Stand", true);
    c->AddInt("IDInt");
    core::AddAnimalPoseStates(*c);
    // Update writes 1.0 to Vertical when the animal sets off, which passes the 0.5 threshold, but
    // Stand has to be false as well.
    c->AddTransition("Idle", "Walk").Greater("Vertical", 0.5f).IfNot("Stand").Duration(0.2f);
    c->AddTransition("Walk", "Idle").If("Stand").Duration(0.25f);
    return c;
}
}  // namespace

// The art templates are registered first because each "(AI)" template is built on the plain one of
// the same name. Names already present are skipped, so a repeated call adds nothing twice.
void RegisterHubAnimalTemplates() {
    core::RegisterArtTemplates();
    for (std::string_view n : core::GameCatalogue::PlayerName) {
        const std::string name(n);
        if (engine::Templates::Exists(name + "(AI)")) continue;
        // The name is captured by value, since the function runs at spawn time, long after the
        // loop variable is gone. If the plain template gives no object it returns null, and
        // InitPlayerVisible skips that animal.
        engine::Templates::Register(name + "(AI)", [name]() -> GameObject* {
            GameObject* animal = engine::Templates::Instantiate(name);
            if (!animal) return nullptr;
            auto* agent = animal->AddComponent<engine::NavMeshAgent>();
            agent->speed = 1.1f;
            agent->angularSpeed = 240.0f;
            agent->acceleration = 4.0f;
            // AnimalRoam::Update compares the remaining distance with this value: at 0.5 left the
            // animal walks, at 0.25 it stands.
            agent->stoppingDistance = 0.3f;
            agent->radius = 0.35f;
            agent->height = 1.0f;
            animal->AddComponent<engine::Animator>(RoamController());
            animal->AddComponent<AnimalRoam>();
            return animal;
        });
    }
    // The marker is a bare object, because AnimalRoam uses nothing but its position.
    if (!engine::Templates::Exists("RoamTarget"))
        engine::Templates::Register("RoamTarget", [] { return GameObject::Create("RoamTarget"); });
}

}  // namespace hub
