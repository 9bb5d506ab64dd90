/*
 * Turns compact row texts into track segments, moves a simulated runner over them one physics step
 * at a time, and searches for a way through each segment. Row texts are parsed once into a table
 * of SegmentDef, which the contact tests read through PlacedSegment. A tick runs in a fixed order:
 * ApplyAction records the input, StepRunner moves the body, TouchPad arms a power jump for the
 * next step, and FindHit tests the new position. CheckSegment drives these same functions from a
 * depth-first search, so a change to motion or contact also changes which segments count as
 * passable. The remaining functions are small stateless rules for crashes, swipes, number texts
 * and prices.
 */
#include "runner/runner_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace runner {

// ---- segment order --------------------------------------------------------------------------------

int NextGroundIndex(int previous, RangeFn range) {
    // 4, 5 and 6 form a fixed chain, so no draw is made until 6 has been placed.
    if (previous == 4) return 5;
    if (previous == 5) return 6;
    // The upper bound is exclusive, so this gives 0 to 3 and a new chain cannot start directly
    // after the last one ended.
    if (previous == 6) return range(0, 4);
    int r = range(0, 7);
    // 5 and 6 may only be reached through 4, so drawing either one starts the chain at its head.
    // With an even draw, 4 therefore comes up three times in seven.
    if (r == 5 || r == 6) r = 4;
    return r;
}

// ---- track content --------------------------------------------------------------------------------

const char* ObstacleKindName(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Barrier:
            return "Barrier";
        case ObstacleKind::HighBar:
            return "HighBar";
        case ObstacleKind::Block:
            return "Block";
        case ObstacleKind::Boar:
            return "WildBoar";
        case ObstacleKind::Golem:
            return "RockGolem";
        case ObstacleKind::Ghost:
            return "Ghost";
        case ObstacleKind::Dragon:
            return "Dragon";
    }
    return "?";
}

// SideBlocked skips these kinds, so a runner may steer into a monster's lane and is then caught by
// FindHit instead.
bool IsMonster(ObstacleKind kind) {
    return kind == ObstacleKind::Boar || kind == ObstacleKind::Golem || kind == ObstacleKind::Ghost ||
           kind == ObstacleKind::Dragon;
}

// The comparisons are strict, so boxes that merely share a face do not overlap. A runner with its
// feet at exactly 0.8 clears a barrier whose top is 0.8.
bool Overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1 && a.z0 < b.z1 && b.z0 < a.z1;
}

namespace {

struct Shape {
    float width, y0, y1;
};
Shape ShapeOf(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Barrier:
            return {1.7f, 0.0f, 0.8f};
        case ObstacleKind::HighBar:
            return {1.8f, 1.0f, 2.4f};
        case ObstacleKind::Block:
            return {1.7f, 0.0f, 2.6f};
        case ObstacleKind::Boar:
            return {1.2f, 0.0f, 1.0f};
        case ObstacleKind::Golem:
            return {1.6f, 0.0f, 2.4f};
        case ObstacleKind::Ghost:
            return {1.2f, 1.0f, 2.2f};
        case ObstacleKind::Dragon:
            return {1.8f, 0.0f, 2.8f};
    }
    return {1.0f, 0.0f, 1.0f};
}

}  // namespace

// z is the front edge, so walking lowers both z values and the box keeps its length. The lane is
// clamped because it indexes the lane table.
Box Obstacle::BoxAt(float segmentZ, float walked) const {
    const Shape s = ShapeOf(kind);
    const float x = kLanesPositions[std::size_t(std::clamp(lane, 0, 2))];
    const float z0 = segmentZ + z - walked;
    return {x - s.width * 0.5f, x + s.width * 0.5f, s.y0, s.y1, z0, z0 + length};
}

// Only the front edge moves, so the box covers each position of the walk at once. A boar at 20
// with length 1.6 and walk 8 fills 12 to 21.6.
Box Obstacle::SweptBox(float segmentZ) const {
    Box b = BoxAt(segmentZ, 0.0f);
    b.z0 -= walk;
    return b;
}

int SegmentDef::coinCount() const {
    int n = 0;
    for (const CoinLine& c : coins) n += c.count;
    return n;
}

