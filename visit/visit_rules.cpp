/*
 * The rules of the visit as functions of their arguments, with no state of their own; CountSecond
 * changes the record it is given. A speed value from TargetSpeedValue is what PaceOf classifies,
 * GroundSpeed turns into movement and CountSecond books as time. CounterReached then compares the
 * booked counters with a task's target. The terrain is a formula too, so height and deep water can
 * be asked for at any x and z.
 */
#include "visit/visit_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <glm/geometric.hpp>

namespace visit {

// The walk maximum itself still counts as walking. Values below the walk minimum or above the run
// maximum fall through to Still.
Pace PaceOf(float v) {
    if (v >= kWalkPaceMin && v <= kWalkPaceMax) return Pace::Walk;
    if (v > kWalkPaceMax && v <= kRunPaceMax) return Pace::Run;
    return Pace::Still;
}

// Half forward gives 1.5 when walking and 2.5 when running. Backing up ignores run mode, and input
// under 0.05 is treated as rest.
float TargetSpeedValue(float forward, bool runMode) {
    const float f = std::fabs(forward);
    if (f < 0.05f) return 0.0f;
    if (forward < 0.0f) return std::clamp(1.0f + 0.5f * f, kWalkPaceMin, 1.5f);  // backing up: a slow walk
    if (runMode) return std::clamp(2.0f + f, 2.05f, kRunPaceMax);
    return std::clamp(1.0f + f, kWalkPaceMin, kWalkPaceMax);
}

float GroundSpeed(float v) {
    if (v <= 0.0f) return 0.0f;
    if (v <= kWalkPaceMax) return 1.2f * v;          // 1.2 .. 2.4 u/s
    return 2.4f + 3.6f * (std::min(v, kRunPaceMax) - kWalkPaceMax);  // up to 6 u/s
}

// The stick's y enters the length twice, so full forward gives 0.71 while full sideways gives 1.
// Normalising drops the amount of tilt, leaving just the direction.
SteerInput SteerFromStick(glm::vec2 stick, bool runMode) {
    const glm::vec3 v(stick.x, stick.y, stick.y);
    const float len = glm::length(v);
    SteerInput in;
    if (len < 1e-6f) return in;
    in.horizontal = v.x / len;
    in.forward = v.y / len;
    if (runMode && in.forward > 0.0f) in.forward += kRunForwardBoost;
    return in;
}

glm::vec2 StickFromKeys(bool up, bool down, bool left, bool right) {
    return {float(right) - float(left), float(up) - float(down)};
}

// Adds whole seconds, so it has to be called once per second. The counters overlap: swimming at
// walking pace while alive raises three of them.
void CountSecond(core::PlayerData& r, const AnimalMoment& now) {
    const Pace pace = PaceOf(now.speedValue);
    if (pace == Pace::Walk) r.MoveTime += 1.0f;
    if (pace == Pace::Run) r.RunTime += 1.0f;
    if (now.swimming && now.inWater) r.SwimTime += 1.0f;
    if (r.life > 0.0f) r.AdventureTime += 1.0f;
}

float CounterValue(const core::PlayerData& r, int type) {
    switch (type) {
        case 2: return r.MoveTime;
        case 3: return r.RunTime;
        case 4: return float(r.JumpCount);
        case 5: return float(r.EatCount);
        case 6: return r.SwimTime;
        case 7: return float(r.SearchCount);
        case 8: return r.AdventureTime;
        case 9: return float(r.DivingCount);
        case 10: return float(r.CrashedCount);
        default: return 0.0f;
    }
}

bool IsFloatCounter(int type) { return type == 2 || type == 3 || type == 6 || type == 8; }

bool CounterReached(const core::PlayerData& r, int type, int target) {
    // Without this check an unknown type would read as 0 and meet a target of 0.
    if (type < 2 || type > 10) return false;
    if (IsFloatCounter(type)) return CounterValue(r, type) >= float(target);
    return int(CounterValue(r, type)) >= target;
}

// Whole values print without a decimal point, so 12.0 gives "12". Others gain digits until they
// read back equal: 0.1 stops at one digit. NaN never compares equal and runs through all nine.
std::string FormatCounter(float value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {  // the shortest form that reads back the same
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

FoodKind FoodFor(std::string_view family) {
    return family == "Deer" || family == "Moose" ? FoodKind::Plant : FoodKind::Meat;
}

bool InChaseBand(float d) { return d >= kChaseMin && d <= kChaseMax; }

namespace {
// e0 may be greater than e1, which makes the curve fall as x grows; the pond blend uses this. They
// must differ.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float GroundHeight(float x, float z) {
    float h = 0.55f * std::sin(0.09f * x + 0.4f) * std::cos(0.07f * z) + 0.35f * std::sin(0.05f * (x - z)) +
              0.25f * std::sin(0.21f * x + 1.3f) * std::sin(0.17f * z + 0.2f);
    // The rim: hills rise towards the edges of the place.
    const float edge = std::max(std::fabs(x), std::fabs(z));
    h += 6.0f * Smooth(36.0f, 47.0f, edge);
    // The pond: a bowl, its floor 2.4 below the water's rim, blended into the hills.
    const float r = std::hypot(x - kPondCentre.x, z - kPondCentre.y);
    const float q = r / kPondRadius;
    const float bowl = -2.4f + 2.4f * std::min(q * q, 1.0f);
    // Inside the pond radius the blend is 1 and the bowl replaces the hills completely; it fades
    // out over the next 5 units. Halfway to the rim the floor is at -1.8.
    h = h + (bowl - h) * Smooth(kPondRadius + 5.0f, kPondRadius, r);
    // A grassy bank on the north shore to dive from.
    const float bx = x - kPondCentre.x, bz = z - (kPondCentre.y + kPondRadius + 2.0f);
    // Added after the blend, which would otherwise flatten it. The bank drops to about 0.4 at 5
    // units along x but at 2 along z.
    h += 1.1f * std::exp(-(bx * bx * 0.04f + bz * bz * 0.25f));
    return h;
}

bool OverDeepWater(float x, float z) { return GroundHeight(x, z) <= kWaterLevel - kSwimDepth; }

}  // namespace visit
