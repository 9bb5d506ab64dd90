// The piano scene played through touches, the mouse and computer keys on a 1920 x 1080 screen:
// strikes and releases, ten fingers, sliding, sustain, instruments, coins and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/audio/voice_bank.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/ui/ui.h"
#include "minigames/piano/piano_keys.h"
#include "minigames/piano/piano_scene.h"
#include "minigames/piano/piano_touch_script.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using piano::PianoTouchScript;

class PianoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SavedPrefs::Use(nullptr);
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        engine::UI::Install();
        engine::Screen::width = 1920;
        engine::Screen::height = 1080;
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        piano::RegisterScene();
        engine::SceneManager::LoadScene(piano::kSceneName);
        world.Step(2);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), piano::kSceneName);
        p = engine::GameObject::Find("Piano")->GetComponent<PianoTouchScript>();
        ASSERT_NE(p, nullptr);
        p->SetScroll(0);  // A0 at the left edge
        world.Step(1);
    }
    void TearDown() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::SavedPrefs::Use(nullptr);
    }

    // A GUI point (y from the top) as a touch position (y from the bottom).
    static float Y(float guiY) { return 1080.0f - guiY; }
    // The centre of white key i's lower half, and a point on black key k's body.
    static glm::vec2 White(int i) { return {120.0f * float(i) + 60.0f, Y(900)}; }
    static glm::vec2 Black(int k) {
        return {120.0f * float(piano::kBlackPos[std::size_t(k)]) + 120.0f, Y(500)};
    }

    void Down(int finger, glm::vec2 at) { Input::InjectTouch(finger, TouchPhase::Began, at.x, at.y); }
    void Move(int finger, glm::vec2 at) { Input::InjectTouch(finger, TouchPhase::Moved, at.x, at.y); }
    void Up(int finger, glm::vec2 at) { Input::InjectTouch(finger, TouchPhase::Ended, at.x, at.y); }

    std::vector<std::string> Held() const {
        std::vector<std::string> out;
        for (int j : p->heldKeys()) out.push_back(piano::KeyName(j));
        return out;
    }
    int Wallet() const { return core::GamePrefsKey::GetGameCoins(); }

    engine::testing::TestWorld world;
    PianoTouchScript* p = nullptr;
};

TEST_F(PianoTest, StartsAsTheSceneSays) {
    EXPECT_EQ(p->yOffset, 360);
    EXPECT_EQ(p->H, 720.0f);
    EXPECT_EQ(p->keys, 16.0f);
    EXPECT_EQ(p->instrument(), 1);
    EXPECT_EQ(p->OctaveOffset, -22);
    EXPECT_FLOAT_EQ(p->CurrentVol, 0.4f);
    EXPECT_TRUE(p->sustain);
    EXPECT_EQ(p->layout.whiteWidth, 120.0f);
    EXPECT_EQ(p->bank()->voiceCount(), 176);
    // A fresh scene opens on the upper part of the keyboard: 2.1 screen widths in.
    engine::SceneManager::LoadScene(piano::kSceneName);
    world.Step(2);
    p = engine::GameObject::Find("Piano")->GetComponent<PianoTouchScript>();
    EXPECT_FLOAT_EQ(p->hSliderValue, 2.1f * 1920.0f);
}

TEST_F(PianoTest, ATouchStrikesTheKeyUnderItOnAlternatePlayers) {
    Down(1, White(23));  // C4
    world.Step(1);
    EXPECT_EQ(Held(), std::vector<std::string>{"C4"});
    EXPECT_EQ(p->soundingPlayers(), std::vector<std::string>{"C4:1"});
    EXPECT_EQ(p->Sounds1[23].pitch, piano::PitchFactor(-22, 23));
    EXPECT_FLOAT_EQ(p->Sounds1[23].volume, 0.4f);
    Up(1, White(23));
    world.Step(1);
    EXPECT_TRUE(Held().empty());
    // With sustain it rings on; the next strike takes the other player and hushes the first.
    EXPECT_EQ(p->soundingPlayers(), std::vector<std::string>{"C4:1"});
    Down(1, White(23));
    world.Step(1);
    EXPECT_EQ(p->soundingPlayers(), std::vector<std::string>{"C4:2"});
    EXPECT_EQ(p->Sounds1[23].volume, 0.0f);
    EXPECT_EQ(p->note[23], 1);
    // The upper half of a D plays the black key beside it, never the D.
    Down(2, {120.0f * 3 + 20.0f, Y(400)});  // D1's top, left part: C#1
    world.Step(1);
    EXPECT_EQ(Held(), (std::vector<std::string>{"C4", "C#1"}));
}