void CoinPosition(const CoinLine& line, int i, float& x, float& y, float& z) {
    x = kLanesPositions[std::size_t(std::clamp(line.lane, 0, 2))];
    z = line.z + line.spacing * float(i);
    y = line.y;
    if (line.y < 0.0f) {  // an arc over a jump: the jump's own curve
        // A negative line.y marks an arc. The airtime 2 * 8 / 20 = 0.8 s is split into equal
        // slices and each coin takes the middle of its slice. For six coins, coin 0 gets t = 0.067
        // and sits at about 0.99, while coin 2 gets t = 0.333 and sits at about 2.06.
        const float t = (float(i) + 0.5f) / float(line.count) * (2.0f * kJumpSpeed / kGravity);
        y = 0.5f + std::max(0.0f, kJumpSpeed * t - 0.5f * kGravity * t * t);
    }
}

// Reads left to right, and the push order fixes each obstacle's and pad's index. Those indices are
// the bit numbers in PlacedSegment's disabled and padsUsed and the positions in walked, so
// reordering a row text renumbers them.
SegmentDef ParseSegment(int family, int index, const std::string& rows, std::string* error) {
    SegmentDef d;
    d.family = family;
    d.index = index;
    d.source = rows;
    std::size_t i = 0;
    auto fail = [&](const std::string& why) {
        // Only the first problem is kept, and only if the caller's string was empty on entry.
        // Without an error string the problem passes silently.
        if (error && error->empty()) *error = why;
    };
    while (i < rows.size()) {
        while (i < rows.size() && rows[i] == ' ') ++i;
        if (i >= rows.size()) break;
        std::size_t colon = rows.find(':', i);
        // Three cells must follow the colon, so colon + 3 has to be a valid index. A short row
        // ends the parsing and keeps what was read so far, whereas an unknown cell is only
        // reported and the reading goes on.
        if (colon == std::string::npos || colon + 4 > rows.size()) {
            fail("row without three cells at " + std::to_string(i));
            break;
        }
        const float z = std::strtof(rows.substr(i, colon - i).c_str(), nullptr);
        for (int lane = 0; lane < 3; ++lane) {
            const char c = rows[colon + 1 + std::size_t(lane)];
            auto obstacle = [&](ObstacleKind k, float length, float walk = 0.0f) {
                d.obstacles.push_back({k, lane, z, length, walk});
            };
            switch (c) {
                case '.':
                    break;
                case 'b':
                    obstacle(ObstacleKind::Barrier, 0.5f);
                    break;
                case 'h':
                    obstacle(ObstacleKind::HighBar, 0.5f);
                    break;
                case 'B':
                    obstacle(ObstacleKind::Block, 6.0f);
                    break;
                case 'L':
                    obstacle(ObstacleKind::Block, 14.0f);
                    break;
                case 'w':
                    obstacle(ObstacleKind::Boar, 1.6f, 8.0f);
                    break;
                case 'g':
                    obstacle(ObstacleKind::Golem, 1.6f, 4.0f);
                    break;
                case 'o':
                    obstacle(ObstacleKind::Ghost, 1.2f);
                    break;
                case 'd':
                    obstacle(ObstacleKind::Dragon, 4.0f);
                    break;
                case 'p':
                    d.pads.push_back({lane, z});
                    break;
                case '$':
                    d.coins.push_back({lane, z, 5, 0.5f, 2.0f});
                    break;
                case '^':
                    // The arc starts 6 units before the cell's z, so its six coins run from z - 6
                    // to z + 7 and the highest ones hang over a barrier placed at z. The span of
                    // about 16 units matches 0.8 s of flight at 20 units per second.
                    d.coins.push_back({lane, z - 6.0f, 6, -1.0f, 2.6f});
                    break;
                case 'M':
                    d.pickUps.push_back({PickUpKind::Magnet, lane, z});
                    break;
                case 'X':
                    d.pickUps.push_back({PickUpKind::Multiplier, lane, z});
                    break;
                default:
                    fail("unknown cell '" + std::string(1, c) + "'");
            }
        }
        i = colon + 4;
    }
    return d;
}

