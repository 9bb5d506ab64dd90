// The memory cards: the rules on their own (progression, layout, scoring), then the scene played
// through its controller and card buttons: decks in order, a match and a miss, the input guards,
// scores, game over with one payout, the rewarded continue and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ads/ads_clock.h"
#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/input/input.h"
#include "engine/net/ad_networks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/random.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "minigames/memory/card_properties.h"
#include "minigames/memory/game_memeoy_controller.h"
#include "minigames/memory/memory_autopilot.h"
#include "minigames/memory/memory_rules.h"
#include "minigames/memory/memory_scene.h"

namespace {

using memory::GameMemeoyController;

// ---- the rules -------------------------------------------------------------------------------------

TEST(MemoryRules, DecksGrowByAPairEveryThreeDecksUpToSeven) {
    memory::Progression p;
    std::vector<int> sizes;
    for (int deck = 1; deck <= 20; ++deck) {
        p = memory::NextDeck(p);
        sizes.push_back(p.pairCount);
    }
    const std::vector<int> expected = {2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 7};
    EXPECT_EQ(sizes, expected);
}

TEST(MemoryRules, TheGridFillsColumnByColumnFromTheBottom) {
    struct Case {
        int pairs, rows, columns;
    };
    for (Case c :
         {Case{2, 2, 2}, Case{3, 2, 3}, Case{4, 2, 4}, Case{5, 3, 4}, Case{6, 3, 4}, Case{7, 3, 5}}) {
        const memory::GridSize g = memory::GridFor(2 * c.pairs);
        EXPECT_EQ(g.rows, c.rows) << c.pairs;
        EXPECT_EQ(g.columns, c.columns) << c.pairs;
    }
    // 7 pairs: columns of 3, 3, 3, 3, 2.
    std::map<int, int> perColumn;
    for (int k = 0; k < 14; ++k) ++perColumn[memory::CellOf(k, 14).column];
    EXPECT_EQ(perColumn, (std::map<int, int>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 2}}));
    EXPECT_EQ(memory::CellOf(0, 14).row, 0);
    EXPECT_EQ(memory::CellOf(2, 14).row, 2);
    EXPECT_EQ(memory::CellOf(3, 14).column, 1);
}

TEST(MemoryRules, ScoresAndCoinsPerDeck) {
    EXPECT_EQ(memory::DeckScore(2, 4, 2), 63);   // cleared in 2 turns
    EXPECT_EQ(memory::DeckScore(2, 4, 0), 105);  // cleared with the last turn
    EXPECT_EQ(memory::DeckScore(7, 14, 7), 8 * 71);
    std::vector<int> coins;
    for (int p = 2; p <= 7; ++p) coins.push_back(memory::DeckCoins(p));
    EXPECT_EQ(coins, (std::vector<int>{2, 2, 3, 3, 4, 4}));
}

int Lcg(int bound, void* ctx) {
    auto* s = static_cast<unsigned*>(ctx);
    *s = *s * 1664525u + 1013904223u;
    return int((*s >> 8) % unsigned(bound));
}

TEST(MemoryRules, DealsEveryPairTwiceAndDistinctFaces) {
    unsigned seed = 7;
    for (int pairs = 2; pairs <= 7; ++pairs) {
        std::vector<int> list = memory::DealPairs(pairs, Lcg, &seed);
        ASSERT_EQ(int(list.size()), 2 * pairs);
        for (int id = 0; id < pairs; ++id) EXPECT_EQ(std::count(list.begin(), list.end(), id), 2);
        std::vector<int> faces = memory::ChooseFaces(pairs, 16, Lcg, &seed);
        ASSERT_EQ(int(faces.size()), pairs);
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end());
        EXPECT_GE(faces.front(), 0);
        EXPECT_LT(faces.back(), 16);
    }
    // The shuffle reaches every position: the first card takes every pair id over many deals.
    std::vector<int> firstSeen(7, 0);
    for (int n = 0; n < 700; ++n) ++firstSeen[std::size_t(memory::DealPairs(7, Lcg, &seed)[0])];
    for (int id = 0; id < 7; ++id) EXPECT_GT(firstSeen[std::size_t(id)], 50) << id;
}

