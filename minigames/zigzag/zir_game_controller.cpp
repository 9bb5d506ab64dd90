/*
 * Runs one game on the endless road, from the start panel to the result. Start fills the lookup
 * lists, lays the first road and pauses; Update then reads the keys, lets the autopilot act,
 * counts the timers down and drives the vehicle, and LateUpdate moves the camera rig after it.
 * Road layout, scoring and movement along the road are separate functions working on plain data,
 * which this class feeds from its fields and turns into moved and shown objects. isPaused and
 * timeScale must change together: the scale is 0 while paused and gameSpeed while running.
 */
#include "minigames/zigzag/zir_game_controller.h"

#include <cmath>
#include <cstdio>

#include "ads/mobile_ads_manager.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "core/text/text_lookup.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/store/prefs.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "minigames/selector/exit_convention.h"
#include "minigames/zigzag/zir_block.h"
#include "minigames/zigzag/zir_player.h"

namespace zigzag {

using engine::GameObject;
using engine::Ref;

namespace {

// The engine's generator behind the rules' draws.
struct EngineDraw final : Draw {
    float Range(float lo, float hi) override { return engine::Random::Range(lo, hi); }
    // Returns an index from 0 to count - 1. A count of zero or less gives 0 without drawing a
    // number.
    int Pick(int count) override { return count <= 0 ? 0 : engine::Random::Range(0, count); }
};

// Sets the text only when it differs, so labels are not rebuilt for unchanged values. The buffer
// holds any int: the longest, -2147483648, takes 11 characters and the terminator.
void SetNumber(const Ref<engine::Label>& label, int value) {
    if (engine::Label* l = label.get()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", value);
        if (l->text != buf) l->SetText(buf);
    }
}

bool HasAdsManager() { return bool(ads::MobileAdsManager::Instance); }

// Ignores height, so a pickup floating above the road is still measured from the vehicle's place
// on the ground.
float DistanceXZ(glm::vec3 a, glm::vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

ZIRGameController::ZIRGameController() = default;

ZIRGameController::~ZIRGameController() {
    // The ad network holds a raw pointer to this object. OnDestroy normally removes it and clears
    // the flag; this covers destruction without OnDestroy.
    if (listening_) engine::VideoAdNetwork::RemoveListener(this);
}

// ---- bound operations ----------------------------------------------------------------------------

void ZIRGameController::Pause() {
    // Stops the clock and brings up the start panel, whose full-screen button calls Unpause. The
    // tap area is hidden so taps cannot turn the vehicle meanwhile.
    isPaused = true;
    engine::Time::timeScale = 0.0f;
    Show(pauseCanvas);
    Hide(gameCanvas);
    Hide(canvesgame);
    Hide(adsCanvase);
}

void ZIRGameController::Unpause() {
    isPaused = false;
    // Restores the speed reached so far, so a run paused at 1.5 does not fall back to 1.
    engine::Time::timeScale = gameSpeed;
    Hide(pauseCanvas);
    Show(gameCanvas);
    Show(canvesgame);
    // Only the first Unpause of the scene shows the starting message; resuming from the exit
    // dialog or after a video skips it.
    if (!gameStart) {
        gameStart = true;
        PlaySpeedStepEffect(true);
    }
}

// Shared by the tap area, the keys and the autopilot, so the checks for a paused, finished,
// falling or crashed run sit here.
void ZIRGameController::TurnPlayer() {
    if (!gameStart || isPaused || isGameOver) return;
    ZIRPlayer* p = player();
    if (!p || !p->gameObject()->activeInHierarchy() || p->isFalling || p->dead) return;
    if (!turnDirections.empty()) {
        // Steps through the list and wraps at its end: with two directions the index goes 0, 1, 0.
        // Without a list the heading flips between 0 and 90.
        turnDirectionIndex = (turnDirectionIndex + 1) % int(turnDirections.size());
        turnDirection = turnDirections[size_t(turnDirectionIndex)];
    } else {
        turnDirection = turnDirection == 0.0f ? 90.0f : 0.0f;
    }
    p->SetTurn(turnDirection);
}

void ZIRGameController::GameMainRestart() {
    // The coins are paid before the scene is replaced, because this controller and its coin count
    // go with it.
    Pay();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void ZIRGameController::ButtonIsExitGame() {
    // From a finished run (the result panel or the continue offer) and from the confirmation itself
    // the back key leaves.
    if (isGameOver || showing(gameresultCanvas) || showing(gameisexitCanvas)) {
        ExitLittleGame();
        return;
    }
    Show(gameisexitCanvas);
    Pause();
}

void ZIRGameController::ButtonYes() {
    // Ends the run by the same path as a crash. The zero delay finishes it within this call, which
    // matters because the game is still paused and Update does not count the wait down during a
    // pause.
    Hide(gameisexitCanvas);
    GameOver(0.0f);
}

void ZIRGameController::ButtonNo() {
    // Unpause also hides the start panel that Pause had put behind the confirmation.
    Unpause();
    Hide(gameisexitCanvas);
}

void ZIRGameController::ExitLittleGame() {
    Pay();
    minigames::ReturnToSelector();
}

void ZIRGameController::BackTOSelectGameScene() { ExitLittleGame(); }

void ZIRGameController::ShowRewardedAd() {
    // Without a ready video nothing changes and the offer stays open for another choice.
    if (!HasAdsManager() || !ads::MobileAdsManager::Instance->IsRewardedVideoReady()) return;
    // Set before the ad is shown, because OnVideoAdFinished resumes the run only if it finds this
    // flag. It also keeps the autopilot from unpausing under the video.
    VideoAdShow = true;
    engine::VideoAdNetwork::Show(engine::kRewardedVideoPlacement);
}

void ZIRGameController::VedioAdsClose() {
    Hide(adsCanvase);
    Show(gameresultCanvas);
}

void ZIRGameController::MainMenu() {
    Pay();
    if (HasAdsManager())
        ads::MobileAdsManager::Instance->ShowInterstitialAds(mainMenuLevelName);
    else
        engine::SceneManager::LoadScene(mainMenuLevelName);
}

// ---- messages ------------------------------------------------------------------------------------

void ZIRGameController::ChangeScore(int changeValue) {
    // The scoring rule works on this copy. All five values have to be copied back, or the score,
    // the best and the speed would drift apart.
    Progress p{score, coin, highScore, increaseCount, gameSpeed};
    const ScoreChange c = zigzag::ChangeScore(p, changeValue, levelUpEveryScore, levelUpSpeedIncrease);
    score = p.score;
    coin = p.coin;
    highScore = p.highScore;
    increaseCount = p.increaseCount;
    gameSpeed = p.gameSpeed;
    if (c.bestBeaten) {
        // The key is still empty if a score message arrives before Start has run.
        if (scoreKey_.empty()) scoreKey_ = ScoreKey();
        engine::SavedPrefs::SetInt(scoreKey_, highScore);
    }
    ShowLabels();
    // Gains only, so the zero change made in Start does not pop the card.
    if (changeValue > 0)
        if (GameObject* pop = scorePop.get())
            if (auto* tween = pop->GetComponent<engine::TweenScale>()) {
                tween->ResetToBeginning();
                tween->PlayForward();
            }
    if (c.speedStep) {
        // While paused the new speed is just stored; setting the scale here would start the clock
        // behind a panel. Unpause applies it.
        if (!isPaused) engine::Time::timeScale = gameSpeed;
        PlaySpeedStepEffect(false);
    }
}

// Ends the run after delay seconds. While a wait is pending, a second call can shorten it but not
// extend it: with 0.8 seconds left, a delay of 0 finishes at once and a delay of 2 changes
// nothing. After the run is over further calls are ignored until ResumeAfterVideo clears the flag.
void ZIRGameController::GameOver(float delay) {
    if (isGameOver) return;
    if (gameOverPending_) {
        if (delay < gameOverTimer_) gameOverTimer_ = delay;  // a confirmed exit ends the wait
    } else {
        gameOverPending_ = true;
        gameOverTimer_ = delay;
    }
    if (gameOverTimer_ <= 0.0f) FinishGameOver();
}

// Only a finished video that this controller asked for resumes the run. Any other result just
// clears the flag, leaving the continue offer open.
void ZIRGameController::OnVideoAdFinished(const std::string& placement, engine::ShowResult result) {
    (void)placement;
    if (result == engine::ShowResult::Failed) {
        engine::Log::Warning("The ad did not finish due to an error.");
    } else if (result == engine::ShowResult::Finished && VideoAdShow) {
        engine::Log::Info("The ad was successfully shown.");
        VideoAdShow = false;
        ResumeAfterVideo();
    }
    VideoAdShow = false;
}

// Puts the vehicle back on the road with its score, coins and speed kept, then pauses, so the
// player starts again with a tap instead of being driven off at once.
void ZIRGameController::ResumeAfterVideo() {
    ZIRPlayer* p = player();
    if (!p) return;
    // Back on the last piece the vehicle was on, heading along the road there (after a fall the
    // place it died is off the road).
    if (!road_.Has(lastOnRoad_)) lastOnRoad_ = road_.lastSeq();
    // If the remembered piece has already left the ring, the newest piece is used instead.
    const Piece& at = road_.At(lastOnRoad_);
    turnDirection = at.heading;
    // The index has to match the restored heading, or the next turn could choose the direction the
    // vehicle already has. With directions 0 and 90 and heading 90 the index becomes 1, and the
    // next turn gives 0.
    for (size_t i = 0; i < turnDirections.size(); ++i)
        if (turnDirections[i] == turnDirection) turnDirectionIndex = int(i);
    p->gameObject()->SetActive(true);
    p->PlaceOnRoad(at.position, turnDirection);
    // Nothing deadly right under it or just ahead.
    for (std::int64_t s = lastOnRoad_; s <= lastOnRoad_ + 1 && road_.Has(s); ++s) {
        RoadSlot& slot = slots[size_t(road_.SlotOf(s))];
        // Only the object is hidden; slot.drop keeps its kind. The touch test in DriveVehicle
        // skips hidden pickups, and LayPiece clears the entry when the slot is used again.
        if (slot.drop >= 0 && deadlyKind_[size_t(slot.drop)]) slot.drops[size_t(slot.drop)]->SetActive(false);
    }
    piece_ = lastOnRoad_;
    touching_ = nullptr;
    if (GameObject* crash = GameObject::FindWithTag("PLayerCrash")) crash->SetActive(false);
    // Both flags must be cleared, or the next crash would be ignored by GameOver or would join the
    // old wait.
    isGameOver = false;
    gameOverPending_ = false;
    Hide(adsCanvase);
    Hide(gameresultCanvas);
    Pause();
}

// ---- the frame -----------------------------------------------------------------------------------

void ZIRGameController::Awake() {}

// The order matters in the second half: the drop lists must be filled before StartRoad, because
// sections are drawn from them and LayPiece translates their indexes into pickup kinds.
void ZIRGameController::Start() {
    engine::VideoAdNetwork::AddListener(this);
    listening_ = true;
    scoreKey_ = ScoreKey();  // the active scene's name + "_HighScore", made once
    ChangeScore(0);  // the run's first coin
    Hide(gameresultCanvas);
    Hide(gameisexitCanvas);
    Hide(adsCanvase);
    highScore = engine::SavedPrefs::GetInt(ScoreKey(), 0);
    ShowLabels();

    itemDropList.clear();
    dropKindOfList_.clear();
    // Writes each name as often as its weight, with its kind beside it in a parallel list. Weights
    // 5, 1, 1 and 5 put Gem at 0 to 4, Gold at 5 and Cone at 6. A name not in dropKinds gets kind
    // -1, which lays no pickup.
    for (const ItemDrop& d : itemDrops)
        for (int i = 0; i < d.dropChance; ++i) {
            itemDropList.push_back(d.droppedObject);
            int kind = -1;
            for (size_t k = 0; k < dropKinds.size(); ++k)
                if (dropKinds[k] == d.droppedObject) kind = int(k);
            dropKindOfList_.push_back(kind);
        }
    deadlyKind_.assign(dropKinds.size(), 0);
    // The first slot can speak for all of them, since the scene gives each slot the same kinds in
    // the same order.
    if (!slots.empty())
        for (size_t k = 0; k < dropKinds.size() && k < slots[0].blocks.size(); ++k)
            deadlyKind_[k] = slots[0].blocks[k] && slots[0].blocks[k]->deadly();

    // An index outside the list leaves all vehicles hidden, and player() then returns null.
    for (size_t i = 0; i < playerObjects.size(); ++i)
        if (GameObject* o = playerObjects[i].get()) o->SetActive(int(i) == currentPlayer);
    if (ZIRPlayer* p = player()) playerPos = playerPrevPos = p->transform().position();
    if (!cameraObject) cameraObject = GameObject::FindWithTag("MainCamera");

    StartRoad();
    if (!gameStart) Pause();  // the run waits on the start panel (unless it was started already)
}

// The autopilot runs before DriveVehicle so that a turn it makes counts for this frame's move. The
// vehicle moves last, after the timers, so a run that ends in this frame does not move any
// further.
void ZIRGameController::Update() {
    // Keys are ignored while the UI blocks input. The else below also means that escape and a turn
    // key pressed in the same frame do not both act.
    const bool keysFree = !engine::UI::inputBlocked;
    if (keysFree && engine::Input::GetKeyDown("escape")) {
        ButtonIsExitGame();
    } else if (keysFree && (engine::Input::GetKeyDown("space") || engine::Input::GetKeyDown("return") ||
                            engine::Input::GetKeyDown("enter") || engine::Input::GetKeyDown("up"))) {
        // On the start panel the keys start the run; in play they turn.
        if (isPaused && showing(pauseCanvas) && !showing(gameisexitCanvas) && !isGameOver)
            Unpause();
        else
            TurnPlayer();
    }

    // This is game time: it is 0 during a pause and grows with gameSpeed, which is how speed steps
    // make the vehicle faster.
    const float dt = engine::Time::deltaTime;
    AutopilotStep(dt);

    if (GameObject* cam = cameraObject.get(); cam && groundObject) {
        const glm::vec3 c = cam->transform().position();
        const float gy = groundObject->transform().position().y;
        // Recentres the ground under the rig, keeping its own height. LateUpdate moves the rig
        // later, so the plane trails by one frame, which its size hides.
        groundObject->transform().SetPosition({c.x, gy, c.z});
        playerPos = c;
        playerPrevPos = playerPos;
    }

    if (gameOverPending_ && !isPaused) {
        // Counted in real time, so the wait after a crash is equally long at any game speed; a
        // pause holds it.
        gameOverTimer_ -= engine::Time::unscaledDeltaTime;
        if (gameOverTimer_ <= 0.0f) FinishGameOver();
    }
    if (messageTimer_ > 0.0f) {
        // Also real time, and it keeps running during a pause, so a message does not stay on a
        // stopped screen.
        messageTimer_ -= engine::Time::unscaledDeltaTime;
        if (messageTimer_ <= 0.0f) Hide(messageObject);
    }

    if (!isPaused && !isGameOver && dt > 0.0f) DriveVehicle(dt);
}

// Runs after Update has moved the vehicle, so the camera does not lag behind it. The rig keeps its
// height, so it does not sink with a falling vehicle, and it stays where it is while the vehicle
// is hidden.
void ZIRGameController::LateUpdate() {
    ZIRPlayer* p = player();
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    const glm::vec3 v = p->transform().position();
    if (GameObject* cam = cameraObject.get()) {
        const float cy = cam->transform().position().y;
        cam->transform().SetPosition({v.x, cy, v.z});
    }
}

void ZIRGameController::OnDestroy() {
    if (listening_) engine::VideoAdNetwork::RemoveListener(this);
    listening_ = false;
}

// ---- the road ------------------------------------------------------------------------------------

void ZIRGameController::StartRoad() {
    // The ring gets as many places as there are slots, because the number Push returns is used
    // directly as an index into slots.
    road_ = Road(slots.empty() ? 1 : int(slots.size()), float(defaultRoadSize));
    for (RoadSlot& s : slots) {
        if (s.piece) s.piece->SetActive(false);
        for (GameObject* d : s.drops) d->SetActive(false);
        for (GameObject* d : s.details) d->SetActive(false);
        s.drop = s.detail = -1;
    }
    layout_ = Layout{};
    // At least one piece is laid, so the vehicle has something to stand on. With startPieces 5 the
    // pieces lie at 0 to 4 times defaultRoadSize along z, and layout_.next ends on the last of
    // them for the sections to go on from.
    const int n = startPieces < 1 ? 1 : startPieces;
    for (int i = 0; i < n; ++i) {
        Piece p;
        p.position = {0.0f, 0.0f, float(defaultRoadSize * i)};
        LayPiece(p);
        layout_.next = p.position;
    }
    roadDirection = layout_.roadDirection;
    previousWasATurn = layout_.previousWasATurn;
    // Sequence numbers count from the first piece laid, the one the vehicle starts on.
    piece_ = lastOnRoad_ = 0;
    createSection(precreateRoads);
}

// Generates n sections and lays their pieces. Heading and last-turn state live both in public
// fields and in layout_, so they are copied in before and back out after; the fields win if they
// were changed in between.
void ZIRGameController::createSection(int n) {
    if (slots.empty()) return;
    LayoutSettings s;
    s.roadSize = float(defaultRoadSize);
    s.sectionLength = roadSectionLength;
    s.itemDropOffset = itemDropOffset;
    s.detailsOffset = detailsOffset;
    s.groundY = groundObject ? groundObject->transform().position().y : 0.0f;
    // The length of the weighted list, not the number of pickup kinds: the layout draws an index
    // into itemDropList.
    s.dropKinds = int(itemDropList.size());
    s.detailKinds = int(groundDetails.size());
    s.hasStraight = bool(roadStraight);
    s.hasTurn = bool(roadTurn);
    layout_.roadDirection = roadDirection;
    layout_.previousWasATurn = previousWasATurn;
    EngineDraw draw;
    for (int i = 0; i < n; ++i) {
        const int count = BuildSection(layout_, s, draw, sectionBuf_);
        for (int k = 0; k < count; ++k) LayPiece(sectionBuf_[size_t(k)]);
        ++sections_;
    }
    roadDirection = layout_.roadDirection;
    previousWasATurn = layout_.previousWasATurn;
}

// Dresses the slot that Push gives the piece. Once the ring is full that slot still shows an older
// piece, so its pickup and decoration are hidden before the new ones are chosen.
void ZIRGameController::LayPiece(const Piece& piece) {
    const int slotIndex = road_.Push(piece);
    RoadSlot& s = slots[size_t(slotIndex)];
    if (s.piece) {
        s.piece->transform().SetPosition(piece.position);
        s.piece->transform().SetEulerAngles({0.0f, piece.rotation, 0.0f});
        if (s.renderer) s.renderer->mesh = piece.corner ? roadTurn : roadStraight;
        s.piece->SetActive(true);
    }
    if (s.drop >= 0) s.drops[size_t(s.drop)]->SetActive(false);
    s.drop = -1;
    // piece.drop is an index into the weighted list. With the scene's weights, 6 becomes kind 2,
    // the cone; -1 or an index past the end means no pickup.
    const int kind = piece.drop >= 0 && piece.drop < int(dropKindOfList_.size())
                         ? dropKindOfList_[size_t(piece.drop)]
                         : -1;
    if (kind >= 0 && kind < int(s.drops.size())) {
        GameObject* d = s.drops[size_t(kind)];
        d->transform().SetPosition(piece.dropPosition);
        // The touch count and the base height are set before the pickup is shown, or ZIRSpin would
        // move it to the height of its last use.
        if (ZIRBlock* b = s.blocks[size_t(kind)]) b->Rearm();
        if (auto* spin = d->GetComponent<ZIRSpin>()) spin->baseY = piece.dropPosition.y;
        d->SetActive(true);
        s.drop = kind;
    }
    if (s.detail >= 0) s.details[size_t(s.detail)]->SetActive(false);
    s.detail = -1;
    if (piece.detail >= 0 && piece.detail < int(s.details.size())) {
        GameObject* d = s.details[size_t(piece.detail)];
        d->transform().SetPosition(piece.detailPosition);
        // A little variety: a turn and a size from the piece's place along the road.
        const std::uint32_t h = std::uint32_t(piece.seq >= 0 ? road_.lastSeq() : 0) * 2654435761u;
        // The turn comes from h modulo 360 and the size from its higher bits, between 1.00 and
        // 1.29. For h = 2654435761 this gives 241 degrees and 1.19.
        d->transform().SetEulerAngles({0.0f, float(h % 360u), 0.0f});
        d->transform().SetLocalScale(glm::vec3(1.0f + float((h >> 8) % 30u) / 100.0f));
        d->SetActive(true);
        s.detail = piece.detail;
    }
}

// Used by the turn planner, which passes the drop index stored in a piece, so it is translated to
// a kind first. Out-of-range indexes count as harmless.
bool ZIRGameController::dropIsDeadly(int dropListIndex) const {
    if (dropListIndex < 0 || dropListIndex >= int(dropKindOfList_.size())) return false;
    const int kind = dropKindOfList_[size_t(dropListIndex)];
    return kind >= 0 && kind < int(deadlyKind_.size()) && deadlyKind_[size_t(kind)];
}

// One frame of driving: extend the road, steer, walk along the pieces while testing pickups, then
// store the new place or begin a fall. The road is extended first, because the walk can only cross
// pieces that exist.
void ZIRGameController::DriveVehicle(float dt) {
    ZIRPlayer* p = player();
    if (!p || !p->gameObject()->activeInHierarchy() || p->isVictorious || p->dead) return;

    // Keep the road built ahead, enough for this frame's move too (the speed has no cap).
    const glm::vec3 here = p->transform().position();
    // Ten units plus this frame's move: at speed 3.2 and a dt of 0.5 that is 11.6. The guard stops
    // the loop after 64 sections, so it ends even if createSection lays nothing.
    const float reach = 10.0f + p->speed * dt;
    for (int guard = 0; guard < 64 && DistanceXZ(here, layout_.next) < reach; ++guard) createSection(1);

    p->Steer(dt);
    if (p->isFalling) {
        // A falling vehicle no longer follows the road or touches pickups.
        p->Fall(dt);
        return;
    }
    glm::vec3 pos = here;
    const glm::vec3 forward = HeadingForward(p->turnDirection);
    GameObject* vehicle = p->gameObject();
    // Advances pos by up to this frame's distance and calls back with points on the way, so a
    // pickup is not jumped over in a long frame. Returning false from the callback stops the walk.
    const Advance a = MoveAlongRoad(road_, pos, forward, p->speed * dt, piece_,
                                    [&](std::int64_t seq, glm::vec3 at) {
                                        RoadSlot& s = slots[size_t(road_.SlotOf(seq))];
                                        if (s.drop < 0) return true;
                                        ZIRBlock* b = s.blocks[size_t(s.drop)];
                                        GameObject* d = s.drops[size_t(s.drop)];
                                        if (!b || !d->activeSelf()) return true;
                                        const bool inside =
                                            DistanceXZ(at, d->transform().position()) <= b->touchRadius;
                                        if (!inside) {
                                            // touching_ remembers the block the vehicle is inside,
                                            // so several points within one radius make a single
                                            // touch. Moving out of the radius clears it.
                                            if (touching_ == b) touching_ = nullptr;
                                            return true;
                                        }
                                        if (touching_ == b) return true;
                                        touching_ = b;
                                        // Moves the vehicle to the contact point first, so the
                                        // effects of the touch happen there and not where the
                                        // frame began.
                                        vehicle->transform().SetPosition(at);
                                        b->Touch(vehicle);
                                        // A hazard may hide the vehicle; the walk then stops, so
                                        // no later pickup is taken by a crashed vehicle.
                                        return vehicle->activeSelf();
                                    });
    piece_ = a.piece;
    lastOnRoad_ = a.piece;
    // Keeps the contact position; writing pos here would overwrite it.
    if (!vehicle->activeSelf()) return;  // a hazard ended the run
    vehicle->transform().SetPosition(pos);
    if (!a.onRoad) p->BeginFall();
}

void ZIRGameController::AutopilotStep(float dt) {
    if (!autopilot) return;
    // Dismisses the start panel for the player, but leaves the exit confirmation, a finished run
    // and a running video alone.
    if (isPaused && !isGameOver && !showing(gameisexitCanvas) && !VideoAdShow) {
        Unpause();
        return;
    }
    ZIRPlayer* p = player();
    if (isPaused || isGameOver || !p || !p->gameObject()->activeInHierarchy() || p->isFalling) return;
    const TurnPlan plan =
        PlanTurn(road_, piece_, p->turnDirection, [this](int drop) { return dropIsDeadly(drop); });
    if (!plan.valid) return;
    const glm::vec3 pos = p->transform().position();
    // The coordinate that grows along the heading: z for 0 and x for 90, with 45 as the dividing
    // line.
    const float c = p->turnDirection < 45.0f ? pos.z : pos.x;
    // The same distance DriveVehicle is about to move, so the decision covers this frame's
    // stretch. At c = 7.90, speed 3.2 and dt 0.05 that is 7.90 to 8.06.
    const float travel = p->speed * (dt > 0.0f ? dt : 0.0f);
    // Waits until the vehicle is on the corner piece; an earlier turn would take it off the road.
    if (!road_.Contains(plan.corner, pos)) return;
    if (TurnNow(plan, c, c + travel)) TurnPlayer();
}

// ---- the pieces ----------------------------------------------------------------------------------

void ZIRGameController::PlaySpeedStepEffect(bool start) {
    // Reactivating and rewinding lets a new step replace a message still on screen; the timer
    // starts over as well.
    if (GameObject* m = messageObject.get()) {
        m->SetActive(true);
        if (auto* tween = m->GetComponentInChildren<engine::TweenScale>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
        if (engine::Transform* t = m->transform().Find("Base/Text"))
            if (auto* label = t->gameObject()->GetComponent<engine::Label>()) {
                const char* key = "ZigzagGo";
                std::string picked;
                // At the start, or with no messages set, picked stays empty and the fixed key is
                // used.
                if (!start && !levelUpMessages.empty())
                    picked = levelUpMessages[size_t(engine::Random::Range(0, int(levelUpMessages.size())))];
                label->SetText(core::TextLookup::Get(picked.empty() ? std::string_view(key) : picked));
            }
        messageTimer_ = messageSeconds;
    }
    if (!soundSourceTag.empty() && soundLevelUp) PlayClip(soundLevelUp);
}

// Called once the wait is over. It closes whatever was open, decides between the continue offer
// and the result, and fills in the numbers.
void ZIRGameController::FinishGameOver() {
    gameOverPending_ = false;
    isGameOver = true;
    Hide(canvesgame);
    Hide(pauseCanvas);
    Hide(gameisexitCanvas);
    const bool videoReady = HasAdsManager() && ads::MobileAdsManager::Instance->IsRewardedVideoReady();
    const GameOverPanel panel =
        DecideGameOver(core::LittleGameData::Game_Car_Ads_Num, bool(gameresultCanvas), videoReady);
    if (panel == GameOverPanel::ContinueOffer) {
        Show(adsCanvase);
        Hide(gameCanvas);
        // Set here rather than through Pause, which would show the start panel and hide the offer
        // just opened. The result panel leaves the clock running.
        isPaused = true;
        engine::Time::timeScale = 0.0f;
    } else if (panel == GameOverPanel::Result) {
        Show(gameresultCanvas);
        Hide(gameCanvas);
    }
    // Written for the continue offer too, so the result panel is ready if the player declines.
    SetNumber(youscore, score);
    SetNumber(youcoin, coin);
    SetNumber(youbestcoin, highScore);
    if (!soundSourceTag.empty() && soundGameOver) PlayClip(soundGameOver);
}

void ZIRGameController::ShowLabels() {
    SetNumber(label_score, score);
    SetNumber(label_bestscore, highScore);
    SetNumber(youbestcoin, highScore);
    SetNumber(label_coin, coin);
    if (engine::Label* l = label_speed.get()) {
        char buf[16];
        // One decimal, so a speed of 1.5 reads x1.5.
        std::snprintf(buf, sizeof buf, "x%.1f", double(gameSpeed));
        if (l->text != buf) l->SetText(buf);
    }
}

void ZIRGameController::PlayClip(const engine::AudioClipPtr& clip) const {
    if (GameObject* s = GameObject::FindWithTag(soundSourceTag))
        if (auto* source = s->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void ZIRGameController::Pay() {
    // Restart, leaving and the main menu all pay, so the flag keeps one run's coins from being
    // added twice.
    if (paid_) return;
    paid_ = true;
    core::GamePrefsKey::AddGameCoins(coin);
}

void ZIRGameController::Show(const Ref<GameObject>& panel) {
    GameObject* w = panel.get();
    // A panel already showing is left alone, so its opening tween does not replay. Otherwise the
    // first TweenScale found in it restarts, which for the start panel is the pulsing text.
    if (!w || w->activeSelf()) return;
    w->SetActive(true);
    if (auto* open = w->GetComponentInChildren<engine::TweenScale>()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}

void ZIRGameController::Hide(const Ref<GameObject>& panel) {
    if (GameObject* w = panel.get()) w->SetActive(false);
}

bool ZIRGameController::showing(const Ref<GameObject>& panel) const { return panel && panel->activeSelf(); }

std::string ZIRGameController::ScoreKey() const {
    // Uses the stored key when there is one; before Start it is built from the active scene's
    // name.
    return scoreKey_.empty() ? engine::SceneManager::GetActiveScene().name() + "_HighScore" : scoreKey_;
}

// Returns null for an index out of range, a vanished object or one without ZIRPlayer, so callers
// have to check.
ZIRPlayer* ZIRGameController::player() const {
    if (currentPlayer < 0 || currentPlayer >= int(playerObjects.size())) return nullptr;
    GameObject* o = playerObjects[size_t(currentPlayer)].get();
    return o ? o->GetComponent<ZIRPlayer>() : nullptr;
}

// Buttons, touch messages and outside drivers use these names, so renaming one breaks its callers
// without a compile error. TurnPlayer is registered under a second name, turn.
void ZIRGameController::Reflect(engine::TypeBuilder<ZIRGameController>& t) {
    t.Op("Unpause", &ZIRGameController::Unpause);
    t.Op("Pause", &ZIRGameController::Pause);
    t.Op("TurnPlayer", &ZIRGameController::TurnPlayer);
    t.Op("turn", &ZIRGameController::TurnPlayer);
    t.Op("GameMainRestart", &ZIRGameController::GameMainRestart);
    t.Op("ButtonIsExitGame", &ZIRGameController::ButtonIsExitGame);
    t.Op("ButtonYes", &ZIRGameController::ButtonYes);
    t.Op("ButtonNo", &ZIRGameController::ButtonNo);
    t.Op("ExitLittleGame", &ZIRGameController::ExitLittleGame);
    t.Op("BackTOSelectGameScene", &ZIRGameController::BackTOSelectGameScene);
    t.Op("ShowRewardedAd", &ZIRGameController::ShowRewardedAd);
    t.Op("VedioAdsClose", &ZIRGameController::VedioAdsClose);
    t.Op("MainMenu", &ZIRGameController::MainMenu);
    t.Op("ChangeScore", &ZIRGameController::ChangeScore);
    t.Op("GameOver", &ZIRGameController::GameOver);
    t.Field("score", &ZIRGameController::score);
    t.Field("highScore", &ZIRGameController::highScore);
    t.Field("coin", &ZIRGameController::coin);
    t.Field("gameSpeed", &ZIRGameController::gameSpeed);
    t.Field("increaseCount", &ZIRGameController::increaseCount);
    t.Field("levelUpEveryScore", &ZIRGameController::levelUpEveryScore);
    t.Field("levelUpSpeedIncrease", &ZIRGameController::levelUpSpeedIncrease);
    t.Field("turnDirection", &ZIRGameController::turnDirection);
    t.Field("turnDirectionIndex", &ZIRGameController::turnDirectionIndex);
    t.Field("roadDirection", &ZIRGameController::roadDirection);
    t.Field("previousWasATurn", &ZIRGameController::previousWasATurn);
    t.Field("currentPlayer", &ZIRGameController::currentPlayer);
    t.Field("isGameOver", &ZIRGameController::isGameOver);
    t.Field("isPaused", &ZIRGameController::isPaused);
    t.Field("gameStart", &ZIRGameController::gameStart);
    t.Field("VideoAdShow", &ZIRGameController::VideoAdShow);
    t.Field("autopilot", &ZIRGameController::autopilot);
    t.Field("precreateRoads", &ZIRGameController::precreateRoads);
    t.Get("heading", [](const ZIRGameController& c) {
        ZIRPlayer* p = c.player();
        return p ? p->turnDirection : c.turnDirection;
    });
    t.Get("position", [](const ZIRGameController& c) {
        ZIRPlayer* p = c.player();
        return p ? p->transform().position() : glm::vec3(0.0f);
    });
    t.Get("speed", [](const ZIRGameController& c) {
        ZIRPlayer* p = c.player();
        // Speed per real second: 3.2 at gameSpeed 1.5 gives 4.8.
        return p ? p->speed * c.gameSpeed : 0.0f;
    });
    t.Get("best", [](const ZIRGameController& c) { return c.highScore; });
    t.Get("scoreKey", [](const ZIRGameController& c) { return c.ScoreKey(); });
    t.Get("piece", [](const ZIRGameController& c) { return int(c.currentPiece()); });
    t.Get("roadPieces", [](const ZIRGameController& c) { return c.road().size(); });
    t.Get("falling", [](const ZIRGameController& c) {
        ZIRPlayer* p = c.player();
        return p && p->isFalling;
    });
    // The pieces from the vehicle's on: x, z pairs, then whether each is a corner.
    t.Get("roadAhead", [](const ZIRGameController& c) {
        std::vector<float> out;
        // The limit of 40 floats is 20 pieces of x and z, matching the limit of 20 in
        // roadAheadCorners, so entry i there belongs to the pair at 2i here.
        for (std::int64_t s = c.currentPiece(); c.road().Has(s) && out.size() < 40; ++s) {
            out.push_back(c.road().At(s).position.x);
            out.push_back(c.road().At(s).position.z);
        }
        return out;
    });
    t.Get("roadAheadCorners", [](const ZIRGameController& c) {
        std::vector<int> out;
        for (std::int64_t s = c.currentPiece(); c.road().Has(s) && out.size() < 20; ++s)
            out.push_back(c.road().At(s).corner ? 1 : 0);
        return out;
    });
    t.Get("continueOffer", [](const ZIRGameController& c) { return c.showing(c.adsCanvase); });
    t.Get("resultShowing", [](const ZIRGameController& c) { return c.showing(c.gameresultCanvas); });
    t.Get("exitShowing", [](const ZIRGameController& c) { return c.showing(c.gameisexitCanvas); });
    t.Get("startShowing", [](const ZIRGameController& c) { return c.showing(c.pauseCanvas); });
    t.Get("adsCounter", [](const ZIRGameController&) { return core::LittleGameData::Game_Car_Ads_Num; });
}

}  // namespace zigzag
