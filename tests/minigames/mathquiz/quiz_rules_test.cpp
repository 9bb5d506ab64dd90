// The quiz's arithmetic over many seeded draws: what each operation may ask and offer, how answers
// are written, the level thresholds and the bar's gains.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/time/random.h"
#include "minigames/mathquiz/quiz_rules.h"

namespace {

using mathquiz::DrawQuestion;
using mathquiz::Operation;
using mathquiz::Question;

// 40 seeds with 250 draws each make 10,000 questions per level, enough for the tests below to
// expect every value of a range to turn up.
constexpr int kSeeds = 40;
constexpr int kDrawsPerSeed = 250;

// Every question drawn at `level` over the seeds.
template <class F>
void ForEachDraw(int level, F&& check) {
    // The seeds are fixed, so each run checks the same questions and a failure can be repeated. An
    // ASSERT inside check leaves only that one call, so the remaining draws still go on.
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        engine::Random::InitState(seed * 7919u);
        for (int i = 0; i < kDrawsPerSeed; ++i) check(DrawQuestion(level));
    }
}

// Holds for negative whole numbers too, since floor(-1) is -1.
bool IsWhole(float v) { return v == std::floor(v); }

// The right answer and the three wrong candidates exactly as the table of each operation gives
// them, before any repeat or negative number is replaced.
std::array<float, 4> TableCandidates(const Question& q) {
    // In every case entry 0 is the right answer A, followed by the three wrong ones in the order
    // the quiz lists them, because the tests compare position by position.
    const int c = q.left, r = q.right;
    switch (q.operation) {
        case Operation::Addition: {
            const int A = c + r;
            // For 3+5 the difference is negative, so it is turned round: 8, then 2, 9, 7. For 0+1
            // the turned difference is 1, the answer itself, so 2A = 2 is used; that equals A + 1,
            // which moves on to 3, giving 1, 2, 3, 0.
            const int first = c - r >= 0 ? c - r : (r - c == A ? 2 * A : r - c);
            return {float(A), float(first), float(first == A + 1 ? A + 2 : A + 1), float(A - 1)};
        }
        case Operation::Subtraction: {
            // For 9-4 this gives 5, 6, 4, 13. The last one is what a player gets by adding
            // instead.
            const int A = c - r;
            return {float(A), float(A + 1), float(A - 1), float(c + r)};
        }
        case Operation::Multiplication: {
            // For 17×3 this gives 51, 54, 50, 52. The second is the result of one multiplication
            // too many.
            const int A = c * r;
            return {float(A), float(A + r), float(A - 1), float(A + 1)};
        }
        case Operation::Division: {
            // The dividend is the product of answer and divisor. 30÷6 gives 5, 24, 6, 180. Both
            // fallbacks avoid showing the answer twice: 4÷2 has 4 - 2 = 2 = A and takes 6 instead,
            // and 2÷1 has 2 × 1 = 2 = A and takes 2A = 4.
            const int b = r, A = c / r, product = c;
            return {float(A), float(product - b != A ? product - b : product + b), float(A + 1),
                    float(product * b != A ? product * b : 2 * A)};
        }
    }
    // Reached only if the operation is none of the four; the result is then four zeros.
    return {};
}

TEST(QuizRules, LevelOneAsksOnlyAdditionsOfSmallNumbers) {
    // The range checks alone would also pass if some operands never came up, so the sets record
    // which values were seen.
    std::set<int> firsts, seconds;
    ForEachDraw(1, [&](const Question& q) {
        ASSERT_EQ(q.operation, Operation::Addition);
        ASSERT_GE(q.left, 0);
        ASSERT_LE(q.left, 9);
        ASSERT_GE(q.right, 1);
        ASSERT_LE(q.right, 9);
        ASSERT_EQ(q.answer(), float(q.left + q.right));
        firsts.insert(q.left);
        seconds.insert(q.right);
    });
    EXPECT_EQ(firsts.size(), 10u) << "every first operand 0..9 turns up";
    EXPECT_EQ(seconds.size(), 9u) << "every second operand 1..9 turns up";
}

