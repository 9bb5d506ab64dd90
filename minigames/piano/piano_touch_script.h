// PianoTouchScript: the 88-key piano, the whole scene in one component.
//
// The keyboard fills the screen below the top bar (a third of the screen high) and shows 16 white
// keys; the slider in the top bar scrolls it. Up to ten fingers (and the mouse, which drives a
// touch) play at once; so do the computer keys (piano_keys.h: the home row for the white keys on
// screen, the row above for the black keys). Every size is computed from the screen size; the
// GUI pass draws the bar and the keys, and the per-frame update hit-tests the touches against the
// same key rectangles (piano_keys.h ComputeLayout).
//
// Sound. Each key has two players used in turn, so a struck key's previous note can ring on
// while the new one starts; a player plays the selected instrument's one sample at the key's
// rate 2^((offset + pitch + transpose) / 12) (PitchFactor) and the instrument's volume. The
// players are voices of one engine::VoiceBank, made with the scene: band-limited at every rate
// (the tables reach x10.7 and x19 at C8), mixed on the audio device's thread (a key sounds
// within one device buffer) and ramped at every change (no clicks).
//
// Release. A key stays held while a finger (or computer key) is on it; the frame no finger is,
// it is released, and with sustain off its sounding players fade to `NoteOffVol` (a damper, 60
// ms). A finger that lifts or is cancelled lets go in that same frame; with no touch at all
// every key is let go; losing the window (application pause) lets go of everything.
//
// Coins: one per 20 s in the scene, paid once when leaving (EndLittleGame, the back button or
// escape), which loads "LittleGameSelector" directly.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "minigames/piano/piano_keys.h"

namespace engine {
class VoiceBank;
}

namespace piano {

// One of a key's two players: what it was last told, as the game sees it.
struct KeyPlayer {
    int voice = 0;       // in the bank
    int clip = 0;        // instrument 0..2
    double pitch = 1.0;  // replay rate
    float volume = 0.0f;
    bool playing = false;
    float endsAt = 0.0f;  // unscaled time the note runs out
    bool isPlaying(float now) const { return playing && now < endsAt; }
};

class PianoTouchScript : public engine::Component {
    WT_COMPONENT(PianoTouchScript)
public:
    static constexpr int kFingers = 10;
    static constexpr float kCoinSeconds = 20.0f;
    static constexpr float kDamperSeconds = 0.06f;    // a released note's fade to NoteOffVol
    static constexpr float kHandOverSeconds = 0.03f;  // the other player's fade when a key is struck

    PianoTouchScript();
    ~PianoTouchScript() override;

    // ---- tunables (set per scene) ------------------------------------------------------------
    int movedowntopbar = 0;
    bool hidesustain = false;
    bool sustain = true;
    engine::AudioClipPtr Instrument1, Instrument2, Instrument3;
    int Inst1Offset = -22, Inst2Offset = -12, Inst3Offset = -21;
    float Vol1 = 0.4f, Vol2 = 0.5f, Vol3 = 0.5f;
    bool logTouches = false;  // the diagnostic lines for stationary, ended and cancelled touches

    // ---- state ---------------------------------------------------------------------------------
    float W = 0.0f, H = 0.0f;
    int yOffset = 0;
    float keys = 10.0f;
    float hSliderValue = 0.0f;
    int OctaveOffset = 0;
    int TransposeOffset = 0;
    float CurrentVol = 0.0f;
    float NoteOffVol = 0.0f;
    bool inst1 = true, inst2 = false, inst3 = false;
    std::array<KeyPlayer, kKeys> Sounds1{}, Sounds2{};
    std::array<int, kKeys> note{};
    std::array<bool, kKeys> playedSound{};
    KeyLayout layout;  // Rects, playRects, topRects as the last pass computed them
    std::array<glm::vec2, kFingers> fingerPos{};
    float time_add = 0.0f;
    int coin_num = 0;
    int strikes = 0;    // keys struck since the scene began, for inspection
    bool left = false;  // EndLittleGame has run

    // ---- operations ----------------------------------------------------------------------------
    // Selects instrument 1..3 (what its GUI button does).
    void SelectInstrument(int instrument);
    void ToggleSustain();
    void SetScroll(float pixels);
    void EndLittleGame();
    // Strikes key j on its next player (what a touch does).
    void PlayKey(int j);
    // Lets key j go (what lifting the last finger off it does).
    void ReleaseKey(int j);

    // ---- the frame -----------------------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    static void Reflect(engine::TypeBuilder<PianoTouchScript>& t);

    // ---- inspection ----------------------------------------------------------------------------
    int instrument() const { return inst3 ? 3 : inst2 ? 2 : 1; }
    std::vector<int> heldKeys() const;
    // "C4:1" for each player that sounds (key name, player 1 or 2).
    std::vector<std::string> soundingPlayers() const;
    int soundingCount() const;
    engine::VoiceBank* bank() const { return bank_.get(); }
    // Recomputes the layout for the current screen and scroll (the GUI pass does it too).
    void Layout();
    // The computer-key rows' keys for the current scroll (-1 where a key plays nothing).
    int ComputerKeyTarget(int row, int index) const;

private:
    void SetPlayerVolume(KeyPlayer& p, float volume, float ramp);
    void ReleaseAll();
    void DrawTopBar();
    void DrawKeys();

    std::unique_ptr<engine::VoiceBank> bank_;
    std::array<int, 3> samples_{};
    std::array<float, 3> sampleSeconds_{};
    std::array<int, 23> computerHeld_{};  // the key each computer key holds, -1 none
    bool guiPassed_ = false;
};

}  // namespace piano
