// The piano's keyboard on its own, free of engine objects: the key tables, where every key lies on
// the screen, which keys a point plays, and the computer-keyboard rows.
//
// Keys 0..51 are the white keys A0..C8 in order; 52..87 the black keys A#0..A#7 in order.
//
//   kPitch        each key's semitone distance from A2 (white keys first, then black; one spare
//                 entry, 64, that no key uses)
//   kBlackPos     for black key 52 + k, the white key to its left
//   kStrip        for each white key, where its extra hit strip lies along the keyboard, in white-key
//                 widths: C and F their own left half, E and B their right half, A0 its left half,
//                 C8 the whole key; D, G and the other A keys -10 (no strip: off-screen)
//
// Layout (GUI pixels, y down from the top), with w = screen width / keys on screen, s the scroll,
// m the top bar's push-down and H the keyboard's height (screen height - top bar):
//   white key i   drawn over (w i - s, top + m, w, H - m); it plays from its lower half
//                 (w i - s, H/2 + top + m/2, w, H/2 - m/2) and from its strip
//                 (w strip[i] - s, top + m, w/2, H/2 - m/2) (the whole width w for C8)
//   black key     (w/2 + w blackpos[k] - s, top + m, w, H/2 - m/2): a white key wide, centred on the
//                 border of its two white keys, over the upper half
// A key plays where its main rectangle or its strip contains the point (half-open rectangles).
#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/rect.h"

namespace piano {

inline constexpr int kWhiteKeys = 52;
inline constexpr int kBlackKeys = 36;
inline constexpr int kKeys = 88;
inline constexpr int kKeysOnScreen = 16;

extern const std::array<int, kKeys + 1> kPitch;
extern const std::array<int, kBlackKeys> kBlackPos;
extern const std::array<float, kWhiteKeys> kStrip;

inline bool IsBlack(int key) { return key >= kWhiteKeys; }
// "A0", "C#4", "C8".
std::string KeyName(int key);
// MIDI note number: A0 is 21, C8 is 108.
inline int KeyMidi(int key) { return 45 + kPitch[std::size_t(key)]; }
// The replay rate of a sample tuned by `offset` semitones (the instrument's) for key `key`:
// 2^((offset + pitch + transpose) / 12).
double PitchFactor(int offset, int key, int transpose = 0);

struct KeyLayout {
    std::array<engine::Rect, kWhiteKeys> Rects{};  // drawing rectangles of the white keys
    std::array<engine::Rect, kKeys> playRects{};   // main hit rectangle (and drawing of the black keys)
    std::array<engine::Rect, kKeys> topRects{};    // the white keys' strips (52..87 empty)
    float whiteWidth = 0.0f;
};

// The keyboard for a screen of W x screenHeight with a top bar of yOffset pixels, `keys` white
// keys across, scrolled by `scroll` pixels, pushed down by `m`.
KeyLayout ComputeLayout(float W, float screenHeight, int yOffset, float keys, float scroll, int m = 0);

// Every key whose hit area contains p (GUI pixels), lowest index first; returns how many.
int KeysAt(const KeyLayout& layout, glm::vec2 p, std::array<int, 4>& out);
bool KeyContains(const KeyLayout& layout, int key, glm::vec2 p);

// The scroll range: 0 .. 52 w - W.
inline float MaxScroll(float W, float keys) { return 52.0f * W / keys - W; }
// The first white key whose left edge is on screen at scroll s.
int FirstVisibleWhite(float W, float keys, float scroll);

// Computer keys: the home row plays the white keys on screen from the first visible one, the row
// above the black keys between them (the key above and right of a white key plays the black key
// right of it; q the one left of the first).
inline constexpr std::array<const char*, 11> kWhiteRow = {"a", "s", "d", "f", "g", "h",
                                                          "j", "k", "l", ";", "'"};
inline constexpr std::array<const char*, 12> kBlackRow = {"q", "w", "e", "r", "t", "y",
                                                          "u", "i", "o", "p", "[", "]"};
// The piano key a computer key plays with `firstWhite` leftmost, -1 for none (no black key there,
// or off the keyboard). `row` 0: kWhiteRow, 1: kBlackRow.
int KeyForComputerKey(int row, int index, int firstWhite);
// The black key right of white key i, -1 when there is none (E, B, C8).
int BlackRightOf(int white);

}  // namespace piano
