#include "minigames/memory/game_memeoy_controller.h"

#include <algorithm>
#include <cmath>

#include "ads/mobile_ads_manager.h"
#include "core/state/game_prefs_key.h"
#include "engine/audio/audio_source.h"
#include "engine/flow/coroutine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/memory/card_properties.h"
#include "minigames/memory/memory_rules.h"
#include "minigames/selector/exit_convention.h"

namespace memory {

using engine::GameObject;
using engine::Ref;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTurnCheckDelay = 0.1f;
constexpr float kCelebrateSeconds = 0.4f;

int DrawWithEngineRandom(int bound, void*) { return engine::Random::Range(0, bound); }

void SetLabel(const Ref<engine::Label>& label, int value) {
    if (engine::Label* l = label.get()) l->SetText(std::to_string(value));
}

GameObject* Child(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

void SetImage(GameObject* parent, const char* child, const std::string& sprite) {
    if (GameObject* o = Child(parent, child))
        if (auto* img = o->GetComponent<engine::Image>()) img->sprite = sprite;
}

void SetShown(GameObject* obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

}  // namespace

// ---- bound operations ----------------------------------------------------------------------------

void GameMemeoyController::RestartGame() { InitData(); }

void GameMemeoyController::ButtonIsExitGame() {
    if (windowShowing(gameover)) {
        BackTOSelectGameScene();
        return;
    }
    // The continue offer stands for a finished game: the back key declines it (the game-over
    // panel shows) instead of opening a yes/no panel whose "no" would play on with no turns.
    if (windowShowing(gameads)) {
        CloseGameAds();
        return;
    }
    // A second back key while the question is open answers it: the game ends (its result
    // shows, and the next back key leaves), so the back key alone always gets the player out.
    if (windowShowing(gameisexit)) {
        ButtonYes();
        return;
    }
    Show(gameisexit);
    is_gameover = true;  // input held while the panel is open
}

void GameMemeoyController::ButtonYes() {
    Hide(gameisexit);
    GameOver();
}

void GameMemeoyController::ButtonNo() {
    Hide(gameisexit);
    is_gameover = false;
}

void GameMemeoyController::CloseGameAds() {
    Hide(gamemain);
    Hide(gameads);
    ShowResult();
    Show(gameover);
}

void GameMemeoyController::ShowRewardedAd() {
    ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get();
    if (!ads || !ads->IsRewardedVideoReady()) return;
    VideoAdShow = true;
    engine::VideoAdNetwork::Show(engine::kRewardedVideoPlacement);
}

void GameMemeoyController::BackTOSelectGameScene() {
    // The coins were paid at game over.
    minigames::ReturnToSelector();
}

void GameMemeoyController::ClickCard(int k) {
    if (isDealing || is_gameover || isUncovering || uncoveredCards > 1) return;
    if (k < 0 || k >= deckCards) return;
    CardProperties* card = Card(k);
    if (!card || card->Selected || card->Solved) return;
    selectedCards[uncoveredCards] = k;
    card->Selected = true;
    ++uncoveredCards;
    StartCoroutine(Flip(k, true, uncoveredCards == 2));
}

// ---- the frame -----------------------------------------------------------------------------------

void GameMemeoyController::Awake() {
    if (!source) source = GetComponent<engine::AudioSource>();
}

void GameMemeoyController::Start() {
    engine::VideoAdNetwork::AddListener(this);
    listening_ = true;
    InitData();
}

void GameMemeoyController::Update() {
    if (!engine::UI::inputBlocked && engine::Input::GetKeyDown("escape")) ButtonIsExitGame();
}

void GameMemeoyController::OnDestroy() {
    if (listening_) engine::VideoAdNetwork::RemoveListener(this);
    listening_ = false;
}

void GameMemeoyController::OnVideoAdFinished(const std::string& placement, engine::ShowResult result) {
    (void)placement;  // any placement: the flag tells whether this game started it
    if (result == engine::ShowResult::Failed) {
        engine::Log::Warning(kAdFailedWarning);
    } else if (result == engine::ShowResult::Finished && VideoAdShow) {
        engine::Log::Info(kAdShownInfo);
        RewardContinueGame();
    }
    VideoAdShow = false;
}

// ---- the pieces ----------------------------------------------------------------------------------

void GameMemeoyController::InitData() {
    StopAllCoroutines();
    coin = 0;
    paidCoin = 0;
    score = 0;
    bestscore = engine::SavedPrefs::GetInt(kBestScoreKey, 0);
    step = maxstep = 0;
    is_gameover = false;
    isUncovering = false;
    Show(gamemain);
    Hide(gameover);
    Hide(gameads);
    Hide(gameisexit);
    ShowNumbers();
    CreateDeck();
}

void GameMemeoyController::CreateDeck() {
    // 1. Progression and turns.
    const Progression p = NextDeck({pairCount, level_add});
    pairCount = p.pairCount;
    level_add = p.levelAdd;
    step = maxstep = TurnAllowance(pairCount);
    ++deckNumber;
    ShowStep();

    // 2. A clean table.
    isDealing = true;
    uncoveredCards = 0;
    selectedCards[0] = selectedCards[1] = -1;

    // 3. The back and the faces.
    chosenCardsBack = spriteCardsBack.empty() ? 0 : engine::Random::Range(0, int(spriteCardsBack.size()));
    const int faceCount = int(spriteCardsFront.size());
    chosenCardsFront = ChooseFaces(pairCount, faceCount, DrawWithEngineRandom, nullptr);

    // 4. Pairs.
    const std::vector<int> list = DealPairs(pairCount, DrawWithEngineRandom, nullptr);
    deckCards = std::min(int(list.size()), int(cards.size()));

    // 5-7. The grid, fitted into the table and centred on it.
    const GridSize grid = GridFor(deckCards);
    glm::vec2 area{1000.0f, 520.0f};
    if (GameObject* t = table.get())
        if (auto* w = t->GetComponent<engine::Widget>()) area = w->sizeDelta;
    const float pad = float(cardsPadding);
    const float gridW =
        float(grid.columns) * cardPixels.x + float(grid.columns - 1) * pad + std::abs(shadowOffsetX);
    const float gridH =
        float(grid.rows) * cardPixels.y + float(grid.rows - 1) * pad + std::abs(shadowOffsetY);
    cardScale = std::min({maxCardScale, area.x / std::max(gridW, 1.0f), area.y / std::max(gridH, 1.0f)});
    shadOffsetX = shadowOffsetX * cardScale;
    shadOffsetY = shadowOffsetY * cardScale;
    const glm::vec2 size = CardSize();
    const glm::vec2 pitch = (cardPixels + pad) * cardScale;
    if (GameObject* f = felt.get())
        if (auto* w = f->GetComponent<engine::Widget>())
            w->sizeDelta = glm::vec2(float(grid.columns) * pitch.x, float(grid.rows) * pitch.y) + 44.0f;
    dealFrom_ = {-area.x * 0.5f - size.x, -area.y * 0.5f - 2.0f * size.y};  // off the table's corner

    const std::string back =
        spriteCardsBack.empty() ? std::string() : spriteCardsBack[std::size_t(chosenCardsBack)];
    for (int k = 0; k < int(cards.size()); ++k) {
        GameObject* obj = cards[std::size_t(k)].get();
        GameObject* sh = k < int(shadows.size()) ? shadows[std::size_t(k)].get() : nullptr;
        const bool used = k < deckCards;
        SetShown(obj, used);
        SetShown(sh, used && shadow);
        if (!used || !obj) continue;
        const Cell cell = CellOf(k, deckCards);
        destinations_[k] = {(float(cell.column) - float(grid.columns - 1) * 0.5f) * pitch.x,
                            (float(cell.row) - float(grid.rows - 1) * 0.5f) * pitch.y};
        auto* props = obj->GetComponent<CardProperties>();
        props->Pair = list[std::size_t(k)];
        props->Solved = props->Selected = false;
        props->index = k;
        const int faceIndex = chosenCardsFront.empty() ? 0 : chosenCardsFront[std::size_t(props->Pair)];
        props->face = faceIndex < faceCount ? spriteCardsFront[std::size_t(faceIndex)] : std::string();
        SetImage(obj, "CardFront", props->face);
        SetImage(obj, "CardBack", back);
        SetShown(Child(obj, "Glow"), false);
        SetShown(Child(obj, "Miss"), false);
        if (auto* w = obj->GetComponent<engine::Widget>()) w->sizeDelta = size;
        if (sh)
            if (auto* w = sh->GetComponent<engine::Widget>()) w->sizeDelta = size;
        SetAngle(k, 0.0f);
        PlaceCard(k, dealFrom_);
    }

    // 8. Deal.
    StartCoroutine(Deal());
}

void GameMemeoyController::GameOver() {
    is_gameover = true;
    ++gameOvers;
    // A last turn that resolves while the exit question is open ends the game under it: the
    // question goes (its "no" would otherwise resume a game with no turns left).
    Hide(gameisexit);
    Hide(gamemain);
    ads::MobileAdsManager* ads = ads::MobileAdsManager::Instance.get();
    if (ads && ads->IsRewardedVideoReady()) {
        Show(gameads);
        Hide(gameover);
    } else {
        ShowResult();
        Show(gameover);
        Hide(gameads);
    }
    // Only what has not been paid yet: a continued game lost again pays what it added since.
    const int due = coin - paidCoin;
    if (due > 0) core::GamePrefsKey::AddGameCoins(due);
    paidCoin = coin;
}

void GameMemeoyController::RewardContinueGame() {
    is_gameover = false;
    step = maxstep;
    ++continues;
    ShowStep();
    Show(gamemain);
    Hide(gameover);
    Hide(gameads);
}

CardProperties* GameMemeoyController::Card(int k) const {
    if (k < 0 || k >= int(cards.size())) return nullptr;
    GameObject* obj = cards[std::size_t(k)].get();
    return obj ? obj->GetComponent<CardProperties>() : nullptr;
}

bool GameMemeoyController::windowShowing(const Ref<GameObject>& window) const {
    return window && window->activeSelf();
}

engine::Coroutine GameMemeoyController::Deal() {
    for (int k = 0; k < deckCards; ++k) {
        Play(soundDealCard, 0.6f);
        float t = 0.0f;
        for (;;) {
            t = std::min(1.0f, t + engine::Time::deltaTime * dealTime);
            const glm::vec2 to = destinations_[k];
            // Eased for the eye; the time a card travels is the linear one.
            const float e = 1.0f - (1.0f - t) * (1.0f - t);
            PlaceCard(k, dealFrom_ + (to - dealFrom_) * e);
            if (t >= 1.0f) break;
            co_await engine::NextFrame();
        }
        co_await engine::NextFrame();
    }
    isDealing = false;
}

engine::Coroutine GameMemeoyController::Flip(int k, bool faceUp, bool resolvesTurn) {
    isUncovering = true;
    Play(soundUncoverCard);
    float t = 0.0f;
    const float from = faceUp ? 0.0f : 180.0f;
    for (;;) {
        t = std::min(1.0f, t + engine::Time::deltaTime * uncoverTime);
        SetAngle(k, from + 180.0f * t);
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }

    if (resolvesTurn) {
        const int a = selectedCards[0], b = selectedCards[1];
        CardProperties* ca = Card(a);
        CardProperties* cb = Card(b);
        if (ca && cb && ca->Pair == cb->Pair) {
            Play(soundFoundPair);
            ca->Solved = cb->Solved = true;
            ++matches;
            StartCoroutine(Celebrate(a, b));
        } else {
            Play(soundNoPair);
            ++misses;
            StartCoroutine(Shake(a, b));
            co_await engine::Wait(checkPairTime);
            StartCoroutine(Flip(a, false, false));
            StartCoroutine(Flip(b, false, false));
        }
        if (ca) ca->Selected = false;
        if (cb) cb->Selected = false;
        step -= 1;
        uncoveredCards = 0;
        selectedCards[0] = selectedCards[1] = -1;
        ShowStep();
        co_await engine::Wait(kTurnCheckDelay);

        bool allSolved = deckCards > 0;
        for (int i = 0; i < deckCards; ++i)
            if (CardProperties* c = Card(i); c && !c->Solved) allSolved = false;
        if (allSolved) {
            coin += DeckCoins(pairCount);
            score += DeckScore(pairCount, maxstep, step);
            if (score > bestscore) {
                bestscore = score;
                engine::SavedPrefs::SetInt(kBestScoreKey, bestscore);
            }
            ShowNumbers();
            isUncovering = false;
            co_await engine::Wait(kCelebrateSeconds);  // the last pair's glow is seen
            CreateDeck();
            co_return;
        }
        if (step <= 0) GameOver();
    }
    isUncovering = false;
}

engine::Coroutine GameMemeoyController::Celebrate(int a, int b) {
    for (int k : {a, b})
        if (GameObject* o = cards[std::size_t(k)].get()) SetShown(Child(o, "Glow"), true);
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + engine::Time::deltaTime / kCelebrateSeconds);
        const float pulse = 1.0f + 0.14f * std::sin(kPi * t);
        for (int k : {a, b})
            if (GameObject* o = cards[std::size_t(k)].get())
                o->transform().SetLocalScale({pulse, pulse, 1.0f});
        co_await engine::NextFrame();
    }
}

