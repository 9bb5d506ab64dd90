/*
 * Runs one visit to a board, from waiting for a press to the result panel. Start gathers the
 * blocks and balls and zeroes the numbers; Update then polls for a launch while waiting and tests
 * for the end while playing. Changes of state go through SwitchTo, which records the new state
 * before it plays that state's sound and sets its labels and panels. A failure may first show an
 * interstitial, and FailureStep then finishes it when the ad closes. The exit panel, the launch
 * and the slow motion share Time::timeScale, and IsHeld tells the slow motion when to leave it
 * alone.
 */
#include "minigames/breaker/game_break_manager.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ads/mobile_ads_manager.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "minigames/breaker/board_pieces.h"
#include "minigames/breaker/breaker_autopilot.h"
#include "minigames/breaker/breaker_scene.h"
#include "minigames/breaker/power_ups.h"
#include "minigames/selector/exit_convention.h"

namespace breaker {

using engine::GameObject;
using engine::Input;
using engine::Ref;
using engine::Time;

namespace {

// A label the scene did not supply is skipped, so callers need no null checks of their own.
void SetLabel(const Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->SetText(text);
}
void SetLabel(const Ref<engine::Label>& label, int value) { SetLabel(label, std::to_string(value)); }

bool Showing(const Ref<GameObject>& w) { return w && w->activeSelf(); }
// Opens a window and replays its scale tween from the beginning. A window that is already active
// is left as it is, so a second call does not restart the animation halfway through.
void Show(const Ref<GameObject>& window) {
    GameObject* w = window.get();
    if (!w || w->activeSelf()) return;
    w->SetActive(true);
    // The tween is optional: without one the window simply appears at its present scale.
    if (auto* open = w->GetComponentInChildren<engine::TweenScale>()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}
void Hide(const Ref<GameObject>& window) {
    if (GameObject* w = window.get()) w->SetActive(false);
}

// Every live ball's position (or velocity) as x, z pairs, in scene order.
std::vector<float> BallNumbers(bool velocity) {
    std::vector<float> out;
    for (Ball* b : engine::FindObjectsOfType<Ball>()) {
        // An object queued for destruction can still be found until it is really removed, so it is
        // skipped here as it is in BallsLeft. Balls at (1, 0, 2) and (-3, 0, 4) give 1, 2, -3, 4.
        if (b->gameObject()->destroyQueued()) continue;
        const glm::vec3 v = velocity ? b->velocity() : b->transform().position();
        out.push_back(v.x);
        out.push_back(v.z);
    }
    return out;
}

// What is in effect now: "SlowMotion" while one runs, "Paddle x<scale>" when the paddle is not at
// its normal size, "Falling <kind>" for each power-up still on its way down.
std::vector<std::string> ActivePowerUps() {
    std::vector<std::string> out;
    if (ChangeSpeed::IsEffectAlreadyInProgress) out.emplace_back("SlowMotion");
    // The comparison is exact, so the slightest change of scale is listed. A scale of 1.5 gives
    // "Paddle x1.50".
    if (Paddle* p = Paddle::instance.get(); p && p->transform().localScale().x != 1.0f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Paddle x%.2f", double(p->transform().localScale().x));
        out.emplace_back(buf);
    }
    auto falling = [&](PowerUpBase* u) {
        // A caught power-up stays in the scene with its renderers off, so pickedUp is what tells
        // it from one still falling.
        if (!u->pickedUp) out.emplace_back(std::string("Falling ") + PowerUpName(u->kind()));
    };
    for (auto* u : engine::FindObjectsOfType<ChangeSize>()) falling(u);
    for (auto* u : engine::FindObjectsOfType<ChangeSpeed>()) falling(u);
    for (auto* u : engine::FindObjectsOfType<ExtraBall>()) falling(u);
    return out;
}

}  // namespace

// These statics outlive any single manager, so a combo or instance left from an earlier run would
// otherwise carry over into the next.
void GameBreakManager::ResetStatics() {
    instance.reset();
    is_touched = false;
    touch_count = 0;
}
WT_STATIC_RESET(GameBreakManager::ResetStatics);

// ---- queries -------------------------------------------------------------------------------------

bool GameBreakManager::IsMouseOverUI() const { return engine::UI::IsMouseOverUI(); }
bool GameBreakManager::ExitPanelShowing() const { return Showing(_objissure); }
bool GameBreakManager::ResultShowing() const { return Showing(_objresult); }
bool GameBreakManager::IsHeld() const {
    return ExitPanelShowing() || waitingAfterNo_ || stoppedByExit_;
}

int GameBreakManager::BlocksLeft() const {
    int n = 0;
    // A block counts as gone when its reference is empty or when it is marked destroyed, so the
    // count drops as soon as the mark is set, without waiting for the object to be removed.
    for (const auto& b : allBlocks)
        if (b && !b->BlockIsDestroyed) ++n;
    return n;
}

// Counts by walking the scene's objects instead of allBalls, so a ball need not be in that list to
// keep the game going. This matters for balls spawned by ExtraBall after Start has filled the
// list.
int GameBreakManager::BallsLeft() const {
    int n = 0;
    struct Ctx {
        int* n;
    } ctx{&n};
    // The callback captures nothing and receives its state through the void pointer, which is why
    // the counter travels in ctx. Ctx lives on this stack frame, so the visit must finish before
    // the method returns.
    engine::detail::VisitAllObjects(
        false,
        [](GameObject* o, void* p) {
            if (o->GetComponent<Ball>() && !o->destroyQueued()) ++*static_cast<Ctx*>(p)->n;
            return true;
        },
        &ctx);
    return n;
}

// ---- states --------------------------------------------------------------------------------------

void GameBreakManager::Play(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* s = source.get(); s && clip) s->PlayOneShot(clip);
}

// Sets currentState first, so code reached from the branches below already sees the new state.
// Entering the same state again repeats its effects, apart from the coin payment.
void GameBreakManager::SwitchTo(GameState newState) {
    currentState = newState;
    switch (newState) {
        case GameState::NotStarted:
            SetLabel(FeedbackText, GameNotStartedText);
            break;
        case GameState::Playing:
            Play(StartSound);
            SetLabel(FeedbackText, std::string());
            break;
        case GameState::Completed:
            Play(StartSound);
            SetLabel(FeedbackText, GameCompletedText);
            SetLabel(resultTitle, GameCompletedText);
            Show(_objresult);
            Hide(_objmain);
            SetLabel(win_you_coin, coin);
            SetLabel(win_you_score, score);
            // Paid once per visit, whichever way the game was completed.
            if (!coinsPaid) {
                // The flag is set before the payment, so another switch to Completed in this visit
                // shows the panel again but adds nothing to the wallet. Start clears it.
                coinsPaid = true;
                core::GamePrefsKey::AddGameCoins(coin);
            }
            break;
        case GameState::Failed: {
            Play(FailedSound);
            // With no ad manager or no ad ready, the failure is finished at once in the else
            // branch, so the result panel does not depend on an ad.
            ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get();
            if (ads && ads->IsInterstitialReady()) {
                core::LittleGameData::Game_BreakOut_Ads_Num += 1;
                // The callback holds a Ref and not a bare this, because the ad may close after the
                // scene and this manager are gone. In that case get() gives null and nothing
                // happens.
                Ref<GameBreakManager> self(this);
                closedToken_ = ads->InterstitialClosed.Add([self] {
                    if (GameBreakManager* m = self.get()) m->FailureStep();
                });
                // The handler is added before the ad is shown, so a close reported straight away
                // is not missed.
                ads->ShowInterstitial();
            } else {
                FailureStep();
            }
            break;
        }
    }
}

// Finishes a failure, either directly from SwitchTo or when the interstitial closes. It takes its
// own handler off first, so a later ad closing does not run it a second time; a token of 0 means
// no handler is registered.
void GameBreakManager::FailureStep() {
    if (ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get(); ads && closedToken_) {
        ads->InterstitialClosed.Remove(closedToken_);
    }
    closedToken_ = 0;
    ++failureSteps;
    // The score of the lost game shows on the panel (it was reached and may be the best); the
    // coins stay at 0 there, as a failed game pays none.
    SetLabel(win_you_score, score);
    SetLabel(FeedbackText, GameFailedText);
    SetLabel(resultTitle, GameFailedText);
    Show(_objresult);
    Hide(_objmain);
}

// Adds num to the score and does not replace it. With a score of 95 and a best of 100, adding 10
// makes both 105 and stores 105 at once, so leaving in mid-game does not lose the record. An equal
// score is stored too, which changes nothing.
void GameBreakManager::SetScore(int num) {
    score += num;
    if (score >= best_score) {
        best_score = score;
        engine::SavedPrefs::SetInt(kBestScoreKey, best_score);
    }
    SetLabel(label_score, score);
    SetLabel(label_best_score, best_score);
    SetLabel(win_best_score, best_score);
}

void GameBreakManager::SetCoin(int num) {
    coin += num;
    SetLabel(label_coin, coin);
}

// Loads the active scene again by name, so the blocks, balls and this manager start afresh and
// Start resets the numbers.
void GameBreakManager::Restart() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void GameBreakManager::ButtonIsExitGame() {
    if (ResultShowing()) {
        ExitLittleGame();
        return;
    }
    // Reached when the game has ended but its panel is not up yet, as while a failure waits for
    // its ad to close. The press is ignored, so the exit panel cannot open over a finished game.
    if (currentState == GameState::Completed || currentState == GameState::Failed) return;
    Show(_objissure);
    Time::timeScale = 0.0f;
}

// Ends the game as completed without advancing the stored board, as only a cleared board does that
// in Update. The check on the panel makes a stray call harmless to a running game.
void GameBreakManager::ButtonYes() {
    if (!ExitPanelShowing()) return;
    Hide(_objissure);
    waitingAfterNo_ = false;
    // Set before the switch so that IsHeld stays true once the panel is hidden. Otherwise a slow
    // motion in progress would write the time scale again and set the balls moving behind the
    // result.
    stoppedByExit_ = true;  // time stays stopped behind the result panel
    SwitchTo(GameState::Completed);
}

void GameBreakManager::ButtonNo() {
    if (!ExitPanelShowing()) return;
    Hide(_objissure);
    // Time stays stopped; the next press on the board relaunches the balls.
    waitingAfterNo_ = true;
    // Returning to NotStarted is what lets Update listen for a launch again. The blocks already
    // broken, the score and the coins are kept, since Start does not run.
    SwitchTo(GameState::NotStarted);
}

void GameBreakManager::BackTOSelectGameScene() { ExitLittleGame(); }

void GameBreakManager::ExitLittleGame() { minigames::LoadSelectorDirectly(); }

// Each component is added only if it is absent, so calling this twice does not leave two
// autopilots steering the paddle.
void GameBreakManager::StartAutoplay() {
    if (!GetComponent<BreakerAutopilot>()) gameObject()->AddComponent<BreakerAutopilot>();
    if (!GetComponent<TunnelWatch>()) gameObject()->AddComponent<TunnelWatch>();
}

void GameBreakManager::DropPowerUp(int kind) {
    const char* name = PowerUpTemplate(kind);
    // An empty template name means there is nothing to drop for this kind, and the call does
    // nothing. The quaternion is the identity, so the drop appears unrotated.
    if (*name) engine::Templates::Instantiate(name, {0.0f, 0.0f, 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Serves both the first launch and the one after "no". Balls that are gone are skipped, and time
// is restarted here because ButtonNo leaves it stopped.
void GameBreakManager::LaunchAll(bool towardsPointer) {
    for (const auto& ref : allBalls)
        if (Ball* b = ref.get(); b && !b->gameObject()->destroyQueued()) {
            if (towardsPointer)
                b->Launch();
            else
                b->LaunchRandom();
        }
    Time::timeScale = 1.0f;
    waitingAfterNo_ = false;
    SwitchTo(GameState::Playing);
}

// ---- the frame -----------------------------------------------------------------------------------

void GameBreakManager::Awake() {
    instance = this;
    // A source already assigned is kept; the lookup on this object is the fallback.
    if (!source) source = GetComponent<engine::AudioSource>();
}

void GameBreakManager::Start() {
    // The time scale is global and may still be 0 from a visit that ended through the exit panel,
    // so each visit sets it back.
    Time::timeScale = 1.0f;
    allBlocks.clear();
    for (Block* b : engine::FindObjectsOfType<Block>()) allBlocks.emplace_back(b);
    allBalls.clear();
    for (Ball* b : engine::FindObjectsOfType<Ball>()) allBalls.emplace_back(b);
    SwitchTo(GameState::NotStarted);
    Hide(_objresult);
    // The main panel is activated directly and not through Show, so it appears without replaying
    // an opening tween.
    if (GameObject* m = _objmain.get()) m->SetActive(true);
    Hide(_objissure);
    coin = 0;
    score = 0;
    coinsPaid = false;
    best_score = engine::SavedPrefs::GetInt(kBestScoreKey, 0);
    ShowNumbers();
}

void GameBreakManager::ShowNumbers() {
    SetLabel(label_score, score);
    SetLabel(label_best_score, best_score);
    SetLabel(label_coin, coin);
    SetLabel(win_best_score, best_score);
}

void GameBreakManager::Update() {
    // The badge is touched only when its state differs from the flag, which avoids a SetActive
    // call in every frame.
    if (GameObject* badge = slowBadge.get(); badge && badge->activeSelf() != ChangeSpeed::IsEffectAlreadyInProgress)
        badge->SetActive(ChangeSpeed::IsEffectAlreadyInProgress);
    // The back key; not while a full-screen ad holds the screen.
    if (!engine::UI::inputBlocked && Input::GetKeyDown("escape")) ButtonIsExitGame();

    if (currentState == GameState::NotStarted) {
        // While the yes/no panel is open, a press meant for its buttons must not launch the balls
        // as well. The same holds for input blocked by an ad.
        if (ExitPanelShowing() || engine::UI::inputBlocked) return;
        // Space or the up arrow start too, for play with the keyboard.
        if (Input::GetKeyDown("space") || Input::GetKeyDown("up")) {
            LaunchAll(false);
            return;
        }
        if (IsMouseOverUI()) return;
        if (Input::GetMouseButtonDown(0)) LaunchAll(true);
        return;
    }
    if (currentState == GameState::Playing) {
        // Starts true and is cleared by the first block still standing, so the scan usually ends
        // early.
        bool allGone = true;
        for (const auto& b : allBlocks)
            if (b && !b->BlockIsDestroyed) {
                allGone = false;
                break;
            }
        // SwitchTo moves the state out of Playing, so this block is not entered in the next frame
        // and the failure sound and ad come once.
        if (BallsLeft() == 0) SwitchTo(GameState::Failed);
        if (allGone) {
            SwitchTo(GameState::Completed);
            // Stores the board for the next visit; boardIndex still names the one just cleared.
            // After board 4 the stored value is 0.
            engine::SavedPrefs::SetInt(kBoardKey, NextBoard(boardIndex));
        }
    }
}

// Leaving while the ad is still open would otherwise keep this manager's handler registered on the
// ad manager, which can outlive it.
void GameBreakManager::OnDestroy() {
    if (closedToken_)
        if (ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get())
            ads->InterstitialClosed.Remove(closedToken_);
    // Only this manager's own entry is cleared, so a newer manager that has already put itself
    // there is not wiped out.
    if (instance.get() == this) instance.reset();
}

void GameBreakManager::Reflect(engine::TypeBuilder<GameBreakManager>& t) {
    // Registered through the int version, which turns a value outside 0 to 3 into 0: both -1 and 7
    // become state 0.
    t.Op("SwitchTo", &GameBreakManager::SwitchToState);
    t.Op("SetScore", &GameBreakManager::SetScore);
    t.Op("SetCoin", &GameBreakManager::SetCoin);
    t.Op("Restart", &GameBreakManager::Restart);
    t.Op("ButtonIsExitGame", &GameBreakManager::ButtonIsExitGame);
    t.Op("ButtonYes", &GameBreakManager::ButtonYes);
    t.Op("ButtonNo", &GameBreakManager::ButtonNo);
    t.Op("BackTOSelectGameScene", &GameBreakManager::BackTOSelectGameScene);
    t.Op("ExitLittleGame", &GameBreakManager::ExitLittleGame);
    t.Op("LaunchAll", &GameBreakManager::LaunchAll);
    t.Op("StartAutoplay", &GameBreakManager::StartAutoplay);
    t.Op("DropPowerUp", &GameBreakManager::DropPowerUp);
    t.Field("currentState", &GameBreakManager::currentState);
    t.Field("coin", &GameBreakManager::coin);
    t.Field("score", &GameBreakManager::score);
    t.Field("best_score", &GameBreakManager::best_score);
    t.Field("boardIndex", &GameBreakManager::boardIndex);
    t.Field("coinsPaid", &GameBreakManager::coinsPaid);
    t.Field("failureSteps", &GameBreakManager::failureSteps);
    t.Get("state", [](const GameBreakManager& m) { return std::string(GameStateName(m.currentState)); });
    t.Get("is_touched", [](const GameBreakManager&) { return GameBreakManager::is_touched; });
    t.Get("touch_count", [](const GameBreakManager&) { return GameBreakManager::touch_count; });
    t.Get("blocksLeft", [](const GameBreakManager& m) { return m.BlocksLeft(); });
    t.Get("blockCount", [](const GameBreakManager& m) { return int(m.allBlocks.size()); });
    t.Get("ballsLeft", [](const GameBreakManager& m) { return m.BallsLeft(); });
    t.Get("feedback", [](const GameBreakManager& m) { return m.FeedbackText ? m.FeedbackText->text : std::string(); });
    t.Get("resultShowing", [](const GameBreakManager& m) { return m.ResultShowing(); });
    t.Get("exitShowing", [](const GameBreakManager& m) { return m.ExitPanelShowing(); });
    t.Get("held", [](const GameBreakManager& m) { return m.IsHeld(); });
    t.Get("isMouseOverUI", [](const GameBreakManager& m) { return m.IsMouseOverUI(); });
    t.Get("activePowerUps", [](const GameBreakManager&) { return ActivePowerUps(); });
    // Without a paddle this reads 0, which cannot be told from a paddle standing at the centre.
    t.Get("paddleX", [](const GameBreakManager&) { return Paddle::instance ? Paddle::instance->x() : 0.0f; });
    t.Get("paddleWidth", [](const GameBreakManager&) { return Paddle::instance ? Paddle::instance->width() : 0.0f; });
    t.Get("ballPositions", [](const GameBreakManager&) { return BallNumbers(false); });
    t.Get("ballVelocities", [](const GameBreakManager&) { return BallNumbers(true); });
}

}  // namespace breaker
