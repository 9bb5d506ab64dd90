#include "minigames/mathquiz/quiz_rules.h"

#include <algorithm>

#include "engine/time/random.h"

namespace mathquiz {
namespace {

// A uniform integer with both bounds included.
int Draw(int lo, int hi) { return engine::Random::Range(lo, hi + 1); }

// Characters (code points) of UTF-8 text: every byte that does not continue a sequence.
int CharacterCount(std::string_view text) {
    return int(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

}  // namespace

Question DrawQuestion(int level) {
    const int L = std::max(1, level);
    Question q;
    q.operation = L == 1 ? Operation::Addition : Operation(engine::Random::Range(0, 4));
    const int c = Draw(5 * L - 5, 5 * L + 4);

    switch (q.operation) {
        case Operation::Addition: {
            const int r = Draw(1, 5 * L + 4);
            const int A = c + r;
            int first = c - r;
            if (first < 0) first = (r - c == A) ? 2 * A : r - c;
            const int second = (first == A + 1) ? A + 2 : A + 1;
            q.left = c;
            q.right = r;
            q.candidates = {float(A), float(first), float(second), float(A - 1)};
            break;
        }
        case Operation::Subtraction: {
            const int r = Draw(1, c);
            const int A = c - r;
            q.left = c;
            q.right = r;
            q.candidates = {float(A), float(A + 1), float(A - 1), float(c + r)};
            break;
        }
        case Operation::Multiplication: {
            const int r = Draw(1, 2 * L);
            const int A = c * r;
            q.left = c;
            q.right = r;
            q.candidates = {float(A), float(A + r), float(A - 1), float(A + 1)};
            break;
        }
        case Operation::Division: {
            const int a = Draw(1, 2 * L);
            const int b = Draw(1, 2 * L);
            const int A = a;
            const int product = a * b;
            const int first = (product - b != A) ? product - b : product + b;
            const int third = (product * b != A) ? product * b : 2 * A;
            q.left = product;
            q.right = b;
            q.candidates = {float(A), float(first), float(A + 1), float(third)};
            break;
        }
    }
    q.candidates = DistinctCandidates(q.candidates);
    return q;
}

std::array<float, 4> DistinctCandidates(std::array<float, 4> table) {
    constexpr size_t n = table.size();
    // The table's candidates that can stay: not negative and not shown by an earlier one.
    std::array<bool, n> kept{};
    auto shownByKept = [&](float v) {
        for (size_t k = 0; k < n; ++k)
            if (kept[k] && table[k] == v) return true;
        return false;
    };
    kept[0] = true;  // the right answer
    for (size_t i = 1; i < n; ++i) kept[i] = table[i] >= 0.0f && !shownByKept(table[i]);
    // The others take the nearest free numbers to the answer, in order.
    const float A = table[0];
    for (size_t i = 1; i < n; ++i) {
        if (kept[i]) continue;
        for (int step = 1;; ++step) {
            const float up = A + float(step), down = A - float(step);
            if (!shownByKept(up)) {
                table[i] = up;
                break;
            }
            if (down >= 0.0f && !shownByKept(down)) {
                table[i] = down;
                break;
            }
        }
        kept[i] = true;
    }
    return table;
}

const char* OperatorSign(Operation op) {
    switch (op) {
        case Operation::Addition:
            return "+";
        case Operation::Subtraction:
            return "-";
        case Operation::Multiplication:
            return "\xC3\x97";  // ×
        case Operation::Division:
            return "\xC3\xB7";  // ÷
    }
    return "+";
}

std::string QuestionText(const Question& q) {
    return std::to_string(q.left) + OperatorSign(q.operation) + std::to_string(q.right);
}

std::string AnswerText(float value) { return std::to_string(int(value)); }

float AnswerFontSize(std::string_view text) {
    switch (CharacterCount(text)) {
        case 0:
        case 1:
            return 210.0f;
        case 2:
            return 200.0f;
        case 3:
            return 140.0f;
        case 4:
            return 100.0f;
        default:
            return 75.0f;
    }
}

int LevelThreshold(int level) {
    if (level <= 1) return 50;
    if (level == 2) return 300;
    if (level == 3) return 500;
    return level * (level - 2) * 100;
}

float RightAnswerGain(int level) { return 0.17f - 0.007f * float(level - 1); }

}  // namespace mathquiz