TEST(QuizRules, AdditionCandidatesFollowTheirRules) {
    // These record that the two special cases, a first operand of 0 and an answer of 1, really
    // came up; otherwise their branches could pass untested.
    bool sawZeroFirst = false, sawAnswerOne = false;
    for (int level : {1, 2, 3}) {
        ForEachDraw(level, [&](const Question& q) {
            // Returns from the lambda only, so the next draw is still checked.
            if (q.operation != Operation::Addition) return;
            const float A = q.answer();
            const int c = q.left, r = q.right;
            // The first wrong one: c - r, else r - c, but never the answer itself (c = 0 gives 2A).
            if (c - r >= 0)
                ASSERT_EQ(q.candidates[1], float(c - r));
            else if (c == 0)
                ASSERT_EQ(q.candidates[1], 2 * A);
            else
                ASSERT_EQ(q.candidates[1], float(r - c));
            // A + 1, moved on to A + 2 when the first already says A + 1 (0 + 1: 2A = 2).
            if (q.candidates[1] == A + 1)
                ASSERT_EQ(q.candidates[2], A + 2);
            else
                ASSERT_EQ(q.candidates[2], A + 1);
            // No shift is needed here as there was for A + 1: c - r and r - c are both odd or both
            // even together with c + r, so neither can be exactly one less than the answer.
            ASSERT_EQ(q.candidates[3], A - 1);
            sawZeroFirst = sawZeroFirst || c == 0;
            sawAnswerOne = sawAnswerOne || A == 1;
        });
    }
    EXPECT_TRUE(sawZeroFirst);
    EXPECT_TRUE(sawAnswerOne);
}

// Four different numbers, none below 0, on every question at every level. The table alone gives
// two equal buttons on about 3 % of the questions (5×1 offers 6 twice) and a negative one on about
// 1 % (7-7 offers -1); the count of replaced questions shows the mend stays that rare.
TEST(QuizRules, TheFourCandidatesAreDistinctAndNeverNegative) {
    int questions = 0, mended = 0;
    for (int level = 1; level <= 12; ++level) {
        ForEachDraw(level, [&](const Question& q) {
            ++questions;
            // A set drops repeats, so a size of 4 means that all four candidates differ.
            std::set<float> shown(q.candidates.begin(), q.candidates.end());
            ASSERT_EQ(shown.size(), 4u) << mathquiz::QuestionText(q) << " level " << level;
            for (float c : q.candidates) {
                ASSERT_GE(c, 0.0f) << mathquiz::QuestionText(q);
                ASSERT_TRUE(IsWhole(c));
            }
            // Adds 1 when any of the four positions differs from the plain table, however many of
            // them were replaced.
            mended += q.candidates != TableCandidates(q);
        });
    }
    // The lower bound proves that replacement happens in this sample; the upper one keeps it below
    // 12,000 of the 120,000 questions.
    EXPECT_GT(mended, 0);
    EXPECT_LT(mended, questions / 10) << "the table's own candidates stay on nearly every question";
}