TEST(MemoryRules, TheAutopilotTurnsWhatItRemembers) {
    // Cards 0..3 hold pairs 1, 0, 0, 1.
    const std::vector<int> pairs = {1, 0, 0, 1};
    memory::MemoryAutopilot pilot(1.0f, 3);
    pilot.NewDeck(4);
    std::vector<bool> solved(4, false);
    // Nothing known: an unseen card.
    const int first = pilot.Choose(solved, -1);
    ASSERT_GE(first, 0);
    pilot.Saw(first, pairs[std::size_t(first)]);
    const int second = pilot.Choose(solved, first);
    EXPECT_NE(second, first);
    for (int k = 0; k < 4; ++k) pilot.Saw(k, pairs[std::size_t(k)]);
    // Everything seen: the mate of an up card, and a known pair to start a turn.
    EXPECT_EQ(pilot.Choose(solved, 0), 3);
    EXPECT_EQ(pilot.Choose(solved, 2), 1);
    solved[0] = solved[3] = true;
    const int next = pilot.Choose(solved, -1);
    EXPECT_TRUE(next == 1 || next == 2);
    solved.assign(4, true);
    EXPECT_EQ(pilot.Choose(solved, -1), -1);
}

// ---- the scene ----------------------------------------------------------------------------------

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::UI::Install();
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        memory::RegisterScene();
        engine::Random::InitState(11);
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        core::AudioManager::instance.reset();
        ads::MobileAdsManager::Instance.reset();
        ads::AdsClock::ClearDateOverride();
    }

    void InstallAds() {
        ads::AdsClock::SetDateOverride(2024, 3, 1);
        engine::AdNetworks::Install();
        engine::AdSettings s;
        s.latencySeconds = 0.05f;
        engine::AdNetworks::Configure(s);
        engine::GameObject::Create("MobileAdsManager")->AddComponent<ads::MobileAdsManager>();
        world.Step(10);
        ASSERT_TRUE(ads::MobileAdsManager::Instance);
    }

    void Enter() {
        engine::SceneManager::LoadScene(memory::kSceneName);
        world.Step(2);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), memory::kSceneName);
        ctl = Obj("GameController")->GetComponent<GameMemeoyController>();
        ASSERT_NE(ctl, nullptr);
        WaitDealt();
    }

    void WaitDealt() {
        ASSERT_TRUE(world.StepUntil([&] { return !ctl->isDealing; }, 2000));
    }
    // Until nothing turns and nothing is dealt.
    void Settle() {
        world.StepSeconds(0.2f);
        ASSERT_TRUE(world.StepUntil([&] { return !ctl->isDealing && !ctl->isUncovering; }, 2000));
        world.StepSeconds(0.5f);
        ASSERT_TRUE(world.StepUntil([&] { return !ctl->isDealing && !ctl->isUncovering; }, 2000));
    }

    // A tap on the card's button, as the player gives it.
    bool Tap(int k) {
        auto* b = engine::GameObject::Find("Card" + std::to_string(k))->GetComponent<engine::Button>();
        return b->Click();
    }
    // Turns cards a and b and waits until the turn is resolved.
    void Turn(int a, int b) {
        Tap(a);
        ASSERT_TRUE(world.StepUntil([&] { return !ctl->isUncovering; }, 600));
        Tap(b);
        Settle();
    }
    // Two cards of the deck: a matching pair (match) or two that differ, none solved.
    std::pair<int, int> FindCards(bool match) {
        for (int a = 0; a < ctl->deckCards; ++a)
            for (int b = a + 1; b < ctl->deckCards; ++b) {
                memory::CardProperties* ca = ctl->Card(a);
                memory::CardProperties* cb = ctl->Card(b);
                if (ca->Solved || cb->Solved) continue;
                if ((ca->Pair == cb->Pair) == match) return {a, b};
            }
        return {-1, -1};
    }
    void ClearDeck() {
        const int deck = ctl->deckNumber;
        while (ctl->deckNumber == deck) {
            auto [a, b] = FindCards(true);
            ASSERT_GE(a, 0);
            Turn(a, b);
        }
        WaitDealt();
    }
    static engine::GameObject* Obj(const std::string& name) {
        engine::GameObject* o = engine::GameObject::FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    int Wallet() const { return core::GamePrefsKey::GetGameCoins(); }

    engine::testing::TestWorld world;
    GameMemeoyController* ctl = nullptr;
};

