// The audio manager: the effect pool, the music rotation, the static volumes and the manager
// made on demand.
#include <cmath>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/time/random.h"

namespace {

using audio_test::Clip;
using core::AudioManager;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::GameObject;
using engine::SceneManager;

class AudioManagerTest : public audio_test::AudioTest {
protected:
    // Steps `frames` frames and lists the music tracks started, by name, counting the one
    // already playing: a track starts whenever the music source goes from silent to playing.
    std::vector<std::string> TracksHeard(AudioManager* m, int frames) {
        std::vector<std::string> heard;
        AudioSource* music = m->musicSource.get();
        if (!music) return heard;
        bool was = music->isPlaying();
        if (was) heard.push_back(music->clip->name());
        for (int i = 0; i < frames; ++i) {
            world.Step();
            bool now = music->isPlaying();
            if (now && !was) heard.push_back(music->clip->name());
            was = now;
        }
        return heard;
    }
};

TEST_F(AudioManagerTest, StartUpBuildsThePoolAndStartsTheFirstTrack) {
    AudioManager::sfxVolume = 0.4f;
    AudioManager::musicVolume = 0.6f;
    AudioManager* m = Place({Clip("a", 1.0f), Clip("b", 1.0f)});
    EXPECT_EQ(AudioManager::instance.get(), m);
    EXPECT_EQ(m->thisObj.get(), m->gameObject());
    EXPECT_EQ(m->thisT.get(), &m->transform());

    ASSERT_EQ(m->audioSourceList.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        GameObject* child = m->gameObject()->FindChild("AudioSource" + std::to_string(i + 1));
        ASSERT_NE(child, nullptr) << i;
        AudioSource* s = AudioManager::GetPLayAudioSource(i);
        EXPECT_EQ(s, child->GetComponent<AudioSource>());
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_FALSE(s->loop);
        EXPECT_FLOAT_EQ(s->volume, 0.4f);
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_EQ(AudioManager::GetPLayAudioSource(5), nullptr);
    EXPECT_EQ(AudioManager::GetPLayAudioSource(-1), nullptr);

    AudioSource* music = m->musicSource.get();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject(), m->gameObject());
    EXPECT_FALSE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, m->musicList[0]);
    EXPECT_EQ(m->currentTrackID, 0);
}

TEST_F(AudioManagerTest, NoMusicSourceWithoutMusic) {
    struct Case {
        const char* what;
        bool playMusic;
        size_t tracks;
    };
    for (const Case& c : {Case{"empty list", true, 0}, Case{"music off", false, 2}}) {
        ResetStatics();  // the previous case's manager stays behind, no longer the live one
        std::vector<AudioClipPtr> list;
        for (size_t i = 0; i < c.tracks; ++i) list.push_back(Clip("t", 0.1f));
        AudioManager* m = nullptr;
        {
            engine::ActivationBatch batch;
            m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            m->musicList = list;
            m->playMusic = c.playMusic;
        }
        EXPECT_FALSE(m->musicSource) << c.what;
        EXPECT_EQ(m->audioSourceList.size(), 5u) << c.what;
        // The music operations find nothing to act on and only store.
        AudioManager::SetMusicVolume(0.2f);
        AudioManager::PauseMusic();
        AudioManager::ResumeMusic();
        EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.2f) << c.what;
        world.Step(20);
        EXPECT_FALSE(m->musicSource) << c.what;
    }
}

TEST_F(AudioManagerTest, SixEffectsInOneFrameTheSixthInterruptsSourceZero) {
    Place({});
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < 6; ++i) clips.push_back(Clip("fx" + std::to_string(i), 1.0f));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(AudioManager::PlaySound(clips[size_t(i)]), i);
    world.Step(6);  // source 0 is 0.1 s in
    EXPECT_GT(AudioManager::GetPLayAudioSource(0)->time(), 0.05f);

    EXPECT_EQ(AudioManager::PlaySound(clips[5]), 0);
    AudioSource* first = AudioManager::GetPLayAudioSource(0);
    EXPECT_EQ(first->clip, clips[5]);
    EXPECT_LT(first->time(), 0.01f);  // from its start
    EXPECT_FALSE(AudioManager::GetAudioIsPlay(clips[0]));
    EXPECT_TRUE(AudioManager::GetAudioIsPlay(clips[5]));
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(AudioManager::GetAudioIsPlay(clips[size_t(i)])) << i;
}

