#include "core/audio/audio_automation.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "engine/flow/static_ops.h"

namespace core {
namespace {

using engine::Value;
using Args = std::vector<std::string>;
namespace ops = engine::StaticOps;

const std::string kPrefix = "AudioManager.";

// The clip a script names; sets `error` for a name no sound answers to.
engine::AudioClipPtr ClipArg(const Args& a, std::string& error) {
    if (a.size() != 1) {
        error = "expects 1 argument (a clip name), got " + std::to_string(a.size());
        return nullptr;
    }
    engine::AudioClipPtr clip = GameSounds::Find(a[0]);
    if (!clip) error = "no sound named " + a[0];
    return clip;
}

std::string ClipName(const engine::AudioClipPtr& c) { return c ? c->name() : std::string(); }

}  // namespace

std::string AudioStateJson() {
    using nlohmann::json;
    json out;
    AudioManager* m = AudioManager::instance.get();
    out["manager"] = m != nullptr;
    out["musicVolume"] = AudioManager::GetMusicVolume();
    out["sfxVolume"] = AudioManager::GetSFXVolume();
    out["music"] = nullptr;
    out["effects"] = json::array();
    if (!m) return out.dump();
    if (engine::AudioSource* music = m->musicSource.get()) {
        out["music"] = {{"clip", ClipName(music->clip)},
                        {"playing", music->isPlaying()},
                        {"volume", music->volume},
                        {"currentTrackID", m->currentTrackID}};
    }
    for (const auto& ref : m->audioSourceList) {
        engine::AudioSource* s = ref.get();
        if (!s) {
            out["effects"].push_back(nullptr);
            continue;
        }
        out["effects"].push_back(
            {{"clip", ClipName(s->clip)}, {"playing", s->isPlaying()}, {"volume", s->volume}});
    }
    return out.dump();
}

void RegisterAudioAutomation() {
    ops::Register(kPrefix + "Init", []() -> Value {
        AudioManager::Init();
        return {};
    });
    ops::Register(kPrefix + "PlayButtonClick", []() -> Value {
        AudioManager::PlayButtonClick();
        return {};
    });
    ops::Register(kPrefix + "PlayButtonGetCoin", []() -> Value {
        AudioManager::PlayButtonGetCoin();
        return {};
    });
    ops::Register(kPrefix + "PauseMusic", []() -> Value {
        AudioManager::PauseMusic();
        return {};
    });
    ops::Register(kPrefix + "ResumeMusic", []() -> Value {
        AudioManager::ResumeMusic();
        return {};
    });
    ops::Register(kPrefix + "GetMusicVolume", [] { return Value(AudioManager::GetMusicVolume()); });
    ops::Register(kPrefix + "GetSFXVolume", [] { return Value(AudioManager::GetSFXVolume()); });
    ops::RegisterFloat(kPrefix + "SetMusicVolume", [](float v) -> Value {
        AudioManager::SetMusicVolume(v);
        return {};
    });
    ops::RegisterFloat(kPrefix + "SetSFXVolume", [](float v) -> Value {
        AudioManager::SetSFXVolume(v);
        return {};
    });
    ops::Register(kPrefix + "PlaySound", ops::Fn([](const Args& a, std::string& e) -> Value {
                      engine::AudioClipPtr clip = ClipArg(a, e);
                      if (!clip) return {};
                      return AudioManager::PlaySound(clip);
                  }));
    ops::Register(kPrefix + "GetAudioIsPlay", ops::Fn([](const Args& a, std::string& e) -> Value {
                      engine::AudioClipPtr clip = ClipArg(a, e);
                      if (!clip) return {};
                      return AudioManager::GetAudioIsPlay(clip);
                  }));
    // Answers the source's object name ("AudioSource1"), for `get` and `find` to look at.
    ops::RegisterInt(kPrefix + "GetPLayAudioSource", [](int index) -> Value {
        engine::AudioSource* s = AudioManager::GetPLayAudioSource(index);
        return s ? Value(s->gameObject()->name) : Value();
    });
    ops::RegisterCommand(
        "audio", [](const Args&, std::string&) { return AudioStateJson(); }, "audio",
        "the audio manager's state: volumes, music and effect sources");
}

}  // namespace core