namespace {

// One row text per segment: World1 (boar, forest) ... World7 (cougar, canyon). Rows sit between
// z 10 and 52 so every segment begins and ends on clear ground; walking monsters walk 8 (boar) or
// 4 (golem) units towards the runner. Entry 0 opens every run: its middle lane, where the runner
// starts, stays clear, so a first run (with the tutorial on screen) is not over in a second.
const char* const kWorldRows[kFamilies][kSegmentsPerWorld] = {
    {
        // World1: boar, the oak forest
        "16:.$. 28:b.B 40:.$. 44:B.h",
        "12:hhh 20:.$. 26:B.B 40:bbb 40:^^^",
        "20:w.. 22:.$. 26:..B 38:B.w 48:.b. 48:.^.",
        "12:$M$ 24:BhB 36:b.b 36:^.^ 46:B..",
        "12:L.L 16:.$. 32:$.$ 44:bhb",
        "12:.L. 16:$.$ 32:hbh 46:B.B",
        "12:p.. 16:BBB 32:$X$ 44:bb. 44:^^.",
    },
    {
        // World2: deer, the birch meadow
        "16:.$. 28:h.b 42:B$B",
        "12:bhb 12:^.^ 26:$B$ 40:hbh",
        "14:o.o 22:.$. 30:.B. 42:b$b",
        "12:BB. 16:..$ 28:.BB 28:$.. 44:B.B",
        "12:L$L 30:hhh 44:.M.",
        "12:$L$ 32:b.b 32:^.^ 46:hoh",
        "12:.p. 16:BBB 34:bhb 46:$.$",
    },
    {
        // World3: fox, the autumn wood
        "16:.$. 28:B.h 44:b$b",
        "18:w$w 30:bbb 30:.^. 42:B$B",
        "14:$b$ 26:BBh 42:hBB",
        "12:hbh 24:X.. 30:.B. 30:$.$ 44:ooo",
        "12:BL. 30:b.b 30:^.^ 46:hhh",
        "12:.LB 32:$h$ 46:bBb",
        "12:..p 16:BBB 34:.w. 46:b$b",
    },
    {
        // World4: tiger, the savanna
        "16:.$. 28:g.B 44:B$g",
        "12:bBh 28:hBb 44:$.$",
        "14:d.. 24:.$. 30:..d 44:.d. 44:$..",
        "12:bbb 12:^^^ 24:hhh 36:B$B 48:b.b",
        "12:L.L 30:$b$ 46:BhB",
        "12:LL. 16:..$ 32:.bb 32:.^^ 46:h.h",
        "12:p.. 16:BBB 34:M$. 44:g.g",
    },
    {
        // World5: wolf, the snowfield
        "16:.$. 28:b.b 28:^.^ 42:h$h",
        "12:ooo 26:B.B 26:.$. 40:.b.",
        "18:w.w 32:.h. 44:BbB 44:.^.",
        "12:hbb 26:bbh 26:.^^ 40:$B$",
        "12:.L. 16:$.$ 32:bhb 46:$X$",
        "12:L.. 22:..B 34:bbb 34:^^^ 48:.o.",
        "12:.p. 16:BBB 34:h$h 46:.B.",
    },
    {
        // World6: moose, the taiga lake shore
        "16:.$. 28:B.b 42:b.B 42:.^.",
        "14:g$g 30:hhh 44:b.b 44:^.^",
        "14:bBh 30:$.$ 36:BB. 48:..b",
        "12:.o. 24:B$B 38:obo",
        "12:L.L 32:bbh 32:^^. 46:$M$",
        "12:.LL 16:$.. 34:hh. 46:.bB",
        "12:..p 16:BBB 34:b.b 34:^.^ 46:.h.",
    },
    {
        // World7: cougar, the red canyon
        "16:.$. 28:d.b 44:b.d",
        "12:hBh 28:$B$ 42:bbb 42:^^^",
        "14:g.. 24:.Bg 24:$.. 38:w.. 48:..b 48:.$.",
        "12:B.B 14:.$. 28:ohb 44:B.B",
        "12:LL. 16:..X 32:.hh 46:b$b",
        "12:.LL 16:$.. 34:bb. 34:^^. 46:.dB",
        "12:p.. 16:BBB 34:h$h 46:.g.",
    },
};

struct Worlds {
    std::vector<SegmentDef> all;
    // Stored family by family, which is the order Segment relies on for its index family *
    // kSegmentsPerWorld + index.
    Worlds() {
        all.reserve(std::size_t(kFamilies * kSegmentsPerWorld));
        for (int f = 0; f < kFamilies; ++f)
            for (int i = 0; i < kSegmentsPerWorld; ++i) all.push_back(ParseSegment(f, i, kWorldRows[f][i]));
    }
};

}  // namespace

