// The quiz's own sound switch (stored "sound", the global listener volume, the icon) and the girl's
// animations.
#include <string>

#include "engine/anim/animator.h"
#include "minigames/mathquiz/girl_animation_control.h"
#include "minigames/mathquiz/girl_poser.h"
#include "minigames/mathquiz/sound_icon_view.h"
#include "quiz_fixture.h"

namespace mathquiz_test {
namespace {

using mathquiz::GirlAnimationControl;
using mathquiz::SoundController;

std::string IconText() {
    return engine::GameObject::FindIncludingInactive("SoundIcon")->GetComponent<engine::Label>()->text;
}

TEST_F(QuizTest, SoundIsOnUnlessTheSwitchWasTurnedOff) {
    engine::AudioListener::volume = 0.3f;
    Enter();
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(IconText(), SoundController::kSoundOnGlyph);
    EXPECT_FALSE(engine::SavedPrefs::HasKey("sound"));
}

TEST_F(QuizTest, AStoredOffSilencesEverythingFromTheStart) {
    engine::SavedPrefs::SetInt("sound", 0);
    Enter();
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(IconText(), SoundController::kMutedGlyph);
    EXPECT_TRUE(Obj("ButtonSound")->GetComponent<mathquiz::SoundIconView>()->showsMuted());
    EXPECT_TRUE(Active("Cross"));
    EXPECT_FALSE(Active("Waves"));
}

// switchSound flips the stored value and the volume, and the icon follows both ways (it used to
// keep the muted speaker once the sound was back on).
TEST_F(QuizTest, TheSwitchFlipsTheVolumeAndTheIconFollows) {
    Enter();
    ASSERT_TRUE(Obj("ButtonSound")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(engine::SavedPrefs::GetInt("sound", -1), 0);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(IconText(), SoundController::kMutedGlyph);
    world.Step();
    EXPECT_TRUE(Active("Cross"));
    EXPECT_FALSE(Active("Waves"));

    ASSERT_TRUE(Obj("ButtonSound")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(engine::SavedPrefs::GetInt("sound", -1), 1);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(IconText(), SoundController::kSoundOnGlyph);
    world.Step();
    EXPECT_FALSE(Active("Cross"));
    EXPECT_TRUE(Active("Waves"));
}

// The quiz's mute is the quiz's own: leaving the scene, by any way out, gives the listener its
// full volume back (it used to stay muted in every later scene). The game-wide switch is the
// effects volume's business, not the listener's.
TEST_F(QuizTest, LeavingTheQuizGivesTheListenerItsFullVolumeBack) {
    Enter();
    sound->switchSound();
    ASSERT_EQ(engine::AudioListener::volume, 0.0f);
    ctl->BackTOSelectGameScene();
    world.Step(2);
    ASSERT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_FALSE(SoundController::sound);

    // Coming back applies the quiz's stored switch again (still off).
    Enter();
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(IconText(), SoundController::kMutedGlyph);

    // The scene going away without its exit button (another load) restores it too, whatever the
    // game-wide switch says.
    core::GamePrefsKey::SaveIsSound(false);
    engine::SceneManager::LoadScene(core::kSelectorScene);
    world.Step(2);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
}

TEST_F(QuizTest, EffectsPlayOnTheControllersOwnSource) {
    Enter();
    auto* source = Obj("SoundController")->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    sound->playGameOver();
    world.Step();
    EXPECT_TRUE(source->isPlaying());
}

// ---- the girl ----------------------------------------------------------------------------------

struct GirlStates : QuizTest {
    GirlAnimationControl* girl = nullptr;
    engine::Animator* animator = nullptr;
    void EnterGirl() {
        Enter();
        girl = Obj("Girl")->GetComponent<GirlAnimationControl>();
        ASSERT_NE(girl, nullptr);
        animator = girl->gril_animator.get();
        ASSERT_NE(animator, nullptr);
    }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(GirlStates, EveryAnimationEndsInIdle) {
    EnterGirl();
    EXPECT_TRUE(In("Idle"));
    world.StepSeconds(6.0f);  // past two idle lengths: it starts over rather than stopping
    EXPECT_TRUE(In("Idle"));
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    girl->PLayWin();
    world.Step();
    EXPECT_TRUE(In("Win"));
    world.StepSeconds(1.0f);
    EXPECT_TRUE(In("Win"));
    world.StepSeconds(0.3f);
    EXPECT_TRUE(In("Idle"));

    girl->PlayMiss();
    world.Step();
    EXPECT_TRUE(In("Miss"));
    world.StepSeconds(1.1f);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(GirlStates, SheCheersARightAnswerAndWincesAtAWrongOne) {
    EnterGirl();
    ctl->StartPlay();
    world.StepSeconds(0.3f);
    ctl->CheckAnswer(ctl->trueID);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(In("Win"));
    auto* poser = Obj("Girl")->GetComponent<mathquiz::GirlPoser>();
    EXPECT_LT(poser->shown().armLeft, -60.0f) << "arms go up";
    EXPECT_TRUE(Active("BubbleWin"));
    ctl->CheckAnswer((ctl->trueID + 1) % 4);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(In("Miss"));
    EXPECT_FALSE(Active("BubbleWin"));
    EXPECT_TRUE(Active("BubbleMiss"));
    EXPECT_TRUE(Active("Sweat"));
    world.StepSeconds(1.5f);
    EXPECT_TRUE(In("Idle"));
    EXPECT_FALSE(Active("BubbleMiss"));
    EXPECT_FALSE(Active("Sweat"));
}

TEST_F(QuizTest, WithoutAnAnimatorTheControlDoesNothing) {
    auto* obj = engine::GameObject::Create("Lonely");
    auto* control = obj->AddComponent<GirlAnimationControl>();
    world.Step();
    EXPECT_FALSE(control->gril_animator);
    control->PLayWin();
    control->PlayMiss();
    control->PlayIdle();
    world.Step();
}

TEST(GirlPose, EveryAnimationStartsAndEndsAtRest) {
    const mathquiz::GirlPose rest = mathquiz::SampleGirlPose("Idle", 0.0f);
    for (const char* state : {"Idle", "Win", "Miss", "Base Layer.Win"}) {
        for (float phase : {0.0f, 1.0f}) {
            const mathquiz::GirlPose p = mathquiz::SampleGirlPose(state, phase);
            EXPECT_NEAR(p.hop, rest.hop, 1e-3f) << state << " " << phase;
            EXPECT_NEAR(p.armLeft, rest.armLeft, 1e-3f) << state << " " << phase;
            EXPECT_NEAR(p.headTilt, rest.headTilt, 1e-3f) << state << " " << phase;
            EXPECT_NEAR(p.eyeOpen, rest.eyeOpen, 1e-3f) << state << " " << phase;
            EXPECT_EQ(p.bubble, 0) << state << " " << phase;
        }
    }
    EXPECT_EQ(mathquiz::SampleGirlPose("Win", 0.5f).bubble, 1);
    EXPECT_EQ(mathquiz::SampleGirlPose("Miss", 0.5f).bubble, 2);
    EXPECT_GT(mathquiz::SampleGirlPose("Win", 0.25f).hop, 30.0f);
}

}  // namespace
}  // namespace mathquiz_test
