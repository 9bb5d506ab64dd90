// The runner's HUD (UIControl): coins and distance, the multiplier label and the power-up bars
// (ProgressBar), the banners, the pause menu, the continue offer after a crash (pay coins or watch
// a rewarded video, with a countdown), the not-enough-coins window, the game-end screen (GameEnd,
// a count-up of distance, coins and best distance) and the swipe tutorial of the first two runs
// (Tutorials).
//
// Leaving keeps the run's coins: "Home", "Restart" and the distance banner's "YesBtnUnLock" all
// pay the run's coins into the wallet first (a run's coins are never thrown away). The back key
// pauses a run; on the pause menu, the continue offer and the game-end screen it leads out
// (home with the coins, or declining the continue).
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/net/video_ad_network.h"
#include "engine/object/game_object.h"

namespace engine {
class Image;
class Label;
class ProgressBar;
}  // namespace engine

namespace runner {

class ProgressBar;

class UIControl : public engine::Component, public engine::VideoAdListener {
    WT_COMPONENT(UIControl)
public:
    static inline engine::Ref<UIControl> Static;
    static inline bool isGameEnd = false;
    static inline bool isGamePause = false;
    static constexpr float kCountdown = 5.0f;  // the continue offer's clock, seconds

    engine::Ref<engine::GameObject> ResumeMenuParent, GameEndMenuParent, HUD, continueScreen, loadingParent,
        unSufficentCoins, coinIcon, magnetIndicator, multiplierIndicator, panelunlcok, powerIndicator,
        highestScore;
    engine::Ref<engine::Label> coinsCountText, distanceCountText, multiplierCountText, powerUpIndicatorText,
        highestScoreText, countdownText, continuePriceText, walletText;
    engine::Ref<engine::Image> countdownRing;
    engine::Ref<ProgressBar> progressBarScript;
    int inGameCoinCount = 0;
    float inGameDistance = 0.0f;
    int CurrentCoins = -1;
    long shownDistance = -1;
    glm::vec3 lastposition{0.0f};
    int countinueCount = 1;
    float multiplierValue = 1.0f;
    bool VideoAdShow = false;
    float countdownSeconds = kCountdown;  // how long the continue offer waits; set per scene
    float countdownLeft = 0.0f;           // the continue offer's clock ("ClockAnim" ... "Base Layer.finish")
    bool coinsPaid = false;               // the run's coins went into the wallet
    int continuesTaken = 0;
    std::string lastButton;

    void OnButtonClick(std::string name);
    void ContinueScreen();
    void ShowGameEndMenu();
    void ShowPowerIndicatorAnim(std::string_view text);
    void Multiplier_IngameCount();
    void ShowUnlockPanel();
    void ShowHighestIndicatorAnim();
    void OnRespwan();
    void GameEnd();
    void ShowIntersAd();
    // The coins of the run into the wallet, once.
    void PayRunCoins();
    void CoinPunch() { punch_ = 0.2f; }  // "coinPunch" on the coin icon

    std::string coinsText() const;
    std::string distanceText() const;
    bool continueShowing() const;
    bool gameEndShowing() const;
    bool pauseShowing() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnVideoAdFinished(const std::string& placement, engine::ShowResult result) override;
    static void Reflect(engine::TypeBuilder<UIControl>& t);

private:
    void Leave(const char* scene);
    float powerHideAt_ = -1.0f, bestHideAt_ = -1.0f, bestShowAt_ = -1.0f, unlockHideAt_ = -1.0f;
    float unlockSlide_ = -1.0f;  // 0..1 while sliding in
    float unlockOut_ = 0.0f;     // 0..1 while sliding out
    bool listening_ = false;
    float punch_ = 0.0f;
};

// The magnet and multiplier bars.
class ProgressBar : public engine::Component {
    WT_COMPONENT(ProgressBar)
public:
    engine::Ref<engine::ProgressBar> magnetProgressBar, multiplierProgressBar;
    float magnetFill = 1.0f, multiplierFill = 1.0f;
    int MagnetValue = 0, MultiplerValue = 0, JetpackValue = 0, DoubleJumpValue = 0;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<ProgressBar>& t);
};

enum class endMenuStates : int {
    coinCount = 0,
    DistanceCount = 1,
    BestScoreCount = 2,
    showButtons = 3,
    none = 4
};

class GameEnd : public engine::Component {
    WT_COMPONENT(GameEnd)
public:
    float toreachDistance = 0, valueForDistance = 0, toreachCoins = 0, valueForCoins = 0,
          toreachBestScore = 0, ValueForBestScore = 0;
    engine::Ref<engine::Label> finalScore, finalCoins, bestScore;
    engine::Ref<engine::GameObject> newBestScore_Image, buttonGroup;
    endMenuStates currentState = endMenuStates::none;
    bool newBest = false;

    void OnEnable() override;
    void Update() override;
    void ShowAds();
    static void Reflect(engine::TypeBuilder<GameEnd>& t);

private:
    bool shown_ = false;
};

class Tutorials : public engine::Component {
    WT_COMPONENT(Tutorials)
public:
    engine::Ref<engine::Label> swipeInfo;
    engine::Ref<engine::GameObject> tutorialParent, hud, swipeUp_Obj, swiperight_Obj, swipeLeft_Obj;
    bool waitLeft = false, waitRight = false, waitUp = false;
    bool showing = false;

    void EndTutorial();
    void OnEnable() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<Tutorials>& t);
};

}  // namespace runner
