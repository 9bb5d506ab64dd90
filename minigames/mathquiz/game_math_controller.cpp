#include "minigames/mathquiz/game_math_controller.h"

#include <array>

#include "core/state/game_prefs_key.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "minigames/mathquiz/quiz_rules.h"
#include "minigames/mathquiz/sound_controller.h"
#include "minigames/selector/exit_convention.h"

namespace mathquiz {

using engine::GameObject;
using engine::Ref;

namespace {
void SetLabel(const Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->SetText(text);
}
void SetLabel(const Ref<engine::Label>& label, int value) { SetLabel(label, std::to_string(value)); }
SoundController* Sound() { return SoundController::sound.get(); }
}  // namespace

// ---- bound operations ----------------------------------------------------------------------------

void GameMathController::StartPlay() {
    Show(gameWindow);
    Hide(failWindow);
    Hide(menuWindow);
    isPlaying = true;
    inMenu = false;
    SetBar(1.0f);
    score = 0;
    coin = 0;
    currentLevel = 1;
    bestScore = engine::SavedPrefs::GetInt(kBestScoreKey, 0);
    ShowNumbers();
    Generate();
    engine::InvokeAll(onStartPlay);
}

void GameMathController::CheckAnswer(int asnwerID) {
    const float now = engine::Time::time;
    const bool right = now - lastTime > kDoublePressSeconds && asnwerID == trueID;
    lastTime = now;
    if (right)
        RightAnswer();
    else
        WrongAnswer();
}

void GameMathController::gotoMenu() {
    isPlaying = false;
    inMenu = true;
    Hide(gameWindow);
    Hide(failWindow);
    Show(menuWindow);
}

void GameMathController::ButtonIsExitGame() {
    if (inMenu || windowShowing(failWindow)) {
        BackTOSelectGameScene();
        return;
    }
    isPlaying = false;
    Show(isexitWindow);
}

void GameMathController::ButtonYes() {
    Hide(isexitWindow);
    GameOver();
}

void GameMathController::ButtonNo() {
    isPlaying = true;
    Hide(isexitWindow);
}

void GameMathController::BackTOSelectGameScene() {
    // The coins of this visit were paid at game over. Through the ads manager's interstitial when
    // there is one, else straight to "LittleGameSelector".
    minigames::ReturnToSelector();
}

void GameMathController::goToUrl(std::string url) {
    engine::Log::Info("GameMathController: open " + url);
    lastUrl = std::move(url);
}

void GameMathController::Generate() {
    const Question q = DrawQuestion(currentLevel);
    tempAnswers.assign(q.candidates.begin(), q.candidates.end());
    SetLabel(expression, QuestionText(q));

    // The right answer on a random button; the others, in button order, each take one of the
    // wrong candidates left, drawn at random.
    trueID = engine::Random::Range(0, kAnswerCount);
    std::array<float, 3> wrong = {q.candidates[1], q.candidates[2], q.candidates[3]};
    int left = int(wrong.size());
    for (int i = 0; i < kAnswerCount; ++i) {
        float value = q.answer();
        if (i != trueID) {
            const int k = engine::Random::Range(0, left);
            value = wrong[size_t(k)];
            for (int j = k; j + 1 < left; ++j) wrong[size_t(j)] = wrong[size_t(j + 1)];
            --left;
        }
        if (i >= int(answers.size())) continue;
        if (engine::Label* label = answers[size_t(i)].get()) {
            label->SetText(AnswerText(value));
            label->fontSize = AnswerFontSize(label->text);
        }
    }

    // The buttons in a random order; the k-th of that order takes colour k.
    std::array<int, kAnswerCount> order = {0, 1, 2, 3};
    int remaining = kAnswerCount;
    for (int k = 0; k < kAnswerCount; ++k) {
        const int pick = engine::Random::Range(0, remaining);
        const int button = order[size_t(pick)];
        for (int j = pick; j + 1 < remaining; ++j) order[size_t(j)] = order[size_t(j + 1)];
        --remaining;
        if (button >= int(answers.size()) || k >= int(randomColors.size())) continue;
        engine::Label* label = answers[size_t(button)].get();
        engine::Transform* parent = label ? label->transform().parent() : nullptr;
        if (engine::Image* image = parent ? parent->gameObject()->GetComponent<engine::Image>() : nullptr)
            image->color = randomColors[size_t(k)];
    }
}

// ---- the frame -----------------------------------------------------------------------------------

void GameMathController::Awake() {
    if (!tickSource) tickSource = GetComponent<engine::AudioSource>();
}

void GameMathController::Start() {
    Show(menuWindow);
    Hide(gameWindow);
    Hide(failWindow);
    SetBar(bar);
}

void GameMathController::Update() {
    if (isPlaying) {
        const float dt = engine::Time::deltaTime;
        SetBar(bar - dt / kBarSeconds);
        if (bar <= 0.0f) GameOver();
        timer += dt;
        if (timer > bar + kTickSpacing) {
            if (engine::AudioSource* tick = tickSource.get()) tick->Play();
            ++ticks;
            timer = 0.0f;
        }
    }
    // The back key; not while a full-screen ad holds the screen.
    if (!engine::UI::inputBlocked && engine::Input::GetKeyDown("escape")) ButtonIsExitGame();
}

// ---- the pieces ----------------------------------------------------------------------------------

void GameMathController::RightAnswer() {
    const int L = currentLevel;
    SetBar(bar + RightAnswerGain(L));
    score += 10 * L;
    coin += 1;
    SetLabel(scoreValue, score);
    SetLabel(coinValue, coin);
    if (score >= bestScore) {
        // Sounds on every right answer while the player is at or above the best.
        bestScore = score;
        engine::SavedPrefs::SetInt(kBestScoreKey, bestScore);
        if (SoundController* s = Sound()) s->playbestScore();
        SetLabel(bestScoreValue, bestScore);
        SetLabel(ResultHigthScoreValue, bestScore);
    }
    if (score >= LevelThreshold(L)) {
        currentLevel = L + 1;
        if (SoundController* s = Sound()) s->playlevelUp();
        SetLabel(levelValue, currentLevel);
    }
    engine::InvokeAll(onRightAnswer);
    Generate();
}

void GameMathController::WrongAnswer() {
    SetBar(bar - kWrongAnswerCost);
    if (SoundController* s = Sound()) s->playWrong();
    engine::InvokeAll(onWrongAnswer);
}

void GameMathController::GameOver() {
    Hide(gameWindow);
    Show(failWindow);
    isPlaying = false;
    SetLabel(ResultScoreValue, score);
    SetLabel(ResultCoinValue, coin);
    core::GamePrefsKey::AddGameCoins(coin);
    if (SoundController* s = Sound()) s->playGameOver();
    engine::InvokeAll(onGameOver);
}

void GameMathController::SetBar(float value) {
    bar = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    if (engine::ProgressBar* b = slider.get()) b->value = bar;
}

void GameMathController::ShowNumbers() {
    SetLabel(scoreValue, score);
    SetLabel(coinValue, coin);
    SetLabel(bestScoreValue, bestScore);
    SetLabel(ResultScoreValue, score);
    SetLabel(ResultCoinValue, coin);
    SetLabel(ResultHigthScoreValue, bestScore);
    SetLabel(levelValue, currentLevel);
}

void GameMathController::Show(const Ref<GameObject>& window) {
    GameObject* w = window.get();
    if (!w || w->activeSelf()) return;
    w->SetActive(true);
    if (auto* open = w->GetComponentInChildren<engine::TweenScale>()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}

void GameMathController::Hide(const Ref<GameObject>& window) {
    if (GameObject* w = window.get()) w->SetActive(false);
}

bool GameMathController::windowShowing(const Ref<GameObject>& window) const {
    return window && window->activeSelf();
}

std::string GameMathController::questionText() const {
    const engine::Label* l = expression.get();
    return l ? l->text : std::string();
}

std::vector<std::string> GameMathController::answerTexts() const {
    std::vector<std::string> out;
    for (const auto& ref : answers) out.push_back(ref ? ref->text : std::string());
    return out;
}

void GameMathController::Reflect(engine::TypeBuilder<GameMathController>& t) {
    t.Op("StartPlay", &GameMathController::StartPlay);
    t.Op("CheckAnswer", &GameMathController::CheckAnswer);
    t.Op("gotoMenu", &GameMathController::gotoMenu);
    t.Op("ButtonIsExitGame", &GameMathController::ButtonIsExitGame);
    t.Op("ButtonYes", &GameMathController::ButtonYes);
    t.Op("ButtonNo", &GameMathController::ButtonNo);
    t.Op("BackTOSelectGameScene", &GameMathController::BackTOSelectGameScene);
    t.Op("goToUrl", &GameMathController::goToUrl);
    t.Op("Generate", &GameMathController::Generate);
    t.Field("currentLevel", &GameMathController::currentLevel);
    t.Field("level", &GameMathController::currentLevel);
    t.Field("score", &GameMathController::score);
    t.Field("coin", &GameMathController::coin);
    t.Field("bestScore", &GameMathController::bestScore);
    t.Field("bar", &GameMathController::bar);
    t.Field("trueID", &GameMathController::trueID);
    t.Field("isPlaying", &GameMathController::isPlaying);
    t.Field("inMenu", &GameMathController::inMenu);
    t.Field("timer", &GameMathController::timer);
    t.Field("lastTime", &GameMathController::lastTime);
    t.Field("ticks", &GameMathController::ticks);
    t.Field("lastUrl", &GameMathController::lastUrl);
    t.Get("question", [](const GameMathController& c) { return c.questionText(); });
    t.Get("answers", [](const GameMathController& c) { return c.answerTexts(); });
    t.Get("tempAnswers", [](const GameMathController& c) { return c.tempAnswers; });
    t.Get("rightAnswer", [](const GameMathController& c) {
        return c.tempAnswers.empty() ? std::string() : AnswerText(c.tempAnswers[0]);
    });
    t.Get("answerFontSizes", [](const GameMathController& c) {
        std::vector<float> sizes;
        for (const auto& ref : c.answers) sizes.push_back(ref ? ref->fontSize : 0.0f);
        return sizes;
    });
    t.Get("menuShowing", [](const GameMathController& c) { return c.windowShowing(c.menuWindow); });
    t.Get("gameShowing", [](const GameMathController& c) { return c.windowShowing(c.gameWindow); });
    t.Get("resultShowing", [](const GameMathController& c) { return c.windowShowing(c.failWindow); });
    t.Get("exitShowing", [](const GameMathController& c) { return c.windowShowing(c.isexitWindow); });
}

}  // namespace mathquiz
