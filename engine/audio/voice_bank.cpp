#include "engine/audio/voice_bank.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHalfBandTaps = 63;        // odd: a centre tap
constexpr double kHalfBandCutoff = 0.2;  // cycles per input sample; the new Nyquist is 0.25
constexpr std::size_t kCommandCapacity = 4096;

std::uint64_t Now() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

// A Blackman-windowed sinc low-pass at kHalfBandCutoff, unity gain at DC.
const std::vector<float>& HalfBand() {
    static const std::vector<float> taps = [] {
        std::vector<float> h(kHalfBandTaps);
        const int m = kHalfBandTaps / 2;
        double sum = 0.0;
        for (int n = 0; n < kHalfBandTaps; ++n) {
            const double x = double(n - m);
            const double sinc =
                x == 0.0 ? 2.0 * kHalfBandCutoff : std::sin(2.0 * kPi * kHalfBandCutoff * x) / (kPi * x);
            const double w = 0.42 - 0.5 * std::cos(2.0 * kPi * n / (kHalfBandTaps - 1)) +
                             0.08 * std::cos(4.0 * kPi * n / (kHalfBandTaps - 1));
            h[std::size_t(n)] = float(sinc * w);
            sum += sinc * w;
        }
        for (float& v : h) v = float(v / sum);
        return h;
    }();
    return taps;
}

// Filters and keeps every other sample.
std::vector<float> Decimate(const std::vector<float>& in) {
    const std::vector<float>& h = HalfBand();
    const int m = kHalfBandTaps / 2;
    const int n = int(in.size());
    std::vector<float> out(std::size_t((n + 1) / 2));
    for (int o = 0; o < int(out.size()); ++o) {
        const int centre = 2 * o;
        double acc = 0.0;
        for (int k = 0; k < kHalfBandTaps; ++k) {
            const int i = centre + k - m;
            if (i >= 0 && i < n) acc += double(h[std::size_t(k)]) * in[std::size_t(i)];
        }
        out[std::size_t(o)] = float(acc);
    }
    return out;
}

inline float At(const std::vector<float>& d, long i) {
    return i >= 0 && i < long(d.size()) ? d[std::size_t(i)] : 0.0f;
}

}  // namespace

SampleLevels::SampleLevels(const std::vector<float>& samples) : length_(double(samples.size())) {
    levels_.push_back(samples);
    while (int(levels_.size()) < kMaxLevels && levels_.back().size() >= 16)
        levels_.push_back(Decimate(levels_.back()));
}

VoiceBank::VoiceBank(int voices)
    : voices_(std::size_t(std::max(0, voices))),
      tails_(kTailVoices),
      scratch_(AudioSystem::kMaxMixFrames),
      commands_(kCommandCapacity) {
    AudioSystem::AddDirectMixer(this);
}

VoiceBank::~VoiceBank() { AudioSystem::RemoveDirectMixer(this); }

int VoiceBank::AddSample(const AudioClipPtr& clip) {
    static const std::vector<float> kEmpty(1, 0.0f);
    samples_.push_back(
        std::make_unique<SampleLevels>(clip && clip->sampleCount() > 0 ? clip->samples() : kEmpty));
    return int(samples_.size()) - 1;
}

