// The runner's pure rules, with no engine objects: the segment rule, the running animal's motion
// one physics step at a time, what it hits and collects, the crash rule, the swipe rule, the HUD's
// number formats, the continue price check, the tutorial rule, the seven track sets of seven
// segments each, and the passability checker that proves every segment can be run through.
//
//   Sections: numbers · segment order · track content · motion · contact · checker · small rules
//
// Coordinates: x across the track (lane one, the leftmost, at -kLaneGap), y up (the ground at 0,
// heights are the animal's feet), z along the run. Segment content is in the segment's own z,
// 0 to kSegmentLength. The components step the same RunnerSim the checker searches, so what the
// checker proves passable is what the player runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace runner {

// ---- numbers --------------------------------------------------------------------------------------
inline constexpr int kFamilies = 7;
inline constexpr int kSegmentsPerWorld = 7;
inline constexpr float kSegmentLength = 64.0f;  // NewWayDistance of the scene
inline constexpr float kStopWorldsDistance = 200.0f;
inline constexpr float kLaneGap = 2.0f;
inline constexpr std::array<float, 3> kLanesPositions = {-kLaneGap, 0.0f, kLaneGap};
inline constexpr float kStep = 0.02f;   // the physics step
inline constexpr float kSpeed = 10.0f;  // forward speed factor: 0.02 * 10 * 10 * 10 = 20 units/s
inline constexpr float kForwardPerSecond = kStep * 10.0f * kSpeed * kSpeed;
inline constexpr float kJumpSpeed = 8.0f;
inline constexpr float kPowerJumpSpeed = 3.0f;
inline constexpr float kGravity = 20.0f;
inline constexpr float kLaneShiftSpeed = 0.3f;  // lerp factor per physics step
inline constexpr float kRollTime = 0.7f;        // seconds in the roll
inline constexpr float kDoubleJumpTime = 0.6f;  // the power-jump animation: obstacles pass through
inline constexpr float kCrashTime = 0.8f;       // the crash-back animation
// The animal's collision box: width, depth, standing and rolling height.
inline constexpr float kRunnerWidth = 0.8f;
inline constexpr float kRunnerDepth = 1.0f;
inline constexpr float kStandingHeight = 1.3f;
inline constexpr float kDownHeight = 0.6f;
inline constexpr float kCoinBox = 1.0f;  // a coin's trigger box, each side
inline constexpr float kMagnetBoxX = 15.0f, kMagnetBoxY = 7.0f, kMagnetBoxZ = 15.0f;
inline constexpr float kPowerUpSeconds = 10.0f;     // at upgrade level 0
inline constexpr float kObstacleFreeStart = 10.0f;  // every segment starts and ends clear
inline constexpr float kObstacleFreeEnd = 12.0f;

// ---- segment order --------------------------------------------------------------------------------
// The template index after `previous` (-1 at the start): 4 -> 5 -> 6 -> random 0..3; otherwise a
// random 0..6 where 5 and 6 become 4. `range(min, maxExclusive)` is the draw.
using RangeFn = int (*)(int, int);
int NextGroundIndex(int previous, RangeFn range);

// ---- track content --------------------------------------------------------------------------------
enum class ObstacleKind : std::uint8_t {
    Barrier,  // low: jump over
    HighBar,  // hangs from above: roll under
    Block,    // tall: change lanes (or fly over from a jump pad)
    Boar,     // wild boar: walks towards the runner in its lane
    Golem,    // rock golem: tall, walks a little
    Ghost,    // hovers: roll under
    Dragon,   // big, sits in its lane
};
const char* ObstacleKindName(ObstacleKind kind);
bool IsMonster(ObstacleKind kind);

struct Box {
    float x0, x1, y0, y1, z0, z1;
};
bool Overlaps(const Box& a, const Box& b);

struct Obstacle {
    ObstacleKind kind = ObstacleKind::Barrier;
    int lane = 0;
    float z = 0.0f;       // front edge (towards the runner), segment z
    float length = 0.5f;  // along z
    float walk = 0.0f;    // monsters that walk: how far towards the runner (MoveZTarget = z - walk)
    Box BoxAt(float segmentZ, float walked) const;  // world box, `walked` units along its walk
    Box SweptBox(float segmentZ) const;             // the box over its whole walk (the checker's)
};
struct CoinLine {
    int lane = 0;
    float z = 0.0f;
    int count = 5;
    float y = 0.5f;  // coin centre height
    float spacing = 2.0f;
};
enum class PickUpKind : std::uint8_t { Magnet, Multiplier };
struct PickUp {
    PickUpKind kind = PickUpKind::Magnet;
    int lane = 0;
    float z = 0.0f;
};
struct JumpPad {
    int lane = 0;
    float z = 0.0f;  // front edge; pads are 1.5 long
    static constexpr float kLength = 1.5f;
};

struct SegmentDef {
    int family = 0, index = 0;
    std::string source;  // the row text it was read from
    std::vector<Obstacle> obstacles;
    std::vector<CoinLine> coins;
    std::vector<PickUp> pickUps;
    std::vector<JumpPad> pads;
    int coinCount() const;
};