TEST_F(AudioManagerTest, AnEffectTakesTheFirstIdleSourceInPoolOrder) {
    Place({});
    AudioClipPtr longer = Clip("long", 2.0f), shorter = Clip("short", 0.1f);
    EXPECT_EQ(AudioManager::PlaySound(longer), 0);
    EXPECT_EQ(AudioManager::PlaySound(shorter), 1);
    EXPECT_EQ(AudioManager::PlaySound(longer), 2);
    world.StepSeconds(0.3f);  // source 1 is done, 0 and 2 still play
    EXPECT_FALSE(AudioManager::GetAudioIsPlay(shorter));
    EXPECT_EQ(AudioManager::PlaySound(shorter), 1);
    EXPECT_EQ(AudioManager::PlaySound(shorter), 3);
}

TEST_F(AudioManagerTest, ClickAndCoinPlayTheirClipsAndAMissingClipIsSilent) {
    AudioClipPtr click = Clip("click", 0.5f), coin = Clip("coin", 0.5f);
    Place({}, click, coin);
    AudioManager::PlayButtonClick();
    AudioManager::PlayButtonGetCoin();
    EXPECT_TRUE(AudioManager::GetAudioIsPlay(click));
    EXPECT_TRUE(AudioManager::GetAudioIsPlay(coin));
    EXPECT_EQ(AudioManager::GetPLayAudioSource(0)->clip, click);
    EXPECT_EQ(AudioManager::GetPLayAudioSource(1)->clip, coin);

    EXPECT_EQ(AudioManager::PlaySound(nullptr), 2);
    EXPECT_FALSE(AudioManager::GetPLayAudioSource(2)->isPlaying());
    EXPECT_FALSE(AudioManager::GetAudioIsPlay(nullptr));
}

TEST_F(AudioManagerTest, MusicRotationPlaysTheFirstTrackTwiceThenCycles) {
    AudioManager* m = Place({Clip("t0", 0.1f), Clip("t1", 0.1f), Clip("t2", 0.1f)});
    std::vector<std::string> heard = TracksHeard(m, 80);  // a track is 6 frames and a gap
    ASSERT_GE(heard.size(), 9u);
    heard.resize(9);
    EXPECT_EQ(heard, (std::vector<std::string>{"t0", "t0", "t1", "t2", "t0", "t1", "t2", "t0", "t1"}));
}

TEST_F(AudioManagerTest, ATrackNumberPastTheListStartsItOver) {
    AudioManager* m = nullptr;
    {
        engine::ActivationBatch batch;
        m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        m->musicList = {Clip("t0", 0.1f), Clip("t1", 0.1f)};
        m->currentTrackID = 7;
    }
    ASSERT_TRUE(m->musicSource);
    EXPECT_EQ(m->musicSource->clip->name(), "t0");
    m->musicList.pop_back();  // a shorter list while track 1 is next
    std::vector<std::string> heard = TracksHeard(m, 40);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[1], "t0");
    EXPECT_EQ(heard[2], "t0");
}

TEST_F(AudioManagerTest, ShufflePicksRandomTracksFromTheList) {
    engine::Random::InitState(1234);
    AudioManager* m =
        Place({Clip("t0", 0.05f), Clip("t1", 0.05f), Clip("t2", 0.05f)}, nullptr, nullptr, true);
    EXPECT_GE(m->currentTrackID, 0);
    EXPECT_LT(m->currentTrackID, 3);
    EXPECT_EQ(m->musicSource->clip, m->musicList[size_t(m->currentTrackID)]);
    std::vector<std::string> heard = TracksHeard(m, 160);
    ASSERT_GE(heard.size(), 30u);
    int counts[3] = {0, 0, 0};
    for (const std::string& name : heard) ++counts[name[1] - '0'];
    for (int i = 0; i < 3; ++i) EXPECT_GT(counts[i], 0) << i;
}

TEST_F(AudioManagerTest, PauseThenResumeRestoresTheStoredMusicVolume) {
    AudioManager* m = Place({Clip("t0", 5.0f)});
    AudioManager::SetMusicVolume(0.6f);
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.6f);
    AudioManager::PauseMusic();
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.6f);
    world.Step(10);
    EXPECT_TRUE(m->musicSource->isPlaying());  // silenced, not stopped
    AudioManager::ResumeMusic();
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.6f);
}

TEST_F(AudioManagerTest, EffectVolumeReachesEveryEffectSourceAndNotTheMusic) {
    AudioManager* m = Place({Clip("t0", 5.0f)});
    AudioManager::SetSFXVolume(0.0f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(AudioManager::GetPLayAudioSource(i)->volume, 0.0f) << i;
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), 0.0f);
}

