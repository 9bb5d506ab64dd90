// GameBreakManager: the brick breaker's scene controller.
//
// States NotStarted -> Playing -> Completed | Failed. A press on the board (not on the interface)
// launches every ball and starts play; the game is complete when every block is gone and failed
// when no ball is left (both tested each frame, failure first, so the last block and the last ball
// gone in the same frame end Completed after passing through Failed). Blocks score through
// SetScore with the application-wide combo (`is_touched`, `touch_count`: 5, 5, 10, 15, ...), which
// only the particle burst on the paddle resets. Power-up drops earn a coin each; the coins of a
// completed game (a cleared board or a confirmed exit) go into the wallet once; a failed game pays
// nothing. The best score is written under "GameBreakBestScore" the moment it is reached.
//
// Back key: with the result panel showing it leaves at once (straight to the selector, no ad);
// otherwise, in NotStarted or Playing, the yes/no panel opens and time stops (scale 0). Yes ends
// the game as Completed (coins paid); No waits in NotStarted with time stopped until the next press
// on the board relaunches the balls. While the game is held so, a running slow motion leaves the
// time scale alone (see ChangeSpeed).
//
// Boards: the board played is the stored "GameBreakBoard" (0..4); clearing it stores the next one
// (after the fifth, the first again). The scene builds the board's blocks before this starts.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "minigames/breaker/breaker_rules.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace breaker {

class Block;
class Ball;

class GameBreakManager : public engine::Component {
    WT_COMPONENT(GameBreakManager)
public:
    static constexpr const char* kBestScoreKey = "GameBreakBestScore";

    static inline engine::Ref<GameBreakManager> instance;

    engine::Ref<engine::Label> FeedbackText;
    std::string GameNotStartedText, GameCompletedText, GameFailedText;
    engine::AudioClipPtr StartSound, FailedSound;
    GameState currentState = GameState::NotStarted;
    std::vector<engine::Ref<Block>> allBlocks;
    std::vector<engine::Ref<Ball>> allBalls;
    engine::Ref<engine::GameObject> _objresult, _objmain, _objissure;
    engine::Ref<engine::Label> label_score, label_best_score, label_coin;
    engine::Ref<engine::Label> win_you_score, win_you_coin, win_best_score;
    int coin = 0;
    int score = 0;
    int best_score = 0;
    static inline bool is_touched = false;
    static inline int touch_count = 0;

    // Ours beside the above.
    engine::Ref<engine::Label> resultTitle;  // the result panel's title: the state's text
    engine::Ref<engine::AudioSource> source;  // plays the two state sounds (found on the object)
    engine::Ref<engine::GameObject> slowBadge;  // shown on the HUD while a slow motion runs
    int boardIndex = 0;                       // the board being played (0..4)
    bool coinsPaid = false;                   // this visit's coins went into the wallet
    int failureSteps = 0;                     // failure steps run (for inspection)

    bool IsMouseOverUI() const;
    // The game is held: the exit confirmation is open, play waits (time stopped) for the next
    // press after "no", or "yes" ended it with time stopped. A slow motion leaves the time scale
    // alone meanwhile.
    bool IsHeld() const;
    bool ExitPanelShowing() const;
    bool ResultShowing() const;
    int BlocksLeft() const;
    int BallsLeft() const;

    void SwitchTo(GameState newState);
    void SwitchToState(int newState) { SwitchTo(GameState(newState < 0 || newState > 3 ? 0 : newState)); }
    void SetScore(int num);
    void SetCoin(int num);
    void Restart();
    void ButtonIsExitGame();
    void ButtonYes();
    void ButtonNo();
    void BackTOSelectGameScene();
    void ExitLittleGame();
    // Starts play as a press on the board does: launches every remaining ball of allBalls
    // (towards the pointer when `towardsPointer`, else in a random upward direction).
    void LaunchAll(bool towardsPointer);
    // Headless play: adds the autopilot (the paddle follows the ball) and the tunnelling watch to
    // this object (breaker_autopilot.h).
    void StartAutoplay();
    // Drops a power-up (PowerUpKind as int: 1 grow, 2 shrink, 3 slow motion, 4 extra ball) from the
    // middle of the board, as a block would (for the automation driver).
    void DropPowerUp(int kind);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<GameBreakManager>& t);
    static void ResetStatics();

private:
    void FailureStep();
    void ShowNumbers();
    void Play(const engine::AudioClipPtr& clip);
    bool waitingAfterNo_ = false;
    bool stoppedByExit_ = false;
    int closedToken_ = 0;
};

}  // namespace breaker