TEST_F(PianoTest, TenFingersAtOnce) {
    // Five white keys and five black keys, each finger on its own key.
    std::vector<glm::vec2> at;
    for (int i = 0; i < 5; ++i) at.push_back(White(21 + 2 * i));
    for (int k = 0; k < 5; ++k) at.push_back(Black(13 + k));
    for (int f = 0; f < 10; ++f) Down(f + 1, at[std::size_t(f)]);
    world.Step(1);
    EXPECT_EQ(int(p->heldKeys().size()), 10);
    EXPECT_EQ(p->soundingCount(), 10);
    world.Step(2);
    EXPECT_EQ(p->bank()->soundingVoices(), 10);
    // Lifting one lets only that key go.
    Up(4, at[3]);
    world.Step(1);
    EXPECT_EQ(int(p->heldKeys().size()), 9);
    // An eleventh finger is ignored rather than confusing the others.
    Down(11, White(40));
    world.Step(1);
    EXPECT_EQ(int(p->heldKeys().size()), 9 + (Input::touchCount() <= 10 ? 1 : 0));
    for (int f = 0; f < 11; ++f) Up(f + 1, f < 10 ? at[std::size_t(f)] : White(40));
    world.Step(2);
    EXPECT_TRUE(p->heldKeys().empty());
}

TEST_F(PianoTest, SlidingAcrossFiveKeysPlaysEachOnce) {
    p->ToggleSustain();  // off: each key falls silent as the finger leaves it
    Down(1, White(10));
    world.Step(1);
    for (int i = 10; i <= 14; ++i) {
        for (float dx : {-40.0f, 0.0f, 40.0f}) {
            Move(1, White(i) + glm::vec2(dx, 0.0f));
            world.Step(1);
        }
    }
    EXPECT_EQ(p->strikes, 5);
    EXPECT_EQ(Held(), std::vector<std::string>{piano::KeyName(14)});
    EXPECT_EQ(p->soundingCount(), 1);
    world.Step(30);  // holding still plays nothing more
    EXPECT_EQ(p->strikes, 5);
}

TEST_F(PianoTest, SustainDecidesWhetherAReleasedKeyRings) {
    Down(1, White(20));
    world.Step(1);
    Up(1, White(20));
    world.Step(1);
    EXPECT_EQ(p->soundingCount(), 1);  // sustain on: rings out
    world.Step(3);
    EXPECT_EQ(p->bank()->soundingVoices(), 1);

    p->ToggleSustain();
    EXPECT_FALSE(p->sustain);
    EXPECT_EQ(p->soundingCount(), 0);  // switching it off silences what is not held
    Down(1, White(21));
    world.Step(1);
    EXPECT_EQ(p->soundingCount(), 1);
    Up(1, White(21));
    world.Step(1);
    EXPECT_EQ(p->soundingCount(), 0);
    EXPECT_EQ(p->Sounds1[21].volume, 0.0f);
    world.Step(10);  // the damper's fade has run
    EXPECT_EQ(p->bank()->soundingVoices(), 0);

    // Two fingers on one key: lifting one keeps it held and sounding.
    Down(1, White(22));
    Down(2, White(22) + glm::vec2(30, 0));
    world.Step(1);
    Up(1, White(22));
    world.Step(1);
    EXPECT_EQ(Held(), std::vector<std::string>{piano::KeyName(22)});
    EXPECT_EQ(p->soundingCount(), 1);  // the second finger struck it again, on the other player
    // A cancelled touch (the window lost it) lets go like a lift.
    Input::InjectTouch(2, TouchPhase::Canceled, White(22).x, White(22).y);
    world.Step(1);
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(p->soundingCount(), 0);
}

