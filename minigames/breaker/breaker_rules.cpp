/*
 * Computes ball velocities, paddle sizes, easing and board layouts from its arguments and constant
 * tables, without touching a scene object. A ball's launch velocity comes from here, and its
 * flight is corrected here on each later frame. For a board, an index picks a text layout, whose
 * letters become block places with their colour, fall flag and drop. The random generator lives
 * only within one such call, so the same index gives the same blocks and drops every time.
 */
#include "minigames/breaker/breaker_rules.h"

#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

namespace breaker {

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::NotStarted: return "NotStarted";
        case GameState::Playing: return "Playing";
        case GameState::Completed: return "Completed";
        case GameState::Failed: return "Failed";
    }
    return "?";
}

const char* PowerUpName(PowerUpKind k) {
    switch (k) {
        case PowerUpKind::None: return "None";
        case PowerUpKind::Grow: return "Grow";
        case PowerUpKind::Shrink: return "Shrink";
        case PowerUpKind::SlowMotion: return "SlowMotion";
        case PowerUpKind::ExtraBall: return "ExtraBall";
    }
    return "?";
}

// Returns true only when velocity was rewritten, so the caller can skip setting it. A standing
// ball has no direction, yet both steps together start it: with limits 25 and 0.1 it leaves at
// (22.5, 0, 2.5).
bool ApplySpeedRule(glm::vec3& velocity, const BallLimits& limits) {
    const float speed = glm::length(velocity);
    glm::vec3 d = speed > 0.0f ? velocity / speed : glm::vec3(0.0f);
    bool changed = false;
    const float m = limits.minimumVerticalMovement;
    if (d.z > -m && d.z < m) {
        // An exactly level flight (z 0) is turned up the board, not down.
        d.z = d.z < 0.0f ? -m : m;
        d.x = d.x < 0.0f ? -(1.0f - m) : (1.0f - m);
        velocity = d * speed;
        changed = true;
    }
    if (speed < limits.minimumSpeed || speed > limits.maximumSpeed) {
        const float s = speed < limits.minimumSpeed ? limits.minimumSpeed : limits.maximumSpeed;
        velocity = d * s;
        changed = true;
    }
    return changed;
}

glm::vec3 LaunchVelocity(glm::vec3 from, glm::vec3 target, bool hasTarget, glm::vec3 fallback, float speed) {
    glm::vec3 dir = fallback;
    if (hasTarget) dir = glm::vec3(target.x - from.x, 0.0f, target.z - from.z);
    const float len = glm::length(dir);
    // A target right at the ball gives no direction; returning zero avoids dividing by zero, and
    // the speed rule then gets the ball moving on its next update.
    if (!(len > 0.0f)) return glm::vec3(0.0f);
    glm::vec3 v = dir / len * speed;
    // Mirrors a downward aim: from the origin to (3, 0, -4) at speed 25 gives (15, 0, 20).
    v.z = std::fabs(v.z);
    return v;
}

glm::vec3 ResizedPaddle(glm::vec3 scale, glm::vec3 increase, glm::vec3 minimal) {
    glm::vec3 s = scale + increase;
    // Each axis has its own floor, as increase may be negative; there is no ceiling here.
    for (int i = 0; i < 3; ++i)
        if (s[i] < minimal[i]) s[i] = minimal[i];
    return s;
}

float EaseInOut(float a, float b, float u) {
    if (u >= 1.0f) return b;
    if (u <= 0.0f) return a;
    // Starts and ends with zero slope: u = 0.25 covers about 0.156 of the way.
    return a + (b - a) * (3.0f * u * u - 2.0f * u * u * u);
}

// ---- the boards ------------------------------------------------------------------------------------