void VoiceBank::Push(const Command& c) {
    if (commands_.Push(&c, 1) == 0) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void VoiceBank::Start(int voice, int sample, double rate, float gain) {
    if (voice < 0 || voice >= voiceCount() || sample < 0 || sample >= sampleCount()) return;
    Command c;
    c.op = Op::Start;
    c.voice = voice;
    c.sample = samples_[std::size_t(sample)].get();
    c.rate = std::clamp(rate, 0.01, kMaxRate);
    c.gain = std::clamp(gain, 0.0f, 1.0f);
    c.stamp = Now();
    Push(c);
}

void VoiceBank::SetGain(int voice, float gain, float rampSeconds) {
    if (voice < 0 || voice >= voiceCount()) return;
    Command c;
    c.op = Op::Gain;
    c.voice = voice;
    c.gain = std::clamp(gain, 0.0f, 1.0f);
    c.ramp = std::max(rampSeconds, kAttackSeconds);
    Push(c);
}

void VoiceBank::Stop(int voice) {
    if (voice < 0 || voice >= voiceCount()) return;
    Command c;
    c.op = Op::Stop;
    c.voice = voice;
    Push(c);
}

void VoiceBank::StopAll() {
    Command c;
    c.op = Op::StopAll;
    Push(c);
}

void VoiceBank::Ramp(Voice& v, float target, float seconds) {
    v.target = target;
    const float samples = std::max(1.0f, seconds * float(kAudioSampleRate));
    v.step = (target - v.gain) / samples;
}

void VoiceBank::Apply(const Command& c) {
    switch (c.op) {
        case Op::Start: {
            Voice& v = voices_[std::size_t(c.voice)];
            if (v.active() && v.gain > 0.0f) {
                // The old note fades out on a tail voice: the free one, else the quietest.
                Voice* tail = &tails_[0];
                for (Voice& t : tails_) {
                    if (!t.active()) {
                        tail = &t;
                        break;
                    }
                    if (t.gain < tail->gain) tail = &t;
                }
                *tail = v;
                tail->freeAtZero = true;
                tail->stamp = 0;
                Ramp(*tail, 0.0f, kRetriggerSeconds);
            }
            v.sample = c.sample;
            v.pos = 0.0;
            v.rate = c.rate;
            v.gain = 0.0f;
            v.freeAtZero = false;
            v.stamp = c.stamp;
            Ramp(v, c.gain, kAttackSeconds);
            break;
        }
        case Op::Gain: {
            Voice& v = voices_[std::size_t(c.voice)];
            if (!v.active()) break;
            v.freeAtZero = c.gain <= 0.0f;  // nothing raises a silenced note again: let it go
            Ramp(v, c.gain, c.ramp);
            break;
        }
        case Op::Stop: {
            Voice& v = voices_[std::size_t(c.voice)];
            if (!v.active()) break;
            v.freeAtZero = true;
            Ramp(v, 0.0f, kStopSeconds);
            break;
        }
        case Op::StopAll:
            for (Voice& v : voices_)
                if (v.active()) {
                    v.freeAtZero = true;
                    Ramp(v, 0.0f, kStopSeconds);
                }
            break;
    }
}

void VoiceBank::Render(Voice& v, float* mix, std::size_t frames) {
    const SampleLevels& s = *v.sample;
    int level = 0;
    if (v.rate > 1.0) level = std::min(s.levels() - 1, int(std::ceil(std::log2(v.rate) - 1e-9)));
    const double scale = 1.0 / double(1 << level);
    const std::vector<float>& d = s.level(level);
    const double len = double(d.size());
    const double step = v.rate * scale;
    double p = v.pos * scale;
    float gain = v.gain;
    for (std::size_t i = 0; i < frames; ++i) {
        if (p >= len) {
            v.sample = nullptr;  // played out
            break;
        }
        if (v.step != 0.0f) {
            gain += v.step;
            if ((v.step > 0.0f && gain >= v.target) || (v.step < 0.0f && gain <= v.target)) {
                gain = v.target;
                v.step = 0.0f;
                if (gain <= 0.0f && v.freeAtZero) {
                    v.sample = nullptr;
                    break;
                }
            }
        }
        const long i0 = long(p);
        const float t = float(p - double(i0));
        const float xm1 = At(d, i0 - 1), x0 = At(d, i0), x1 = At(d, i0 + 1), x2 = At(d, i0 + 2);
        const float c1 = 0.5f * (x1 - xm1);
        const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
        const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
        mix[i] += gain * (((c3 * t + c2) * t + c1) * t + x0);
        p += step;
    }
    v.gain = gain;
    v.pos = p / scale;
}

void VoiceBank::MixDirect(float* mix, std::size_t frames) {
    Command c;
    while (commands_.Pop(&c, 1) == 1) Apply(c);
    // In pieces of the scratch's size (a callback may ask for more).
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(frames - done, scratch_.size());
        MixPiece(mix + done, n);
        done += n;
    }
    mixes_.fetch_add(1, std::memory_order_relaxed);
}

void VoiceBank::MixPiece(float* mix, std::size_t frames) {
    float* sum = scratch_.data();
    std::fill_n(sum, frames, 0.0f);
    int sounding = 0;
    std::uint64_t now = 0;
    for (Voice& v : voices_) {
        if (!v.active()) continue;
        if (v.stamp != 0) {
            if (now == 0) now = Now();
            const double delay = double(now - std::min(now, v.stamp)) * 1e-9;
            lastDelay_.store(delay, std::memory_order_relaxed);
            if (delay > maxDelay_.load(std::memory_order_relaxed))
                maxDelay_.store(delay, std::memory_order_relaxed);
            v.stamp = 0;
        }
        Render(v, sum, frames);
        if (v.active()) ++sounding;
    }
    for (Voice& t : tails_) {
        if (!t.active()) continue;
        Render(t, sum, frames);
        if (t.active()) ++sounding;
    }
    sounding_.store(sounding, std::memory_order_relaxed);

    // The limiter: the envelope jumps to a louder peak at once and falls back exponentially.
    const float release = std::exp(-1.0f / (kLimiterRelease * float(kAudioSampleRate)));
    float env = limiterEnvelope_;
    float gain = 1.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float x = sum[i];
        const float peak = std::abs(x);
        env = std::max(peak, env * release);
        gain = env > kLimiterCeiling ? kLimiterCeiling / env : 1.0f;
        mix[i] += x * gain;
    }
    limiterEnvelope_ = env < 1e-6f ? 0.0f : env;
    limiterGain_.store(gain, std::memory_order_relaxed);
}

}  // namespace engine