// The table is built on the first call and not changed afterwards, so returned references and
// pointers to them stay valid while the program runs. Out-of-range arguments are clamped to the
// nearest family or segment.
const SegmentDef& Segment(int family, int index) {
    static const Worlds worlds;
    family = std::clamp(family, 0, kFamilies - 1);
    index = std::clamp(index, 0, kSegmentsPerWorld - 1);
    return worlds.all[std::size_t(family * kSegmentsPerWorld + index)];
}

// ---- motion ---------------------------------------------------------------------------------------

const char* RunnerStateName(RunnerState s) {
    switch (s) {
        case RunnerState::Running:
            return "running";
        case RunnerState::Jumping:
            return "jumping";
        case RunnerState::Rolling:
            return "rolling";
        case RunnerState::Crashed:
            return "crashed";
        case RunnerState::Flying:
            return "flying";
    }
    return "?";
}

const char* ActionName(Action a) {
    switch (a) {
        case Action::None:
            return "none";
        case Action::Left:
            return "left";
        case Action::Right:
            return "right";
        case Action::Jump:
            return "jump";
        case Action::Roll:
            return "roll";
    }
    return "?";
}

// The order of the tests is the priority. A roll started in mid-air reads as Rolling, although the
// runner is not grounded and may still be flying.
RunnerState RunnerSim::state() const {
    if (!alive) return RunnerState::Crashed;
    if (rollLeft > 0.0f) return RunnerState::Rolling;
    if (flying) return RunnerState::Flying;
    if (!grounded) return RunnerState::Jumping;
    return RunnerState::Running;
}

// x and z are the middle of the body and y is its feet, so a roll lowers only the top of the box.
Box RunnerSim::BoxNow() const {
    const float h = rollLeft > 0.0f ? kDownHeight : kStandingHeight;
    return {x - kRunnerWidth * 0.5f, x + kRunnerWidth * 0.5f, y, y + h,
            z - kRunnerDepth * 0.5f, z + kRunnerDepth * 0.5f};
}

bool ApplyAction(RunnerSim& s, Action a, bool blocked) {
    if (!s.alive || a == Action::None) return false;
    switch (a) {
        case Action::Left:
            // Only the lane number changes here. StepRunner slides x after it, so the body is
            // still in the old lane when this returns.
            if (blocked || s.lane == 0) return false;
            --s.lane;
            ++s.laneChanges;
            return true;
        case Action::Right:
            if (blocked || s.lane == 2) return false;
            ++s.lane;
            ++s.laneChanges;
            return true;
        case Action::Jump:
            // Just a request. StepRunner serves it once the runner is grounded and no longer
            // rolling, and that is also where the jump is counted.
            s.pendingJump = true;
            return true;
        case Action::Roll:
            // A new roll during a roll starts the full time again.
            s.rollLeft = kRollTime;
            ++s.rolls;
            // Sets a fall of at least 12 units per second, and min keeps a fall that is already
            // faster.
            if (!s.grounded) s.vy = std::min(s.vy, -1.5f * kJumpSpeed);
            return true;
        case Action::None:
            break;
    }
    return false;
}

