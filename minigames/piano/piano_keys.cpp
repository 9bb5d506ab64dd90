/*
 * Holds the pitch and position tables of the 88 keys and the arithmetic that leads from a screen
 * point or a computer key to a piano key. ComputeLayout turns screen size and scroll into
 * rectangles, and KeysAt tests a point against them, so a layout must be computed again when
 * either changes. Pitches and hit rectangles share one index, white keys first, so a black key's
 * entry is kWhiteKeys plus its place in kBlackPos.
 */
#include "minigames/piano/piano_keys.h"

#include <cmath>

namespace piano {

// clang-format off
// White keys A0..C8, then black keys A#0..A#7, then the spare entry.
const std::array<int, kKeys + 1> kPitch = {
    // white: A0 B0, then C D E F G A B from C1 on, and C8
    -24, -22,
    -21, -19, -17, -16, -14, -12, -10,
     -9,  -7,  -5,  -4,  -2,   0,   2,
      3,   5,   7,   8,  10,  12,  14,
     15,  17,  19,  20,  22,  24,  26,
     27,  29,  31,  32,  34,  36,  38,
     39,  41,  43,  44,  46,  48,  50,
     51,  53,  55,  56,  58,  60,  62,
     63,
    // black: A#0, then C# D# F# G# A# from C#1 on
    -23,
    -20, -18, -15, -13, -11,
     -8,  -6,  -3,  -1,   1,
      4,   6,   9,  11,  13,
     16,  18,  21,  23,  25,
     28,  30,  33,  35,  37,
     40,  42,  45,  47,  49,
     52,  54,  57,  59,  61,
    // spare
     64};

const std::array<int, kBlackKeys> kBlackPos = {
     0,
     2,  3,  5,  6,  7,
     9, 10, 12, 13, 14,
    16, 17, 19, 20, 21,
    23, 24, 26, 27, 28,
    30, 31, 33, 34, 35,
    37, 38, 40, 41, 42,
    44, 45, 47, 48, 49};

const std::array<float, kWhiteKeys> kStrip = {
    0, 1.5f,
     2, -10,  4.5f,  5, -10, -10,  8.5f,
     9, -10, 11.5f, 12, -10, -10, 15.5f,
    16, -10, 18.5f, 19, -10, -10, 22.5f,
    23, -10, 25.5f, 26, -10, -10, 29.5f,
    30, -10, 32.5f, 33, -10, -10, 36.5f,
    37, -10, 39.5f, 40, -10, -10, 43.5f,
    44, -10, 46.5f, 47, -10, -10, 50.5f,
    51};
// clang-format on

std::string KeyName(int key) {
    // The bound is kKeys, so the spare last entry of kPitch gets no name either.
    if (key < 0 || key >= kKeys) return {};
    static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int midi = KeyMidi(key);
    // MIDI 21 gives 21 % 12 = 9, an A, and octave 21 / 12 - 1 = 0: "A0".
    return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

double PitchFactor(int offset, int key, int transpose) {
    // For G4 (pitch 22) an offset of -22 gives 2^0 = 1, the sample's own rate; a transpose of 12
    // on top doubles it. The key is not range-checked here.
    return std::pow(2.0, double(offset + kPitch[std::size_t(key)] + transpose) / 12.0);
}

KeyLayout ComputeLayout(float W, float screenHeight, int yOffset, float keys, float scroll, int m) {
    KeyLayout L;
    const float w = W / keys;
    const float H = screenHeight - float(yOffset);
    const float top = float(yOffset);
    const float halfM = float(m / 2);
    L.whiteWidth = w;
    for (int i = 0; i < kWhiteKeys; ++i) {
        const float x = w * float(i) - scroll;
        L.Rects[std::size_t(i)] = engine::Rect(x, top + float(m), w, H - float(m));
        L.playRects[std::size_t(i)] = engine::Rect(x, H / 2 + top + halfM, w, H / 2 - halfM);
        const float stripWidth = i == kWhiteKeys - 1 ? w : w / 2;
        L.topRects[std::size_t(i)] =
            engine::Rect(w * kStrip[std::size_t(i)] - scroll, float(m) + top, stripWidth, H / 2 - halfM);
    }
    for (int k = 0; k < kBlackKeys; ++k)
        L.playRects[std::size_t(kWhiteKeys + k)] = engine::Rect(
            w / 2 + w * float(kBlackPos[std::size_t(k)]) - scroll, top + float(m), w, H / 2 - halfM);
    return L;
}

bool KeyContains(const KeyLayout& layout, int key, glm::vec2 p) {
    return layout.playRects[std::size_t(key)].Contains(p) || layout.topRects[std::size_t(key)].Contains(p);
}

int KeysAt(const KeyLayout& layout, glm::vec2 p, std::array<int, 4>& out) {
    int n = 0;
    // The scan stops once out is full, so a fifth match would be dropped rather than written past
    // the end.
    for (int key = 0; key < kKeys && n < int(out.size()); ++key)
        if (KeyContains(layout, key, p)) out[std::size_t(n++)] = key;
    return n;
}

int FirstVisibleWhite(float W, float keys, float scroll) {
    const float w = W / keys;
    // The small slack keeps rounding from skipping a key: with w = 100, a scroll of 200.001 still
    // gives 2, while 210 gives 3.
    int i = int(std::ceil(scroll / w - 1e-4f));
    return i < 0 ? 0 : (i >= kWhiteKeys ? kWhiteKeys - 1 : i);
}

int BlackRightOf(int white) {
    for (int k = 0; k < kBlackKeys; ++k)
        if (kBlackPos[std::size_t(k)] == white) return kWhiteKeys + k;
    return -1;
}

int KeyForComputerKey(int row, int index, int firstWhite) {
    if (row == 0) {
        if (index < 0 || index >= int(kWhiteRow.size())) return -1;
        const int key = firstWhite + index;
        return key < kWhiteKeys ? key : -1;
    }
    if (index < 0 || index >= int(kBlackRow.size())) return -1;
    // With firstWhite 2 (C1), index 1 gives white key 2 and so key 53 (C#1); index 0 gives white
    // key 1 (B0), which has no black key, so -1.
    const int white = firstWhite + index - 1;  // the white key left of this black key
    if (white < 0 || white >= kWhiteKeys) return -1;
    return BlackRightOf(white);
}

}  // namespace piano
