// GameMemeoyController: the memory pairs game.
//
// A deck of face-down cards is dealt onto the table; the player turns two per turn. Equal faces
// stay up, unequal ones turn back after `checkPairTime`. A deck allows 2 x pairs turns; clearing
// it scores and pays (memory_rules.h) and deals the next, growing by a pair every three decks up
// to seven. Running out of turns is game over: the coins of the game move into the wallet, and
// when a rewarded video is ready the player is offered one to refill the turns of the same deck.
// The best score is stored under "Memory_Score" the moment it is beaten.
//
// Back key: the exit question; a second back key while it is open ends the game (as "yes");
// on the result panel it leaves; on the continue offer it declines the offer.
//
//   Sections: fields · bound operations · the frame · the pieces
//
// Cards come from a pool of 14 made with the scene ("Card0".."Card13", each with "CardBack",
// "CardFront" and a "CardShadow" sibling); a deck uses the first 2 x pairs of them.
//
// Input guards: a card is taken (ClickCard) only while no deal, no flip and no game over (or open
// exit panel) holds input, and while fewer than two cards are up in this turn; a card already
// selected or solved is ignored.
//
// Flip: the card turns about its vertical axis (its width follows |cos angle|, it lifts a little
// at the edge-on moment) and the other side shows from 90 degrees on. The flip that turns the
// second card of a turn resolves it: a match glows and pulses, a miss shakes red and both turn
// back; then the turn is counted, and 0.1 s later the deck is checked (cleared: score, coins,
// next deck; else out of turns: game over).
//
// Payout: each game over pays the coins earned since the last payout, so a game continued with a
// video and lost again pays only what it earned after the continue.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/net/video_ad_network.h"
#include "engine/object/game_object.h"

namespace engine {
class AudioSource;
class Label;
class ProgressBar;
class Image;
}  // namespace engine

namespace memory {

class CardProperties;

class GameMemeoyController : public engine::Component, public engine::VideoAdListener {
    WT_COMPONENT(GameMemeoyController)
public:
    static constexpr const char* kBestScoreKey = "Memory_Score";
    static constexpr const char* kAdFailedWarning = "The ad did not finish due to an error.";
    static constexpr const char* kAdShownInfo = "The ad was successfully shown.";

    // ---- fields ------------------------------------------------------------------------------
    // Tunables, set per scene.
    std::vector<std::string> spriteCardsBack;   // sprite names; one is chosen per deck
    std::vector<std::string> spriteCardsFront;  // at least 7
    float uncoverTime = 4.0f;                   // a flip lasts 1 / uncoverTime s
    float dealTime = 4.0f;                      // one card travels 1 / dealTime s
    float checkPairTime = 0.5f;                 // an unequal pair stays up this long, s
    int cardsPadding = 4;                       // gap between cards, card pixels
    bool shadow = true;
    float shadowOffsetX = 4.0f, shadowOffsetY = -4.0f;  // card pixels
    glm::vec2 cardPixels{192.0f, 240.0f};               // the size of the card sprites
    float maxCardScale = 0.75f;                         // on-table size cap, of cardPixels
    engine::AudioClipPtr soundDealCard, soundUncoverCard, soundFoundPair, soundNoPair;
    engine::Ref<engine::AudioSource> source;  // the controller's own (found on its object when unset)

    // Scene objects.
    engine::Ref<engine::GameObject> gamemain, gameover, gameisexit, gameads;
    engine::Ref<engine::Label> label_socre, label_bestscore, label_coin, label_step;
    engine::Ref<engine::ProgressBar> slider_step;
    engine::Ref<engine::Label> label_youscore, label_youcoin, label_youbestScore;
    engine::Ref<engine::GameObject> table;                 // the widget whose rectangle the deck fills
    engine::Ref<engine::GameObject> felt;                  // optional: the cloth under the deck, sized to it
    std::vector<engine::Ref<engine::GameObject>> cards;    // the pool, kMaxCards
    std::vector<engine::Ref<engine::GameObject>> shadows;  // one per pooled card

    // State.
    int pairCount = 2;
    int level_add = 0;
    int step = 0;
    int maxstep = 0;
    int score = 0;
    int coin = 0;
    int bestscore = 0;
    int paidCoin = 0;  // of `coin`, what game overs have already paid
    int chosenCardsBack = 0;
    std::vector<int> chosenCardsFront;
    int selectedCards[2] = {-1, -1};  // card indices of this turn
    int uncoveredCards = 0;
    bool isUncovering = false;
    bool isDealing = false;
    bool is_gameover = false;
    bool VideoAdShow = false;
    float shadOffsetX = 0.0f, shadOffsetY = 0.0f;  // on-table pixels
    int deckNumber = 0;                            // decks dealt since the scene was entered
    int deckCards = 0;                             // cards in this deck
    float cardScale = 0.5f;                        // on-table pixels per card pixel
    // What happened, for inspection.
    int matches = 0, misses = 0, gameOvers = 0, continues = 0;

    // ---- bound operations ------------------------------------------------------------------------
    void RestartGame();
    void ButtonIsExitGame();
    void ButtonYes();
    void ButtonNo();
    void CloseGameAds();
    void ShowRewardedAd();
    void BackTOSelectGameScene();
    // A tap on card k of the deck.
    void ClickCard(int k);

    // ---- the frame -------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnVideoAdFinished(const std::string& placement, engine::ShowResult result) override;
    static void Reflect(engine::TypeBuilder<GameMemeoyController>& t);

    // ---- the pieces (public for inspection) -----------------------------------------------------
    void InitData();
    void CreateDeck();
    void GameOver();
    void RewardContinueGame();
    CardProperties* Card(int k) const;
    bool windowShowing(const engine::Ref<engine::GameObject>& window) const;
    // Where card k lies on the table once dealt (reference pixels, the table's centre is 0, 0).
    glm::vec2 Destination(int k) const { return destinations_[std::size_t(k)]; }
    glm::vec2 CardSize() const { return cardPixels * cardScale; }

private:
    engine::Coroutine Deal();
    engine::Coroutine Flip(int k, bool faceUp, bool resolvesTurn);
    engine::Coroutine Celebrate(int a, int b);
    engine::Coroutine Shake(int a, int b);
    void SetAngle(int k, float degrees);
    void PlaceCard(int k, glm::vec2 at);
    void Play(const engine::AudioClipPtr& clip, float volume = 1.0f);
    void ShowNumbers();
    void ShowStep();
    void ShowResult();
    static void Show(const engine::Ref<engine::GameObject>& window);
    static void Hide(const engine::Ref<engine::GameObject>& window);

    glm::vec2 destinations_[14] = {};
    glm::vec2 dealFrom_{0.0f};
    bool listening_ = false;
};

}  // namespace memory