TEST_F(MemoryTest, DecksComeInTheirSizesAndARestartKeepsTheProgression) {
    Enter();
    std::vector<int> cards;
    for (int deck = 0; deck < 7; ++deck) {
        cards.push_back(ctl->deckCards);
        EXPECT_EQ(ctl->maxstep, ctl->deckCards) << deck;  // twice the pairs
        EXPECT_EQ(ctl->step, ctl->maxstep);
        ClearDeck();
    }
    EXPECT_EQ(cards, (std::vector<int>{4, 4, 4, 6, 6, 6, 8}));
    // Cards beyond the deck are put away; the deck's faces are distinct sprites, two of each.
    std::map<std::string, int> faces;
    for (int k = 0; k < 14; ++k) {
        const bool shown =
            engine::GameObject::FindIncludingInactive("Card" + std::to_string(k))->activeSelf();
        EXPECT_EQ(shown, k < ctl->deckCards) << k;
        if (shown) ++faces[ctl->Card(k)->face];
    }
    EXPECT_EQ(faces.size(), 4u);
    for (auto& [face, n] : faces) {
        EXPECT_EQ(face.rfind("CardFace", 0), 0u) << face;
        EXPECT_EQ(n, 2) << face;
    }
    // Deck 8 is the second of 4 pairs; a restart deals deck 9, the third, and then 5 pairs.
    ctl->RestartGame();
    WaitDealt();
    EXPECT_EQ(ctl->pairCount, 4);
    EXPECT_EQ(ctl->score, 0);
    ClearDeck();
    EXPECT_EQ(ctl->pairCount, 5);
    EXPECT_EQ(ctl->deckCards, 10);
}

TEST_F(MemoryTest, AMissTurnsBackAndAMatchStaysUp) {
    Enter();
    // A miss first (a 2-pair deck has no unequal cards left once a pair is found).
    auto [c, d] = FindCards(false);
    ASSERT_GE(c, 0);
    Tap(c);
    world.Step(2);
    EXPECT_EQ(ctl->uncoveredCards, 1);
    // Mid-flip the card is narrow; at the end its face shows.
    auto* card = engine::GameObject::Find("Card" + std::to_string(c));
    EXPECT_LT(card->transform().localScale().x, 0.95f);
    ASSERT_TRUE(world.StepUntil([&] { return !ctl->isUncovering; }, 600));
    EXPECT_TRUE(ctl->Card(c)->faceUp);
    EXPECT_TRUE(card->transform().Find("CardFront")->gameObject()->activeSelf());
    EXPECT_FALSE(card->transform().Find("CardBack")->gameObject()->activeSelf());
    Tap(c);  // already up: ignored
    world.Step(1);
    EXPECT_EQ(ctl->uncoveredCards, 1);
    Tap(d);
    ASSERT_TRUE(world.StepUntil([&] { return ctl->misses == 1; }, 600));
    // Both are shown for checkPairTime with the miss mark; no third card meanwhile.
    auto* missMark = card->transform().Find("Miss")->gameObject();
    EXPECT_TRUE(missMark->activeSelf());
    int e = -1;
    for (int k = 0; k < ctl->deckCards; ++k)
        if (k != c && k != d) e = k;
    Tap(e);
    EXPECT_FALSE(ctl->Card(e)->Selected);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(ctl->Card(c)->faceUp);
    Settle();
    EXPECT_FALSE(ctl->Card(c)->faceUp);
    EXPECT_FALSE(ctl->Card(d)->faceUp);
    EXPECT_FALSE(ctl->Card(c)->Solved);
    EXPECT_FALSE(ctl->Card(c)->Selected);
    EXPECT_FALSE(missMark->activeSelf());
    EXPECT_EQ(ctl->step, ctl->maxstep - 1);
    EXPECT_EQ(ctl->uncoveredCards, 0);

    auto [a, b] = FindCards(true);
    Turn(a, b);
    EXPECT_TRUE(ctl->Card(a)->Solved);
    EXPECT_TRUE(ctl->Card(b)->Solved);
    EXPECT_TRUE(ctl->Card(a)->faceUp);
    EXPECT_EQ(ctl->matches, 1);
    EXPECT_EQ(ctl->step, ctl->maxstep - 2);
    EXPECT_TRUE(engine::GameObject::Find("Card" + std::to_string(a))
                    ->transform()
                    .Find("Glow")
                    ->gameObject()
                    ->activeSelf());
    // A solved card takes no tap.
    Tap(a);
    world.Step(2);
    EXPECT_EQ(ctl->uncoveredCards, 0);
    EXPECT_FALSE(ctl->isUncovering);

    // Nothing is taken while a deck is dealt.
    ctl->RestartGame();
    world.Step(1);
    ASSERT_TRUE(ctl->isDealing);
    ctl->ClickCard(0);
    EXPECT_EQ(ctl->uncoveredCards, 0);
}

