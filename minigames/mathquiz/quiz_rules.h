// The arithmetic of the math quiz, apart from any scene: how a question of a level is drawn, how
// big an answer is written, when the level rises and what an answer does to the time bar.
//
// DrawQuestion takes every number from engine::Random, in this order: the operation (from level 2
// on), the first operand c, then the operation's own operands. All draws are uniform integers with
// both bounds included:
//
//   operation   level 1: addition; level 2+: addition, subtraction, multiplication or division
//   c           5L - 5 .. 5L + 4
//   addition        r 1 .. 5L + 4      c+r       wrong: |c - r| (2A when c - r < 0 and r - c = A),
//                                                       A + 1 (A + 2 when A + 1 is taken), A - 1
//   subtraction     r 1 .. c           c-r       wrong: A + 1, A - 1, c + r
//   multiplication  r 1 .. 2L          c×r       wrong: A + r, A - 1, A + 1
//   division        a, b 1 .. 2L       (a×b)÷b   wrong: a×b - b (a×b + b when that is A),
//                                                       A + 1, a×b×b (2A when that is A)
//
// The four buttons always show four different numbers, none below 0: a wrong candidate the table
// makes negative or equal to one before it (5×1 offers 6 twice, 7-7 offers -1, 1÷1 offers 2
// twice) is replaced by the nearest free number to the answer (A + 1, A - 1, A + 2, A - 2, ...),
// see DistinctCandidates. Every other candidate is the table's own.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mathquiz {

enum class Operation { Addition = 0, Subtraction = 1, Multiplication = 2, Division = 3 };

struct Question {
    Operation operation = Operation::Addition;
    int left = 0;   // the operand written first
    int right = 0;  // the operand written second
    // The right answer first, then the three wrong candidates in the order of the table above.
    std::array<float, 4> candidates{};
    float answer() const { return candidates[0]; }
};

// A question for `level` (1 and up; lower levels count as 1).
Question DrawQuestion(int level);

// The right answer (first) and the wrong candidates as the table gives them, with each wrong one
// that is negative or repeats an earlier one replaced by the nearest number to the answer that is
// not negative and not shown by any other candidate (A + 1, A - 1, A + 2, A - 2, ...). The answer
// itself must not be negative.
std::array<float, 4> DistinctCandidates(std::array<float, 4> table);

// "+", "-", "×" or "÷".
const char* OperatorSign(Operation op);
// The left operand, the sign and the right operand with no spaces: "12+5", "30÷6".
std::string QuestionText(const Question& q);
// A candidate in plain decimal ("7", "-1", "1000").
std::string AnswerText(float value);

// The answer label's font size for its text: 1 character 210, 2: 200, 3: 140, 4: 100, longer 75.
float AnswerFontSize(std::string_view text);

// The score at which `level` rises to the next one: 50, 300, 500, then L × (L - 2) × 100.
int LevelThreshold(int level);

// What a right answer at `level` adds to the bar: 0.17 - 0.007 × (L - 1).
float RightAnswerGain(int level);
inline constexpr float kWrongAnswerCost = 0.075f;   // what a wrong answer takes from the bar
inline constexpr float kBarSeconds = 10.0f;         // a full bar empties in this time
inline constexpr float kDoublePressSeconds = 0.2f;  // a press this soon after the last one is wrong
inline constexpr float kTickSpacing = 0.06f;        // ticks come (bar + this) seconds apart

}  // namespace mathquiz