TEST(QuizRules, ARepeatedOrNegativeCandidateTakesTheNearestFreeNumber) {
    struct Case {
        const char* what;
        std::array<float, 4> table, expected;
    };
    // The right answer in front stays, and a replacement keeps its position. Numbers further along
    // count as taken: in 4, 4, 3, 5 the second 4 cannot become 5, so it becomes 6. When two free
    // numbers are equally near, the higher one wins: 5, 6, 4, 6 ends in 7 and not in 3.
    const Case cases[] = {
        {"5×1: A + r and A + 1 are both 6", {5, 6, 4, 6}, {5, 6, 4, 7}},
        {"7-7: A - 1 is -1", {0, 1, -1, 14}, {0, 1, 2, 14}},
        {"1÷1: A + 1 and 2A are both 2", {1, 0, 2, 2}, {1, 0, 2, 3}},
        {"2÷2 kept as the table has it", {2, 6, 3, 8}, {2, 6, 3, 8}},
        {"a repeat of the answer, and A + 1 taken later", {4, 4, 3, 5}, {4, 6, 3, 5}},
        {"every neighbour taken", {0, -1, -1, -1}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(mathquiz::DistinctCandidates(c.table), c.expected) << c.what;
}

TEST(QuizRules, DivisionsAlwaysComeOutWhole) {
    std::set<int> answers;
    for (int level : {2, 5}) {
        // Cleared for each level, because the expected count below is that of a single level: 4
        // answers at level 2 and 10 at level 5.
        answers.clear();
        ForEachDraw(level, [&](const Question& q) {
            if (q.operation != Operation::Division) return;
            // Must come before the remainder below, which would divide by zero if the divisor were
            // 0.
            ASSERT_GE(q.right, 1);
            ASSERT_LE(q.right, 2 * level);
            ASSERT_EQ(q.left % q.right, 0) << mathquiz::QuestionText(q);
            ASSERT_EQ(q.answer(), float(q.left / q.right));
            ASSERT_GE(q.answer(), 1.0f);
            ASSERT_LE(q.answer(), float(2 * level));
            // Wrong candidates have to be whole as well, or a fraction would give them away.
            for (float c : q.candidates) ASSERT_TRUE(IsWhole(c));
            answers.insert(int(q.answer()));
        });
        EXPECT_EQ(answers.size(), size_t(2 * level)) << "every answer 1.." << 2 * level << " turns up";
    }
}

TEST(QuizRules, MultiplicationsStayWithinTheirOperands) {
    ForEachDraw(4, [&](const Question& q) {
        if (q.operation != Operation::Multiplication) return;
        ASSERT_GE(q.left, 15);
        ASSERT_LE(q.left, 24);
        ASSERT_GE(q.right, 1);
        ASSERT_LE(q.right, 8);
        const float A = q.answer();
        ASSERT_EQ(A, float(q.left * q.right));
        // With a second operand of 1 the table repeats itself: 17×1 gives 17, 18, 16, 18, and the
        // last becomes 19. From 2 upwards A + r lies above A + 1, so the table stands unchanged.
        if (q.right == 1) {
            // A + r and A + 1 are the same: the second gives way to A + 2.
            ASSERT_EQ(q.candidates, (std::array<float, 4>{A, A + 1, A - 1, A + 2}));
        } else {
            ASSERT_EQ(q.candidates, (std::array<float, 4>{A, A + float(q.right), A - 1, A + 1}));
        }
    });
}

TEST(QuizRules, FromLevelTwoAllFourOperationsComeUp) {
    int counts[4] = {};
    // The operation serves directly as an index, so its four values must be 0 to 3.
    ForEachDraw(2, [&](const Question& q) { ++counts[int(q.operation)]; });
    const int total = kSeeds * kDrawsPerSeed;
    // An even split of the 10,000 draws would be 2,500 each; the bounds accept anything strictly
    // between 2,000 and 3,000.
    for (int n : counts) {
        EXPECT_GT(n, total / 5);
        EXPECT_LT(n, total * 3 / 10);
    }
}

TEST(QuizRules, TheSameSeedAsksTheSameQuestions) {
    auto run = [] {
        engine::Random::InitState(2024);
        std::string all;
        // The level rises by one every 20 questions, from 1 to 10, so the repeat covers several
        // levels within one random sequence.
        for (int i = 0; i < 200; ++i) all += mathquiz::QuestionText(DrawQuestion(1 + i / 20)) + ";";
        return all;
    };
    EXPECT_EQ(run(), run());
}

TEST(QuizRules, QuestionTextJoinsOperandsAndSignWithoutSpaces) {
    struct Case {
        Operation op;
        int left, right;
        const char* text;
    };
    // The signs are written as UTF-8 bytes. The literals are split after them because a hex escape
    // takes in every hex digit that follows, so a 3 right after \x97 would become part of the
    // escape.
    const Case cases[] = {{Operation::Addition, 12, 5, "12+5"},
                          {Operation::Subtraction, 9, 9, "9-9"},
                          {Operation::Multiplication, 17, 3,
                           "17\xC3\x97"
                           "3"},
                          {Operation::Division, 30, 6,
                           "30\xC3\xB7"
                           "6"}};
    for (const Case& c : cases) {
        Question q;
        q.operation = c.op;
        q.left = c.left;
        q.right = c.right;
        EXPECT_EQ(mathquiz::QuestionText(q), c.text);
    }
    // Answers are floats but are written without a decimal point, and a minus sign is kept.
    EXPECT_EQ(mathquiz::AnswerText(-1.0f), "-1");
    EXPECT_EQ(mathquiz::AnswerText(1000.0f), "1000");
}

TEST(QuizRules, AnswerFontSizeFollowsTheTextLength) {
    struct Case {
        const char* text;
        float size;
    };
    // The minus sign counts as a character, so "-1" gets the same size as "42". One to four
    // characters give 210, 200, 140 and 100, and from five on the size stays at 75.
    const Case cases[] = {{"7", 210},   {"0", 210},    {"-1", 200},   {"42", 200},   {"100", 140},
                          {"-10", 140}, {"1000", 100}, {"-100", 100}, {"10000", 75}, {"123456", 75}};
    for (const Case& c : cases) EXPECT_EQ(mathquiz::AnswerFontSize(c.text), c.size) << c.text;
}

TEST(QuizRules, LevelThresholds) {
    // Entry level - 1 is the score that ends that level: 50 points end level 1, and 300 end level
    // 2.
    const int expected[] = {50, 300, 500, 800, 1500, 2400, 3500};
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(mathquiz::LevelThreshold(level), expected[level - 1]) << "level " << level;
}

TEST(QuizRules, RightAnswersRefillLessAtHigherLevels) {
    // The three values lie on a line that falls by 0.007 per level: 0.17 - 0.007 = 0.163 at level
    // 2, and 0.17 - 10 × 0.007 = 0.1 at level 11. The comparison allows for float rounding.
    EXPECT_FLOAT_EQ(mathquiz::RightAnswerGain(1), 0.17f);
    EXPECT_FLOAT_EQ(mathquiz::RightAnswerGain(2), 0.163f);
    EXPECT_FLOAT_EQ(mathquiz::RightAnswerGain(11), 0.1f);
}

}  // namespace