TEST_F(PianoTest, InstrumentsRetuneEveryPlayer) {
    struct Case {
        int instrument, offset;
        float volume;
    };
    p->ToggleSustain();  // off: only held keys sound
    for (Case c : {Case{2, -12, 0.5f}, Case{3, -21, 0.5f}, Case{1, -22, 0.4f}}) {
        Down(1, White(8));
        world.Step(1);
        EXPECT_EQ(p->soundingCount(), 1);
        p->SelectInstrument(c.instrument);
        EXPECT_EQ(p->soundingCount(), 0);  // the new clip stops what played
        EXPECT_EQ(p->instrument(), c.instrument);
        EXPECT_EQ(p->OctaveOffset, c.offset);
        EXPECT_FLOAT_EQ(p->CurrentVol, c.volume);
        for (int j = 0; j < piano::kKeys; ++j) {
            EXPECT_EQ(p->Sounds1[std::size_t(j)].clip, c.instrument - 1);
            EXPECT_EQ(p->Sounds2[std::size_t(j)].clip, c.instrument - 1);
        }
        Up(1, White(8));
        world.Step(1);
        Down(1, White(5));
        world.Step(1);
        const int j = 5;
        const int player = p->note[std::size_t(j)] == 1 ? 2 : 1;  // the one just struck
        const piano::KeyPlayer& pl = player == 1 ? p->Sounds1[std::size_t(j)] : p->Sounds2[std::size_t(j)];
        EXPECT_DOUBLE_EQ(pl.pitch, piano::PitchFactor(c.offset, j));
        EXPECT_FLOAT_EQ(pl.volume, c.volume);
        Up(1, White(5));
        world.Step(1);
    }
    EXPECT_EQ(p->inst1, true);
    EXPECT_EQ(p->inst2, false);
}

TEST_F(PianoTest, TheComputerKeysPlayTheKeysOnScreen) {
    p->ToggleSustain();
    Input::InjectKey("a", true);
    Input::InjectKey("w", true);
    Input::InjectKey("e", true);  // between B0 and C1: no black key
    world.Step(1);
    EXPECT_EQ(Held(), (std::vector<std::string>{"A0", "A#0"}));
    Input::InjectKey("a", false);
    world.Step(1);
    EXPECT_EQ(Held(), std::vector<std::string>{"A#0"});
    Input::InjectKey("w", false);
    Input::InjectKey("e", false);
    world.Step(1);
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(p->soundingCount(), 0);
    // Scrolled to C4 (white key 23): a plays C4.
    p->SetScroll(23 * 120.0f);
    world.Step(1);
    Input::InjectKey("a", true);
    world.Step(1);
    Input::InjectKey("a", false);
    EXPECT_EQ(Held(), std::vector<std::string>{"C4"});
}

TEST_F(PianoTest, LosingTheWindowLetsGoOfEverything) {
    p->ToggleSustain();
    Down(1, White(2));
    Down(2, Black(1));
    Input::InjectKey("s", true);
    world.Step(1);
    EXPECT_EQ(int(p->heldKeys().size()), 3);
    Input::ReleaseAll();  // what the window losing the focus does
    world.Step(2);
    EXPECT_TRUE(p->heldKeys().empty());
    EXPECT_EQ(p->soundingCount(), 0);
}

TEST_F(PianoTest, TheMousePlaysLikeAFinger) {
    p->ToggleSustain();
    Input::InjectMousePosition(White(3).x, White(3).y);
    Input::InjectMouseButton(0, true);
    world.Step(1);
    EXPECT_EQ(Held(), std::vector<std::string>{"D1"});
    // Dragged onto the next key, and off the keyboard into the top bar.
    Input::InjectMousePosition(White(4).x, White(4).y);
    world.Step(1);
    EXPECT_EQ(Held(), std::vector<std::string>{"E1"});
    Input::InjectMousePosition(White(4).x, Y(100));
    world.Step(1);
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(p->soundingCount(), 0);
    Input::InjectMouseButton(0, false);
    world.Step(2);
    EXPECT_EQ(p->strikes, 2);
}

TEST_F(PianoTest, CoinsComeEveryTwentySecondsAndArePaidOnLeaving) {
    const int before = Wallet();
    world.StepSeconds(19.0f);
    EXPECT_EQ(p->coin_num, 0);
    world.StepSeconds(46.0f);  // 65 s in all
    EXPECT_EQ(p->coin_num, 3);
    // The back button and the back key in the same frame: one payout.
    p->EndLittleGame();
    Input::InjectKey("escape", true);
    world.Step(1);
    Input::InjectKey("escape", false);
    world.Step(1);
    EXPECT_EQ(Wallet(), before + 3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), std::string(core::kSelectorScene));
}

TEST_F(PianoTest, LeavingEarlyPaysNothing) {
    const int before = Wallet();
    world.StepSeconds(18.5f);
    p->EndLittleGame();
    world.Step(1);
    EXPECT_EQ(Wallet(), before);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), std::string(core::kSelectorScene));
}

}  // namespace
