/*
 * Runs the interface of a run: the HUD numbers, pause, the continue offer, the result count-up,
 * timed banners, power-up bars and the swipe lesson. Buttons and the back key meet in
 * UIControl::OnButtonClick, which sets the time scale, swaps windows and leaves the scene.
 * ContinueScreen opens the offer, and the run then goes on through OnRespwan or finishes through
 * UIControl::GameEnd, whose window starts the GameEnd component. Coins reach the wallet through
 * PayRunCoins on whichever way out comes first. The static isGameEnd and isGamePause flags outlive
 * the scene's objects, so they are cleared again for each run.
 */
#include "runner/ui_control.h"

#include <algorithm>
#include <cmath>

#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "core/text/text_lookup.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "runner/player_controller.h"

namespace runner {

namespace {
// Statics are not tied to a scene, so a full reset has to drop the pointer and both flags by hand.
void ResetStatics() {
    UIControl::Static.reset();
    UIControl::isGameEnd = false;
    UIControl::isGamePause = false;
}
// Accepts an empty reference, so a scene without some window still works. It compares the object's
// own flag, which makes repeated calls free of repeated activations.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
// Unlike Show, this looks at the whole hierarchy: a window under an inactive parent does not count
// as showing.
bool Showing(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
// Writes only when the text differs, so callers may call it every frame.
void SetText(const engine::Ref<engine::Label>& l, const std::string& text) {
    if (l && l->text != text) l->text = text;
}
}  // namespace
WT_STATIC_RESET(ResetStatics);

// ---- UIControl ------------------------------------------------------------------------------------

void UIControl::Awake() {
    Static = this;
    engine::Screen::neverSleep = true;
}

// Clears what the previous run left in the statics. Without this a restart after a lost run would
// begin with isGameEnd still set, and Update would not refresh the HUD.
void UIControl::OnEnable() {
    CoinControl::isONMagetPower = false;
    isGameEnd = false;
    isGamePause = false;
}

void UIControl::Start() {
    engine::VideoAdNetwork::AddListener(this);
    listening_ = true;
    multiplierValue = float(engine::SavedPrefs::GetInt("MultiplierCount_Ingame", 1));
    Multiplier_IngameCount();
    // The best-distance banner comes 2 s into the run and goes 3 s after that, both in game time.
    bestShowAt_ = engine::Time::time + 2.0f;
    // Both banner slides are offsets from this position, so it is read once, before anything moves
    // the panel.
    if (panelunlcok) lastposition = panelunlcok->transform().localPosition();
    if (walletText) SetText(walletText, std::to_string(core::GamePrefsKey::GetGameCoins()));
}

// The listener is removed only if Start had added it. Static is cleared only while it still points
// here, because the next scene's UIControl may already have put itself there in Awake.
void UIControl::OnDestroy() {
    if (listening_) engine::VideoAdNetwork::RemoveListener(this);
    listening_ = false;
    PayRunCoins();  // a run left any other way keeps its coins too
    if (Static.get() == this) Static.reset();
}

std::string UIControl::coinsText() const { return coinsCountText ? coinsCountText->text : std::string(); }
std::string UIControl::distanceText() const {
    return distanceCountText ? distanceCountText->text : std::string();
}
bool UIControl::continueShowing() const { return Showing(continueScreen); }
bool UIControl::gameEndShowing() const { return Showing(GameEndMenuParent); }
bool UIControl::pauseShowing() const { return Showing(ResumeMenuParent); }

// Moves the run's coins to the wallet at most once, since several ways out call it. With 37 coins,
// GameEnd adds 37, and a later "Restart" and OnDestroy add nothing. inGameCoinCount is left as it
// was, because the result window still shows it.
void UIControl::PayRunCoins() {
    if (coinsPaid) return;
    coinsPaid = true;
    if (inGameCoinCount > 0) core::GamePrefsKey::AddGameCoins(inGameCoinCount);
}

// Mixes two clocks. The banners' start and end times use game time and so wait during a pause; the
// countdown, the coin's punch and the slides advance in unscaled time.
void UIControl::Update() {
    const float now = engine::Time::time;
    if (!isGameEnd && engine::Time::timeScale != 0.0f) {
        if (inGameCoinCount != CurrentCoins) {
            CurrentCoins = inGameCoinCount;
            SetText(coinsCountText, FormatCoins(CurrentCoins));
        }
        if (PlayerController::Static) inGameDistance = PlayerController::Static->sim.z;
        // The label changes only when the rounded distance does: 41.4 to 41.6 goes from 41 to 42
        // and is written, 41.6 to 41.9 is not.
        const long rounded = std::lround(inGameDistance);
        if (rounded != shownDistance) {
            shownDistance = rounded;
            SetText(distanceCountText, FormatDistance(inGameDistance));
        }
    }
    // The continue offer's countdown (real time: it runs whatever the game speed).
    if (isGameEnd && continueShowing() && !VideoAdShow) {
        countdownLeft -= engine::Time::unscaledDeltaTime;
        if (countdownText) {
            // Rounded up, so 4.2 s shows as 5 and 0 appears only when the time is over. The cap at
            // 9 keeps the index inside the digit table; a longer countdown shows 9 until it falls
            // to that.
            const int secs = std::max(0, int(std::ceil(countdownLeft)));
            static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
            SetText(countdownText, kDigits[std::min(secs, 9)]);
        }
        // The lower bound of 0.1 avoids a division by zero when countdownSeconds is 0.
        if (countdownRing)
            countdownRing->fillAmount =
                std::clamp(countdownLeft / std::max(0.1f, countdownSeconds), 0.0f, 1.0f);
        // This is UIControl's own method, not the component type of the same name. It hides the
        // offer, so the condition above fails on the next frame and the run ends once.
        if (countdownLeft <= 0.0f) GameEnd();  // "Base Layer.finish"
    }
    // The coin icon swells and settles back: with 0.25 left its scale is 1.3. Stopping at exactly
    // 0 makes the last scale exactly 1.
    if (punch_ > 0.0f && coinIcon) {
        punch_ = std::max(0.0f, punch_ - engine::Time::unscaledDeltaTime);
        coinIcon->transform().SetLocalScale(glm::vec3(1.0f + 1.2f * punch_));
    }
    // Banners.
    if (powerHideAt_ >= 0.0f && now >= powerHideAt_) {
        powerHideAt_ = -1.0f;
        Show(powerIndicator, false);
    }
    if (bestShowAt_ >= 0.0f && now >= bestShowAt_) {
        bestShowAt_ = -1.0f;
        ShowHighestIndicatorAnim();
    }
    if (bestHideAt_ >= 0.0f && now >= bestHideAt_) {
        bestHideAt_ = -1.0f;
        Show(highestScore, false);
    }
    // The distance banner: slides in from 200 to the left in 0.6 s, stays, and 3 s after it came
    // slides out the same way and hides. It keeps its resting place for the next one.
    if (panelunlcok && unlockSlide_ >= 0.0f) {
        unlockSlide_ = std::min(1.0f, unlockSlide_ + engine::Time::unscaledDeltaTime / 0.6f);
        // Fast at first, then slowing: halfway through the time k is 0.75, which leaves the panel
        // 50 from its place.
        const float k = 1.0f - (1.0f - unlockSlide_) * (1.0f - unlockSlide_);
        panelunlcok->transform().SetLocalPosition(lastposition + glm::vec3(-200.0f * (1.0f - k), 0.0f, 0.0f));
        if (unlockSlide_ >= 1.0f) unlockSlide_ = -1.0f;
    }
    if (unlockHideAt_ >= 0.0f && now >= unlockHideAt_) {
        // The way out runs the other curve, slow and then faster: at half time the panel has moved
        // 50 of the 200. Once hidden it is put back at rest.
        unlockOut_ = std::min(1.0f, unlockOut_ + engine::Time::unscaledDeltaTime / 0.6f);
        if (panelunlcok)
            panelunlcok->transform().SetLocalPosition(
                lastposition + glm::vec3(-200.0f * unlockOut_ * unlockOut_, 0.0f, 0.0f));
        if (unlockOut_ >= 1.0f) {
            unlockHideAt_ = -1.0f;
            Show(panelunlcok, false);
            if (panelunlcok) panelunlcok->transform().SetLocalPosition(lastposition);
        }
    }
    // The back key: pauses a run; elsewhere it leads out.
    if (engine::Input::GetKeyUp("escape")) {
        if (gameEndShowing())
            OnButtonClick("Home");
        else if (continueShowing() || Showing(unSufficentCoins))
            OnButtonClick("Okay");
        else if (engine::Time::timeScale != 0.0f)
            OnButtonClick("Pause");
        else
            OnButtonClick("Home");
    }
}

// The time scale is global, so a pause would carry over into the next scene if it were not lifted
// here. The load is asynchronous; callers show the loading panel first.
void UIControl::Leave(const char* scene) {
    engine::Time::timeScale = 1.0f;
    engine::SceneManager::LoadSceneAsync(scene);
}

// The single entry for all buttons, chosen by action name. A name without a branch only plays the
// click and is remembered in lastButton.
void UIControl::OnButtonClick(std::string name) {
    if (name != "LeaderBoard") core::AudioManager::PlayButtonClick();
    lastButton = name;
    if (name == "Pause") {
        engine::Time::timeScale = 0.0f;
        isGamePause = true;
        Show(HUD, false);
        Show(ResumeMenuParent, true);
    } else if (name == "Resume") {
        engine::Time::timeScale = 1.0f;
        isGamePause = false;
        Show(ResumeMenuParent, false);
        Show(HUD, true);
    } else if (name == "Restart") {
        ShowIntersAd();
        PayRunCoins();
        // Shrinks the result window to nothing without deactivating it, so only the loading panel
        // remains to be seen.
        if (GameEndMenuParent) GameEndMenuParent->transform().SetLocalScale(glm::vec3(0.0f));
        Show(continueScreen, false);
        Show(ResumeMenuParent, false);
        Show(loadingParent, true);
        Leave(core::kRunnerScene);
    } else if (name == "Home" || name == "YesBtnUnLock") {
        ShowIntersAd();
        PayRunCoins();
        Show(ResumeMenuParent, false);
        Show(loadingParent, true);
        Leave(core::kHubScene);
    } else if (name == "Okay") {
        GameEnd();
    } else if (name == "CoinContinue") {
        // Checks the saved wallet. Coins collected in this run don't help, because they are paid
        // in only when the run ends.
        if (!CanPayContinue(core::GamePrefsKey::GetGameCoins(), core::GameData::Coin_relive)) {
            // Swapping the windows also stops the countdown, which needs the offer to be showing.
            Show(continueScreen, false);
            Show(unSufficentCoins, true);
        } else {
            core::GamePrefsKey::AddGameCoins(-core::GameData::Coin_relive);
            OnRespwan();
        }
    } else if (name == "YesBtn") {
        ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get();
        // With no video ready the run ends at once instead of leaving the player on an offer that
        // cannot be met.
        if (!ads || !ads->IsRewardedVideoReady()) {
            GameEnd();
        } else {
            Show(continueScreen, false);
            // Set before the ad is requested, so that OnVideoAdFinished recognizes the result as
            // the answer to this offer however soon it arrives.
            VideoAdShow = true;
            engine::VideoAdNetwork::Show("rewardedVideo");
        }
    }
}

// ShowIntersAd can also play a video through the same network, and its result arrives here too.
// VideoAdShow tells them apart: only a video started from the continue offer may revive the runner
// or end the run. The flag is copied and cleared first, so one result is used once.
void UIControl::OnVideoAdFinished(const std::string& placement, engine::ShowResult result) {
    (void)placement;
    const bool ours = VideoAdShow;
    VideoAdShow = false;
    if (result == engine::ShowResult::Failed) engine::Log::Info("The ad did not finish due to an error.");
    if (!ours) return;
    if (result == engine::ShowResult::Finished) {
        engine::Log::Info("The ad was successfully shown.");
        OnRespwan();
    } else {
        GameEnd();  // skipped or failed: the run ends rather than leaving no panel at all
    }
}

// Opens the offer with a full countdown and fresh price and wallet labels. The music is paused and
// the HUD hidden; OnRespwan undoes both. countinueCount counts offers made, while continuesTaken
// counts those accepted.
void UIControl::ContinueScreen() {
    core::AudioManager::PauseMusic();
    isGameEnd = true;
    countdownLeft = countdownSeconds;  // "ClockAnim"
    if (continuePriceText) SetText(continuePriceText, std::to_string(core::GameData::Coin_relive));
    if (walletText) SetText(walletText, std::to_string(core::GamePrefsKey::GetGameCoins()));
    Show(continueScreen, true);
    Show(HUD, false);
    ++countinueCount;
}

// Shared by the paid and the video continue. Clearing isGameEnd lets Update refresh coins and
// distance again. Both windows are closed because the caller does not say which was open.
void UIControl::OnRespwan() {
    core::AudioManager::ResumeMusic();
    if (PlayerController::Static) PlayerController::Static->RespwanPlayer();
    Show(continueScreen, false);
    Show(unSufficentCoins, false);
    isGameEnd = false;
    isGamePause = false;
    Show(HUD, true);
    ++continuesTaken;
}

// Ends the run for good. Showing the window enables its GameEnd component, which reads the coins
// and distance from here. A second call does no harm: the coins are paid once and Show skips
// windows already in the right state.
void UIControl::GameEnd() {
    core::AudioManager::PauseMusic();
    isGameEnd = true;
    PayRunCoins();
    Show(GameEndMenuParent, true);
    Show(HUD, false);
    Show(continueScreen, false);
    Show(unSufficentCoins, false);
}

// A shorter form of GameEnd that leaves the music, the HUD and the continue windows as they are.
void UIControl::ShowGameEndMenu() {
    isGameEnd = true;
    PayRunCoins();
    Show(GameEndMenuParent, true);
}

// Prefers an interstitial, falls back to a plain video and does nothing when neither is ready.
// Callers carry on without waiting for the ad to finish.
void UIControl::ShowIntersAd() {
    ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get();
    if (!ads) return;
    if (ads->IsInterstitialReady())
        ads->ShowInterstitial();
    else if (ads->IsVideoReady())
        engine::VideoAdNetwork::Show("video");
}

void UIControl::ShowPowerIndicatorAnim(std::string_view text) {
    // Any text without "Magnet" counts as the score multiplier. Calling again while the banner is
    // up restarts its 3 s.
    const char* key =
        text.find("Magnet") != std::string::npos ? "RunnerMagnetPower" : "RunnerScoreMultiplier";
    SetText(powerUpIndicatorText, core::TextLookup::Get(key));
    Show(powerIndicator, true);
    powerHideAt_ = engine::Time::time + 3.0f;
}

void UIControl::Multiplier_IngameCount() { SetText(multiplierCountText, FormatMultiplier(multiplierValue)); }

void UIControl::ShowHighestIndicatorAnim() {
    SetText(highestScoreText, ShortestDecimal(engine::SavedPrefs::GetFloat("BestDistance", 0.0f)));
    Show(highestScore, true);
    bestHideAt_ = engine::Time::time + 3.0f;
}

// Moves the panel to the start of its slide right away, so it is not seen at rest before Update
// first moves it. unlockOut_ is reset as well, or a second banner would resume the old slide out.
void UIControl::ShowUnlockPanel() {
    if (!panelunlcok) return;
    Show(panelunlcok, true);
    unlockSlide_ = 0.0f;
    panelunlcok->transform().SetLocalPosition(lastposition + glm::vec3(-200.0f, 0.0f, 0.0f));
    unlockHideAt_ = engine::Time::time + 3.0f;
    unlockOut_ = 0.0f;
}

// Publishes fields, computed values and calls by name. "OnButtonClick" must keep its spelling,
// because the scene's buttons are wired to that string.
void UIControl::Reflect(engine::TypeBuilder<UIControl>& t) {
    t.Field("inGameCoinCount", &UIControl::inGameCoinCount);
    t.Field("inGameDistance", &UIControl::inGameDistance);
    t.Field("CurrentCoins", &UIControl::CurrentCoins);
    t.Field("countinueCount", &UIControl::countinueCount);
    t.Field("multiplierValue", &UIControl::multiplierValue);
    t.Field("VideoAdShow", &UIControl::VideoAdShow);
    t.Field("countdownLeft", &UIControl::countdownLeft);
    t.Field("countdownSeconds", &UIControl::countdownSeconds);
    t.Field("coinsPaid", &UIControl::coinsPaid);
    t.Field("continuesTaken", &UIControl::continuesTaken);
    t.Field("lastButton", &UIControl::lastButton);
    t.Get("isGameEnd", [](const UIControl&) { return UIControl::isGameEnd; });
    t.Get("isGamePause", [](const UIControl&) { return UIControl::isGamePause; });
    t.Get("continueOffer", [](const UIControl& u) { return u.continueShowing(); });
    t.Get("gameEnd", [](const UIControl& u) { return u.gameEndShowing(); });
    t.Get("paused", [](const UIControl& u) { return u.pauseShowing(); });
    t.Get("coinsText",
          [](const UIControl& u) { return u.coinsCountText ? u.coinsCountText->text : std::string(); });
    t.Get("distanceText",
          [](const UIControl& u) { return u.distanceCountText ? u.distanceCountText->text : std::string(); });
    t.Get("multiplierText", [](const UIControl& u) {
        return u.multiplierCountText ? u.multiplierCountText->text : std::string();
    });
    t.Op("OnButtonClick", &UIControl::OnButtonClick);
    t.Op("ContinueScreen", &UIControl::ContinueScreen);
    t.Op("ShowGameEndMenu", &UIControl::ShowGameEndMenu);
    t.Op("Multiplier_IngameCount", &UIControl::Multiplier_IngameCount);
    t.Op("ShowUnlockPanel", &UIControl::ShowUnlockPanel);
    t.Op("OnRespwan", &UIControl::OnRespwan);
    t.Op("GameEnd", &UIControl::GameEnd);
    t.Op("ShowIntersAd", &UIControl::ShowIntersAd);
    t.Op("CoinPunch", &UIControl::CoinPunch);
}

// ---- ProgressBar ----------------------------------------------------------------------------------

void ProgressBar::Start() {
    MagnetValue = engine::SavedPrefs::GetInt("MagnetPower", 0);
    MultiplerValue = engine::SavedPrefs::GetInt("Multiplier", 0);
    JetpackValue = engine::SavedPrefs::GetInt("Fly", 0);
    DoubleJumpValue = engine::SavedPrefs::GetInt("Jump", 0);
}

// Drains the running power-ups and mirrors them in the HUD bars. Nothing moves while the game is
// paused or without a player.
void ProgressBar::Update() {
    if (engine::Time::timeScale == 0.0f) return;
    PlayerController* p = PlayerController::Static.get();
    if (!p) return;
    const float dt = engine::Time::deltaTime;
    if (p->isMagnetIndicator) {
        // A higher level drains more slowly: level 0 loses 0.1 per second and empties a full bar
        // in 10 s, level 3 loses 0.04 and lasts 25 s. The level has to stay below 5, where the
        // drain would be 0.
        magnetFill += dt * float(5 - MagnetValue) * -0.02f;
        if (magnetFill <= 0.0f) p->switchOffMagnet();
    }
    if (p->isMultiplierIndicator) {
        multiplierFill += dt * float(5 - MultiplerValue) * -0.02f;
        if (multiplierFill <= 0.0f) p->switchOffMultiplier();
    }
    // The last step can take the fill below 0, so the shown value is clamped while the fill itself
    // is not.
    if (magnetProgressBar) magnetProgressBar->value = std::clamp(magnetFill, 0.0f, 1.0f);
    if (multiplierProgressBar) multiplierProgressBar->value = std::clamp(multiplierFill, 0.0f, 1.0f);
}

void ProgressBar::Reflect(engine::TypeBuilder<ProgressBar>& t) {
    t.Field("magnetFill", &ProgressBar::magnetFill);
    t.Field("multiplierFill", &ProgressBar::multiplierFill);
    t.Field("MagnetValue", &ProgressBar::MagnetValue);
    t.Field("MultiplerValue", &ProgressBar::MultiplerValue);
    t.Get("magnetLeft", [](const ProgressBar& b) {
        const bool on = PlayerController::Static && PlayerController::Static->isMagnetIndicator;
        return on ? b.magnetFill / (float(5 - b.MagnetValue) * 0.02f) : 0.0f;
    });
    t.Get("multiplierLeft", [](const ProgressBar& b) {
        const bool on = PlayerController::Static && PlayerController::Static->isMultiplierIndicator;
        return on ? b.multiplierFill / (float(5 - b.MultiplerValue) * 0.02f) : 0.0f;
    });
}

// ---- GameEnd --------------------------------------------------------------------------------------

void GameEnd::OnEnable() {
    // Prepares the count-up once per window, so showing it again does not restart it. shown_ is
    // set only after a UIControl is found, so an earlier enable without one does not use up the
    // chance.
    if (shown_) return;
    UIControl* ui = UIControl::Static.get();
    if (!ui) return;
    shown_ = true;
    engine::Log::Info("========Start======");
    toreachCoins = float(ui->inGameCoinCount);
    toreachDistance = ui->inGameDistance;
    const float stored = engine::SavedPrefs::GetFloat("BestDistance", 0.0f);
    // Rounding serves the display; the comparison below uses the exact value. With 120.4 stored
    // and 120.6 run, the label starts at 120, the run is a new best and the label ends at 121.
    toreachBestScore = std::round(stored);
    ValueForBestScore = toreachBestScore;
    if (stored < ui->inGameDistance) {
        newBest = true;
        if (newBestScore_Image) newBestScore_Image->SetActive(true);
        toreachBestScore = ui->inGameDistance;
        // Saved immediately, so leaving during the count-up does not lose the record.
        engine::SavedPrefs::SetFloat("BestDistance", ui->inGameDistance);
    } else if (newBestScore_Image) {
        newBestScore_Image->SetActive(false);
    }
    SetText(bestScore, std::to_string(long(std::lround(ValueForBestScore))));
    if (buttonGroup) buttonGroup->SetActive(false);
    SetText(finalCoins, "0");
    SetText(finalScore, "0");
    valueForCoins = valueForDistance = 0.0f;
    currentState = endMenuStates::DistanceCount;
}

// Steps through the states in order: distance, coins, best, buttons, then rest. Each frame closes
// a fifth of the remaining gap, so a distance of 100 shows 20, 36, 49 and so on, and is within 1
// after 21 frames. The final value is then written exactly. A target of 0 is done in its first
// frame.
void GameEnd::Update() {
    switch (currentState) {
        case endMenuStates::DistanceCount:
            valueForDistance += (toreachDistance - valueForDistance) * 0.2f;
            SetText(finalScore, std::to_string(long(std::lround(valueForDistance))));
            if (std::fabs(toreachDistance - valueForDistance) < 1.0f) {
                SetText(finalScore, std::to_string(long(std::lround(toreachDistance))));
                currentState = endMenuStates::coinCount;
            }
            break;
        case endMenuStates::coinCount:
            valueForCoins += (toreachCoins - valueForCoins) * 0.2f;
            SetText(finalCoins, std::to_string(long(std::lround(valueForCoins))));
            if (std::fabs(toreachCoins - valueForCoins) < 1.0f) {
                SetText(finalCoins, std::to_string(long(std::lround(toreachCoins))));
                currentState = endMenuStates::BestScoreCount;
            }
            break;
        case endMenuStates::BestScoreCount:
            SetText(bestScore, std::to_string(long(std::lround(toreachBestScore))));
            currentState = endMenuStates::showButtons;
            break;
        case endMenuStates::showButtons:
            if (buttonGroup) buttonGroup->SetActive(true);
            currentState = endMenuStates::none;
            break;
        case endMenuStates::none:
            break;
    }
}

void GameEnd::ShowAds() {
    if (UIControl::Static) UIControl::Static->ShowIntersAd();
}

void GameEnd::Reflect(engine::TypeBuilder<GameEnd>& t) {
    t.Field("currentState", &GameEnd::currentState);
    t.Field("newBest", &GameEnd::newBest);
    t.Field("toreachDistance", &GameEnd::toreachDistance);
    t.Field("toreachCoins", &GameEnd::toreachCoins);
    t.Field("toreachBestScore", &GameEnd::toreachBestScore);
    t.Op("ShowAds", &GameEnd::ShowAds);
}

// ---- Tutorials ------------------------------------------------------------------------------------

void Tutorials::OnEnable() {
    Show(tutorialParent, true);
    // Clears swipes made earlier, so that an old one cannot complete the first step.
    if (InputController* in = InputController::Static.get())
        in->swipeUp = in->swipeDown = in->swipeLeft = in->swipeRight = false;
    const int shown = engine::SavedPrefs::GetInt("tutorials", 0);
    if (!TutorialShows(shown)) {
        SetText(swipeInfo, "");
        EndTutorial();
        return;
    }
    showing = true;
    Show(hud, false);
    Show(swipeLeft_Obj, true);
    Show(swiperight_Obj, false);
    Show(swipeUp_Obj, false);
    SetText(swipeInfo, core::TextLookup::Get("RunnerSwipeToMove"));
    // Counted when the lesson starts, not when it is finished, so a lesson broken off counts too.
    engine::SavedPrefs::SetInt("tutorials", shown + 1);
    waitLeft = true;
    waitRight = waitUp = false;
}

// Also used when the lesson is not due. It brings back the HUD and disables the component, so
// Update no longer runs.
void Tutorials::EndTutorial() {
    showing = false;
    waitLeft = waitRight = waitUp = false;
    Show(hud, true);
    Show(tutorialParent, false);
    SetEnabled(false);
}

// Waits for left, then right, then up. Each step clears the swipe flag it used, and the else-if
// chain lets at most one step pass per frame. The lesson only watches the flags; it does not move
// the runner.
void Tutorials::Update() {
    if (!showing) return;
    InputController* in = InputController::Static.get();
    if (!in) return;
    if (waitLeft && in->swipeLeft) {
        in->swipeLeft = false;
        waitLeft = false;
        waitRight = true;
        Show(swipeLeft_Obj, false);
        Show(swiperight_Obj, true);
        SetText(swipeInfo, core::TextLookup::Get("RunnerSwipeToMove"));
    } else if (waitRight && in->swipeRight) {
        in->swipeRight = false;
        waitRight = false;
        waitUp = true;
        Show(swiperight_Obj, false);
        Show(swipeUp_Obj, true);
        SetText(swipeInfo, core::TextLookup::Get("RunnerSwipeUpToJump"));
    } else if (waitUp && in->swipeUp) {
        in->swipeUp = false;
        EndTutorial();
    }
}

void Tutorials::Reflect(engine::TypeBuilder<Tutorials>& t) {
    t.Field("showing", &Tutorials::showing);
    t.Field("waitLeft", &Tutorials::waitLeft);
    t.Field("waitRight", &Tutorials::waitRight);
    t.Field("waitUp", &Tutorials::waitUp);
    t.Op("EndTutorial", &Tutorials::EndTutorial);
}

}  // namespace runner
