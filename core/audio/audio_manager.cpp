#include "core/audio/audio_manager.h"

#include <string>

#include "engine/audio/volume.h"
#include "engine/object/static_reset.h"
#include "engine/time/random.h"

namespace core {

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::GameObject;

// ---- static operations ------------------------------------------------------------------

void AudioManager::Init() {
    if (instance) return;
    AudioManager* manager = nullptr;
    for (AudioManager* placed : engine::FindObjectsOfType<AudioManager>()) {
        if (!placed->awoken() && !placed->gameObject()->destroyQueued()) {
            manager = placed;
            break;
        }
    }
    if (!manager) manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // Outside scene assembly the new component has woken up (and started up) already; inside
    // it, its wake-up comes later, so start it up now for the call that asked.
    manager->StartUp();
}

void AudioManager::PlayButtonClick() {
    Init();
    if (AudioManager* m = instance.get()) m->PlayEffect(m->buttonClick);
}

void AudioManager::PlayButtonGetCoin() {
    Init();
    if (AudioManager* m = instance.get()) m->PlayEffect(m->getCoin);
}

int AudioManager::PlaySound(const AudioClipPtr& clip) {
    Init();
    AudioManager* m = instance.get();
    return m ? m->PlayEffect(clip) : -1;
}

bool AudioManager::GetAudioIsPlay(const AudioClipPtr& clip) {
    AudioManager* m = instance.get();
    if (!m || !clip) return false;
    for (const auto& ref : m->audioSourceList)
        if (AudioSource* s = ref.get(); s && s->clip == clip && s->isPlaying()) return true;
    return false;
}

AudioSource* AudioManager::GetPLayAudioSource(int index) {
    AudioManager* m = instance.get();
    if (!m || index < 0 || index >= int(m->audioSourceList.size())) return nullptr;
    return m->audioSourceList[std::size_t(index)].get();
}

void AudioManager::SetSFXVolume(float volume) {
    volume = engine::SanitizeVolume(volume, sfxVolume);
    sfxVolume = volume;
    if (AudioManager* m = instance.get())
        for (const auto& ref : m->audioSourceList)
            if (AudioSource* s = ref.get()) s->volume = volume;
}

void AudioManager::SetMusicVolume(float volume) {
    volume = engine::SanitizeVolume(volume, musicVolume);
    musicVolume = volume;
    if (AudioManager* m = instance.get())
        if (AudioSource* music = m->musicSource.get()) music->volume = volume;
}

void AudioManager::PauseMusic() {
    if (AudioManager* m = instance.get())
        if (AudioSource* music = m->musicSource.get()) music->volume = 0.0f;
}

void AudioManager::ResumeMusic() {
    if (AudioManager* m = instance.get())
        if (AudioSource* music = m->musicSource.get()) music->volume = musicVolume;
}

// ---- the component ------------------------------------------------------------------------

void AudioManager::StartUp() {
    if (startedUp_) return;
    startedUp_ = true;
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    thisObj = gameObject();
    thisT = &transform();

    const int tracks = int(musicList.size());
    if (playMusic && tracks > 0) {
        AudioSource* music = gameObject()->AddComponent<AudioSource>();
        music->playOnAwake = false;
        music->loop = false;
        music->volume = musicVolume;
        music->ignoreListenerVolume = true;  // the quiz mutes everything else through the listener
        musicSource = music;
        if (shuffle) currentTrackID = engine::Random::Range(0, tracks);
        PlayTrack(currentTrackID);
    }

    audioSourceList.clear();
    audioSourceList.reserve(kEffectSources);
    for (int i = 1; i <= kEffectSources; ++i) {
        GameObject* child = GameObject::Create("AudioSource" + std::to_string(i), gameObject());
        AudioSource* source = child->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        source->volume = sfxVolume;
        audioSourceList.emplace_back(source);
    }
}

void AudioManager::PlayTrack(int index) {
    AudioSource* music = musicSource.get();
    if (!music || musicList.empty()) return;
    // A track number set past the end of the list (assembly, or a list made shorter) starts
    // the list over.
    if (index < 0 || index >= int(musicList.size())) index = 0;
    music->clip = musicList[std::size_t(index)];
    music->Play();
}

void AudioManager::Update() {
    AudioSource* music = musicSource.get();
    // A disabled music source refuses to play; leave it be rather than ask every frame.
    if (!music || !music->enabled() || music->isPlaying()) return;
    const int tracks = int(musicList.size());
    if (tracks == 0) return;
    if (shuffle) {
        PlayTrack(engine::Random::Range(0, tracks));
        return;
    }
    if (currentTrackID < 0 || currentTrackID >= tracks) currentTrackID = 0;
    PlayTrack(currentTrackID);
    if (++currentTrackID >= tracks) currentTrackID = 0;
}

int AudioManager::PlayEffect(const AudioClipPtr& clip) {
    AudioSource* chosen = nullptr;
    int index = 0;
    for (std::size_t i = 0; i < audioSourceList.size(); ++i) {
        AudioSource* s = audioSourceList[i].get();
        if (s && !s->isPlaying()) {
            chosen = s;
            index = int(i);
            break;
        }
    }
    if (!chosen) {  // all busy: the first one gives way
        index = 0;
        chosen = audioSourceList.empty() ? nullptr : audioSourceList[0].get();
    }
    if (!chosen) return -1;  // the pool's objects were destroyed from outside
    chosen->clip = clip;
    chosen->Play();
    return index;
}

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
    auto clipName = [](const AudioClipPtr& c) { return c ? c->name() : std::string(); };
    t.Field("playMusic", &AudioManager::playMusic)
        .Field("shuffle", &AudioManager::shuffle)
        .Field("currentTrackID", &AudioManager::currentTrackID)
        .Get("musicVolume", [](const AudioManager&) { return musicVolume; })
        .Get("sfxVolume", [](const AudioManager&) { return sfxVolume; })
        .Get("isInstance", [](const AudioManager& m) { return instance.get() == &m; })
        .Get("musicCount", [](const AudioManager& m) { return int(m.musicList.size()); })
        .Get("hasMusicSource", [](const AudioManager& m) { return bool(m.musicSource); })
        .Get("musicClip",
             [clipName](const AudioManager& m) {
                 AudioSource* s = m.musicSource.get();
                 return s ? clipName(s->clip) : std::string();
             })
        .Get("musicPlaying",
             [](const AudioManager& m) {
                 AudioSource* s = m.musicSource.get();
                 return s && s->isPlaying();
             })
        .Get("effectSources", [](const AudioManager& m) { return int(m.audioSourceList.size()); })
        .Get("buttonClick", [clipName](const AudioManager& m) { return clipName(m.buttonClick); })
        .Get("getCoin", [clipName](const AudioManager& m) { return clipName(m.getCoin); });
}

}  // namespace core

namespace core {
namespace {
void ResetVolumes() {
    AudioManager::musicVolume = 0.75f;
    AudioManager::sfxVolume = 0.75f;
}
}  // namespace
WT_STATIC_RESET(ResetVolumes)
}  // namespace core
