#include "app/monkey.h"

#include <glm/vec2.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "app/automation.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "engine/flow/coroutine.h"
#include "engine/audio/audio_system.h"
#include "engine/flow/static_ops.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/net/ad_networks.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprites.h"
#include "engine/ui/ui.h"

namespace app {
namespace {

using engine::GameObject;

// Sequences may still be running when the census is taken (an ad being fetched, a fade): a few
// more than at the first visit are fine; a leak grows past that.
constexpr size_t kSpareSequences = 4;

const char* const kKeys[] = {"up", "down", "left", "right", "w", "a", "s", "d", "space", "return", "e", "tab"};

// Live things that must not pile up between visits.
struct Census {
    size_t objects = 0, components = 0, tasks = 0;
    std::string Text() const {
        return std::to_string(objects) + " objects, " + std::to_string(components) + " components, " +
               std::to_string(tasks) + " sequences";
    }
};

Census Count() {
    Census c;
    engine::detail::VisitAllObjects(
        true,
        [](GameObject*, void* p) {
            ++static_cast<Census*>(p)->objects;
            return true;
        },
        &c);
    c.components = engine::Runtime::LiveComponentCount();
    c.tasks = engine::Scheduler::TaskCount();
    return c;
}

std::string Registries() {
    const struct mallinfo2 heap = mallinfo2();
    return "heap in use " + std::to_string((heap.uordblks + heap.hblkhd) / 1024) + " KiB, sprites " + std::to_string(engine::SpriteRegistry::count()) + ", templates " +
           std::to_string(engine::Templates::Names().size()) + ", operations " +
           std::to_string(engine::StaticOps::Names().size()) + ", handles " +
           std::to_string(engine::detail::HandleTable().size()) + ", sound sources " +
           std::to_string(engine::AudioSystem::sourceCount()) + ", sequences " +
           std::to_string(engine::Scheduler::TaskCount());
}

std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

bool IsBootScene(const std::string& s) {
    return s == core::kLogoScene || s == core::kSplashScene || s == core::kLoadingScene;
}

class Walk {
public:
    Walk(AutomationHost& host, const MonkeyConfig& cfg, MonkeyReport& report)
        : host_(host), cfg_(cfg), rep_(report), rng_(cfg.seed) {}

    void Run() {
        coinBase_ = int64_t(core::GamePrefsKey::GetGameCoins()) - core::GamePrefsKey::coinJournal;
        logBase_ = Problems();
        scene_ = ActiveScene();
        Enter(scene_);
        int step = 0;
        while (elapsed_ < cfg_.seconds && (rep_.ok || !cfg_.stopAtFirstFailure)) {
            ++step;
            Act();
            Check();
            if (!rep_.ok && cfg_.stopAtFirstFailure) break;
            const bool stuck = elapsed_ - sceneSince_ > 90.0;
            if (!IsBootScene(scene_) && (stuck || (step % 25 == 0 && Chance(0.4)))) Probe();
            if (step % 60 == 0) Teleport();
        }
        rep_.steps = step;
    }

private:
    // ---- frames and input --------------------------------------------------------------------
    void Frames(int n, const std::function<void(int)>& inject = {}) {
        for (int i = 0; i < n; ++i) {
            host_.RunFrame([&] {
                if (inject) inject(i);
            });
            elapsed_ += host_.frameSeconds();
            if (elapsed_ >= nextSample_) {
                if (rep_.rssAfterMinuteKb == 0) {
                    rep_.rssAfterMinuteKb = ResidentKb();
                    rep_.registriesAfterMinute = Registries();
                }
                else rep_.rssEveryTenMinutesKb.push_back(ResidentKb());
                nextSample_ = elapsed_ + 600.0;
            }
            Track();
        }
    }
    void Wait(double seconds) { Frames(std::max(1, int(seconds / host_.frameSeconds()))); }
    void TapAt(glm::vec2 p) {
        Frames(2, [&](int f) {
            engine::Input::InjectMousePosition(p.x, p.y);
            engine::Input::InjectMouseButton(0, f == 0);
        });
    }
    void Key(const char* name) {
        Frames(2, [&](int f) { engine::Input::InjectKey(name, f == 0); });
    }
    void Drag(glm::vec2 a, glm::vec2 b, float seconds) {
        int moves = std::max(1, int(seconds / host_.frameSeconds()));
        Frames(moves + 2, [&](int f) {
            float t = std::min(1.0f, float(f) / float(moves));
            glm::vec2 p = a + (b - a) * t;
            engine::Input::InjectMousePosition(p.x, p.y);
            if (f == 0) engine::Input::InjectMouseButton(0, true);
            if (f == moves + 1) engine::Input::InjectMouseButton(0, false);
        });
    }
    glm::vec2 RandomPoint() {
        glm::vec2 s = host_.screenSize();
        return {Uniform(0, s.x), Uniform(0, s.y)};
    }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // The buttons a player could tap now: active, interactable, on the screen.
    std::vector<std::pair<GameObject*, glm::vec2>> TappableButtons() {
        std::vector<std::pair<GameObject*, glm::vec2>> out;
        glm::vec2 size = host_.screenSize();
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(false)) {
            if (!b->IsInteractable()) continue;
            auto p = host_.ScreenPointOf(b->gameObject());
            if (!p || p->x < 0 || p->y < 0 || p->x > size.x || p->y > size.y) continue;
            out.emplace_back(b->gameObject(), *p);
        }
        return out;
    }
    GameObject* ActiveButtonNamed(std::string_view name) {
        for (auto& [g, p] : TappableButtons())
            if (g->name == name) return g;
        return nullptr;
    }