// The order inside matters. Timers run down before the jump test, so a waiting jump can start in
// the very step the roll ends. Gravity is applied before y moves, so a plain jump leaves the
// ground at 7.6 rather than 8 and rises 0.152 in its first step.
void StepRunner(RunnerSim& s, float dt) {
    if (!s.alive) return;
    s.x += (kLanesPositions[std::size_t(s.lane)] - s.x) * kLaneShiftSpeed;
    // The slide closes 30 percent of the gap per step and would only creep towards the centre.
    // From a gap of 2 it falls below 0.001 after 22 steps and then lands exactly on it, which the
    // checker's end test needs because it compares x for equality.
    if (std::fabs(kLanesPositions[std::size_t(s.lane)] - s.x) < 1e-3f)
        s.x = kLanesPositions[std::size_t(s.lane)];
    s.rollLeft = std::max(0.0f, s.rollLeft - dt);
    s.doubleJumpLeft = std::max(0.0f, s.doubleJumpLeft - dt);
    if (s.grounded) {
        // A pad wins over a plain jump and also cuts a roll short. Both requests are cleared
        // together, since TouchPad sets both and a leftover pendingJump would cause a second jump
        // on landing.
        if (s.pendingPower) {
            s.vy = kJumpSpeed + kPowerJumpSpeed;
            s.pendingPower = s.pendingJump = false;
            s.grounded = false;
            s.flying = true;
            s.doubleJumpLeft = kDoubleJumpTime;
            s.rollLeft = 0.0f;
            ++s.powerJumps;
        } else if (s.pendingJump && s.rollLeft <= 0.0f) {
            s.vy = kJumpSpeed;
            s.pendingJump = false;
            s.grounded = false;
            ++s.jumps;
        }
    }
    if (!s.grounded) s.vy -= kGravity * dt;
    s.y += s.vy * dt;
    // Full steps compute z from the anchor z0 and the step count, 0.4 units each, so rounding
    // errors do not add up. Any other dt moves z directly and makes the result the new anchor.
    // Code that places the runner must set z0 and steps along with z, or the next full step
    // overwrites its value.
    if (dt == kStep) {
        ++s.steps;
        s.z = float(s.z0 + double(s.steps) * double(kForwardPerSecond) * double(kStep));
    } else {
        s.z += kForwardPerSecond * dt;
        s.z0 = double(s.z);
        s.steps = 0;
    }
    if (s.y <= s.minimumHeight) {
        s.y = s.minimumHeight;
        if (!s.grounded) {
            s.grounded = true;
            s.vy = 0.0f;
            s.flying = false;
        }
    }
}

// ---- contact --------------------------------------------------------------------------------------

Hit FindHit(const RunnerSim& s, std::span<const PlacedSegment> segments, bool sweptMonsters) {
    const Box me = s.BoxNow();
    for (std::size_t si = 0; si < segments.size(); ++si) {
        const PlacedSegment& seg = segments[si];
        if (!seg.def || me.z1 < seg.z || me.z0 > seg.z + kSegmentLength) continue;
        for (std::size_t oi = 0; oi < seg.def->obstacles.size(); ++oi) {
            // One bit per obstacle, so a segment can hold at most 64 of them.
            if (seg.disabled & (std::uint64_t(1) << oi)) continue;
            const Obstacle& o = seg.def->obstacles[oi];
            // A negative walked value asks for the whole walk of that one obstacle, even when
            // sweptMonsters is off.
            const Box b = sweptMonsters || (seg.walked && seg.walked[oi] < 0.0f)
                              ? o.SweptBox(seg.z)
                              : o.BoxAt(seg.z, seg.walked ? seg.walked[oi] : 0.0f);
            if (Overlaps(me, b)) return {int(si), int(oi)};
        }
    }
    return {};
}

bool SideBlocked(const RunnerSim& s, int direction, std::span<const PlacedSegment> segments,
                 bool sweptMonsters) {
    // Two rays of 2 units at the side, at the height of the body's middle: a thin box.
    const float y = s.y + 0.5f;
    // At ground level the probe is at 0.5, so it meets barriers and blocks but passes below high
    // bars, which start at 1.0. Once the feet are above about 0.31 it also passes over a barrier.
    const float xa = direction < 0 ? s.x - 2.0f : s.x;
    const float xb = direction < 0 ? s.x : s.x + 2.0f;
    const Box ray{xa, xb, y - 0.01f, y + 0.01f, s.z - 0.05f, s.z + 0.05f};
    for (const PlacedSegment& seg : segments) {
        if (!seg.def || ray.z1 < seg.z || ray.z0 > seg.z + kSegmentLength) continue;
        for (std::size_t oi = 0; oi < seg.def->obstacles.size(); ++oi) {
            const Obstacle& o = seg.def->obstacles[oi];
            if (IsMonster(o.kind) || (seg.disabled & (std::uint64_t(1) << oi))) continue;  // tagged "Monster"
            const Box b = sweptMonsters ? o.SweptBox(seg.z) : o.BoxAt(seg.z, 0.0f);
            if (Overlaps(ray, b)) return true;
        }
    }
    return false;
}

