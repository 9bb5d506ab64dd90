// A bank of sampler voices for instruments: many notes of a few samples, each note the sample
// replayed at any rate (0.01 to 64), with a short time to sound and no clicks.
//
//   VoiceBank bank(176);                          // the voices, made once
//   int s = bank.AddSample(clip);                 // band-limited copies made here, once
//   bank.Start(v, s, 2.0, 0.5f);                  // voice v: sample s an octave up at 0.5
//   bank.SetGain(v, 0.0f, 0.04f);                 // fade to silence over 40 ms (a damper)
//   bank.Stop(v);                                 // a few ms of fade, then free
//
// Pitch. Each sample is kept as a chain of band-limited copies, each half the rate of the one
// before (a windowed-sinc half-band filter, then every other sample). A voice replays the copy
// that brings its rate to at most 1 sample per output sample and interpolates it (4-point
// Hermite), so a sample shifted up four octaves has nothing above the output's Nyquist to fold
// back (no hiss), and one shifted far down reads its plain copy slowly. The copies are made
// from a sample that has been high-passed well below its lowest note and that starts and ends at
// zero, so slow replays carry no rumble.
//
// Clicks. Every gain change is a linear ramp (Start rises from 0 in kAttackSeconds); a voice
// started again while it sounds hands its old note to a spare tail voice that fades it out in
// kRetriggerSeconds, so a repeated note never jumps.
//
// Loudness. Many notes at once (ten fingers, and more ringing with sustain) would add up past
// full scale; the bank's output goes through a peak limiter (instant attack, kLimiterRelease
// seconds to let go) that keeps it within kLimiterCeiling, so chords get quieter, never crackly.
//
// Threads and time. The main thread calls Start / SetGain / Stop; they go through a lock-free
// queue to the mix, which runs on the audio device's thread when a device is open (AudioSystem
// calls it from its callback, so a note sounds within one device buffer of the call) and from
// AudioSystem::Update otherwise (headless runs and tests, where the output ring captures it).
// The bank adds itself to AudioSystem when made and removes itself when destroyed; it must be
// destroyed on the main thread. Nothing allocates after construction and AddSample.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/spsc_ring.h"

namespace engine {

// The band-limited copies of one sample: level l holds the sample at 1 / 2^l of its rate.
class SampleLevels {
public:
    static constexpr int kMaxLevels = 7;  // up to 64x

    explicit SampleLevels(const std::vector<float>& samples);
    int levels() const { return int(levels_.size()); }
    const std::vector<float>& level(int l) const { return levels_[std::size_t(l)]; }
    // Length of the sample in level-0 samples.
    double length() const { return length_; }

private:
    std::vector<std::vector<float>> levels_;
    double length_ = 0.0;
};

class DirectMixer {
public:
    virtual ~DirectMixer() = default;
    // Adds `frames` mono samples into `mix`. Called on the audio thread (or the main thread when
    // no device is open), never at the same time from both.
    virtual void MixDirect(float* mix, std::size_t frames) = 0;
};

class VoiceBank : public DirectMixer {
public:
    static constexpr float kAttackSeconds = 0.003f;
    static constexpr float kRetriggerSeconds = 0.006f;
    static constexpr float kStopSeconds = 0.012f;
    static constexpr int kTailVoices = 64;
    static constexpr double kMaxRate = 64.0;
    static constexpr float kLimiterCeiling = 0.9f;
    static constexpr float kLimiterRelease = 0.15f;

    explicit VoiceBank(int voices);
    ~VoiceBank() override;
    VoiceBank(const VoiceBank&) = delete;
    VoiceBank& operator=(const VoiceBank&) = delete;

    // Main thread, before notes use it. Returns the sample's id.
    int AddSample(const AudioClipPtr& clip);
    int sampleCount() const { return int(samples_.size()); }
    int voiceCount() const { return int(voices_.size()); }

    // Main thread. `rate` is the replay rate (2 = an octave up); `gain` 0..1.
    void Start(int voice, int sample, double rate, float gain);
    void SetGain(int voice, float gain, float rampSeconds = 0.01f);
    void Stop(int voice);
    void StopAll();

    // The mix (audio thread, or main thread without a device).
    void MixDirect(float* mix, std::size_t frames) override;

    // What the mix has seen, readable from any thread.
    int soundingVoices() const { return sounding_.load(std::memory_order_relaxed); }
    // From the Start call to the mix that rendered its first sample, seconds: the last and the
    // largest so far (a device buffer is still to play after it).
    double lastStartDelay() const { return lastDelay_.load(std::memory_order_relaxed); }
    // The limiter's gain at the end of the last mix (1: not limiting).
    float limiterGain() const { return limiterGain_.load(std::memory_order_relaxed); }
    double maxStartDelay() const { return maxDelay_.load(std::memory_order_relaxed); }
    std::uint64_t mixes() const { return mixes_.load(std::memory_order_relaxed); }
    std::uint64_t droppedCommands() const { return dropped_.load(std::memory_order_relaxed); }

private:
    enum class Op : std::uint8_t { Start, Gain, Stop, StopAll };
    struct Command {
        Op op = Op::Start;
        int voice = 0;
        const SampleLevels* sample = nullptr;
        double rate = 1.0;
        float gain = 0.0f;
        float ramp = 0.0f;        // seconds
        std::uint64_t stamp = 0;  // performance counter at the call
    };
    struct Voice {
        const SampleLevels* sample = nullptr;
        double pos = 0.0;   // level-0 samples
        double rate = 1.0;  // level-0 samples per output sample
        float gain = 0.0f;
        float target = 0.0f;
        float step = 0.0f;        // gain change per output sample while ramping
        bool freeAtZero = false;  // a stop: the voice ends when the ramp reaches 0
        std::uint64_t stamp = 0;  // the Start's, until its first sample is mixed
        bool active() const { return sample != nullptr; }
    };

    void Push(const Command& c);
    void Apply(const Command& c);
    static void Ramp(Voice& v, float target, float seconds);
    void Render(Voice& v, float* mix, std::size_t frames);
    void MixPiece(float* mix, std::size_t frames);

    std::vector<std::unique_ptr<SampleLevels>> samples_;
    std::vector<Voice> voices_;   // the mix's
    std::vector<Voice> tails_;    // old notes fading out after a retrigger
    std::vector<float> scratch_;  // the voices' sum before the limiter
    float limiterEnvelope_ = 0.0f;
    SpscRing<Command> commands_;
    std::atomic<int> sounding_{0};
    std::atomic<double> lastDelay_{0.0};
    std::atomic<double> maxDelay_{0.0};
    std::atomic<std::uint64_t> mixes_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<float> limiterGain_{1.0f};
};

}  // namespace engine