TEST_F(MemoryTest, ClearingADeckScoresByTurnsUsedAndStoresTheBest) {
    engine::SavedPrefs::SetInt("Memory_Score", 100);
    Enter();
    EXPECT_EQ(ctl->bestscore, 100);
    ClearDeck();  // two turns of a 2-pair deck
    EXPECT_EQ(ctl->score, 63);
    EXPECT_EQ(ctl->coin, 2);
    EXPECT_EQ(engine::SavedPrefs::GetInt("Memory_Score", 0), 100);
    // The next deck cleared with its last turn: two misses, then the two pairs.
    for (int n = 0; n < 2; ++n) {
        auto [c, d] = FindCards(false);
        Turn(c, d);
    }
    ClearDeck();
    EXPECT_EQ(ctl->score, 63 + 105);
    EXPECT_EQ(ctl->bestscore, 168);
    EXPECT_EQ(engine::SavedPrefs::GetInt("Memory_Score", 0), 168);
    EXPECT_EQ(Obj("ScoreValue")->GetComponent<engine::Label>()->text, "168");
    EXPECT_EQ(Obj("CoinValue")->GetComponent<engine::Label>()->text, "4");
    EXPECT_EQ(Wallet(), core::GamePrefsKey::kDefaultCoins);  // paid at game over only
}

TEST_F(MemoryTest, RunningOutOfTurnsEndsTheGameOnceWithOnePayout) {
    Enter();
    ClearDeck();
    const int before = Wallet();
    for (int n = 0; n < 4; ++n) {
        auto [c, d] = FindCards(false);
        Turn(c, d);
    }
    EXPECT_TRUE(ctl->is_gameover);
    EXPECT_EQ(ctl->gameOvers, 1);
    EXPECT_EQ(ctl->step, 0);
    EXPECT_EQ(Wallet(), before + 2);
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("gamemain")->activeSelf());
    EXPECT_TRUE(Obj("gameover")->activeSelf());
    EXPECT_EQ(Obj("ResultScoreValue")->GetComponent<engine::Label>()->text, "63");
    EXPECT_EQ(Obj("ResultCoinValue")->GetComponent<engine::Label>()->text, "2");
    // Cards take nothing more; time passing pays nothing more.
    ctl->ClickCard(0);
    world.StepSeconds(2.0f);
    EXPECT_EQ(ctl->gameOvers, 1);
    EXPECT_EQ(Wallet(), before + 2);
    // A new game pays its own coins.
    ASSERT_TRUE(Obj("ButtonRestart")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(ctl->coin, 0);
    EXPECT_FALSE(ctl->is_gameover);
}

