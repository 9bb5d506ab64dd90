/*
 * Runs the player: input becomes actions on a RunnerSim, and the fixed step advances that sim,
 * copies it to the transform and handles pads, crashes, coins and power-ups. InputController turns
 * keys, named buttons and swipes into calls on PlayerController::Static, which ignores them unless
 * the runner is alive. A crash stops the sim and sets timers that later FixedUpdate calls act on,
 * as does RespwanPlayer. Update only shows the result, choosing the pose and placing the shadow.
 * CoinControl animates a coin that Collect has already counted, steering by the shared
 * thisPosition.
 */
#include "runner/player_controller.h"

#include <algorithm>
#include <cmath>

#include "core/art/animal_pose.h"
#include "core/art/animal_rig.h"
#include "core/audio/audio_manager.h"
#include "core/state/game_prefs_key.h"
#include "engine/input/input.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "runner/autopilot.h"
#include "runner/game_controller.h"
#include "runner/player_camera.h"
#include "runner/ui_control.h"

namespace runner {

namespace {
// These values are static and outlive the components, so without the reset a magnet power or a
// death would carry over.
void ResetStatics() {
    PlayerController::Static.reset();
    PlayerController::thisPosition = glm::vec3(0.0f);
    PlayerController::doubleJump = PlayerController::powerJump = PlayerController::isPlayerDead = false;
    InputController::Static.reset();
    CoinControl::isONMagetPower = false;
    CoinControl::turnCount = 0;
}

void Play(const engine::AudioClipPtr& clip) {
    if (clip) core::AudioManager::PlaySound(clip);
}

struct PoseInfo {
    const char* name;
    float length;
    bool loops;
};
// Lengths are in seconds. The jump's is 2v/g, the time a body thrown up at speed v under gravity g
// needs to return to its starting height, so the pose keeps pace if either constant changes.
constexpr PoseInfo kPoses[] = {
    {"Run", 0.45f, true},
    {"Jump", 2.0f * kJumpSpeed / kGravity, false},
    {"Double_Jump", 1.1f, false},
    {"Roll", kRollTime, false},
    {"CrashBack", kCrashTime, false},
    {"Fall", 0.6f, true},
};
const PoseInfo& PoseOf(const std::string& name) {
    for (const PoseInfo& p : kPoses)
        if (name == p.name) return p;
    // An unknown name gets the first entry, so "Run" must stay at the front of the table.
    return kPoses[0];
}
}  // namespace
WT_STATIC_RESET(ResetStatics);

// The index is the same one missionDelta uses, so the order of the keys must match the mission
// constants; swapping two entries would credit progress to the wrong mission. An index out of
// range gives an empty string.
const char* PlayerController::MissionKey(int m) {
    static const char* const kKeys[kMissionCount] = {
        "MissionJumpCount",      "MissionCoinsCount",      "MissionMagnetPowerCount", "Mission2XPowerCount",
        "MissionswipeLeftCount", "MissionswipeRightCount", "MissionRoll/SlideCount"};
    return m >= 0 && m < kMissionCount ? kKeys[m] : "";
}

// Builds a fresh sim in the middle of the setup: lane and x are two records of the same thing and
// must be set together, here both from index 1.
void PlayerController::Awake() {
    Static = this;
    sim = RunnerSim{};
    sim.lane = 1;
    sim.x = LanesPositions[1];
    sim.minimumHeight = MinimumWorldHeight;
    isPlayerDead = false;
    doubleJump = powerJump = false;
}

// The starting z is taken from the transform here, and z0 and the step count restart with it, so
// the three describe one common starting point.
void PlayerController::Start() {
    CurrentState = PlayerStates::PlayerAlive;
    engine::Time::timeScale = 1.0f;
    sim.z = transform().position().z;
    sim.z0 = double(sim.z);
    sim.steps = 0;
    thisPosition = transform().position();
}

// Returns null when there is no model or it has no AnimalModel, so callers must check before
// posing.
core::AnimalRig* PlayerController::Rig() const {
    if (!model) return nullptr;
    auto* m = model->GetComponent<core::AnimalModel>();
    return m ? &m->rig : nullptr;
}

void PlayerController::LeftSideMoving() {
    if (CurrentState != PlayerStates::PlayerAlive) return;
    std::array<PlacedSegment, 16> placed;
    // Without a GameController the count is 0 and the span below is empty, so no segment is
    // tested. The count also keeps unused array entries out of the span.
    const int n = GameController::Static ? GameController::Static->Placed(placed) : 0;
    const bool blocked = SideBlocked(sim, -1, std::span<const PlacedSegment>(placed.data(), std::size_t(n)));
    // The mission count and the sound depend on the sim accepting the move, so a refused swipe
    // earns nothing. RightSideMoving follows the same steps with side 1.
    if (ApplyAction(sim, Action::Left, blocked)) {
        ++missionDelta[kLeft];
        Play(SwipClip);
    }
}

void PlayerController::RightSideMoving() {
    if (CurrentState != PlayerStates::PlayerAlive) return;
    std::array<PlacedSegment, 16> placed;
    const int n = GameController::Static ? GameController::Static->Placed(placed) : 0;
    const bool blocked = SideBlocked(sim, 1, std::span<const PlacedSegment>(placed.data(), std::size_t(n)));
    if (ApplyAction(sim, Action::Right, blocked)) {
        ++missionDelta[kRight];
        Play(SwipClip);
    }
}

// Only hands the request to the sim. The mission count and the sound follow in FixedUpdate when
// sim.jumps changes, so a request that is still pending is not counted early.
void PlayerController::Jump() {
    if (CurrentState != PlayerStates::PlayerAlive) return;
    ApplyAction(sim, Action::Jump);
}

void PlayerController::Slide_Roll() {
    if (CurrentState != PlayerStates::PlayerAlive) return;
    if (ApplyAction(sim, Action::Roll)) {
        ++missionDelta[kRoll];
        Play(RollClip);
    }
}

// The saved number counts down by what was done: 50 stored and a delta of 12 leaves 38. Clearing
// the delta afterwards lets Crash and OnDestroy both call this without subtracting the same
// progress twice.
void PlayerController::FlushMissions() {
    for (int m = 0; m < kMissionCount; ++m) {
        if (missionDelta[std::size_t(m)] == 0) continue;
        engine::SavedPrefs::SetInt(
            MissionKey(m), engine::SavedPrefs::GetInt(MissionKey(m), 0) - missionDelta[std::size_t(m)]);
        missionDelta[std::size_t(m)] = 0;
    }
}

void PlayerController::switchOffMagnet() {
    CoinControl::isONMagetPower = false;
    isMagnetIndicator = false;
    if (UIControl::Static) {
        if (UIControl::Static->magnetIndicator) UIControl::Static->magnetIndicator->SetActive(false);
        if (UIControl::Static->progressBarScript) UIControl::Static->progressBarScript->magnetFill = 1.0f;
    }
}

void PlayerController::switchOffMultiplier() {
    isMultiplierIndicator = false;
    if (UIControl::Static) {
        UIControl* ui = UIControl::Static.get();
        if (ui->multiplierIndicator) ui->multiplierIndicator->SetActive(false);
        if (ui->progressBarScript) ui->progressBarScript->multiplierFill = 1.0f;
        // The multiplier is read back from the saved value instead of being halved, which undoes
        // any number of pick-ups: a base of 3 doubled twice to 12 returns to 3.
        ui->multiplierValue = float(engine::SavedPrefs::GetInt("MultiplierCount_Ingame", 1));
        ui->Multiplier_IngameCount();
    }
}

// Resolves a hit in two stages: find the named obstacle object, then let ResolveCrash decide
// between passing through and dying. Both indices are checked against their lists, and a failed
// check simply leaves no object found. The segment index refers to gc->live.
void PlayerController::Crash(int segment, int obstacle) {
    GameController* gc = GameController::Static.get();
    RunnerSegment* seg = gc && segment >= 0 && std::size_t(segment) < gc->live.size()
                             ? gc->live[std::size_t(segment)]
                             : nullptr;
    // The obstacle object: from the hit object up through at most four parents, the first named
    // "Pf_..." or "Monster...".
    engine::GameObject* hitObj = nullptr;
    if (seg && obstacle >= 0 && std::size_t(obstacle) < seg->obstacleObjs.size())
        hitObj = seg->obstacleObjs[std::size_t(obstacle)].get();
    engine::GameObject* found = nullptr;
    engine::GameObject* o = hitObj;
    for (int up = 0; o && up <= 4 && !found; ++up) {
        if (o->name.find("Pf_") != std::string::npos || o->name.find("Monster") != std::string::npos)
            found = o;
        o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr;
    }
    // An object tagged with "Way" counts as found but is not removable, which below leads to the
    // end menu instead of the continue screen.
    const bool way = found && found->tag.find("Way") != std::string::npos;
    const CrashOutcome out = ResolveCrash(sim.doubleJumpLeft > 0.0f, sim.y, found != nullptr, way);
    Play(HitClip);
    // Passing through ends here with only the hit sound played; the sim, the state and the mission
    // counts stay as they were.
    if (out.passThrough) return;
    sim.y = out.height;
    sim.vy = 0.0f;
    sim.alive = false;
    sim.rollLeft = 0.0f;
    Play(YunClip);
    pose = "CrashBack";
    CurrentState = PlayerStates::PlayerDead;
    isPlayerDead = true;
    lastHitObj = found;
    crashedAt_ = engine::Time::time;
    ++crashes;
    FlushMissions();
    // A removable obstacle is only noted here and disabled by FixedUpdate half a second later, so
    // that a continued run does not meet it again. With no object found, or a "Way" object, there
    // is nothing to clear and the run ends.
    if (found && !way) {
        removeHitSeg_ = seg;
        removeHitIndex_ = obstacle;
        removeHitAt_ = engine::Time::time + 0.5f;
        if (UIControl::Static) UIControl::Static->ContinueScreen();
    } else if (UIControl::Static) {
        UIControl::Static->ShowGameEndMenu();
    }
}

// Starts the return but does not finish it: the runner becomes alive after 1 second and collisions
// come back after 3, which leaves about 2 seconds of running without crashes. CurrentState stays
// as it is until the first timer is due, so actions are still refused meanwhile.
void PlayerController::RespwanPlayer() {
    IgnoreCollisions = true;
    for (engine::GameObject* d : engine::GameObject::FindGameObjectsWithTag("Destroy")) engine::Destroy(d);
    collisionsBackAt_ = engine::Time::time + 3.0f;
    isPlayerDead = false;
    engine::Time::timeScale = 1.0f;
    aliveAt_ = engine::Time::time + 1.0f;
    ++continues;
}

// Tests the runner's box against the coins and pick-ups of nearby live segments. Taken items are
// recorded as bits on the segment, which is what prevents a second count. The magnet works by
// enlarging the coin boxes; pick-ups keep their size.
void PlayerController::Collect() {
    GameController* gc = GameController::Static.get();
    if (!gc) return;
    const Box me = sim.BoxNow();
    const bool magnet = CoinControl::isONMagetPower;
    const float hx = (magnet ? kMagnetBoxX : kCoinBox) * 0.5f, hy = (magnet ? kMagnetBoxY : kCoinBox) * 0.5f,
                hz = (magnet ? kMagnetBoxZ : kCoinBox) * 0.5f;
    UIControl* ui = UIControl::Static.get();
    for (RunnerSegment* seg : gc->live) {
        const SegmentDef* def = seg->def;
        // A segment is tested while the runner is within 10 units of either end. Coin boxes should
        // not reach much beyond that margin, or coins near the ends would be missed.
        if (!def || sim.z + 10.0f < seg->placed.z || sim.z - 10.0f > seg->placed.z + kSegmentLength) continue;
        // Numbers the coins across all lines of the segment, for both the bit and the object
        // index: after a line of 5, the next line starts at 5. It must advance for skipped coins
        // too, and the 64-bit mask limits it to 63.
        int k = 0;
        for (const CoinLine& line : def->coins) {
            for (int i = 0; i < line.count; ++i, ++k) {
                if (k >= 64 || (seg->coinsTaken & (std::uint64_t(1) << k))) continue;
                float x, y, z;
                CoinPosition(line, i, x, y, z);
                z += seg->placed.z;
                const Box coin{x - hx, x + hx, y - hy, y + hy, z - hz, z + hz};
                if (!Overlaps(me, coin)) continue;
                // Marked at once, because the coin's object goes on moving for a while after being
                // counted.
                seg->coinsTaken |= std::uint64_t(1) << k;
                if (std::size_t(k) < seg->coinObjs.size() && seg->coinObjs[std::size_t(k)])
                    if (auto* cc = seg->coinObjs[std::size_t(k)]->GetComponent<CoinControl>())
                        cc->MoveToPlayer();
                core::AudioManager::PlayButtonGetCoin();
                ++missionDelta[kCoins];
                ++Coin;
                if (ui) ui->inGameCoinCount = Coin;
                if (coinParticle) coinParticle->SendMessage("Play");
            }
        }
        for (std::size_t p = 0; p < def->pickUps.size(); ++p) {
            if (seg->pickUpsTaken & (1u << p)) continue;
            const PickUp& pu = def->pickUps[p];
            const float x = kLanesPositions[std::size_t(pu.lane)], z = seg->placed.z + pu.z;
            // The box spans 1.2 units in x and z and ends at height 1.4, so a runner whose box is
            // entirely above that misses the pick-up.
            const Box box{x - 0.6f, x + 0.6f, 0.2f, 1.4f, z - 0.6f, z + 0.6f};
            if (!Overlaps(me, box)) continue;
            seg->pickUpsTaken |= 1u << p;
            if (p < seg->pickUpObjs.size() && seg->pickUpObjs[p]) seg->pickUpObjs[p]->SetActive(false);
            GivePowerUp(pu.kind == PickUpKind::Magnet ? "Magnet" : "Multiplier");
        }
    }
}

// Switches on one power and its indicator. The flags and mission counts are set even without a
// UIControl, but the multiplier value lives there and is then not doubled. Any other kind just
// plays the sound.
void PlayerController::GivePowerUp(std::string kind) {
    UIControl* ui = UIControl::Static.get();
    Play(PickUpClip);
    if (kind == "Magnet") {
        if (ui) ui->ShowPowerIndicatorAnim("Magnet Power");
        ++missionDelta[kMagnet];
        if (ui && ui->magnetIndicator) ui->magnetIndicator->SetActive(true);
        isMagnetIndicator = true;
        CoinControl::isONMagetPower = true;
    } else if (kind == "Multiplier") {
        if (ui) ui->ShowPowerIndicatorAnim(" Score Multiplier");
        ++missionDelta[k2X];
        if (ui && ui->multiplierIndicator) ui->multiplierIndicator->SetActive(true);
        if (ui) {
            ui->multiplierValue *= 2.0f;
            ui->Multiplier_IngameCount();
        }
        isMultiplierIndicator = true;
    }
}

// The order matters: due timers first, then the pause and state checks, then pads, the sim step,
// the transform, crashes and coins. The timers must come before the checks, since a dead runner
// returns early and would otherwise never be revived. A time of -1 means the timer is off.
void PlayerController::FixedUpdate() {
    thisPosition = transform().position();
    const float now = engine::Time::time;
    if (removeHitAt_ >= 0.0f && now >= removeHitAt_) {
        removeHitAt_ = -1.0f;
        GameController* gc = GameController::Static.get();
        // The segment may have left the live list during the half second of waiting, so the
        // pointer is looked up there before it is used.
        if (gc && std::find(gc->live.begin(), gc->live.end(), removeHitSeg_) != gc->live.end())
            removeHitSeg_->DisableObstacle(removeHitIndex_);
        removeHitSeg_ = nullptr;
    }
    if (collisionsBackAt_ >= 0.0f && now >= collisionsBackAt_) {
        collisionsBackAt_ = -1.0f;
        IgnoreCollisions = false;
    }
    if (aliveAt_ >= 0.0f && now >= aliveAt_) {
        aliveAt_ = -1.0f;
        sim.alive = true;
        // Ground contact is worked out again from the height, because a crash may have left the
        // runner above the ground.
        sim.grounded = sim.y <= sim.minimumHeight;
        pose = "Run";
        CurrentState = PlayerStates::PlayerAlive;
        UIControl::isGameEnd = false;
        UIControl::isGamePause = false;
    }
    if (GameController::Static && GameController::Static->isGamePaused) return;
    // PlayerDead lasts until the next unpaused fixed step and then becomes Idle; neither state
    // lets the run advance.
    if (CurrentState == PlayerStates::PlayerDead) {
        CurrentState = PlayerStates::Idle;
        return;
    }
    if (CurrentState != PlayerStates::PlayerAlive) return;

    // The whole game speeds up slowly: 0.001 per second of fixed time, so going from 1.0 to the
    // limit of 1.4 takes about 400 such seconds.
    engine::Time::timeScale =
        std::clamp(engine::Time::timeScale + engine::Time::fixedDeltaTime * 0.001f, 0.0f, 1.4f);
    // The pilot goes before the pads and the step, so an action it takes counts in this same step.
    if (Autopilot* pilot = Autopilot::Static.get(); pilot && pilot->isActiveAndEnabled()) pilot->BeforeStep();

    std::array<PlacedSegment, 16> placed;
    GameController* gc = GameController::Static.get();
    const int n = gc ? gc->Placed(placed) : 0;
    for (int i = 0; i < n; ++i) {
        RunnerSegment* seg = gc->live[std::size_t(i)];
        int pad = -1;
        if (TouchPad(sim, seg->placed, &pad)) {
            // placed is a copy made before the loop, so the pad state is carried over to keep the
            // later hit test in line with the live segment.
            placed[std::size_t(i)].padsUsed = seg->placed.padsUsed;
            lastTriggerJumpTime = now;
            doubleJump = true;
            Play(JumpTriggerClip);
            (void)pad;
        }
    }
    sim.minimumHeight = MinimumWorldHeight;
    StepRunner(sim, engine::Time::fixedDeltaTime);
    // Comparing counters catches a jump whenever the sim really makes it, including one that was
    // requested earlier and had to wait.
    if (sim.jumps != lastJumps_) {
        lastJumps_ = sim.jumps;
        ++missionDelta[kJump];
        Play(JumpClip);
        if (gc) gc->CameraJump();
    }
    if (!sim.pendingPower) doubleJump = false;
    // The camera's fly mode follows the power jump: higher and steadier while the animal flies.
    if (gc && gc->cameraScript && sim.flying != wasFlying_) {
        PlayerCamera* cam = gc->cameraScript.get();
        // Only NormalCam and flyModeCam are exchanged, so a camera still in its opening swoop is
        // not interrupted.
        if (sim.flying && cam->currentCam == Cam::NormalCam) cam->currentCam = Cam::flyModeCam;
        if (!sim.flying && cam->currentCam == Cam::flyModeCam) cam->currentCam = Cam::NormalCam;
        wasFlying_ = sim.flying;
    }
    transform().SetPosition({sim.x, sim.y, sim.z});
    thisPosition = transform().position();

    if (!IgnoreCollisions) {
        // Uses the list from before the step with the runner's new position. The segment index in
        // the hit fits gc->live because both lists share the same order.
        const Hit hit = FindHit(sim, std::span<const PlacedSegment>(placed.data(), std::size_t(n)));
        if (hit.obstacle >= 0) Crash(hit.segment, hit.obstacle);
    }
    Collect();
}

// Picks the pose from the sim by priority: dead, rolling, power jump, in the air, running. A roll
// therefore hides the air poses, and falling faster than 9 switches to "Fall" even while flying.
void PlayerController::ShowPose(float dt) {
    std::string next = pose;
    if (!sim.alive) {
        next = "CrashBack";
    } else if (sim.rollLeft > 0.0f) {
        next = "Roll";
    } else if (sim.flying && sim.doubleJumpLeft > 0.0f) {
        next = "Double_Jump";
    } else if (!sim.grounded) {
        next = sim.vy < -9.0f ? "Fall" : (sim.flying ? "Double_Jump" : "Jump");
    } else {
        next = "Run";
    }
    if (next != pose) {
        pose = next;
        poseTime = 0.0f;
    } else {
        poseTime += dt;
    }
    core::AnimalRig* rig = Rig();
    if (!rig) return;
    const PoseInfo& info = PoseOf(pose);
    // Looping poses keep the fraction: "Run" at 1.0 second is 1.0 / 0.45 = 2.22, so phase 0.22.
    // The others stop at 1 and hold their last frame.
    float phase = poseTime / info.length;
    if (info.loops)
        phase -= std::floor(phase);
    else
        phase = std::min(phase, 1.0f);
    core::ApplyAnimalPose(*rig, pose, phase);
}

void PlayerController::Update() {
    ShowPose(engine::Time::deltaTime);
    if (shadow) {
        // The shadow shrinks with height, to 0.5 at 2.5 units and no further than 0.35. Its local
        // y cancels the runner's own height, so it stays near the ground during a jump.
        const float k = std::clamp(1.0f - sim.y / 5.0f, 0.35f, 1.0f);
        shadow->transform().SetLocalPosition({0.0f, 0.02f - sim.y, 0.0f});
        shadow->transform().SetLocalScale({k, 1.0f, 1.5f * k});
    }
}

void PlayerController::OnDestroy() {
    FlushMissions();
    // The check keeps a controller that is destroyed late from clearing a newer one that has
    // already registered itself.
    if (Static.get() == this) Static.reset();
}

// Position, lane and counters live in the sim, not in fields of the component, so they are exposed
// through getters; a move has to go through the operations.
void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    t.Field("IgnoreCollisions", &PlayerController::IgnoreCollisions);
    t.Field("Coin", &PlayerController::Coin);
    t.Field("CurrentState", &PlayerController::CurrentState);
    t.Field("MinimumWorldHeight", &PlayerController::MinimumWorldHeight);
    t.Field("isMagnetIndicator", &PlayerController::isMagnetIndicator);
    t.Field("isMultiplierIndicator", &PlayerController::isMultiplierIndicator);
    t.Field("pose", &PlayerController::pose);
    t.Field("crashes", &PlayerController::crashes);
    t.Field("continues", &PlayerController::continues);
    t.Get("lane", [](const PlayerController& p) { return p.sim.lane; });
    t.Get("x", [](const PlayerController& p) { return p.sim.x; });
    t.Get("y", [](const PlayerController& p) { return p.sim.y; });
    t.Get("z", [](const PlayerController& p) { return p.sim.z; });
    t.Get("position", [](const PlayerController& p) { return glm::vec3(p.sim.x, p.sim.y, p.sim.z); });
    t.Get("state", [](const PlayerController& p) { return p.state(); });
    t.Get("jumps", [](const PlayerController& p) { return p.sim.jumps; });
    t.Get("powerJumps", [](const PlayerController& p) { return p.sim.powerJumps; });
    t.Get("rolls", [](const PlayerController& p) { return p.sim.rolls; });
    t.Get("laneChanges", [](const PlayerController& p) { return p.sim.laneChanges; });
    t.Get("pendingJump", [](const PlayerController& p) { return p.sim.pendingJump; });
    t.Get("timeScale", [](const PlayerController&) { return engine::Time::timeScale; });
    t.Op("LeftSideMoving", &PlayerController::LeftSideMoving);
    t.Op("RightSideMoving", &PlayerController::RightSideMoving);
    t.Op("Jump", &PlayerController::Jump);
    t.Op("Slide_Roll", &PlayerController::Slide_Roll);
    t.Op("RespwanPlayer", &PlayerController::RespwanPlayer);
    t.Op("switchOffMagnet", &PlayerController::switchOffMagnet);
    t.Op("switchOffMultiplier", &PlayerController::switchOffMultiplier);
    t.Op("GivePowerUp", &PlayerController::GivePowerUp);
}

