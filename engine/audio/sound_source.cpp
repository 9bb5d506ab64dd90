#include "engine/audio/sound_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/volume.h"

namespace engine {
namespace {
constexpr double kRate = kAudioSampleRate;
constexpr double kMaxPitch = 3.0;
// How far the mixer may drift from where the game thinks a clip is (in output time) before
// it jumps back in step, e.g. after a long hitch or while no device drains the queue.
constexpr double kMaxDriftSeconds = 0.2;

double EffectivePitch(float pitch) { return std::clamp(double(pitch), 0.0, kMaxPitch); }
}  // namespace

SoundSource::SoundSource() { AudioSystem::Register(this); }
SoundSource::~SoundSource() { AudioSystem::Unregister(this); }

void SoundSource::Voice::Start(const AudioClipPtr& c, double at, float g) {
    clip = c;
    position = cursor = at;
    gain = g;
    playing = rendering = true;
}

void SoundSource::Voice::Clear() {
    clip.reset();
    position = cursor = 0.0;
    playing = rendering = false;
}

double SoundSource::ClampedPosition(const AudioClip* c, double samples) const {
    if (!(samples > 0.0)) return 0.0;
    if (!c) return samples;
    const double n = double(c->sampleCount());
    return samples < n ? samples : std::max(0.0, n - 1.0);
}

void SoundSource::Play() {
    if (!clip || clip->sampleCount() == 0) return;
    if (paused_ && main_.playing && main_.clip == clip) {
        paused_ = false;
        return;
    }
    paused_ = false;
    const double at = main_.playing ? 0.0 : ClampedPosition(clip.get(), stoppedAt_);
    stoppedAt_ = 0.0;
    main_.Start(clip, at, 1.0f);
}

void SoundSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || oneShot->sampleCount() == 0) return;
    Voice* slot = nullptr;
    for (Voice& v : shots_) {
        if (!v.busy()) {
            slot = &v;
            break;
        }
        if (!slot || v.position > slot->position) slot = &v;  // the one nearest its end
    }
    slot->Start(oneShot, 0.0, std::max(0.0f, volumeScale));
}

void SoundSource::Stop() {
    main_.Clear();
    for (Voice& v : shots_) v.Clear();
    paused_ = false;
    stoppedAt_ = 0.0;
}

void SoundSource::Pause() {
    if (main_.busy() || std::any_of(shots_.begin(), shots_.end(), [](const Voice& v) { return v.busy(); }))
        paused_ = true;
}

void SoundSource::UnPause() { paused_ = false; }

bool SoundSource::isPlaying() const {
    if (paused_) return false;
    if (main_.playing) return true;
    return std::any_of(shots_.begin(), shots_.end(), [](const Voice& v) { return v.playing; });
}

float SoundSource::time() const { return float((main_.playing ? main_.position : stoppedAt_) / kRate); }

void SoundSource::SetTime(float seconds) {
    const double s = double(seconds) * kRate;
    if (main_.playing) {
        main_.position = main_.cursor = ClampedPosition(main_.clip.get(), s);
        main_.rendering = true;
    } else {
        stoppedAt_ = ClampedPosition(clip.get(), s);
    }
}

// --- driven by AudioSystem ------------------------------------------------------------------

void SoundSource::AdvanceVoice(Voice& v, double frames, double pitch, bool loops, double queuedFrames) {
    const double n = double(v.clip->sampleCount());
    if (n <= 0.0) {
        v.Clear();
        return;
    }
    v.position += frames * pitch;
    if (v.playing && v.position >= n) {
        if (loops)
            v.position = std::fmod(v.position, n);
        else
            v.playing = false;
    }
    if (v.rendering && pitch > 0.0) {
        // Where the mixer should be: the game's position plus what is queued but unheard.
        double expected = v.position + queuedFrames * pitch;
        double drift;
        const bool wraps = loops && v.playing;
        if (wraps) {
            expected = std::fmod(expected, n);
            drift = v.cursor - expected;
            if (drift > n * 0.5) drift -= n;
            if (drift < -n * 0.5) drift += n;
        } else {
            drift = v.cursor - expected;
        }
        if (std::abs(drift) > kMaxDriftSeconds * kRate * pitch) {
            v.cursor = expected;
            if (!wraps && v.cursor >= n) v.rendering = false;
        }
    }
    if (!v.busy()) v.Clear();
}

void SoundSource::RenderVoice(Voice& v, float* mix, std::size_t frames, double step, float gain, bool loops) {
    if (!v.rendering || step <= 0.0) return;
    const std::vector<float>& data = v.clip->samples();
    const std::size_t n = data.size();
    const double len = double(n);
    if (n == 0) {
        v.rendering = false;
        return;
    }
    double c = v.cursor;
    if (gain <= 0.0f) {
        // Silent (muted, volume 0): keep the place without touching samples.
        c += step * double(frames);
        if (loops)
            c = std::fmod(c, len);
        else if (c >= len)
            v.rendering = false;
        v.cursor = c;
        return;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        if (c >= len) {
            if (!loops) {
                v.rendering = false;
                break;
            }
            c = std::fmod(c, len);
        }
        const std::size_t i0 = std::size_t(c);
        const float frac = float(c - double(i0));
        const float s0 = data[i0];
        const float s1 = i0 + 1 < n ? data[i0 + 1] : (loops ? data[0] : 0.0f);
        mix[i] += gain * (s0 + frac * (s1 - s0));
        c += step;
    }
    if (!loops && c >= len) v.rendering = false;
    v.cursor = c;
}

void SoundSource::Render(float* mix, std::size_t frames, float master) {
    if (paused_) return;
    if (main_.busy() && main_.clip != clip) {
        main_.Clear();  // the clip was swapped: the old one stops
        stoppedAt_ = 0.0;
    }
    const double step = EffectivePitch(pitch);
    const float gain = mute ? 0.0f : SanitizeVolume(volume, 0.0f) * (ignoreListenerVolume ? 1.0f : master);
    if (main_.rendering) RenderVoice(main_, mix, frames, step, gain * main_.gain, loop && main_.playing);
    for (Voice& v : shots_)
        if (v.rendering) RenderVoice(v, mix, frames, step, gain * v.gain, false);
}

void SoundSource::Advance(double frames, double queuedFrames) {
    if (paused_) return;
    if (main_.busy() && main_.clip != clip) {
        main_.Clear();
        stoppedAt_ = 0.0;
    }
    const double p = EffectivePitch(pitch);
    if (main_.busy()) AdvanceVoice(main_, frames, p, loop, queuedFrames);
    for (Voice& v : shots_)
        if (v.busy()) AdvanceVoice(v, frames, p, false, queuedFrames);
}

}  // namespace engine
