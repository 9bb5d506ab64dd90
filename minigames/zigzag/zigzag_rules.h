// The zigzag road game's rules, apart from any scene object: how the road is laid ahead (corners
// and straight runs alternating between the two headings, a pickup and a decoration beside every
// straight piece), where the road is (a ring of the pieces still standing), how the vehicle moves
// along it in short sub-steps, the score with its speed steps, and what a game over shows.
//
// Headings are degrees about the vertical axis: 0 runs along +z, 90 along +x. A piece is a square
// of `roadSize` on a side centred on its position; the road is the union of the pieces.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zigzag {

// Unit vector of a heading along the ground (0 -> +z, 90 -> +x).
glm::vec3 HeadingForward(float headingDegrees);
// The right-hand direction of a piece turned to `headingDegrees` (0 -> +x, 90 -> -z).
glm::vec3 HeadingRight(float headingDegrees);
// The nearest integer; a half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(float value);

// ---- laying the road ---------------------------------------------------------------------------

// Draws uniform numbers; the game passes the engine's generator, tests a scripted one.
struct Draw {
    virtual ~Draw() = default;
    virtual float Range(float lo, float hi) = 0;  // uniform in [lo, hi]
    virtual int Pick(int count) = 0;              // uniform in 0..count-1 (0 when count <= 0)
};

struct LayoutSettings {
    float roadSize = 2.0f;                // defaultRoadSize
    glm::vec2 sectionLength{0.0f, 5.0f};  // least and most straight pieces in a run
    float itemDropOffset = 0.5f;          // largest sideways offset of a run's pickups
    float detailsOffset = 4.0f;           // extra sideways spread of decorations
    float groundY = 0.0f;                 // the ground plane's height (decorations stand on it)
    int dropKinds = 0;                    // entries of itemDropList (after weighting)
    int detailKinds = 0;                  // groundDetails
    bool hasStraight = true, hasTurn = true;
};

struct Piece {
    glm::vec3 position{0.0f};
    // The piece's own turn: 0 for pieces laid at +z (the template's turn: a straight along +z, a
    // corner from +z to +x), 90 for straights along +x, 180 for corners from +x to +z.
    float rotation = 0.0f;
    bool corner = false;
    float heading = 0.0f;  // the heading a vehicle leaves this piece with (a corner: the new one)
    float entry = 0.0f;    // the heading a vehicle comes onto it with
    int drop = -1;         // index into itemDropList, -1 for none
    glm::vec3 dropPosition{0.0f};
    int detail = -1;  // index into groundDetails, -1 for none
    glm::vec3 detailPosition{0.0f};
    std::int64_t seq = -1;  // place along the road, from 0 at the start piece
};

// The state of the builder: the last piece laid and the heading of the road being built.
struct Layout {
    glm::vec3 next{0.0f};  // nextRoadSection's position
    float roadDirection = 0.0f;  // 0 = along +z, 90 = along +x
    bool previousWasATurn = false;
};

inline constexpr int kMaxPiecesPerSection = 16;

// One section: a corner when the previous section was not one (and a corner exists), otherwise a
// straight run of RoundHalfEven(uniform sectionLength) pieces, each with a pickup (drawn from the
// dropKinds, all at one sideways offset for the run) and a decoration beside it. Fills `out`
// (at most kMaxPiecesPerSection pieces; longer runs are cut) and returns how many.
int BuildSection(Layout& layout, const LayoutSettings& settings, Draw& draw,
                 std::array<Piece, kMaxPiecesPerSection>& out);

// ---- where the road is -------------------------------------------------------------------------

// The pieces still standing, oldest first, in a fixed ring: pushing onto a full ring drops the
// oldest. Only consecutive pieces touch each other, so a vehicle that is on piece n is next on
// n - 1, n or n + 1, or off the road.
class Road {
public:
    explicit Road(int capacity = 128, float roadSize = 2.0f);

    void Clear();
    // Adds `piece` as the newest (its seq is set); returns the ring slot it went into.
    int Push(Piece piece);
    int size() const { return count_; }
    int capacity() const { return int(ring_.size()); }
    float roadSize() const { return roadSize_; }
    std::int64_t firstSeq() const { return nextSeq_ - count_; }
    std::int64_t lastSeq() const { return nextSeq_ - 1; }
    bool Has(std::int64_t seq) const { return count_ > 0 && seq >= firstSeq() && seq <= lastSeq(); }
    const Piece& At(std::int64_t seq) const { return ring_[SlotOf(seq)]; }
    Piece& At(std::int64_t seq) { return ring_[SlotOf(seq)]; }
    int SlotOf(std::int64_t seq) const { return int(seq % std::int64_t(ring_.size())); }

    // The point (x, z) lies on piece `seq` (edges included).
    bool Contains(std::int64_t seq, glm::vec3 point) const;
    // The piece under `point` near `hint` (hint - 1 .. hint + 2), or -1: off the road.
    std::int64_t Locate(glm::vec3 point, std::int64_t hint) const;

private:
    std::vector<Piece> ring_;
    float roadSize_;
    std::int64_t nextSeq_ = 0;
    int count_ = 0;
};

// ---- moving along it ---------------------------------------------------------------------------

