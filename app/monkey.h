// Random play: an autopilot that walks the game's scenes the way an impatient child would (taps
// on whatever can be tapped, taps anywhere, swipes, keys, the back key, closing or watching ads)
// and checks after every step that nothing went wrong:
//   - coins are never negative, and the wallet moved only through GamePrefsKey::AddGameCoins;
//   - no warning and no error was logged;
//   - the back key leads out of every scene (a probe from time to time, and whenever the walk
//     stays too long in one scene);
//   - nothing piles up between visits: each time the selector (a scene whose content does not
//     depend on the saved game) has settled, the live objects, components and sequences are
//     what they were at its first visit.
// It drives a running game through its automation host (the real App in headless mode), so the
// frames are exactly the game's own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app {

class AutomationHost;

struct MonkeyConfig {
    uint32_t seed = 1;
    double seconds = 180;                                  // simulated play time
    std::vector<std::string> skipScenes{"Gallery", "Title"};  // review scenes, not reachable in play
    bool stopAtFirstFailure = true;
};

struct MonkeyReport {
    bool ok = true;
    std::vector<std::string> failures;
    int steps = 0;
    int probes = 0;
    int quits = 0;  // the player quit from the hub (the walk goes on)
    std::map<std::string, int> visits;
    long rssStartKb = 0, rssEndKb = 0;
    long rssAfterMinuteKb = 0;      // after the first simulated minute (caches warm)
    std::vector<long> rssEveryTenMinutesKb;
    // Sizes of the run-wide registries (sprites, templates, operations, handles, sound sources)
    // after the first minute and at the end: a registry that grows with play shows here.
    std::string registriesAfterMinute, registriesAtEnd;
    std::string Summary() const;
};

// Resident memory of this process in KiB (0 where it cannot be read).
long ResidentKb();

MonkeyReport RunMonkey(AutomationHost& host, const MonkeyConfig& config);

}  // namespace app