    // ---- ads -------------------------------------------------------------------------------------
    void Ads(const char* what) {
        if (const engine::StaticOps::CommandFn* ads = engine::StaticOps::FindCommand("ads")) {
            std::string error;
            (*ads)({what}, error);
        }
        Frames(1);
    }
    void EndShowingAd() {
        if (!engine::AdNetworks::fullScreenShowing()) return;
        Ads(Chance(0.7) ? "close" : "watch");
    }

    // ---- one random step -------------------------------------------------------------------------
    void Act() {
        if (engine::AdNetworks::fullScreenShowing()) {
            if (Chance(0.5)) EndShowingAd();
            else Wait(Uniform(0.2f, 1.5f));
            return;
        }
        float r = Uniform(0, 1);
        if (r < 0.42f) {
            auto buttons = TappableButtons();
            if (!buttons.empty()) {
                auto& [g, p] = buttons[size_t(std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng_))];
                TapAt(p);
            }
        } else if (r < 0.55f) {
            TapAt(RandomPoint());
        } else if (r < 0.67f) {
            Drag(RandomPoint(), RandomPoint(), Uniform(0.1f, 0.6f));
        } else if (r < 0.82f) {
            Key(kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(rng_)]);
        } else if (r < 0.86f) {
            Key("escape");
        } else {
            Wait(Uniform(0.1f, 2.0f));
        }
        Wait(Uniform(0.05f, 0.4f));
    }

    // The back key must lead out of the scene: press it (and a dialog's yes button, and close
    // any ad in the way) until the scene changes or the player has quit.
    void Probe() {
        ++rep_.probes;
        const std::string from = scene_;
        const int visitsBefore = visitCount_;
        for (int attempt = 0; attempt < 10; ++attempt) {
            EndShowingAd();
            if (GameObject* yes = ActiveButtonNamed("ButtonYes")) {
                TapAt(*host_.ScreenPointOf(yes));
            } else {
                Key("escape");
            }
            for (int f = 0; f < int(3.0 / host_.frameSeconds()); f += 6) {
                Frames(6);
                if (visitCount_ != visitsBefore || quitSeen_) {
                    quitSeen_ = false;
                    return;
                }
                if (engine::AdNetworks::fullScreenShowing()) break;
            }
        }
        std::string lines;
        for (const engine::LogLine& l : engine::Log::Recent(6)) lines += "\n  " + l.text;
        Fail("the back key does not lead out of " + from + " (time scale " + std::to_string(engine::Time::timeScale) +
             (engine::UI::inputBlocked ? ", input blocked" : "") + "); the log ends:" + lines);
    }

    // Scenes the taps have not reached yet are entered directly, so every scene is walked.
    void Teleport() {
        for (const std::string& name : engine::SceneManager::SceneNames()) {
            if (!Walkable(name) || visited_.count(name)) continue;
            EndShowingAd();
            engine::SceneManager::LoadScene(name);
            Frames(2);
            return;
        }
    }

    // ---- bookkeeping and checks --------------------------------------------------------------------
    bool Walkable(const std::string& name) const {
        return !IsBootScene(name) &&
               std::find(cfg_.skipScenes.begin(), cfg_.skipScenes.end(), name) == cfg_.skipScenes.end();
    }
    bool AllWalked() const {
        for (const std::string& name : engine::SceneManager::SceneNames())
            if (Walkable(name) && !visited_.count(name)) return false;
        return true;
    }

    void Enter(const std::string& name) {
        scene_ = name;
        sceneSince_ = elapsed_;
        censusTaken_ = false;
        ++visitCount_;
        ++rep_.visits[name];
        visited_.insert(name);
    }

    void Track() {
        if (engine::Application::isQuitting) {
            // The player quit from the hub: as if the game were started again.
            engine::Application::isQuitting = false;
            ++rep_.quits;
            quitSeen_ = true;
            engine::SceneManager::LoadScene(core::kHubScene);
        }
        std::string now = ActiveScene();
        if (now != scene_) Enter(now);
        if (std::find(cfg_.skipScenes.begin(), cfg_.skipScenes.end(), scene_) != cfg_.skipScenes.end())
            engine::SceneManager::LoadScene(core::kHubScene);
    }

    uint64_t Problems() const {
        return engine::Log::Count(engine::LogLevel::Warning) + engine::Log::Count(engine::LogLevel::Error);
    }

    void Check() {
        const int coins = core::GamePrefsKey::GetGameCoins();
        if (coins < 0) Fail("coins went negative: " + std::to_string(coins));
        const int64_t expected = coinBase_ + core::GamePrefsKey::coinJournal;
        if (coins != expected) {
            Fail("the wallet holds " + std::to_string(coins) + " but AddGameCoins accounts for " +
                 std::to_string(expected) + " (coins moved another way)");
            coinBase_ = coins - core::GamePrefsKey::coinJournal;
        }
        if (Problems() != logBase_) {
            std::string lines;
            for (const engine::LogLine& l : engine::Log::Recent(8))
                if (l.level != engine::LogLevel::Info) lines += "\n  " + l.text;
            Fail("a warning or error was logged in " + scene_ + ":" + lines);
            logBase_ = Problems();
        }
        // The selector, settled and with no ad over it, holds the same things at every visit.
        if (scene_ == core::kSelectorScene && !censusTaken_ && elapsed_ - sceneSince_ >= 2.0 &&
            !engine::AdNetworks::fullScreenShowing()) {
            censusTaken_ = true;
            Census now = Count();
            // Objects that live for the whole run (the ads manager, the puzzle's data manager)
            // appear the first time their scene is entered: the census counts from the first
            // selector visit after every scene has been walked.
            if (!haveSelectorCensus_ || !AllWalked()) {
                selectorCensus_ = now;
                haveSelectorCensus_ = AllWalked();
            } else if (now.objects != selectorCensus_.objects || now.components != selectorCensus_.components ||
                       now.tasks > selectorCensus_.tasks + kSpareSequences) {
                Fail("visit " + std::to_string(rep_.visits[scene_]) + " of the selector holds " + now.Text() +
                     "; the first held " + selectorCensus_.Text());
                selectorCensus_ = now;
            }
        }
    }

    void Fail(const std::string& what) {
        rep_.ok = false;
        char when[32];
        std::snprintf(when, sizeof when, "%.1f s: ", elapsed_);
        rep_.failures.push_back(when + what);
    }

    AutomationHost& host_;
    const MonkeyConfig& cfg_;
    MonkeyReport& rep_;
    std::mt19937 rng_;
    double elapsed_ = 0;
    double nextSample_ = 60.0;
    std::string scene_;
    double sceneSince_ = 0;
    int visitCount_ = 0;
    bool quitSeen_ = false;
    bool censusTaken_ = false;
    bool haveSelectorCensus_ = false;
    Census selectorCensus_;
    std::set<std::string> visited_;
    int64_t coinBase_ = 0;
    uint64_t logBase_ = 0;
};

}  // namespace

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;  // 4 KiB pages
}

