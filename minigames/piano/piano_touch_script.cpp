/*
 * Plays and draws the piano. Start loads the three samples into a voice bank with two voices for
 * each key; Update turns touches and computer keys into strikes, then lets go of the keys nothing
 * holds; OnGUI draws the bar and the keyboard and handles the slider and buttons. Both passes
 * refresh the screen size and the layout, and share the scroll and playedSound, the flag that a
 * key is down. Leaving pays out the coins once and stops Update.
 */
#include "minigames/piano/piano_touch_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/look/palette.h"
#include "core/state/game_prefs_key.h"
#include "core/text/text_lookup.h"
#include "engine/audio/voice_bank.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui.h"
#include "minigames/selector/exit_convention.h"

namespace piano {

using engine::GUI;
using engine::Rect;
namespace look = core::look;

namespace {

// The computer keys in one list: the white row, then the black row.
constexpr int kWhiteRowKeys = int(kWhiteRow.size());
// The length of the combined list, 11 + 12 = 23. Index 0..10 is the white row and 11 ("q") starts
// the black row; computerHeld_ uses the same index.
constexpr int kComputerKeys = kWhiteRowKeys + int(kBlackRow.size());
const char* ComputerKeyName(int i) {
    return i < kWhiteRowKeys ? kWhiteRow[std::size_t(i)] : kBlackRow[std::size_t(i - kWhiteRowKeys)];
}

// Blends all four channels, alpha included: t = 0 gives a, t = 1 gives b.
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

}  // namespace

PianoTouchScript::PianoTouchScript() = default;
PianoTouchScript::~PianoTouchScript() = default;

// ---- operations ----------------------------------------------------------------------------------

void PianoTouchScript::SelectInstrument(int instrument) {
    // Other numbers change nothing, so after a choice exactly one of the three flags is set.
    if (instrument < 1 || instrument > 3) return;
    inst1 = instrument == 1;
    inst2 = instrument == 2;
    inst3 = instrument == 3;
    // PlayKey reads the offset and volume at each strike, so they take effect from the next note
    // on.
    OctaveOffset = instrument == 1 ? Inst1Offset : instrument == 2 ? Inst2Offset : Inst3Offset;
    CurrentVol = instrument == 1 ? Vol1 : instrument == 2 ? Vol2 : Vol3;
    // Every player takes the new clip, which stops what it played (with the bank's short fade).
    if (bank_) bank_->StopAll();
    for (auto* players : {&Sounds1, &Sounds2})
        for (KeyPlayer& p : *players) {
            // Clip numbers start at 0, instruments at 1. The down flags are left alone: a key held
            // through the change stays down but is silent until it is struck again.
            p.clip = instrument - 1;
            p.playing = false;
        }
}

void PianoTouchScript::ToggleSustain() {
    // The flag must flip first, because ReleaseKey returns before damping while sustain is on.
    // During sustain it has cleared only the down flags, so the loop below goes over every key
    // that is up, not just those known to ring.
    sustain = !sustain;
    // Switched off: what is no longer held falls silent now.
    if (!sustain)
        for (int j = 0; j < kKeys; ++j)
            if (!playedSound[std::size_t(j)]) ReleaseKey(j);
}

void PianoTouchScript::SetScroll(float pixels) {
    // At 16 keys across, a screen 1600 wide allows 0 to 52 x 100 - 1600 = 3600. The inner max
    // keeps the upper bound from falling below 0, which std::clamp does not allow.
    hSliderValue = std::clamp(pixels, 0.0f, std::max(0.0f, MaxScroll(W, keys)));
}

void PianoTouchScript::EndLittleGame() {
    if (left) return;  // a second back key in the same frame pays nothing more
    // Set before the payout, and tested by Update too, so later frames strike no keys and earn no
    // coins while the selector loads.
    left = true;
    ReleaseAll();
    core::GamePrefsKey::AddGameCoins(coin_num);
    minigames::LoadSelectorDirectly();
}

// Strikes key j on one of its two players in turn. With note at 1, Sounds1 starts and Sounds2
// fades; note then becomes 2, so the next strike starts Sounds2 while Sounds1 fades. A repeated
// note thus overlaps the end of the last one instead of cutting it off. Numbers outside the
// keyboard are ignored.
void PianoTouchScript::PlayKey(int j) {
    if (j < 0 || j >= kKeys) return;
    const std::size_t k = std::size_t(j);
    KeyPlayer& P = note[k] == 1 ? Sounds1[k] : Sounds2[k];
    KeyPlayer& Q = note[k] == 1 ? Sounds2[k] : Sounds1[k];
    const float now = engine::Time::unscaledTime;
    // The pitch is a replay rate, fixed at the strike: a later change of offset or transpose does
    // not bend a note that already sounds.
    P.pitch = PitchFactor(OctaveOffset, j, TransposeOffset);
    P.volume = CurrentVol;
    SetPlayerVolume(Q, NoteOffVol, kHandOverSeconds);
    // Starting the voice again stops what it played (the bank hands the old note a short fade).
    if (bank_) bank_->Start(P.voice, samples_[std::size_t(P.clip)], P.pitch, P.volume);
    P.playing = true;
    // A higher rate uses the sample up sooner: 3 s of sound at rate 2 ends 1.5 s after the strike.
    P.endsAt = now + float(double(sampleSeconds_[std::size_t(P.clip)]) / P.pitch);
    // This marks the key as down. If no finger or computer key is on it, as when PlayKey is called
    // by name, the release test in the next Update lets it go.
    playedSound[k] = true;
    note[k] = note[k] == 1 ? 2 : 1;
    ++strikes;
}

void PianoTouchScript::ReleaseKey(int j) {
    if (j < 0 || j >= kKeys) return;
    const std::size_t k = std::size_t(j);
    // Cleared before the sustain test, so under sustain the key counts as up and can be struck
    // again by a sliding finger while its note rings on.
    playedSound[k] = false;
    if (sustain) return;
    // Both players are damped, so it does not matter which of them struck last.
    SetPlayerVolume(Sounds1[k], NoteOffVol, kDamperSeconds);
    SetPlayerVolume(Sounds2[k], NoteOffVol, kDamperSeconds);
}

// ---- the frame -----------------------------------------------------------------------------------

void PianoTouchScript::Start() {
    // Two voices for each of the 88 keys, 176 in all, so a strike never has to take a voice from
    // another key.
    bank_ = std::make_unique<engine::VoiceBank>(2 * kKeys);
    const engine::AudioClipPtr clips[3] = {Instrument1, Instrument2, Instrument3};
    for (int i = 0; i < 3; ++i) {
        samples_[std::size_t(i)] = bank_->AddSample(clips[i]);
        // A missing clip counts as 0 s long, which puts the end of its notes at the moment of the
        // strike.
        sampleSeconds_[std::size_t(i)] = clips[i] ? clips[i]->length() : 0.0f;
    }
    for (int j = 0; j < kKeys; ++j) {
        // Key j owns voices 2j and 2j + 1: 0 and 1 for the first key, 174 and 175 for the last. No
        // two players share a voice.
        Sounds1[std::size_t(j)] = KeyPlayer{2 * j, 0};
        Sounds2[std::size_t(j)] = KeyPlayer{2 * j + 1, 0};
        playedSound[std::size_t(j)] = false;
        note[std::size_t(j)] = 1;
    }
    // -1 means this computer key holds nothing; 0 would not do, as it is a real key, A0.
    computerHeld_.fill(-1);
    CurrentVol = Vol1;
    OctaveOffset = Inst1Offset;
    TransposeOffset = 0;
    inst1 = true;
    inst2 = inst3 = false;
    // Whole pixels: a height of 1080 gives a bar of 360 and leaves 720 for the keyboard.
    yOffset = engine::Screen::height / 3;
    H = float(engine::Screen::height - yOffset);
    W = float(engine::Screen::width);
    keys = 10.0f;
    // This comes to 2.1 W, or 3360 on a screen 1600 wide. That lies within the 3600 that 16 keys
    // across allow, so the clamp in Update leaves it as it is.
    hSliderValue = W * 62.0f / keys * 0.5f - W;
    Layout();
}

void PianoTouchScript::Update() {
    if (left) return;
    // 1. The back key leaves at once.
    if (!engine::UI::inputBlocked && engine::Input::GetKeyDown("escape")) {
        EndLittleGame();
        return;
    }
    // 2. The screen (the top bar keeps the height it had at start).
    H = float(engine::Screen::height - yOffset);
    W = float(engine::Screen::width);
    // Until the first GUI pass (headless runs have none) the keyboard takes its real width here.
    keys = float(kKeysOnScreen);
    // Clamps the scroll again for the width just read: if the screen shrinks from 1600 to 800, the
    // limit drops from 3600 to 1800. It has to come after W and keys and before Layout, which uses
    // the result.
    SetScroll(hSliderValue);
    // Done before the touches are read, so they are tested against this frame's key positions.
    Layout();

    // 3. Coins by time in the scene.
    time_add += engine::Time::deltaTime;
    // One test, not a loop, so a frame adds at most one coin; what is left of a very long frame
    // waits for the next.
    if (time_add >= kCoinSeconds) {
        coin_num += 1;
        time_add -= kCoinSeconds;  // the part of the frame past the 20 s counts towards the next
    }

    const bool blocked = engine::UI::inputBlocked;  // a full-screen ad holds the screen
    // While blocked no finger counts, so the release test below lets go of the keys that were
    // held. The upper limit matches the slots in fingerPos.
    const int count = blocked ? 0 : std::min(engine::Input::touchCount(), kFingers);
    const float screenH = float(engine::Screen::height);

    // 5. Touches strike keys.
    std::array<int, 4> hit{};
    int live = 0;  // fingers still down (not ended or cancelled)
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // Touches are measured up from the bottom, the layout down from the top: on a screen 1080
        // high, a touch at y = 100 becomes 980.
        const glm::vec2 p{t.position.x, screenH - t.position.y};
        switch (t.phase) {
            case engine::TouchPhase::Began: {
                // A new touch strikes whatever it lands on, even a key that is already down, so a
                // second finger can repeat a note.
                const int n = KeysAt(layout, p, hit);
                for (int h = 0; h < n; ++h) PlayKey(hit[std::size_t(h)]);
                break;
            }
            case engine::TouchPhase::Moved: {
                // A sliding finger strikes only keys that are not down, so it plays each key as it
                // enters and does not repeat it while moving about on it.
                const int n = KeysAt(layout, p, hit);
                for (int h = 0; h < n; ++h)
                    if (!playedSound[std::size_t(hit[std::size_t(h)])]) PlayKey(hit[std::size_t(h)]);
                break;
            }
            // A resting finger strikes nothing; it keeps its key down through fingerPos below.
            case engine::TouchPhase::Stationary:
                if (logTouches)
                    engine::Log::Info("Touch index " + std::to_string(t.fingerId) +
                                      " is stationary at position (" + std::to_string(p.x) + ", " +
                                      std::to_string(p.y) + ")");
                break;
            case engine::TouchPhase::Ended:
                if (logTouches)
                    engine::Log::Info("Touch index " + std::to_string(t.fingerId) + " ended at position (" +
                                      std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
                break;
            case engine::TouchPhase::Canceled:
                if (logTouches) engine::Log::Info("Touch index " + std::to_string(t.fingerId) + " cancelled");
                break;
        }
        // A lifted or cancelled finger gets no slot, so its key can be let go in this same frame.
        const bool down = t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
        // Live fingers are packed from slot 0, whatever their touch index, so the release test can
        // stop at live.
        if (down && live < kFingers) fingerPos[std::size_t(live++)] = p;
    }

    // The computer keys: a key down strikes, held holds, up lets go.
    for (int c = 0; c < kComputerKeys; ++c) {
        const char* name = ComputerKeyName(c);
        if (!blocked && engine::Input::GetKeyDown(name)) {
            const int key =
                c < kWhiteRowKeys ? ComputerKeyTarget(0, c) : ComputerKeyTarget(1, c - kWhiteRowKeys);
            // The target is worked out once, at the press, and remembered. Scrolling while the
            // computer key is down therefore does not move it to another piano key. A press with
            // no target stores -1 and holds nothing.
            computerHeld_[std::size_t(c)] = key;
            if (key >= 0) PlayKey(key);
        } else if (computerHeld_[std::size_t(c)] >= 0 && (blocked || !engine::Input::GetKey(name))) {
            // Only the hold is dropped here; the release test below silences the key if nothing
            // else is on it.
            computerHeld_[std::size_t(c)] = -1;
        }
    }

    // 4 and the release test: a key no finger and no computer key is on is let go. Fingers that
    // lifted this frame no longer hold; the unused slots repeat the first finger.
    for (int i = live; i < kFingers; ++i)
        fingerPos[std::size_t(i)] = live > 0 ? fingerPos[0] : glm::vec2(-1e9f);
    // Runs after all touches and computer keys are handled, so a key that passes from one holder
    // to another within a frame goes on sounding.
    for (int j = 0; j < kKeys; ++j) {
        if (!playedSound[std::size_t(j)]) continue;
        bool held = false;
        // Tests the same areas that strike a key, so a finger that strikes a key also holds it
        // until it leaves that area.
        for (int i = 0; i < live && !held; ++i) held = KeyContains(layout, j, fingerPos[std::size_t(i)]);
        for (int c = 0; c < kComputerKeys && !held; ++c) held = computerHeld_[std::size_t(c)] == j;
        if (!held) ReleaseKey(j);
    }
}

void PianoTouchScript::OnDestroy() {
    bank_.reset();  // leaves the mixer, waiting for a running callback
}

// Lets go on the way into the pause; coming back restores nothing, and keys have to be struck
// again.
void PianoTouchScript::OnApplicationPause(bool paused) {
    if (paused) ReleaseAll();
}

// ---- the pieces ----------------------------------------------------------------------------------

void PianoTouchScript::Layout() {
    // ComputeLayout wants the full screen height and takes the bar off itself, so yOffset is added
    // back: 720 + 360 = 1080.
    layout =
        ComputeLayout(W, W > 0.0f ? H + float(yOffset) : 0.0f, yOffset, keys, hSliderValue, movedowntopbar);
}

int PianoTouchScript::ComputerKeyTarget(int row, int index) const {
    // Depends on the scroll at the time of the call, so the same computer key can give another
    // piano key after a scroll.
    return KeyForComputerKey(row, index, FirstVisibleWhite(W, keys, hSliderValue));
}

// Moves a player to a new volume over ramp seconds, telling the bank only if the player still
// sounds.
void PianoTouchScript::SetPlayerVolume(KeyPlayer& p, float volume, float ramp) {
    // Nothing to do for a player already stopped at this volume. This keeps releases of silent
    // keys, as in ToggleSustain's loop, from doing any work.
    if (p.volume == volume && !p.playing) return;
    p.volume = volume;
    // A note that has run out has nothing to fade, so only its flag is brought up to date.
    if (!p.isPlaying(engine::Time::unscaledTime)) {
        p.playing = false;
        return;
    }
    if (bank_) bank_->SetGain(p.voice, volume, ramp);
    // The flag drops at once, although the bank is still ramping down. A player fading to silence
    // is therefore no longer marked as playing here while its last moment is heard.
    if (volume <= 0.0f) p.playing = false;  // silent: the bank lets the voice go
}

void PianoTouchScript::ReleaseAll() {
    // Cleared so that a computer key still pressed no longer holds its piano key; it counts again
    // only after a new press.
    for (int c = 0; c < kComputerKeys; ++c) computerHeld_[std::size_t(c)] = -1;
    for (int j = 0; j < kKeys; ++j)
        if (playedSound[std::size_t(j)]) ReleaseKey(j);
}

// The result is in index order, white keys before black ones, not in order of pitch.
std::vector<int> PianoTouchScript::heldKeys() const {
    std::vector<int> out;
    for (int j = 0; j < kKeys; ++j)
        if (playedSound[std::size_t(j)]) out.push_back(j);
    return out;
}

// Names each player as key and number, such as "C4:1" or "C4:2"; a key with both players sounding
// is listed twice.
std::vector<std::string> PianoTouchScript::soundingPlayers() const {
    std::vector<std::string> out;
    const float now = engine::Time::unscaledTime;
    for (int j = 0; j < kKeys; ++j) {
        if (Sounds1[std::size_t(j)].isPlaying(now)) out.push_back(KeyName(j) + ":1");
        if (Sounds2[std::size_t(j)].isPlaying(now)) out.push_back(KeyName(j) + ":2");
    }
    return out;
}

// Counts players, not keys, from the script's own records; the bank's own count is exposed
// separately as bankSounding.
int PianoTouchScript::soundingCount() const {
    int n = 0;
    const float now = engine::Time::unscaledTime;
    for (int j = 0; j < kKeys; ++j)
        n += int(Sounds1[std::size_t(j)].isPlaying(now)) + int(Sounds2[std::size_t(j)].isPlaying(now));
    return n;
}

// ---- the GUI pass --------------------------------------------------------------------------------

void PianoTouchScript::OnGUI() {
    GUI::matrix = glm::mat4(1.0f);  // screen pixels
    W = float(engine::Screen::width);
    H = float(engine::Screen::height - yOffset);
    // The bar comes before Layout because its slider may change the scroll; the keys drawn below
    // then follow it in the same pass.
    DrawTopBar();
    keys = float(kKeysOnScreen);
    guiPassed_ = true;
    Layout();
    DrawKeys();
}

void PianoTouchScript::DrawTopBar() {
    // The bar's spacing units, cut to whole pixels: a bar of 360 gives q = 90, e = 45 and z = 4.
    const int q = yOffset / 4, e = yOffset / 8, z = yOffset / 80;
    const float m = float(movedowntopbar);
    const float b = float(yOffset) / 3.8f - float(z) + m;  // the coin display's and back button's top
    const float yo = float(yOffset);

    // 1. Header: a wooden lid with the red felt along its lower edge.
    GUI::Box(Rect(0, m, W, yo), look::Wood());
    GUI::Box(Rect(0, m, W, yo * 0.08f), engine::Rgb(0x8B4513));
    GUI::Box(Rect(0, m + yo - float(e) * 0.28f, W, float(e) * 0.28f), engine::Rgb(0xB03A2E));
    GUI::Label(Rect(float(e) * 0.6f, b, W / 4 - 3.0f * float(q), float(q)), core::TextLookup::Get("Piano"),
               float(q) * 0.5f, look::Cream(), engine::TextAnchor::MiddleLeft);

    // 2. Coins.
    const float x0 = W / 4 - 2.0f * float(q) - float(e);
    GUI::Box(Rect(x0, b, yo / 1.5f, float(q)), look::PanelFill(), float(q) * 0.5f);
    GUI::DrawTexture(Rect(x0 + yo / 1.5f - float(q), b, float(q), float(q)), "Coin");
    GUI::Label(Rect(x0 + yo / 5.5f, b, yo / 1.5f, float(q)), std::to_string(coin_num), float(q) * 0.55f,
               look::Text(), engine::TextAnchor::MiddleLeft);

    // 3. The scroll slider, over a map of the whole keyboard.
    const Rect slider(W / 2 + float(q) - float(e), yo / 3.8f - float(z) + m, yo / 1.5f, float(q));
    GUI::Box(Rect(slider.x, slider.y + float(q) * 0.12f, slider.width, float(q) * 0.76f),
             engine::Rgb(0x5C3317), 8.0f);
    // Leaves a margin of 4 pixels at each end of the slider.
    const float mapW = slider.width - 8.0f;
    // White key 2 is C1 and an octave has 7 white keys, so i + 2 runs 2, 9, ... 51, from C1 to C8.
    for (int i = 0; i < kWhiteKeys; i += 7)  // the Cs mark the octaves
        GUI::Box(Rect(slider.x + 4.0f + mapW * float(i + 2) / 52.0f, slider.y + float(q) * 0.2f, 1.5f,
                      float(q) * 0.6f),
                 engine::Rgb(0xE0C9A6, 0.6f));
    // Uses kKeysOnScreen because keys may still hold its value from Start here; OnGUI sets it only
    // after the bar. The floor of 1 keeps the slider's range from being empty.
    const float maxScroll = std::max(1.0f, MaxScroll(W, float(kKeysOnScreen)));
    hSliderValue = GUI::HorizontalSlider(slider, hSliderValue, 0.0f, maxScroll);

    // 4.-6. Sustain and the three instruments; 8. the back button.
    const float side = yo / 3.5f;
    const float by = yo / 1.8f - float(z) + m;
    // c is the distance to the left of the middle, so a negative c lies to the right. With W =
    // 1600, q = 90 and e = 45, a c of 180 puts the left edge at 575.
    auto square = [&](float c) { return Rect(W / 2 - c - float(e), by, side, side); };
    const float caption = std::max(12.0f, side * 0.17f);
    // Only draws the button; the caller tests for the click. The shadow goes first, 4 pixels
    // lower, so that the face covers most of it.
    auto drawButton = [&](const Rect& r, bool on, glm::vec4 onColor, const char* textKey) {
        GUI::Box(Rect(r.x, r.y + 4, r.width, r.height), engine::Rgb(0x000000, 0.25f), side * 0.16f);
        GUI::Box(r, on ? onColor : look::PanelFill(), side * 0.16f);
        GUI::Label(Rect(r.x, r.y + r.height * 0.68f, r.width, r.height * 0.3f),
                   core::TextLookup::Get(textKey), caption, on ? look::White() : look::Text(),
                   engine::TextAnchor::MiddleCenter);
    };
    const glm::vec4 ink = look::Ink();
    // When hidden, the button can be neither seen nor clicked, but sustain keeps its value and can
    // still be switched by name.
    if (!hidesustain) {
        const Rect r = square(5.0f * float(q));
        drawButton(r, sustain, look::Good(), "PianoSustain");
        // A pedal.
        const glm::vec4 c = sustain ? look::White() : ink;
        GUI::Box(Rect(r.x + side * 0.3f, r.y + side * 0.14f, side * 0.4f, side * 0.4f), c, side * 0.12f);
        GUI::Box(Rect(r.x + side * 0.46f, r.y + side * 0.5f, side * 0.08f, side * 0.14f), c);
        // Tested after the drawing, so a click shows its new state from the next pass on.
        if (GUI::Button(r)) ToggleSustain();
    }
    const char* names[3] = {"PianoInstrument1", "PianoInstrument2", "PianoInstrument3"};
    // The three buttons stand 3q apart, with sustain another 3q to their left.
    const float cs[3] = {2.0f * float(q), -float(q), -4.0f * float(q)};
    for (int k = 0; k < 3; ++k) {
        const Rect r = square(cs[k]);
        const bool on = instrument() == k + 1;
        drawButton(r, on, look::Primary(), names[k]);
        const glm::vec4 c = on ? look::White() : ink;
        const float px = r.x + side * 0.2f, py = r.y + side * 0.14f, pw = side * 0.6f, ph = side * 0.48f;
        if (k == 0) {  // keys
            for (int i = 0; i < 4; ++i)
                GUI::Box(Rect(px + pw * float(i) / 4.0f, py, pw / 4.0f - 2.0f, ph), c, 2.0f);
            // Each small black key is half as wide as a white one and moved left by half its own
            // width, which centres it on the border.
            for (int i = 1; i < 4; ++i)
                GUI::Box(Rect(px + pw * float(i) / 4.0f - pw / 16.0f, py, pw / 8.0f, ph * 0.55f),
                         on ? look::Primary() : look::PanelBorder());
        } else if (k == 1) {  // a box with its crank
            GUI::Box(Rect(px, py + ph * 0.25f, pw * 0.8f, ph * 0.75f), c, 4.0f);
            GUI::Box(Rect(px + pw * 0.8f, py + ph * 0.55f, pw * 0.2f, ph * 0.12f), c);
            GUI::Box(Rect(px + pw * 0.86f, py + ph * 0.2f, pw * 0.1f, ph * 0.45f), c, 2.0f);
        } else {  // bars, long to short
            for (int i = 0; i < 5; ++i) {
                // Each bar is 13% of the full height shorter than the one before: 1, 0.87, 0.74,
                // 0.61, 0.48. Half the difference is added at the top to centre it.
                const float bh = ph * (1.0f - 0.13f * float(i));
                GUI::Box(Rect(px + pw * float(i) / 5.0f, py + (ph - bh) * 0.5f, pw / 5.0f - 3.0f, bh), c,
                         2.0f);
            }
        }
        // Choosing the current instrument again takes the same path, so it also stops everything
        // that sounds.
        if (GUI::Button(r)) SelectInstrument(k + 1);
    }
    // The keys on screen, at the right end of the lid.
    {
        const int firstKey = FirstVisibleWhite(W, float(kKeysOnScreen), hSliderValue);
        // At the starting scroll, 33.6 key widths, the first key is 34 and the last 49, shown as
        // "G5 - A7". The limit stops the label at C8.
        const int lastKey = std::min(kWhiteKeys - 1, firstKey + kKeysOnScreen - 1);
        char range[32];
        std::snprintf(range, sizeof range, "%s - %s", KeyName(firstKey).c_str(), KeyName(lastKey).c_str());
        GUI::Label(Rect(W * 0.75f, b, W * 0.25f - float(e) * 0.6f, float(q)), range, float(q) * 0.42f,
                   look::Cream(), engine::TextAnchor::MiddleRight);
    }
    const Rect back(W / 2 + 4.0f * float(q), b, side, side);
    GUI::Box(Rect(back.x, back.y + 4, side, side), engine::Rgb(0x000000, 0.25f), side * 0.16f);
    GUI::Box(back, look::Secondary(), side * 0.16f);
    GUI::DrawTexture(Rect(back.x + side * 0.18f, back.y + side * 0.18f, side * 0.64f, side * 0.64f),
                     "IconBack");
    if (GUI::Button(back)) EndLittleGame();
}

// Draws back to front: the bed, the white keys, then the black keys over their borders. Pressed
// colours come from playedSound, so a key that only rings on under sustain looks at rest.
void PianoTouchScript::DrawKeys() {
    const float w = layout.whiteWidth;
    const glm::vec4 ivory = engine::Rgb(0xFFFDF4);
    const glm::vec4 pressed = engine::Rgb(0xFFD9A8);
    const glm::vec4 edge = engine::Rgb(0x6B5E50);
    const float label = std::max(11.0f, w * 0.2f);
    const int first = FirstVisibleWhite(W, keys, hSliderValue);

    // This dark bed shows through the gaps left beside the white keys, 1.5 pixels on each side,
    // and forms the lines between them.
    GUI::Box(Rect(0, float(yOffset + movedowntopbar), W, H - float(movedowntopbar)), edge);
    for (int i = 0; i < kWhiteKeys; ++i) {
        const Rect& r = layout.Rects[std::size_t(i)];
        if (r.xMax() < 0.0f || r.x > W) continue;
        const bool down = playedSound[std::size_t(i)];
        // A key that is down reaches 6 pixels lower than one at rest, which makes it look pushed
        // in.
        const Rect body(r.x + 1.5f, r.y, r.width - 3.0f, r.height - (down ? 2.0f : 8.0f));
        GUI::Box(body, down ? pressed : ivory, 6.0f);
        // Lit from the front: a shade along the bottom of a key at rest.
        if (!down)
            GUI::Box(Rect(body.x, body.yMax() - 14.0f, body.width, 14.0f), engine::Rgb(0xE8E0D0), 6.0f);
        // Matches names that begin with C. Only white keys pass through this loop, so no C# can
        // match.
        if (KeyName(i).rfind("C", 0) == 0)
            GUI::Label(Rect(r.x, r.yMax() - label * 2.6f, r.width, label * 1.4f), KeyName(i), label,
                       look::TextMuted(), engine::TextAnchor::MiddleCenter);
        // The letters must follow KeyForComputerKey: slot 0 is the first visible white key. With
        // 11 letters for 16 keys, the white keys further right carry none.
        const int slot = i - first;
        if (slot >= 0 && slot < kWhiteRowKeys)
            GUI::Label(Rect(r.x, r.yMax() - label * 4.2f, r.width, label * 1.4f),
                       std::string(1, char(std::toupper(kWhiteRow[std::size_t(slot)][0]))), label * 0.85f,
                       engine::Rgb(0x9FB3C8), engine::TextAnchor::MiddleCenter);
    }
    for (int k = 0; k < kBlackKeys; ++k) {
        const int key = kWhiteKeys + k;
        const Rect& r = layout.playRects[std::size_t(key)];
        if (r.xMax() < 0.0f || r.x > W) continue;
        const bool down = playedSound[std::size_t(key)];
        // The key's hit area is a white key wide; its body is drawn narrower, as on a real piano.
        const float bw = r.width * 0.62f;
        // A key 100 wide gets a body of 62 with 19 free on each side; those margins still play the
        // black key.
        const Rect body(r.x + (r.width - bw) * 0.5f, r.y - 2.0f, bw, r.height + 2.0f);
        GUI::Box(Rect(body.x + 3.0f, body.y, body.width, body.height + 3.0f), engine::Rgb(0x000000, 0.3f),
                 5.0f);
        GUI::Box(body, down ? engine::Rgb(0x6A4A8C) : look::Ink(), 5.0f);
        const glm::vec4 shine = down ? engine::Rgb(0x8E6DB0) : engine::Rgb(0x4A423C);
        // The highlight stops 22 pixels short on a key at rest and 10 on a pressed one, so it
        // grows longer when the key goes down.
        GUI::Box(Rect(body.x + bw * 0.14f, body.y + 4.0f, bw * 0.72f, body.height - (down ? 10.0f : 22.0f)),
                 Mix(shine, look::Ink(), 0.2f), 4.0f);
        // The computer key above: the black row's key for this black key, if it is on screen.
        const int white = kBlackPos[std::size_t(k)];
        // The reverse of the sum in KeyForComputerKey: the black key right of the first visible
        // white key gets slot 1 ("w"), the one left of it slot 0 ("q").
        const int slot = white - first + 1;
        if (slot >= 0 && slot < int(kBlackRow.size()) && white + 1 - first < kWhiteRowKeys + 1)
            GUI::Label(Rect(body.x, body.yMax() - label * 2.2f, body.width, label * 1.4f),
                       std::string(1, char(std::toupper(kBlackRow[std::size_t(slot)][0]))), label * 0.8f,
                       engine::Rgb(0x9FB3C8), engine::TextAnchor::MiddleCenter);
    }
}

// Publishes operations, fields and computed values under the names the automation driver uses, so
// a changed string breaks its scripts even though the code still builds.
void PianoTouchScript::Reflect(engine::TypeBuilder<PianoTouchScript>& t) {
    t.Op("SelectInstrument", &PianoTouchScript::SelectInstrument);
    t.Op("ToggleSustain", &PianoTouchScript::ToggleSustain);
    t.Op("SetScroll", &PianoTouchScript::SetScroll);
    t.Op("EndLittleGame", &PianoTouchScript::EndLittleGame);
    t.Op("PlayKey", &PianoTouchScript::PlayKey);
    t.Op("ReleaseKey", &PianoTouchScript::ReleaseKey);
    t.Field("movedowntopbar", &PianoTouchScript::movedowntopbar);
    t.Field("hidesustain", &PianoTouchScript::hidesustain);
    t.Field("sustain", &PianoTouchScript::sustain);
    t.Field("Inst1Offset", &PianoTouchScript::Inst1Offset);
    t.Field("Inst2Offset", &PianoTouchScript::Inst2Offset);
    t.Field("Inst3Offset", &PianoTouchScript::Inst3Offset);
    t.Field("Vol1", &PianoTouchScript::Vol1);
    t.Field("Vol2", &PianoTouchScript::Vol2);
    t.Field("Vol3", &PianoTouchScript::Vol3);
    t.Field("logTouches", &PianoTouchScript::logTouches);
    t.Field("W", &PianoTouchScript::W);
    t.Field("H", &PianoTouchScript::H);
    t.Field("yOffset", &PianoTouchScript::yOffset);
    t.Field("keys", &PianoTouchScript::keys);
    t.Field("hSliderValue", &PianoTouchScript::hSliderValue);
    t.Field("OctaveOffset", &PianoTouchScript::OctaveOffset);
    t.Field("TransposeOffset", &PianoTouchScript::TransposeOffset);
    t.Field("CurrentVol", &PianoTouchScript::CurrentVol);
    t.Field("NoteOffVol", &PianoTouchScript::NoteOffVol);
    t.Field("inst1", &PianoTouchScript::inst1);
    t.Field("inst2", &PianoTouchScript::inst2);
    t.Field("inst3", &PianoTouchScript::inst3);
    t.Field("time_add", &PianoTouchScript::time_add);
    t.Field("coin_num", &PianoTouchScript::coin_num);
    t.Field("strikes", &PianoTouchScript::strikes);
    t.Get("instrument", [](const PianoTouchScript& p) { return p.instrument(); });
    t.Get("heldKeys", [](const PianoTouchScript& p) { return p.heldKeys(); });
    t.Get("heldKeyNames", [](const PianoTouchScript& p) {
        std::vector<std::string> out;
        for (int j : p.heldKeys()) out.push_back(KeyName(j));
        return out;
    });
    t.Get("soundingPlayers", [](const PianoTouchScript& p) { return p.soundingPlayers(); });
    t.Get("soundingCount", [](const PianoTouchScript& p) { return p.soundingCount(); });
    t.Get("note", [](const PianoTouchScript& p) { return std::vector<int>(p.note.begin(), p.note.end()); });
    t.Get("whiteKeyWidth", [](const PianoTouchScript& p) { return p.layout.whiteWidth; });
    t.Get("firstVisibleWhite",
          [](const PianoTouchScript& p) { return FirstVisibleWhite(p.W, p.keys, p.hSliderValue); });
    // The bank exists only between Start and OnDestroy, so this and the two delay values below
    // give 0 outside that time.
    t.Get("bankSounding",
          [](const PianoTouchScript& p) { return p.bank() ? p.bank()->soundingVoices() : 0; });
    // The bank reports seconds; the factor of 1000 makes them milliseconds.
    t.Get("lastStartDelayMs", [](const PianoTouchScript& p) {
        return p.bank() ? float(p.bank()->lastStartDelay() * 1000.0) : 0.0f;
    });
    t.Get("maxStartDelayMs", [](const PianoTouchScript& p) {
        return p.bank() ? float(p.bank()->maxStartDelay() * 1000.0) : 0.0f;
    });
}

}  // namespace piano
