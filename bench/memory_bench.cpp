// The memory game's soak: 30 simulated minutes of the autopilot playing deck after deck (with
// its imperfect memory it loses now and then and restarts), headless. Reports the frames per
// second of real time, the decks and games played, and the object and component counts at the
// start and the end (they must match: the cards are pooled).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"
#include "minigames/memory/card_properties.h"
#include "minigames/memory/game_memeoy_controller.h"
#include "minigames/memory/memory_autopilot.h"
#include "minigames/memory/memory_scene.h"

namespace {

// The running total travels through the void pointer, so the visitor needs no captures; it returns
// true for each object it is handed.
int CountObjects() {
    int n = 0;
    engine::detail::VisitAllObjects(
        true,
        [](engine::GameObject*, void* p) {
            ++*static_cast<int*>(p);
            return true;
        },
        &n);
    return n;
}

void BM_MemorySoak30Min(benchmark::State& state) {
    for (auto _ : state) {
        engine::testing::TestWorld world;
        engine::SavedPrefs::Use(nullptr);
        engine::UI::Install();
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        memory::RegisterScene();
        engine::SceneManager::LoadScene(memory::kSceneName);
        // Two frames run before the controller is looked up and the starting counts are taken, so
        // objects made during them belong to the baseline.
        world.Step(2);
        auto* ctl = engine::GameObject::Find("GameController")->GetComponent<memory::GameMemeoyController>();
        memory::MemoryAutopilot pilot(0.8f, 7);
        const int objects = CountObjects();
        const size_t components = engine::Runtime::LiveComponentCount();
        // Starting at -1 makes a deck numbered from zero up look new on the first pass, so the
        // pilot gets NewDeck before its first Choose.
        int deck = -1, restarts = 0;
        std::vector<bool> solved;
        // 108,000 frames, which is 30 minutes at 60 frames a second.
        const int frames = 30 * 60 * 60;
        for (int f = 0; f < frames; ++f) {
            // The restart waits for the window as well as the flag, and comes before the deck
            // comparison so a changed number is noticed in the same pass.
            if (ctl->is_gameover && ctl->windowShowing(ctl->gameover)) {
                ctl->RestartGame();
                ++restarts;
            }
            if (ctl->deckNumber != deck) {
                deck = ctl->deckNumber;
                pilot.NewDeck(ctl->deckCards);
            }
            // At most one card is clicked per frame, and none while cards are being dealt or
            // uncovered or two already lie open.
            if (!ctl->isDealing && !ctl->isUncovering && !ctl->is_gameover && ctl->uncoveredCards < 2) {
                solved.assign(std::size_t(ctl->deckCards), false);
                for (int k = 0; k < ctl->deckCards; ++k) solved[std::size_t(k)] = ctl->Card(k)->Solved;
                // The card already open, or -1 when the pilot is choosing the first of a pair.
                const int first = ctl->uncoveredCards == 1 ? ctl->selectedCards[0] : -1;
                const int k = pilot.Choose(solved, first);
                if (k >= 0) {
                    ctl->ClickCard(k);
                    // The pilot is told a card's pair only once it has clicked that card.
                    pilot.Saw(k, ctl->Card(k)->Pair);
                }
            }
            world.Step(1);
        }
        state.counters["decks"] = ctl->deckNumber;
        // The first game needed no restart: 3 restarts make 4 games.
        state.counters["games"] = restarts + 1;
        state.counters["matches"] = ctl->matches;
        state.counters["misses"] = ctl->misses;
        state.counters["objects_start"] = objects;
        state.counters["objects_end"] = CountObjects();
        state.counters["components_start"] = double(components);
        state.counters["components_end"] = double(engine::Runtime::LiveComponentCount());
        // This equals the payout only if the balance began at kDefaultCoins.
        state.counters["coins_paid"] = core::GamePrefsKey::GetGameCoins() - core::GamePrefsKey::kDefaultCoins;
        // Simulated minutes divided by elapsed seconds: a run lasting 2 s reports 15.
        state.counters["sim_minutes_per_s"] =
            benchmark::Counter(30.0, benchmark::Counter::kIsIterationInvariantRate);
    }
}
BENCHMARK(BM_MemorySoak30Min)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