engine::Coroutine GameMemeoyController::Shake(int a, int b) {
    for (int k : {a, b})
        if (GameObject* o = cards[std::size_t(k)].get()) SetShown(Child(o, "Miss"), true);
    const float seconds = std::max(0.05f, checkPairTime);
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + engine::Time::deltaTime / seconds);
        const float dx = 9.0f * std::sin(t * 6.0f * kPi) * (1.0f - t);
        for (int k : {a, b}) PlaceCard(k, destinations_[k] + glm::vec2(dx, 0.0f));
        co_await engine::NextFrame();
    }
    for (int k : {a, b}) {
        PlaceCard(k, destinations_[k]);
        if (GameObject* o = cards[std::size_t(k)].get()) SetShown(Child(o, "Miss"), false);
    }
}

void GameMemeoyController::SetAngle(int k, float degrees) {
    GameObject* obj = k >= 0 && k < int(cards.size()) ? cards[std::size_t(k)].get() : nullptr;
    if (!obj) return;
    const float a = std::fmod(degrees, 360.0f);
    const float rad = a * kPi / 180.0f;
    const float width = std::max(0.03f, std::abs(std::cos(rad)));
    const float lift = 1.0f + 0.08f * std::abs(std::sin(rad));
    obj->transform().SetLocalScale({width * lift, lift, 1.0f});
    const bool front = a >= 90.0f && a < 270.0f;
    if (auto* props = obj->GetComponent<CardProperties>()) props->faceUp = front;
    SetShown(Child(obj, "CardFront"), front);
    SetShown(Child(obj, "CardBack"), !front);
    // The side turning away darkens a little, as if lit from the front.
    const float shade = 0.7f + 0.3f * width;
    for (const char* side : {"CardFront", "CardBack"})
        if (GameObject* s = Child(obj, side))
            if (auto* img = s->GetComponent<engine::Image>())
                img->color = glm::vec4(shade, shade, shade, 1.0f);
    if (k < int(shadows.size()))
        if (GameObject* sh = shadows[std::size_t(k)].get())
            sh->transform().SetLocalScale({width * lift, lift, 1.0f});
}