inline constexpr float kMaxSubStep = 0.1f;  // world units per check

struct Advance {
    bool onRoad = true;         // false: the centre left the road during this move
    std::int64_t piece = -1;    // the piece under the vehicle (the last one it was on, when off)
    float travelled = 0.0f;     // distance covered up to the stop
};

// Moves `position` by `distance` along `forward` in sub-steps of at most kMaxSubStep, checking
// the road after each: stops at the first sub-step whose point is off the road. `visit(seq,
// position)` is called after every sub-step on the road (pickups are checked there).
template <class Visit>
Advance MoveAlongRoad(const Road& road, glm::vec3& position, glm::vec3 forward, float distance,
                      std::int64_t piece, Visit&& visit) {
    Advance a;
    a.piece = piece;
    if (distance <= 0.0f) {
        a.onRoad = road.Locate(position, piece) >= 0;
        return a;
    }
    int steps = int(distance / kMaxSubStep) + 1;
    const float step = distance / float(steps);
    for (int i = 0; i < steps; ++i) {
        position += forward * step;
        a.travelled += step;
        const std::int64_t at = road.Locate(position, a.piece);
        if (at < 0) {
            a.onRoad = false;
            return a;
        }
        a.piece = at;
        if (!visit(at, position)) return a;  // the visitor stopped the move (a crash)
    }
    return a;
}

// ---- score and speed ---------------------------------------------------------------------------

struct Progress {
    int score = 0;
    int coin = 0;
    int highScore = 0;
    int increaseCount = 0;
    float gameSpeed = 1.0f;
};

struct ScoreChange {
    bool bestBeaten = false;  // the best rose (store it now)
    bool speedStep = false;   // the speed rose by one step
};

// score += value; one coin per call; the best follows a higher score; every `levelUpEvery`
// points collected the speed rises by `speedIncrease` (one step at most per call).
ScoreChange ChangeScore(Progress& p, int value, int levelUpEvery, float speedIncrease);

// ---- game over ---------------------------------------------------------------------------------

enum class GameOverPanel { None, Result, ContinueOffer };

// Which panel a game over shows, moving the run's game-over counter (`adsCounter`): the continue
// offer at the third game over of the application run (or the first later one with a video
// ready), the result panel otherwise.
GameOverPanel DecideGameOver(int& adsCounter, bool hasResultPanel, bool rewardedVideoReady);

// ---- the autopilot ------------------------------------------------------------------------------

// Where to turn on the corner ahead: the coordinate (z when heading 0, x when heading 90) at which
// the turn puts the vehicle on the next run where it collects that run's pickups and stays clear
// of its hazards. `hazard(dropIndex)` tells which drops kill. NaN when no corner is in reach.
struct TurnPlan {
    bool valid = false;
    std::int64_t corner = -1;
    float at = 0.0f;  // the coordinate along the current heading
    bool hazard = false;
    float hazardAt = 0.0f;  // where the next run's hazard lies across it
    float lo = 0.0f, hi = 0.0f;  // the corner's extent along the current heading
};

// Whether to turn now at coordinate `now` rather than at `next` (the next frame's): the nearer
// of the two to the plan wins, a point off the corner or beside the hazard never does.
bool TurnNow(const TurnPlan& plan, float now, float next);
template <class IsHazard>
TurnPlan PlanTurn(const Road& road, std::int64_t piece, float heading, IsHazard&& isHazard) {
    TurnPlan plan;
    if (!road.Has(piece)) return plan;
    std::int64_t c = piece;
    while (road.Has(c) && !(road.At(c).corner && road.At(c).entry == heading)) {
        if (road.At(c).heading != heading) return plan;  // the road turns away before a corner
        ++c;
    }
    if (!road.Has(c)) return plan;
    const Piece& corner = road.At(c);
    const bool alongZ = heading < 45.0f;
    const float centre = alongZ ? corner.position.z : corner.position.x;
    // The next run's lateral coordinate is the coordinate we turn at.
    float want = centre, hazardAt = 0.0f;
    bool anyPickup = false, anyHazard = false;
    for (std::int64_t s = c + 1; road.Has(s) && !road.At(s).corner; ++s) {
        const Piece& p = road.At(s);
        if (p.drop < 0) continue;
        const float lateral = alongZ ? p.dropPosition.z : p.dropPosition.x;
        if (isHazard(p.drop)) {
            anyHazard = true;
            hazardAt = lateral;
        } else if (!anyPickup) {
            anyPickup = true;
            want = lateral;
        }
    }
    if (anyHazard) {
        // Clear of the hazard by 0.7, on the side with more room.
        const float off = hazardAt - centre;
        want = centre + (off > 0.0f ? off - 0.7f : off + 0.7f);
    }
    const float half = road.roadSize() * 0.5f - 0.2f;
    if (want < centre - half) want = centre - half;
    if (want > centre + half) want = centre + half;
    plan.valid = true;
    plan.corner = c;
    plan.at = want;
    plan.hazard = anyHazard;
    plan.hazardAt = hazardAt;
    plan.lo = centre - road.roadSize() * 0.5f;
    plan.hi = centre + road.roadSize() * 0.5f;
    return plan;
}

}  // namespace zigzag