// Only arms the jump, and the next StepRunner call performs it. It must therefore run after the
// step that moved the runner. The used bit keeps a pad from firing again.
bool TouchPad(RunnerSim& s, PlacedSegment& seg, int* padIndex) {
    if (!seg.def || !s.grounded || !s.alive) return false;
    for (std::size_t i = 0; i < seg.def->pads.size(); ++i) {
        if (seg.padsUsed & (1u << i)) continue;
        const JumpPad& p = seg.def->pads[i];
        const float px = kLanesPositions[std::size_t(p.lane)];
        const float z0 = seg.z + p.z;
        // Any overlap along z counts. A pad at 12 is live for z between 11.5 and 14, about six
        // steps of 0.4, so the runner cannot step across it unnoticed.
        if (std::fabs(s.x - px) < 0.85f && s.z + kRunnerDepth * 0.5f > z0 &&
            s.z - kRunnerDepth * 0.5f < z0 + JumpPad::kLength) {
            seg.padsUsed |= 1u << i;
            s.pendingPower = true;
            s.pendingJump = true;
            if (padIndex) *padIndex = int(i);
            return true;
        }
    }
    return false;
}

// ---- the crash rule -------------------------------------------------------------------------------

CrashOutcome ResolveCrash(bool inDoubleJump, float height, bool obstacleFound, bool wayTag) {
    CrashOutcome out;
    if (inDoubleJump) {
        out.passThrough = true;
        out.height = height;
        return out;
    }
    // A crash at a normal height puts the animal on the ground, for example 1.6 becomes 0. Heights
    // below -1 or from 3 upwards are kept as they are.
    out.height = (height >= -1.0f && height < 3.0f) ? 0.0f : height;
    out.continueOffer = obstacleFound && !wayTag;
    return out;
}

// ---- checker --------------------------------------------------------------------------------------

namespace {

// Depth-first search over runner states. seen holds the states already tried and plan fills up
// only when a way has been found. budget caps the number of Run calls, and running out of it also
// reads as no way through.
struct Search {
    const SegmentDef* def;
    int every;
    std::unordered_set<std::uint64_t> seen;
    std::vector<PlanStep> plan;
    int budget = 400000;

    // Packs the state into one number, each factor being the count of values its field may take,
    // so a field with a wider range needs a larger factor. z is left out because the step number
    // already fixes it. Positions are rounded to 0.025, so nearly equal states count as one, and
    // pads has room for four bits.
    static std::uint64_t Key(const RunnerSim& s, std::uint32_t pads, int step) {
        std::uint64_t k = std::uint64_t(step);
        k = k * 3 + std::uint64_t(s.lane);
        k = k * 200 + std::uint64_t(std::clamp(int(std::lround((s.x + 2.5f) * 40.0f)), 0, 199));
        k = k * 400 + std::uint64_t(std::clamp(int(std::lround(s.y * 40.0f)), 0, 399));
        k = k * 400 + std::uint64_t(std::clamp(int(std::lround((s.vy + 20.0f) * 10.0f)), 0, 399));
        k = k * 64 + std::uint64_t(std::clamp(int(std::lround(s.rollLeft / kStep)), 0, 63));
        k = k * 64 + std::uint64_t(std::clamp(int(std::lround(s.doubleJumpLeft / kStep)), 0, 63));
        k = k * 4 + (s.pendingJump ? 1u : 0u) + (s.pendingPower ? 2u : 0u);
        k = k * 16 + pads;
        return k;
    }

    // Steps `every` physics steps; false when the runner hits something.
    bool Advance(RunnerSim& s, PlacedSegment& seg) const {
        for (int i = 0; i < every; ++i) {
            StepRunner(s);
            TouchPad(s, seg);
            const PlacedSegment one[1] = {seg};
            // Hits are ignored during the power jump, matching passThrough in ResolveCrash. A pad
            // at 12 fires at z 11.6, and the 0.6 s then cover 12 units, enough to get past a
            // six-long block at 16.
            if (FindHit(s, one, true).obstacle >= 0 && s.doubleJumpLeft <= 0.0f) return false;
        }
        return true;
    }