TEST_F(MemoryTest, ARewardedContinueRefillsTheTurnsOfTheSameDeck) {
    InstallAds();
    Enter();
    ClearDeck();
    const int before = Wallet();
    const std::vector<int> pairs = [&] {
        std::vector<int> p;
        for (int k = 0; k < ctl->deckCards; ++k) p.push_back(ctl->Card(k)->Pair);
        return p;
    }();
    for (int n = 0; n < 4; ++n) {
        auto [c, d] = FindCards(false);
        Turn(c, d);
    }
    ASSERT_TRUE(ads::MobileAdsManager::Instance->IsRewardedVideoReady());
    EXPECT_TRUE(Obj("gameads")->activeSelf());
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("gameover")->activeSelf());
    EXPECT_EQ(Wallet(), before + 2);  // paid at game over, offer or not

    // A finish this game did not ask for changes nothing.
    ctl->OnVideoAdFinished("rewardedVideo", engine::ShowResult::Finished);
    EXPECT_TRUE(ctl->is_gameover);

    ASSERT_TRUE(Obj("ButtonWatch")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(ctl->VideoAdShow);
    // The video plays to its end and the network reports it finished.
    ASSERT_TRUE(world.StepUntil(
        [&] { return !engine::AdNetworks::fullScreenShowing() && ctl->continues == 1; }, 60 * 120));
    EXPECT_FALSE(ctl->VideoAdShow);
    EXPECT_FALSE(ctl->is_gameover);
    EXPECT_EQ(ctl->step, 2 * ctl->pairCount);
    EXPECT_EQ(ctl->score, 63);
    EXPECT_EQ(ctl->coin, 2);
    for (int k = 0; k < ctl->deckCards; ++k) EXPECT_EQ(ctl->Card(k)->Pair, pairs[std::size_t(k)]);
    EXPECT_TRUE(Obj("gamemain")->activeSelf());
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("gameads")->activeSelf());

    // Lost again: the coins already paid are not paid twice.
    for (int n = 0; n < 4; ++n) {
        auto [c, d] = FindCards(false);
        Turn(c, d);
    }
    EXPECT_EQ(ctl->gameOvers, 2);
    EXPECT_EQ(Wallet(), before + 2);
    // Declining the offer (when a video is ready again) shows the result.
    if (Obj("gameads")->activeSelf()) {
        ASSERT_TRUE(Obj("ButtonNoThanks")->GetComponent<engine::Button>()->Click());
    }
    EXPECT_TRUE(Obj("gameover")->activeSelf());
    EXPECT_EQ(Wallet(), before + 2);
}

TEST_F(MemoryTest, TheBackKeyAsksThenEndsAndLeaves) {
    Enter();
    ClearDeck();
    const int before = Wallet();
    engine::Input::InjectKey("escape", true);
    world.Step(1);
    engine::Input::InjectKey("escape", false);
    world.Step(1);
    EXPECT_TRUE(Obj("gameisexit")->activeSelf());
    ctl->ClickCard(0);
    EXPECT_EQ(ctl->uncoveredCards, 0);  // held
    ASSERT_TRUE(Obj("ButtonNo")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(ctl->is_gameover);
    ctl->ButtonIsExitGame();
    ASSERT_TRUE(Obj("ButtonYes")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Obj("gameover")->activeSelf());
    EXPECT_EQ(Wallet(), before + 2);
    engine::Input::InjectKey("escape", true);
    world.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), std::string(core::kSelectorScene));
    EXPECT_EQ(Wallet(), before + 2);  // leaving pays nothing more
}

TEST_F(MemoryTest, ALastTurnLostUnderTheExitQuestionEndsTheGame) {
    Enter();
    for (int n = 0; n < 3; ++n) {
        auto [c, d] = FindCards(false);
        Turn(c, d);
    }
    auto [c, d] = FindCards(false);
    Tap(c);
    ASSERT_TRUE(world.StepUntil([&] { return !ctl->isUncovering; }, 600));
    Tap(d);
    world.Step(2);
    ctl->ButtonIsExitGame();  // while the last pair is still shown
    ASSERT_TRUE(Obj("gameisexit")->activeSelf());
    Settle();
    EXPECT_EQ(ctl->gameOvers, 1);
    EXPECT_FALSE(Obj("gameisexit")->activeSelf());
    EXPECT_TRUE(Obj("gameover")->activeSelf());
    EXPECT_TRUE(ctl->is_gameover);
}

TEST_F(MemoryTest, TheBackKeyAloneGetsThePlayerOut) {
    Enter();
    auto escape = [&] {
        engine::Input::InjectKey("escape", true);
        world.Step(1);
        engine::Input::InjectKey("escape", false);
        world.Step(1);
    };
    escape();  // the question
    EXPECT_TRUE(Obj("gameisexit")->activeSelf());
    escape();  // answered: the game ends
    EXPECT_FALSE(Obj("gameisexit")->activeSelf());
    EXPECT_TRUE(Obj("gameover")->activeSelf());
    EXPECT_EQ(ctl->gameOvers, 1);
    escape();  // and out
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), std::string(core::kSelectorScene));
}

}  // namespace
