// The piano's audio path: the voice bank mixing 88 sounding notes into one device buffer, and
// the time from a key's Start to the device callback that mixes its first sample.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/voice_bank.h"
#include "minigames/piano/piano_keys.h"
#include "minigames/piano/piano_samples.h"

namespace {

// The bank as the piano makes it: 176 voices, the three instruments.
struct PianoBank {
    PianoBank() : bank(2 * piano::kKeys) {
        samples[0] = bank.AddSample(piano::PianoSamples::Grand());
        samples[1] = bank.AddSample(piano::PianoSamples::MusicBox());
        samples[2] = bank.AddSample(piano::PianoSamples::Marimba());
    }
    // Every key struck once, instruments in turn, each at its own rate.
    void StrikeAll() {
        const int offsets[3] = {-22, -12, -21};
        for (int j = 0; j < piano::kKeys; ++j)
            bank.Start(2 * j, samples[j % 3], piano::PitchFactor(offsets[j % 3], j), 0.4f);
    }
    engine::VoiceBank bank;
    int samples[3] = {};
};

// One device buffer (128 frames, as asked of the device, and 256) with all 88 keys sounding, mixed on this
// thread as the callback mixes it. The keys are struck again (outside the timing) whenever one has rung out.
void BM_PianoMix88Voices(benchmark::State& state) {
    PianoBank piano;
    const std::size_t frames = std::size_t(state.range(0));
    std::vector<float> mix(frames);
    piano.StrikeAll();
    piano.bank.MixDirect(mix.data(), frames);
    long voiceBuffers = 0;
    for (auto _ : state) {
        if (piano.bank.soundingVoices() < piano::kKeys) {
            state.PauseTiming();
            piano.bank.StopAll();
            piano.bank.MixDirect(mix.data(), frames);
            piano.bank.MixDirect(mix.data(), frames);
            piano.StrikeAll();
            piano.bank.MixDirect(mix.data(), frames);
            state.ResumeTiming();
        }
        std::fill(mix.begin(), mix.end(), 0.0f);
        piano.bank.MixDirect(mix.data(), frames);
        benchmark::DoNotOptimize(mix.data());
        voiceBuffers += piano.bank.soundingVoices();
    }
    state.counters["voices"] =
        benchmark::Counter(double(voiceBuffers) / double(std::max<long>(1, state.iterations())));
    state.counters["realtime_share"] = benchmark::Counter(double(frames) / engine::kAudioSampleRate,
                                                          benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PianoMix88Voices)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// From Start (a key pressed, as the frame's update calls it) to the device callback that mixed
// its first sample, with the audio device open (the dummy driver when there is no sound card:
// SDL_AUDIODRIVER=dummy paces callbacks like a real one). Keys are struck at random moments
// between callbacks. Reports the mean and worst delay and the device's buffer.
void BM_PianoPressToMix(benchmark::State& state) {
    if (!engine::AudioSystem::OpenDevice(false)) {
        state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
        return;
    }
    double sum = 0.0, worst = 0.0;
    long n = 0;
    const int bufferFrames = engine::AudioSystem::deviceBufferFrames();
    {
        PianoBank piano;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pause(0, 12000);  // microseconds
        for (auto _ : state) {
            std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
            const std::uint64_t before = piano.bank.mixes();
            piano.bank.Start(2 * 40, piano.samples[0], piano::PitchFactor(-22, 40), 0.4f);
            while (piano.bank.mixes() < before + 2)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            const double d = piano.bank.lastStartDelay();
            sum += d;
            worst = std::max(worst, d);
            ++n;
            piano.bank.Stop(2 * 40);
        }
    }
    engine::AudioSystem::CloseDevice();
    state.counters["mean_ms"] = 1000.0 * sum / double(std::max<long>(1, n));
    state.counters["worst_ms"] = 1000.0 * worst;
    state.counters["buffer_frames"] = double(bufferFrames);
    state.counters["buffer_ms"] = 1000.0 * bufferFrames / engine::kAudioSampleRate;
}
BENCHMARK(BM_PianoPressToMix)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