// The seven track sets (World1..World7, one per family), seven segments each.
const SegmentDef& Segment(int family, int index);
// Reads a segment from its row text: rows "Z:LMR" separated by blanks, one cell per lane:
//   .  nothing       b  barrier      h  high bar     B  block (6 long)    L  long block (14 long)
//   p  jump pad      w  wild boar    g  rock golem   o  ghost             d  dragon
//   $  coins (5)     ^  coins in a jump arc          M  magnet            X  multiplier
// A bad cell or row is reported in `error`.
SegmentDef ParseSegment(int family, int index, const std::string& rows, std::string* error = nullptr);
// World coin position of coin `i` of a line.
void CoinPosition(const CoinLine& line, int i, float& x, float& y, float& z);

// ---- motion ---------------------------------------------------------------------------------------
enum class RunnerState : std::uint8_t { Running, Jumping, Rolling, Crashed, Flying };
const char* RunnerStateName(RunnerState s);

enum class Action : std::uint8_t { None, Left, Right, Jump, Roll };
const char* ActionName(Action a);

struct RunnerSim {
    int lane = 1;    // currentLane 0..2
    float x = 0.0f;  // lanePosition
    float y = 0.0f;  // feet height
    float z = 0.0f;
    float vy = 0.0f;
    bool grounded = true;
    bool pendingJump = false;   // isJump: served when back on the ground and running
    bool pendingPower = false;  // doubleJump: a jump pad fired
    float rollLeft = 0.0f;      // seconds left in the roll
    float doubleJumpLeft = 0.0f;
    float minimumHeight = 0.0f;
    bool alive = true;
    bool flying = false;  // in a power jump
    int jumps = 0, powerJumps = 0, rolls = 0, laneChanges = 0;
    // Forward motion is counted in whole physics steps from z0, so a long run does not drift
    // (the checker's plans meet the track exactly however far the run has gone).
    double z0 = 0.0;
    long steps = 0;

    RunnerState state() const;
    Box BoxNow() const;
};

// Inputs: a lane change moves currentLane at once (the x follows); `blocked` says whether that
// side is blocked (then nothing happens and nothing counts). A jump is remembered until it can be
// served. A roll on the ground starts at once; in the air it starts at once too and pulls the
// animal down fast. Returns whether the action took effect (a pending jump counts as taken).
bool ApplyAction(RunnerSim& s, Action a, bool blocked = false);
// One physics step of `dt` game seconds. The forward move is dt^2 * 10 * speed^2 per step.
void StepRunner(RunnerSim& s, float dt = kStep);

// ---- contact --------------------------------------------------------------------------------------
// One placed segment as the contact test sees it.
struct PlacedSegment {
    const SegmentDef* def = nullptr;
    float z = 0.0f;
    std::uint64_t disabled = 0;  // obstacles taken away (bit per obstacle)
    std::uint32_t padsUsed = 0;
    const float* walked = nullptr;  // per obstacle: how far it has walked (null: none; swept: -1)
};
struct Hit {
    int segment = -1;  // index into the span
    int obstacle = -1;
};
// The first obstacle the runner's box touches, if any. With sweptMonsters, walking monsters take
// their whole walk (the checker's cautious view).
Hit FindHit(const RunnerSim& s, std::span<const PlacedSegment> segments, bool sweptMonsters = false);
// Whether an obstacle sits beside the runner on that side within 2 units (the side check).
bool SideBlocked(const RunnerSim& s, int direction, std::span<const PlacedSegment> segments,
                 bool sweptMonsters = false);
// Jump pads under the runner's feet while on the ground: fires the pad (bit set in padsUsed).
bool TouchPad(RunnerSim& s, PlacedSegment& seg, int* padIndex = nullptr);

// ---- the crash rule -------------------------------------------------------------------------------
struct CrashOutcome {
    bool passThrough = false;    // in the power-jump animation: no crash
    float height = 0.0f;         // where the animal stays
    bool continueOffer = false;  // else the game-end screen
};
// `obstacleFound`: a "Pf_" or "Monster" object within four parents; `wayTag`: its tag holds "Way".
CrashOutcome ResolveCrash(bool inDoubleJump, float height, bool obstacleFound, bool wayTag);

// ---- checker --------------------------------------------------------------------------------------
struct PlanStep {
    float z;  // segment z at which to act
    Action action;
};
struct CheckResult {
    bool passable = false;
    std::vector<PlanStep> plan;  // from the first lane given
    int startLane = 1;
    int endLane = 1;
    std::string why;  // when not passable
};
// A search over lanes and time at the running speed: is there a sequence of actions taking the
// runner from `startLane` (running on the ground at z 0) through the segment to its end, on the
// ground? Walking monsters are taken over their whole walk. Decisions are made every `every`
// physics steps.
CheckResult CheckSegment(const SegmentDef& def, int startLane, int every = 2);

// ---- small rules ----------------------------------------------------------------------------------
// The swipe rule: nothing until the travel exceeds minLength; then steeper than 45 degrees reads up
// or down (a purely vertical swipe included), flatter reads left or right, exactly 45 degrees reads
// nothing (measure again).
enum class Swipe : std::uint8_t { None, Up, Right, Left, Down, Diagonal };
Swipe ClassifySwipe(float dx, float dy, float minLength);

std::string FormatCoins(int coins);         // three digits at least: 7 -> "007"
std::string FormatDistance(float meters);   // rounded, six digits at least: 1234.6 -> "001235"
std::string ShortestDecimal(float v);       // 2 -> "2", 2.5 -> "2.5"
std::string FormatMultiplier(float v);      // "x 2"
bool CanPayContinue(int coins, int price);  // coins - price >= 0
bool TutorialShows(int tutorialsShown);     // the first two runs

}  // namespace runner
