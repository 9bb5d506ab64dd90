#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/audio/spsc_ring.h"
#include "engine/audio/voice_bank.h"
#include "engine/audio/volume.h"
#include "engine/log/log.h"
#include "engine/object/static_reset.h"

namespace engine {
namespace {

struct State {
    State() { sources.reserve(256); }
    std::vector<SoundSource*> sources;
    SpscRing<StereoFrame> ring{AudioSystem::kRingFrames};
    // Scratch for one Update's mix, made once.
    std::array<float, AudioSystem::kMaxMixFrames> mono{};
    std::array<StereoFrame, AudioSystem::kMaxMixFrames> stereo{};
    SDL_AudioDeviceID device = 0;
    int deviceFrames = 0;
    std::atomic<uint64_t> underruns{0};
    // Direct mixers; changed under the device lock while a device is open.
    std::array<DirectMixer*, AudioSystem::kMaxDirectMixers> mixers{};
    int mixerCount = 0;
    std::atomic<float> directGain{1.0f};  // the listener's volume (0 while paused), set by Update
    std::array<float, AudioSystem::kMaxMixFrames> direct{};  // the callback's scratch
    std::array<float, AudioSystem::kMaxMixFrames> idle{};    // the main thread's, for discarded mixes
};

// Runs every direct mixer over `frames` (at most kMaxMixFrames) into `mono`, which it clears first.
void MixDirect(State& s, float* mono, std::size_t frames) {
    std::fill_n(mono, frames, 0.0f);
    for (int i = 0; i < s.mixerCount; ++i) s.mixers[std::size_t(i)]->MixDirect(mono, frames);
}

// Never destroyed: sources living in statics may unregister during exit, and the device
// thread must never see it go away.
State& S() {
    static State* state = new State();
    return *state;
}

// The device thread: drain what the main thread mixed; silence when it runs dry.
void DeviceCallback(void* user, Uint8* stream, int len) {
    State& s = *static_cast<State*>(user);
    const std::size_t frames = std::size_t(len) / sizeof(StereoFrame);
    auto* out = reinterpret_cast<StereoFrame*>(stream);
    const std::size_t got = s.ring.Pop(out, frames);
    if (got < frames) {
        std::memset(static_cast<void*>(out + got), 0, (frames - got) * sizeof(StereoFrame));
        s.underruns.fetch_add(1, std::memory_order_relaxed);
    }
    if (s.mixerCount == 0) return;
    const float gain = s.directGain.load(std::memory_order_relaxed);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(frames - done, AudioSystem::kMaxMixFrames);
        MixDirect(s, s.direct.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            StereoFrame& f = out[done + i];
            const float v = s.direct[i] * gain;
            f.left = std::clamp(f.left + v, -1.0f, 1.0f);
            f.right = std::clamp(f.right + v, -1.0f, 1.0f);
        }
        done += n;
    }
}

constexpr std::size_t TargetQueueFrames() {
    return std::size_t(AudioSystem::kTargetQueueSeconds * kAudioSampleRate);
}
}  // namespace