// ---- InputController ------------------------------------------------------------------------------

void InputController::Awake() { Static = this; }

void InputController::RollPlayer() {
    if (PlayerController::Static && PlayerController::Static->CurrentState == PlayerStates::PlayerAlive)
        PlayerController::Static->Slide_Roll();
    isDown = false;
}

// The single path for keys, buttons and swipes. swipes counts the inputs recognised, whether or
// not the controller accepts the action; None and Diagonal return before the count.
void InputController::Act(Swipe s) {
    PlayerController* p = PlayerController::Static.get();
    switch (s) {
        case Swipe::Up:
            isJump = true;
            swipeUp = true;
            if (p) p->Jump();
            break;
        case Swipe::Right:
            swipeRight = true;
            if (p) p->RightSideMoving();
            break;
        case Swipe::Left:
            swipeLeft = true;
            if (p) p->LeftSideMoving();
            break;
        case Swipe::Down:
            swipeDown = true;
            RollPlayer();
            break;
        case Swipe::None:
        case Swipe::Diagonal:
            return;
    }
    ++swipes;
}

void InputController::ButtonPress(std::string name) {
    if (name == "Left") {
        isLeft = true;
        Act(Swipe::Left);
    } else if (name == "Right") {
        isRight = true;
        Act(Swipe::Right);
    } else if (name == "Jump") {
        Act(Swipe::Up);
    } else if (name == "Down") {
        isDown = true;
        Act(Swipe::Down);
    }
}