void GameMemeoyController::PlaceCard(int k, glm::vec2 at) {
    if (GameObject* obj = cards[std::size_t(k)].get()) obj->transform().SetLocalPosition({at.x, at.y, 0.0f});
    if (k < int(shadows.size()))
        if (GameObject* sh = shadows[std::size_t(k)].get())
            sh->transform().SetLocalPosition({at.x + shadOffsetX, at.y + shadOffsetY, 0.0f});
}

void GameMemeoyController::Play(const engine::AudioClipPtr& clip, float volume) {
    if (!clip) return;
    if (engine::AudioSource* s = source.get()) s->PlayOneShot(clip, volume);
}

void GameMemeoyController::ShowNumbers() {
    SetLabel(label_socre, score);
    SetLabel(label_bestscore, bestscore);
    SetLabel(label_youbestScore, bestscore);
    SetLabel(label_coin, coin);
}

void GameMemeoyController::ShowStep() {
    SetLabel(label_step, std::max(0, step));
    if (engine::ProgressBar* bar = slider_step.get())
        bar->value = maxstep > 0 ? std::clamp(float(step) / float(maxstep), 0.0f, 1.0f) : 0.0f;
}

void GameMemeoyController::ShowResult() {
    SetLabel(label_youscore, score);
    SetLabel(label_youcoin, coin);
    SetLabel(label_youbestScore, bestscore);
}