TEST_F(AudioManagerTest, VolumesStayWithinZeroToOneAndRefuseNaN) {
    AudioManager* m = Place({Clip("t0", 5.0f)});
    struct Case {
        float given, expected;
    };
    for (Case c : {Case{-1.0f, 0.0f}, Case{2.5f, 1.0f}, Case{0.4f, 0.4f}, Case{std::nanf(""), 0.4f},
                   Case{-INFINITY, 0.0f}}) {
        AudioManager::SetSFXVolume(c.given);
        AudioManager::SetMusicVolume(c.given);
        EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), c.expected) << c.given;
        EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), c.expected) << c.given;
        EXPECT_FLOAT_EQ(AudioManager::GetPLayAudioSource(0)->volume, c.expected) << c.given;
        EXPECT_FLOAT_EQ(m->musicSource->volume, c.expected) << c.given;
    }
}

TEST_F(AudioManagerTest, AClickWithoutAManagerCreatesABareOneThatPlaysNothing) {
    EXPECT_EQ(GameObject::Find("AudioManager"), nullptr);
    AudioManager::PlayButtonClick();
    GameObject* obj = GameObject::Find("AudioManager");
    ASSERT_NE(obj, nullptr);
    AudioManager* m = obj->GetComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance.get(), m);
    EXPECT_FALSE(m->musicSource);
    ASSERT_EQ(m->audioSourceList.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(AudioManager::GetPLayAudioSource(i)->isPlaying()) << i;

    // Later calls use it; the volume and music operations never create one.
    AudioManager::PlayButtonGetCoin();
    AudioManager::Init();
    EXPECT_EQ(AudioManager::PlaySound(Clip("fx", 1.0f)), 0);
    world.Step();
    EXPECT_EQ(CountNamed("AudioManager"), 1);
}

TEST_F(AudioManagerTest, VolumeAndMusicOperationsAloneCreateNoManager) {
    AudioManager::SetSFXVolume(0.3f);
    AudioManager::SetMusicVolume(0.2f);
    AudioManager::PauseMusic();
    AudioManager::ResumeMusic();
    EXPECT_FALSE(AudioManager::GetAudioIsPlay(Clip("fx", 1.0f)));
    EXPECT_EQ(AudioManager::GetPLayAudioSource(0), nullptr);
    world.Step();
    EXPECT_EQ(GameObject::Find("AudioManager"), nullptr);
    EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.2f);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItsObject) {
    AudioManager* first = Place({Clip("t0", 5.0f)});
    engine::Ref<GameObject> second = Place({Clip("t1", 5.0f)})->gameObject();
    EXPECT_EQ(AudioManager::instance.get(), first);
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(first->musicSource->clip->name(), "t0");
}

// Two scenes: the hub with a manager and music, the visit scene with none.
class AudioSceneTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        SceneManager::Register("Hub", [this] {
            auto* m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            m->musicList = {Clip("hub", 5.0f)};
            m->buttonClick = click;
            // A sound call while the scene is still being built finds the placed manager.
            if (clickDuringAssembly) AudioManager::PlayButtonClick();
        });
        SceneManager::Register("Visit", [] { GameObject::Create("Ground"); });
        SceneManager::Register("Runner", [] {
            auto* m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            m->musicList = {Clip("run", 5.0f)};
        });
        Load("Hub");
    }
    void Load(const char* name) {
        SceneManager::LoadScene(name);
        world.Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), name);
    }

    AudioClipPtr click = Clip("click", 0.5f);
    bool clickDuringAssembly = false;
};

TEST_F(AudioSceneTest, VolumesSurviveASceneLoadAndTheManagerDoesNot) {
    engine::Ref<AudioManager> hub = AudioManager::instance;
    ASSERT_TRUE(hub);
    AudioManager::SetSFXVolume(0.0f);  // the hub's sound switch off
    AudioManager::SetMusicVolume(1.0f);

    Load("Visit");
    EXPECT_FALSE(hub);
    EXPECT_FALSE(AudioManager::instance);
    EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), 0.0f);
    AudioManager::PlaySound(Clip("step", 1.0f));
    ASSERT_TRUE(AudioManager::instance);
    AudioSource* fx = AudioManager::GetPLayAudioSource(0);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->volume, 0.0f);  // effects play at volume 0

    Load("Runner");
    ASSERT_TRUE(AudioManager::instance);
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetPLayAudioSource(4)->volume, 0.0f);
}

TEST_F(AudioSceneTest, ASoundCallDuringAssemblyUsesThePlacedManager) {
    clickDuringAssembly = true;
    Load("Hub");  // again, now clicking while it is built
    EXPECT_EQ(CountNamed("AudioManager"), 1);
    AudioManager* m = AudioManager::instance.get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(AudioManager::GetAudioIsPlay(click));
    ASSERT_TRUE(m->musicSource);
    EXPECT_TRUE(m->musicSource->isPlaying());
    EXPECT_EQ(m->musicSource->clip->name(), "hub");
}

}  // namespace