// Clears the held flags. isJump is set in Act, not in ButtonPress, so a jump by key or swipe sets
// it too.
void InputController::ButtonRelease(std::string name) {
    if (name == "Left") isLeft = false;
    if (name == "Right") isRight = false;
    if (name == "Jump") isJump = false;
    if (name == "Down") isDown = false;
}

void InputController::SpaceBar_Pressed() { Act(Swipe::Up); }

// Keys are read first, then the pointer. touchState is 0 when waiting for a start point, 1 while
// measuring and -1 when the rest of the press is to be ignored; letting go returns it to 0.
void InputController::Update() {
    using engine::Input;
    if (Input::GetKeyDown("left") || Input::GetKeyDown("a")) Act(Swipe::Left);
    if (Input::GetKeyDown("right") || Input::GetKeyDown("d")) Act(Swipe::Right);
    if (Input::GetKeyDown("up") || Input::GetKeyDown("w")) Act(Swipe::Up);
    if (Input::GetKeyDown("down") || Input::GetKeyDown("s")) Act(Swipe::Down);
    if (Input::GetKeyDown("space")) SpaceBar_Pressed();
    if (Input::GetKeyUp("space")) isJump = false;

    if (!Input::GetMouseButton(0)) {
        touchState = 0;
        return;
    }
    const glm::vec2 p = Input::mousePosition();
    if (touchState == 0) {
        // A press that lands on the interface belongs to the interface.
        if (Input::GetMouseButtonDown(0) && core::GamePrefsKey::IsMouseOverUI()) {
            touchState = -1;
            return;
        }
        startPos = endPos = p;
        touchState = 1;
        return;
    }
    if (touchState != 1) return;
    endPos = p;
    const glm::vec2 d = endPos - startPos;
    // The length passed on is the screen width divided by the sensitivity: 1080 and 9 give 120.
    // The lower bound of 1 prevents a division by zero and keeps the length within the screen
    // width.
    const Swipe s = ClassifySwipe(d.x, d.y, float(engine::Screen::width) / std::max(1.0f, tSensitivity));
    if (s == Swipe::None) return;
    if (s == Swipe::Diagonal) {
        touchState = 0;  // measured again from here
        return;
    }
    Act(s);
    // One press gives one swipe; the pointer must be released before another can start.
    touchState = -1;
}

