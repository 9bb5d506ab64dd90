// The keyboard's tables and geometry: every key's pitch, black-key place and strip against the
// notes of a real keyboard, and which key a point plays on a 1920 x 1080 screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "minigames/piano/piano_keys.h"

namespace {

using namespace piano;

bool IsWhiteMidi(int midi) {
    const int n = midi % 12;
    return n == 0 || n == 2 || n == 4 || n == 5 || n == 7 || n == 9 || n == 11;
}

// The keyboard A0..C8 built from MIDI numbers: white keys in order, then black keys in order;
// for each, its pitch from A2 (MIDI 45), the white key left of a black one, and a white key's
// strip by its note letter.
struct Expected {
    std::string name;
    int pitch;
    int blackPos;  // -1 for white keys
    float strip;   // white keys only
};
std::vector<Expected> ExpectedKeyboard() {
    static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::vector<int> white, black;
    for (int m = 21; m <= 108; ++m) (IsWhiteMidi(m) ? white : black).push_back(m);
    std::vector<Expected> out;
    for (int i = 0; i < int(white.size()); ++i) {
        const int m = white[std::size_t(i)];
        const std::string letter = kNames[m % 12];
        float strip = -10.0f;
        if (i == 0)
            strip = 0.0f;
        else if (i == 51)
            strip = 51.0f;
        else if (letter == "C" || letter == "F")
            strip = float(i);
        else if (letter == "E" || letter == "B")
            strip = float(i) + 0.5f;
        out.push_back({letter + std::to_string(m / 12 - 1), m - 45, -1, strip});
    }
    for (int m : black) {
        int left = 0;
        for (int i = 0; i < int(white.size()); ++i)
            if (white[std::size_t(i)] == m - 1) left = i;
        out.push_back({std::string(kNames[m % 12]) + std::to_string(m / 12 - 1), m - 45, left, 0.0f});
    }
    return out;
}

TEST(PianoKeys, TheTablesMatchTheKeyboardKeyByKey) {
    const std::vector<Expected> want = ExpectedKeyboard();
    ASSERT_EQ(int(want.size()), kKeys);
    for (int j = 0; j < kKeys; ++j) {
        const Expected& e = want[std::size_t(j)];
        SCOPED_TRACE("key " + std::to_string(j) + " " + e.name);
        EXPECT_EQ(KeyName(j), e.name);
        EXPECT_EQ(kPitch[std::size_t(j)], e.pitch);
        EXPECT_EQ(IsBlack(j), e.blackPos >= 0);
        if (IsBlack(j))
            EXPECT_EQ(kBlackPos[std::size_t(j - kWhiteKeys)], e.blackPos);
        else
            EXPECT_EQ(kStrip[std::size_t(j)], e.strip);
    }
    EXPECT_EQ(kPitch[kKeys], 64);  // the spare entry
    EXPECT_EQ(KeyName(0), "A0");
    EXPECT_EQ(KeyName(51), "C8");
    EXPECT_EQ(KeyName(52), "A#0");
    EXPECT_EQ(KeyName(87), "A#7");
}

TEST(PianoKeys, EveryKeySoundsItsOwnPitchInEveryInstrument) {
    for (int offset : {-22, -12, -21}) {
        std::set<long> rates;
        for (int j = 0; j < kKeys; ++j) rates.insert(std::lround(PitchFactor(offset, j) * 1e6));
        EXPECT_EQ(int(rates.size()), kKeys) << offset;
    }
    EXPECT_NEAR(PitchFactor(-22, 51), 10.68, 0.01);                        // C8 on the first instrument
    EXPECT_NEAR(PitchFactor(-12, 51), 19.03, 0.01);                        // and on the second
    EXPECT_NEAR(PitchFactor(-22, 14), std::pow(2.0, -22.0 / 12.0), 1e-9);  // A2 is the table's zero
}

TEST(PianoKeys, LayoutOnA1920x1080Screen) {
    const int yOffset = 1080 / 3;
    EXPECT_EQ(yOffset, 360);
    const KeyLayout L = ComputeLayout(1920, 1080, yOffset, 16, 0, 0);
    EXPECT_EQ(L.whiteWidth, 120.0f);
    // White key 0: drawn full height below the bar, plays from its lower half.
    EXPECT_EQ(L.Rects[0].y, 360.0f);
    EXPECT_EQ(L.Rects[0].height, 720.0f);
    EXPECT_EQ(L.playRects[0].y, 720.0f);
    EXPECT_EQ(L.playRects[0].height, 360.0f);
    // Black keys: 120 x 360, centred on the border of their two white keys.
    for (int k = 0; k < kBlackKeys; ++k) {
        const engine::Rect& r = L.playRects[std::size_t(kWhiteKeys + k)];
        EXPECT_EQ(r.width, 120.0f);
        EXPECT_EQ(r.height, 360.0f);
        EXPECT_EQ(r.y, 360.0f);
        EXPECT_EQ(r.x, 60.0f + 120.0f * float(kBlackPos[std::size_t(k)]));
    }
    EXPECT_EQ(L.topRects[51].width, 120.0f);  // C8's strip is the whole key
    EXPECT_EQ(L.topRects[2].width, 60.0f);
    for (int j = kWhiteKeys; j < kKeys; ++j) EXPECT_TRUE(L.topRects[std::size_t(j)].IsEmpty());
}

TEST(PianoKeys, APointPlaysTheKeyUnderIt) {
    // Scrolled to the start: A0 B0 C1 D1 E1 F1 G1 A1 ... at 120 px each.
    const KeyLayout L = ComputeLayout(1920, 1080, 360, 16, 0, 0);
    struct Case {
        float x, y;
        const char* key;  // "" for none
    };
    const Case cases[] = {
        {10, 1000, "A0"},     {130, 1000, "B0"}, {250, 1000, "C1"}, {370, 1000, "D1"},  // lower halves
        {10, 400, "A0"},      {50, 719, "A0"},   {70, 400, "A#0"},                      // A0's strip, A#0
        {130, 400, "A#0"},    {190, 400, "B0"},                                         // B0's right half
        {250, 400, "C1"},     {310, 400, "C#1"},                                        // C1's strip
        {370, 400, "C#1"},    {430, 400, "D#1"},                                        // D1's top: black
        {490, 400, "D#1"},    {550, 400, "E1"},  {610, 400, "F1"},  {670, 400, "F#1"},
        {359.9f, 1000, "C1"}, {360, 1000, "D1"},  // half-open
        {10, 359, ""},        {10, 300, ""},      // the top bar
    };
    for (const Case& c : cases) {
        std::array<int, 4> hit{};
        const int n = KeysAt(L, {c.x, c.y}, hit);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        if (std::string(c.key).empty()) {
            EXPECT_EQ(n, 0);
        } else {
            ASSERT_EQ(n, 1);  // the black key lies over the white one: never both
            EXPECT_EQ(KeyName(hit[0]), c.key);
        }
    }
    // C8 at the far end: its strip spans the whole key.
    const KeyLayout end = ComputeLayout(1920, 1080, 360, 16, MaxScroll(1920, 16), 0);
    std::array<int, 4> hit{};
    ASSERT_EQ(KeysAt(end, {1919, 400}, hit), 1);
    EXPECT_EQ(KeyName(hit[0]), "C8");
    ASSERT_EQ(KeysAt(end, {1801, 400}, hit), 1);
    EXPECT_EQ(KeyName(hit[0]), "C8");
    EXPECT_EQ(MaxScroll(1920, 16), 2.25f * 1920);
}

TEST(PianoKeys, ThePushedDownBarMovesEveryKeyDown) {
    const KeyLayout L = ComputeLayout(1920, 1080, 360, 16, 0, 40);
    EXPECT_EQ(L.Rects[0].y, 400.0f);
    EXPECT_EQ(L.Rects[0].height, 680.0f);
    EXPECT_EQ(L.playRects[0].y, 740.0f);
    EXPECT_EQ(L.playRects[52].y, 400.0f);
    EXPECT_EQ(L.playRects[52].height, 340.0f);
}

TEST(PianoKeys, ComputerRowsFollowTheScroll) {
    // From A0: a s d f ... are A0 B0 C1 D1 ...; w is A#0 (right of a), e nothing (B0-C1), r C#1.
    EXPECT_EQ(KeyName(KeyForComputerKey(0, 0, 0)), "A0");
    EXPECT_EQ(KeyName(KeyForComputerKey(0, 2, 0)), "C1");
    EXPECT_EQ(KeyForComputerKey(1, 0, 0), -1);  // nothing left of A0
    EXPECT_EQ(KeyName(KeyForComputerKey(1, 1, 0)), "A#0");
    EXPECT_EQ(KeyForComputerKey(1, 2, 0), -1);
    EXPECT_EQ(KeyName(KeyForComputerKey(1, 3, 0)), "C#1");
    // From C4 (white key 23): q is B3's none, w C#4, e D#4.
    EXPECT_EQ(KeyName(23), "C4");
    EXPECT_EQ(KeyName(KeyForComputerKey(0, 0, 23)), "C4");
    EXPECT_EQ(KeyName(KeyForComputerKey(1, 1, 23)), "C#4");
    EXPECT_EQ(KeyName(KeyForComputerKey(1, 2, 23)), "D#4");
    EXPECT_EQ(KeyForComputerKey(1, 0, 23), -1);
    // Off the end of the keyboard: nothing.
    EXPECT_EQ(KeyForComputerKey(0, 10, 45), -1);
    EXPECT_EQ(FirstVisibleWhite(1920, 16, 0), 0);
    EXPECT_EQ(FirstVisibleWhite(1920, 16, 119), 1);
    EXPECT_EQ(FirstVisibleWhite(1920, 16, 120), 1);
}

}  // namespace