void GameMemeoyController::Show(const Ref<GameObject>& window) {
    GameObject* w = window.get();
    if (!w || w->activeSelf()) return;
    w->SetActive(true);
    if (auto* open = w->GetComponentInChildren<engine::TweenScale>()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}

void GameMemeoyController::Hide(const Ref<GameObject>& window) {
    if (GameObject* w = window.get()) w->SetActive(false);
}

void GameMemeoyController::Reflect(engine::TypeBuilder<GameMemeoyController>& t) {
    t.Op("RestartGame", &GameMemeoyController::RestartGame);
    t.Op("ButtonIsExitGame", &GameMemeoyController::ButtonIsExitGame);
    t.Op("ButtonYes", &GameMemeoyController::ButtonYes);
    t.Op("ButtonNo", &GameMemeoyController::ButtonNo);
    t.Op("CloseGameAds", &GameMemeoyController::CloseGameAds);
    t.Op("ShowRewardedAd", &GameMemeoyController::ShowRewardedAd);
    t.Op("BackTOSelectGameScene", &GameMemeoyController::BackTOSelectGameScene);
    t.Op("ClickCard", &GameMemeoyController::ClickCard);
    t.Field("uncoverTime", &GameMemeoyController::uncoverTime);
    t.Field("dealTime", &GameMemeoyController::dealTime);
    t.Field("checkPairTime", &GameMemeoyController::checkPairTime);
    t.Field("cardsPadding", &GameMemeoyController::cardsPadding);
    t.Field("shadow", &GameMemeoyController::shadow);
    t.Field("pairCount", &GameMemeoyController::pairCount);
    t.Field("level_add", &GameMemeoyController::level_add);
    t.Field("step", &GameMemeoyController::step);
    t.Field("maxstep", &GameMemeoyController::maxstep);
    t.Field("score", &GameMemeoyController::score);
    t.Field("coin", &GameMemeoyController::coin);
    t.Field("bestscore", &GameMemeoyController::bestscore);
    t.Field("paidCoin", &GameMemeoyController::paidCoin);
    t.Field("chosenCardsBack", &GameMemeoyController::chosenCardsBack);
    t.Field("uncoveredCards", &GameMemeoyController::uncoveredCards);
    t.Field("isUncovering", &GameMemeoyController::isUncovering);
    t.Field("isDealing", &GameMemeoyController::isDealing);
    t.Field("is_gameover", &GameMemeoyController::is_gameover);
    t.Field("VideoAdShow", &GameMemeoyController::VideoAdShow);
    t.Field("deckNumber", &GameMemeoyController::deckNumber);
    t.Field("deckCards", &GameMemeoyController::deckCards);
    t.Field("matches", &GameMemeoyController::matches);
    t.Field("misses", &GameMemeoyController::misses);
    t.Field("gameOvers", &GameMemeoyController::gameOvers);
    t.Field("continues", &GameMemeoyController::continues);
    t.Get("time", [](const GameMemeoyController&) { return engine::Time::time; });
    t.Get("chosenCardsFront", [](const GameMemeoyController& c) { return c.chosenCardsFront; });
    // The board, card by card in deck order: pair ids, faces, and states.
    t.Get("pairs", [](const GameMemeoyController& c) {
        std::vector<int> out;
        for (int k = 0; k < c.deckCards; ++k) out.push_back(c.Card(k) ? c.Card(k)->Pair : -1);
        return out;
    });
    t.Get("faces", [](const GameMemeoyController& c) {
        std::vector<std::string> out;
        for (int k = 0; k < c.deckCards; ++k) out.push_back(c.Card(k) ? c.Card(k)->face : std::string());
        return out;
    });
    // "down", "up" (selected this turn or turning), "solved".
    t.Get("states", [](const GameMemeoyController& c) {
        std::vector<std::string> out;
        for (int k = 0; k < c.deckCards; ++k) {
            const CardProperties* p = c.Card(k);
            out.push_back(!p ? "" : p->Solved ? "solved" : (p->Selected || p->faceUp) ? "up" : "down");
        }
        return out;
    });
    t.Get("gameoverShowing", [](const GameMemeoyController& c) { return c.windowShowing(c.gameover); });
    t.Get("gameadsShowing", [](const GameMemeoyController& c) { return c.windowShowing(c.gameads); });
    t.Get("exitShowing", [](const GameMemeoyController& c) { return c.windowShowing(c.gameisexit); });
    t.Get("gamemainShowing", [](const GameMemeoyController& c) { return c.windowShowing(c.gamemain); });
}

}  // namespace memory