void InputController::Reflect(engine::TypeBuilder<InputController>& t) {
    t.Field("isJump", &InputController::isJump);
    t.Field("tSensitivity", &InputController::tSensitivity);
    t.Field("touchState", &InputController::touchState);
    t.Field("swipes", &InputController::swipes);
    t.Field("swipeUp", &InputController::swipeUp);
    t.Field("swipeDown", &InputController::swipeDown);
    t.Field("swipeLeft", &InputController::swipeLeft);
    t.Field("swipeRight", &InputController::swipeRight);
    t.Op("RollPlayer", &InputController::RollPlayer);
    t.Op("ButtonPress", &InputController::ButtonPress);
    t.Op("ButtonRelease", &InputController::ButtonRelease);
    t.Op("SpaceBar_Pressed", &InputController::SpaceBar_Pressed);
}

// ---- CoinControl ----------------------------------------------------------------------------------

void CoinControl::OnEnable() {
    moveToPlayer = false;
    flyOffLeft_ = -1.0f;
    transform().SetLocalPosition(home);
}

// Each coin starts 4 degrees further round than the one before, through the shared turnCount, so a
// row turns as a wave that repeats after 90 coins.
void CoinControl::Start() {
    spin_ = float(turnCount % 360);
    transform().SetLocalEulerAngles({0.0f, spin_, 0.0f});
    turnCount += 4;
}