    // seg is taken by value so that each branch has its own used pads.
    bool Run(const RunnerSim& s, PlacedSegment seg, int step) {
        if (--budget < 0) return false;
        // The runner must be settled: on the ground, out of the roll and exactly on a lane centre.
        // One that is still jumping or sliding at 64 gets up to 20 more units to settle.
        if (s.z >= kSegmentLength && s.grounded && s.rollLeft <= 0.0f &&
            s.x == kLanesPositions[std::size_t(s.lane)])
            return true;
        if (s.z >= kSegmentLength + 20.0f) return false;
        // A state seen before can be dropped, because had it led to the end the search would
        // already have stopped.
        if (!seen.insert(Key(s, seg.padsUsed, step)).second) return false;
        // Doing nothing is tried first, so the plan found tends to act late and only where needed.
        // It is a way through, not the shortest one.
        static constexpr Action kOrder[] = {Action::None, Action::Left, Action::Right, Action::Jump,
                                            Action::Roll};
        for (Action a : kOrder) {
            RunnerSim n = s;
            PlacedSegment ns = seg;
            if (a != Action::None) {
                const PlacedSegment one[1] = {ns};
                const bool blocked = (a == Action::Left || a == Action::Right) &&
                                     SideBlocked(n, a == Action::Left ? -1 : 1, one, true);
                if (!ApplyAction(n, a, blocked)) continue;
                // In play an early jump would wait for landing, but here the search can simply ask
                // for it later.
                if (a == Action::Jump && (!s.grounded || s.rollLeft > 0.0f)) continue;  // only useful jumps
            }
            if (!Advance(n, ns)) continue;
            if (Run(n, ns, step + 1)) {
                // Added while the recursion unwinds, so the last action comes first and
                // CheckSegment has to reverse the list.
                if (a != Action::None) plan.push_back({s.z, a});
                return true;
            }
        }
        return false;
    }
};

}  // namespace

CheckResult CheckSegment(const SegmentDef& def, int startLane, int every) {
    CheckResult r;
    r.startLane = startLane;
    Search search{&def, std::max(1, every), {}, {}};
    RunnerSim s;
    s.lane = std::clamp(startLane, 0, 2);
    s.x = kLanesPositions[std::size_t(s.lane)];
    PlacedSegment seg{&def, 0.0f, 0, 0, nullptr};
    r.passable = search.Run(s, seg, 0);
    std::reverse(search.plan.begin(), search.plan.end());
    r.plan = std::move(search.plan);
    if (!r.passable) {
        r.why = "no way through from lane " + std::to_string(startLane + 1);
        return r;
    }
    // The lane it ends in: replay the plan.
    RunnerSim rs = s;
    std::size_t next = 0;
    PlacedSegment rseg{&def, 0.0f, 0, 0, nullptr};
    while (rs.z < kSegmentLength) {
        // The small tolerance absorbs float rounding, so an action is not put off by a step. Hits
        // are not tested again, because the search has already cleared this path.
        while (next < r.plan.size() && r.plan[next].z <= rs.z + 1e-4f) {
            const PlacedSegment one[1] = {rseg};
            const Action a = r.plan[next].action;
            const bool blocked = (a == Action::Left || a == Action::Right) &&
                                 SideBlocked(rs, a == Action::Left ? -1 : 1, one, true);
            ApplyAction(rs, a, blocked);
            ++next;
        }
        StepRunner(rs);
        TouchPad(rs, rseg);
    }
    // The lane held when the replay crosses the end of the segment.
    r.endLane = rs.lane;
    return r;
}

// ---- small rules ----------------------------------------------------------------------------------

Swipe ClassifySwipe(float dx, float dy, float minLength) {
    if (std::sqrt(dx * dx + dy * dy) <= minLength) return Swipe::None;
    // Compared without dividing: |dy| > |dx| is a slope above 1 or below -1 (and dx = 0 too).
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    if (dy > 0.0f && ay > ax) return Swipe::Up;
    if (dx > 0.0f && ax > ay) return Swipe::Right;
    if (dx < 0.0f && ax > ay) return Swipe::Left;
    if (dy < 0.0f && ay > ax) return Swipe::Down;
    return Swipe::Diagonal;
}

std::string FormatCoins(int coins) {
    char buf[32];
    // The width is a minimum, so 1234 stays "1234".
    std::snprintf(buf, sizeof buf, "%03d", coins);
    return buf;
}

std::string FormatDistance(float meters) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06ld", std::lround(meters));
    return buf;
}

std::string ShortestDecimal(float v) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        // Takes the first digit count that reads back as the same float. 2.5 fails with one digit
        // and passes with two. Nine digits are enough for every finite float.
        if (std::strtof(buf, nullptr) == v) return buf;
    }
    // Reached by NaN, which does not compare equal even to itself.
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::string FormatMultiplier(float v) { return "x " + ShortestDecimal(v); }

// Having exactly the price is enough and leaves zero coins.
bool CanPayContinue(int coins, int price) { return coins - price >= 0; }

bool TutorialShows(int tutorialsShown) { return tutorialsShown <= 1; }

}  // namespace runner