namespace {

// Rising difficulty: more rows, fewer gaps, fewer friendly drops and more shrinking ones.
const std::array<Board, kBoardCount> kBoards{{
    {"BreakerBoard1",
     {"..RRRRRRRR..", ".OOOOOOOOOO.", ".YYYYYYYYYY.", "..GGGGGGGG..", nullptr},
     30,
     {40, 5, 25, 30},
     11u},
    {"BreakerBoard2",
     {"....rrrr....", "..oooooooo..", ".yyyy..yyyy.", "ggg.BBBB.ggg", "BB..GGGG..BB", nullptr},
     25,
     {30, 15, 25, 30},
     23u},
    {"BreakerBoard3",
     {".....BB.....", "....BggB....", "...BgYYgB...", "..BgYRRYgB..", ".BgYRooRYgB.", "..BgYRRYgB..",
      "...BgYYgB...", "....BggB....", nullptr},
     20,
     {25, 20, 25, 30},
     37u},
    {"BreakerBoard4",
     {"R.R.R..R.R.R", "RRRRR..RRRRR", "OOooOOOOooOO", "OO..OOOO..OO", "YYYYYYYYYYYY", "gGgGgGgGgGgG",
      "GG.GG..GG.GG", "BBBBBBBBBBBB", nullptr},
     15,
     {20, 30, 25, 25},
     41u},
    {"BreakerBoard5",
     {"BBBBBBBBBBBB", "bGbGbGbGbGbG", "GYGYGYGYGYGY", "yOyOyOyOyOyO", "OROROROROROR", "rRrRrRrRrRrR",
      "YYYYYYYYYYYY", "O.O.O.O.O.O.", "BBBBBBBBBBBB"},
     12,
     {15, 35, 25, 25},
     53u},
}};

// A small generator of our own, so the drops of a board never move with the game's random sequence.
struct Lcg {
    std::uint32_t state;
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat with short periods in a generator that wraps at a
        // power of two.
        return state >> 8;
    }
};

PowerUpKind PickKind(const Board& b, Lcg& rng) {
    int total = 0;
    for (int w : b.weights) total += w;
    // Also keeps the modulo below from dividing by zero.
    if (total <= 0) return PowerUpKind::None;
    int r = int(rng.Next() % std::uint32_t(total));
    for (int i = 0; i < 4; ++i) {
        // Weights follow the enum's order from value 1. With {40, 5, 25, 30}, r = 43 passes the
        // first, leaving 3, which is below 5: value 2.
        if (r < b.weights[size_t(i)]) return PowerUpKind(i + 1);
        r -= b.weights[size_t(i)];
    }
    return PowerUpKind::None;
}

}  // namespace

const Board& BoardAt(int index) {
    int i = index % kBoardCount;
    // The remainder keeps the sign of index, so -1 becomes the last board.
    if (i < 0) i += kBoardCount;
    return kBoards[size_t(i)];
}

int ColourOf(char c) {
    switch (c) {
        case 'R': case 'r': return 0;
        case 'O': case 'o': return 1;
        case 'Y': case 'y': return 2;
        case 'G': case 'g': return 3;
        case 'B': case 'b': return 4;
        default: return -1;
    }
}

int BoardBlocks(int index, std::array<BlockPlace, kMaxBoardRows * kBoardColumns>& out) {
    const Board& b = BoardAt(index);
    Lcg rng{b.seed};
    int n = 0;
    // A null row ends a layout early.
    for (int row = 0; row < kMaxBoardRows && b.rows[size_t(row)]; ++row) {
        const char* line = b.rows[size_t(row)];
        const int len = int(std::strlen(line));
        for (int col = 0; col < kBoardColumns && col < len; ++col) {
            const int colour = ColourOf(line[col]);
            // Gaps draw no random numbers, so adding or removing a block shifts the drops of those
            // after it.
            if (colour < 0) continue;
            BlockPlace s;
            s.row = row;
            s.column = col;
            s.colour = colour;
            s.fallDown = line[col] >= 'a' && line[col] <= 'z';
            const bool drops = int(rng.Next() % 100u) < b.dropPercent;
            // Drawn even when nothing drops, so changing dropPercent leaves the later blocks'
            // rolls as they were.
            const PowerUpKind kind = PickKind(b, rng);
            s.drop = drops ? kind : PowerUpKind::None;
            out[size_t(n++)] = s;
        }
    }
    return n;
}

// Unlike BoardAt, does not wrap: with five boards, 7 gives 0 here but board 2 there.
int SanitiseBoardIndex(int stored) { return stored >= 0 && stored < kBoardCount ? stored : 0; }

}  // namespace breaker
