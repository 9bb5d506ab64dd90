// The brick breaker's pure rules, apart from any engine object: the combo score, the ball's speed
// rule and launch, the paddle's limits, the slow-motion curve, the paddle size change, the pitch of
// the pitched hit sound, and the five boards with the stored choice of the next one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

namespace breaker {

enum class GameState { NotStarted = 0, Playing = 1, Completed = 2, Failed = 3 };
const char* GameStateName(GameState s);

// ---- combo ----------------------------------------------------------------------------------------
// Points for a block hit: 5 for the first hit after a reset, then touch_count x 5 (5, 5, 10, 15, ...).
inline int ComboPoints(bool isTouched, int touchCount) { return isTouched ? touchCount * 5 : 5; }

// ---- the ball -------------------------------------------------------------------------------------
struct BallLimits {
    float minimumSpeed = 25.0f;
    float maximumSpeed = 30.0f;
    float minimumVerticalMovement = 0.1f;
};
// The frame step's rule: a nearly sideways flight (|dir.z| < minimum) is turned to z = +-minimum,
// x = +-(1 - minimum); then a speed outside the bounds is clamped (on the adjusted direction).
// Returns whether the velocity changed.
bool ApplySpeedRule(glm::vec3& velocity, const BallLimits& limits);
// The launch: towards `target` from `from` when `hasTarget`, else along `fallback`; normalised x
// the minimum speed, then z made positive (the ball always starts up the board). A zero direction
// gives a zero velocity.
glm::vec3 LaunchVelocity(glm::vec3 from, glm::vec3 target, bool hasTarget, glm::vec3 fallback, float speed);

// ---- the paddle -----------------------------------------------------------------------------------
inline float ClampPaddleX(float x, float freedom) { return x > freedom ? freedom : (x < -freedom ? -freedom : x); }
// Local scale after a size power-up: scale + increase, each axis at least `minimal`.
glm::vec3 ResizedPaddle(glm::vec3 scale, glm::vec3 increase, glm::vec3 minimal);

// ---- slow motion ----------------------------------------------------------------------------------
// Ease-in-out from a at 0 to b at 1 (zero slope at both ends); b from u >= 1 on, a below 0.
float EaseInOut(float a, float b, float u);
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// ---- the pitched hit sound ------------------------------------------------------------------------
// The next pitch: + step, back to 1 once it passes maxPitch.
inline float NextPitch(float pitch, float step, float maxPitch) {
    pitch += step;
    return pitch > maxPitch ? 1.0f : pitch;
}

// ---- the boards -----------------------------------------------------------------------------------
// Each board is a grid of rows, top row first, kBoardColumns characters each:
//   'R' 'O' 'Y' 'G' 'B'   a block of that colour that vanishes in place when hit
//   'r' 'o' 'y' 'g' 'b'   the same colour, falling off the board when hit
//   '.'                   no block
enum class PowerUpKind : std::uint8_t { None, Grow, Shrink, SlowMotion, ExtraBall };
const char* PowerUpName(PowerUpKind k);

inline constexpr int kBoardCount = 5;
inline constexpr int kBoardColumns = 12;
inline constexpr int kMaxBoardRows = 9;
inline constexpr const char* kBoardKey = "GameBreakBoard";  // the board to play next, 0..4

struct Board {
    const char* name;  // text key of its title
    std::array<const char*, kMaxBoardRows> rows;  // nullptr ends the board early
    int dropPercent;                              // chance that a block drops a power-up
    std::array<int, 4> weights;                   // Grow, Shrink, SlowMotion, ExtraBall
    std::uint32_t seed;                           // the drops are the same on every visit
};
const Board& BoardAt(int index);  // index taken modulo kBoardCount

struct BlockPlace {
    int row = 0, column = 0;
    int colour = 0;  // 0 red, 1 orange, 2 yellow, 3 green, 4 blue
    bool fallDown = false;
    PowerUpKind drop = PowerUpKind::None;
};
// The blocks of a board in reading order (top row first, left to right).
int BoardBlocks(int index, std::array<BlockPlace, kMaxBoardRows * kBoardColumns>& out);
// The colour index of a board character, -1 for none.
int ColourOf(char c);

// The stored board index as read (a bad or missing value gives board 0).
int SanitiseBoardIndex(int stored);
// The board to play after one was cleared: the next one, and after the last, the first again.
inline int NextBoard(int index) { return (SanitiseBoardIndex(index) + 1) % kBoardCount; }

}  // namespace breaker