void CoinControl::MoveToPlayer() {
    moveToPlayer = true;
    flyOffLeft_ = -1.0f;
}

// A collected coin moves in two phases, told apart by flyOffLeft_: below 0 it chases the runner,
// from then on it counts down the flight away.
void CoinControl::Update() {
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime;
    spin_ += 180.0f * dt;
    if (spin_ > 360.0f) spin_ -= 360.0f;
    t.SetLocalEulerAngles({0.0f, spin_, 0.0f});
    if (!moveToPlayer) return;
    const glm::vec3 target = PlayerController::thisPosition + glm::vec3(0.0f, 0.7f, 0.0f);
    if (flyOffLeft_ < 0.0f) {
        const glm::vec3 to = target - t.position();
        const float d = glm::length(to);
        // The chase runs at 25 * 1.6 = 40 units per second, or 0.8 in a frame of 0.02 seconds, and
        // min stops it from overshooting. Chasing only from a distance of 1 also keeps the
        // division away from zero.
        if (d >= 1.0f) {
            t.SetPosition(t.position() + to / d * std::min(d, 25.0f * dt * 1.6f));
            return;
        }
        flyOffLeft_ = 1.1f;
        flyFrom_ = t.position();
        if (UIControl::Static) UIControl::Static->SendMessage("CoinPunch");
    }
    flyOffLeft_ -= dt;
    const float k = std::clamp(1.0f - flyOffLeft_ / 1.1f, 0.0f, 1.0f);
    // Worked out again each frame from the runner's position, so the end point travels along with
    // the run while flyFrom_ stays fixed.
    newCoinPostionTarget = target + glm::vec3(-7.0f, 8.0f, 8.0f);
    t.SetPosition(flyFrom_ + (newCoinPostionTarget - flyFrom_) * k);
    if (flyOffLeft_ <= 0.0f) {
        // Must be cleared together with hiding the coin: flyOffLeft_ may now be below 0, which
        // would otherwise read as a new chase.
        moveToPlayer = false;
        gameObject()->SetActive(false);  // shown again when its segment comes back
    }
}

void CoinControl::Reflect(engine::TypeBuilder<CoinControl>& t) {
    t.Field("moveToPlayer", &CoinControl::moveToPlayer);
    t.Op("MoveToPlayer", &CoinControl::MoveToPlayer);
}

}  // namespace runner
