// The visit scene's pure rules, with no engine objects: paces and the animator speed values the
// counters read, the stick-to-input mapping, the once-a-second counting, the counter of each task
// type with its completion check, which food and task areas a visit shows, the number format of
// the task list, the companion's distances, and the ground of the place.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/state/game_catalogue.h"
#include "core/state/player_data.h"

namespace visit {

// ---- paces ------------------------------------------------------------------------------------

// The animator speed value of the animal controller: 0 standing, 1..2 walking pace (a trot from
// 1.6), above 2 up to 3 running pace. The counters read it (walk 1..2 inclusive, run (2, 3]).
enum class Pace { Still, Walk, Run };
inline constexpr float kWalkPaceMin = 1.0f;
inline constexpr float kWalkPaceMax = 2.0f;
inline constexpr float kRunPaceMax = 3.0f;
inline constexpr float kTrotFrom = 1.6f;  // the walking pace shows a trot from here

Pace PaceOf(float speedValue);
// The speed value an animal settles at for a forward input (the stick's second component, after
// the run boost) in walk or run mode. Backwards walks; a tiny input stands.
float TargetSpeedValue(float forwardInput, bool runMode);
// Ground speed in units per second at a speed value (walking up to 2 u/s, running up to 6 u/s).
float GroundSpeed(float speedValue);

// ---- steering ---------------------------------------------------------------------------------

struct SteerInput {
    float horizontal = 0.0f;  // turn: -1 left .. 1 right
    float forward = 0.0f;     // about 0.71 with the stick pushed straight forward
};
inline constexpr float kRunForwardBoost = 0.3f;
// The stick direction (x to the right, y forward) as the animal's inputs: the vector (x, y, y)
// normalised, its first component the horizontal input, its second the forward input; in run
// mode a positive forward input is raised by 0.3. A zero stick gives zero inputs.
SteerInput SteerFromStick(glm::vec2 stick, bool runMode);
// The keyboard's arrows / WASD as a stick direction (each axis -1, 0 or 1).
glm::vec2 StickFromKeys(bool up, bool down, bool left, bool right);

// ---- counting -----------------------------------------------------------------------------------

// What an animal is doing at the moment its second fills.
struct AnimalMoment {
    float speedValue = 0.0f;
    bool swimming = false;
    bool inWater = false;
};
// One whole second of a record: the four time counters examined in order (walk, run, swim,
// adventure while life is above 0).
void CountSecond(core::PlayerData& record, const AnimalMoment& now);

// The per-second accumulator: true once per whole second of frame time. What runs past the full
// second is kept (and a float's rounding forgiven), so 15 s of frames credit exactly 15 seconds,
// not one second per 61 frames of 1/60 s.
struct SecondClock {
    static constexpr float kSlack = 1e-4f;
    float accumulated = 0.0f;
    bool Advance(float dt) {
        accumulated += dt;
        if (accumulated + kSlack < 1.0f) return false;
        accumulated = std::max(0.0f, accumulated - 1.0f);
        return true;
    }
};

// The counter of a task type in a record (float counters as they are); 0 for type 1 and unknown
// types.
float CounterValue(const core::PlayerData& record, int type);
bool IsFloatCounter(int type);  // types 2, 3, 6, 8
bool CounterReached(const core::PlayerData& record, int type, int target);
// The counter as the task list writes it: the shortest decimal form (15, 2.5), then the unit text.
std::string FormatCounter(float value);

// ---- what a visit shows -------------------------------------------------------------------------

enum class FoodKind { Meat, Plant };
// Plant for "Deer" and "Moose", meat for every other family.
FoodKind FoodFor(std::string_view familyName);

// Which task areas (types 7, 8, 10) the open tasks of a level need. `spawned` lists the animal
// indexes present; `open(slot)` says whether the slot is neither finished nor rewarded.
struct TaskAreas {
    bool search = false;     // type 7
    bool adventure = false;  // type 8
    bool crashed = false;    // type 10
};
template <class Spawned, class Open>
TaskAreas AreasForLevel(int level, const Spawned& spawned, Open open) {
    TaskAreas areas;
    for (int slot = 0; slot < core::GameCatalogue::kTaskSlots; ++slot) {
        const auto& task = core::GameCatalogue::TaskAt(level, slot);
        for (int index : spawned) {
            if (task[core::kTaskAnimal] != index || !open(slot)) continue;
            switch (task[core::kTaskType]) {
                case 7: areas.search = true; break;
                case 8: areas.adventure = true; break;
                case 10: areas.crashed = true; break;
                default: break;
            }
        }
    }
    return areas;
}

// ---- companions ---------------------------------------------------------------------------------

inline constexpr float kChaseMin = 1.0f;     // from its home, the controlled animal is chased
inline constexpr float kChaseMax = 25.0f;    //   within this band
inline constexpr float kContactRange = 4.0f;  // closer than this the companion holds and bites
inline constexpr float kBiteEvery = 2.0f;
inline constexpr float kChaseResume = 3.0f;
bool InChaseBand(float distanceFromHome);

// ---- the place ----------------------------------------------------------------------------------

// The ground of the visit place: gentle hills over a square of kPlaceSize, a bowl for the pond
// around kPondCentre whose water stands at kWaterLevel, a raised bank on its north side to dive
// from.
inline constexpr float kPlaceSize = 96.0f;
inline constexpr glm::vec2 kPondCentre{14.0f, 10.0f};
inline constexpr float kPondRadius = 9.0f;
inline constexpr float kWaterLevel = -0.6f;
float GroundHeight(float x, float z);
// Swimming depth: the water over the ground is at least this deep.
inline constexpr float kSwimDepth = 0.5f;
bool OverDeepWater(float x, float z);

}  // namespace visit