bool AudioSystem::OpenDevice(bool headless) {
    State& s = S();
    if (s.device != 0) return true;
    if (headless) {
        Log::Info("audio: headless, no output device, running silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no output device, running silent (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(kDeviceBufferFrames);
    want.callback = DeviceCallback;
    want.userdata = &s;
    SDL_AudioSpec have{};
    s.ring.Reset();  // no consumer yet
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (s.device == 0) {
        Log::Warning(std::string("audio: no output device, running silent (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.deviceFrames = int(have.samples);
    // Start with a queue of silence so the first callbacks find something before Update runs.
    std::fill_n(s.stereo.begin(), TargetQueueFrames(), StereoFrame{});
    s.ring.Push(s.stereo.data(), TargetQueueFrames());
    SDL_PauseAudioDevice(s.device, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: output open (") + (driver ? driver : "?") + ", " +
              std::to_string(kAudioSampleRate) + " Hz stereo, " + std::to_string(have.samples) +
              "-frame buffer)");
    return true;
}

void AudioSystem::CloseDevice() {
    State& s = S();
    if (s.device == 0) return;
    SDL_CloseAudioDevice(s.device);  // waits for the device thread
    s.device = 0;
    s.deviceFrames = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::deviceOpen() { return S().device != 0; }

void AudioSystem::Update(float unscaledDeltaTime) {
    State& s = S();
    const bool paused = AudioListener::pause;
    for (SoundSource* src : s.sources) src->PullSettings();
    s.directGain.store(paused ? 0.0f : SanitizeVolume(AudioListener::volume, 0.0f),
                       std::memory_order_relaxed);

    // Top the queue up. While paused the queue fills with silence and nothing moves on.
    const std::size_t queued = s.ring.size();
    const std::size_t target = TargetQueueFrames();
    const std::size_t frames = queued < target ? std::min(target - queued, kMaxMixFrames) : 0;
    if (frames > 0) {
        std::fill_n(s.mono.begin(), frames, 0.0f);
        if (!paused) {
            const float master = SanitizeVolume(AudioListener::volume, 0.0f);
            for (SoundSource* src : s.sources) src->Render(s.mono.data(), frames, master);
            if (s.device == 0 && s.mixerCount > 0) {
                MixDirect(s, s.idle.data(), frames);
                for (std::size_t i = 0; i < frames; ++i) s.mono[i] += s.idle[i] * master;
            }
        }
        for (std::size_t i = 0; i < frames; ++i) {
            const float v = std::clamp(s.mono[i], -1.0f, 1.0f);
            s.stereo[i] = {v, v};
        }
        s.ring.Push(s.stereo.data(), frames);
    }

    // Without a device and with nobody reading the ring, the direct mixers still move on with
    // the clock (their sound is dropped), so their queues of notes never back up.
    if (frames == 0 && !paused && s.device == 0 && s.mixerCount > 0 && unscaledDeltaTime > 0.0f) {
        const std::size_t n =
            std::min(std::size_t(double(unscaledDeltaTime) * kAudioSampleRate), kMaxMixFrames);
        if (n > 0) MixDirect(s, s.idle.data(), n);
    }

    // The game's clock: every source moves on by the frame's time.
    if (!paused && unscaledDeltaTime > 0.0f) {
        const double advance = double(unscaledDeltaTime) * kAudioSampleRate;
        const double lead = double(s.ring.size());
        for (SoundSource* src : s.sources) src->Advance(advance, lead);
    }
}

std::size_t AudioSystem::ReadOutput(StereoFrame* out, std::size_t frames) {
    State& s = S();
    if (s.device != 0) return 0;  // the device is the one consumer
    return s.ring.Pop(out, frames);
}

std::size_t AudioSystem::queuedFrames() { return S().ring.size(); }

void AudioSystem::ClearOutput() {
    State& s = S();
    if (s.device == 0) s.ring.Reset();
}

uint64_t AudioSystem::underruns() { return S().underruns.load(std::memory_order_relaxed); }

std::size_t AudioSystem::sourceCount() { return S().sources.size(); }

int AudioSystem::deviceBufferFrames() { return S().deviceFrames; }

void AudioSystem::AddDirectMixer(DirectMixer* mixer) {
    State& s = S();
    if (!mixer || s.mixerCount >= kMaxDirectMixers) return;
    for (int i = 0; i < s.mixerCount; ++i)
        if (s.mixers[std::size_t(i)] == mixer) return;
    if (s.device != 0) SDL_LockAudioDevice(s.device);
    s.mixers[std::size_t(s.mixerCount++)] = mixer;
    if (s.device != 0) SDL_UnlockAudioDevice(s.device);
}

void AudioSystem::RemoveDirectMixer(DirectMixer* mixer) {
    State& s = S();
    if (s.device != 0) SDL_LockAudioDevice(s.device);
    for (int i = 0; i < s.mixerCount; ++i)
        if (s.mixers[std::size_t(i)] == mixer) {
            s.mixers[std::size_t(i)] = s.mixers[std::size_t(s.mixerCount - 1)];
            --s.mixerCount;
            break;
        }
    if (s.device != 0) SDL_UnlockAudioDevice(s.device);
}

int AudioSystem::directMixerCount() { return S().mixerCount; }

void AudioSystem::Register(SoundSource* source) {
    State& s = S();
    source->registryIndex_ = int(s.sources.size());
    s.sources.push_back(source);
}

void AudioSystem::Unregister(SoundSource* source) {
    State& s = S();
    const int i = source->registryIndex_;
    if (i < 0 || std::size_t(i) >= s.sources.size() || s.sources[std::size_t(i)] != source) return;
    SoundSource* last = s.sources.back();
    s.sources[std::size_t(i)] = last;
    last->registryIndex_ = i;
    s.sources.pop_back();
    source->registryIndex_ = -1;
}

}  // namespace engine

namespace engine {
namespace {
void ResetAudio() {
    AudioListener::volume = 1;
    AudioListener::pause = false;
    AudioSystem::ClearOutput();
}
}  // namespace
WT_STATIC_RESET(ResetAudio)
}  // namespace engine