std::string MonkeyReport::Summary() const {
    std::string s = std::string(ok ? "ok" : "FAILED") + ": " + std::to_string(steps) + " steps, " +
                    std::to_string(probes) + " back-key probes, " + std::to_string(quits) + " quits; visits:";
    for (auto& [name, n] : visits) s += " " + name + "=" + std::to_string(n);
    s += "; resident " + std::to_string(rssStartKb) + " KiB at the start, " + std::to_string(rssAfterMinuteKb) +
         " after a minute, " + std::to_string(rssEndKb) + " at the end";
    if (!rssEveryTenMinutesKb.empty()) {
        s += " (every ten minutes:";
        for (long kb : rssEveryTenMinutesKb) s += " " + std::to_string(kb);
        s += ")";
    }
    if (!registriesAtEnd.empty())
        s += "\n  registries after a minute: " + registriesAfterMinute + "\n  registries at the end: " + registriesAtEnd;
    for (const std::string& f : failures) s += "\n  " + f;
    return s;
}

MonkeyReport RunMonkey(AutomationHost& host, const MonkeyConfig& config) {
    MonkeyReport report;
    report.rssStartKb = ResidentKb();
    Walk(host, config, report).Run();
    report.rssEndKb = ResidentKb();
    report.registriesAtEnd = Registries();
    return report;
}

}  // namespace app
