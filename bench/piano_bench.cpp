// The piano's audio path: the voice bank mixing 88 sounding notes into one device buffer, and
// the time from a key's Start to the device callback that mixes its first sample; and a
// 30-minute soak of the scene.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/scene_names.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/voice_bank.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/application.h"
#include "engine/ui/ui.h"
#include "minigames/piano/piano_keys.h"
#include "minigames/piano/piano_samples.h"
#include "minigames/piano/piano_scene.h"
#include "minigames/piano/piano_touch_script.h"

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

namespace {

int CountObjects() {
    int n = 0;
    engine::detail::VisitAllObjects(
        true,
        [](engine::GameObject*, void* p) {
            ++*static_cast<int*>(p);
            return true;
        },
        &n);
    return n;
}

// 30 simulated minutes in the piano scene, headless: up to ten fingers going down, sliding and
// lifting at random, computer keys, instrument and sustain changes. Reports the notes struck,
// commands the bank dropped (must be 0), the coins earned (one per 20 s: 90) and the object and
// component counts at the start and the end.
void BM_PianoSoak30Min(benchmark::State& state) {
    for (auto _ : state) {
        engine::testing::TestWorld world;
        engine::SavedPrefs::Use(nullptr);
        engine::UI::Install();
        engine::Screen::width = 1920;
        engine::Screen::height = 1080;
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        piano::RegisterScene();
        engine::SceneManager::LoadScene(piano::kSceneName);
        world.Step(2);
        auto* p = engine::GameObject::Find("Piano")->GetComponent<piano::PianoTouchScript>();
        const int objects = CountObjects();
        const size_t components = engine::Runtime::LiveComponentCount();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(0.0f, 1920.0f), y(0.0f, 720.0f), u(0.0f, 1.0f);
        std::array<bool, 10> down{};
        std::array<glm::vec2, 10> at{};
        int maxSounding = 0;
        const int frames = 30 * 60 * 60;
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < 10; ++i) {
                const float r = u(rng);
                if (!down[std::size_t(i)] && r < 0.02f) {
                    at[std::size_t(i)] = {x(rng), y(rng)};
                    engine::Input::InjectTouch(i + 1, engine::TouchPhase::Began, at[std::size_t(i)].x,
                                               at[std::size_t(i)].y);
                    down[std::size_t(i)] = true;
                } else if (down[std::size_t(i)] && r < 0.03f) {
                    engine::Input::InjectTouch(i + 1, engine::TouchPhase::Ended, at[std::size_t(i)].x,
                                               at[std::size_t(i)].y);
                    down[std::size_t(i)] = false;
                } else if (down[std::size_t(i)] && r < 0.2f) {
                    at[std::size_t(i)] += glm::vec2(x(rng) - 960.0f, y(rng) - 360.0f) * 0.05f;
                    engine::Input::InjectTouch(i + 1, engine::TouchPhase::Moved, at[std::size_t(i)].x,
                                               at[std::size_t(i)].y);
                }
            }
            if (u(rng) < 0.01f)
                engine::Input::InjectKey(piano::kWhiteRow[std::size_t(f % 11)], u(rng) < 0.5f);
            if (f % 3600 == 1800) p->SelectInstrument(1 + (f / 3600) % 3);
            if (f % 5400 == 0) p->ToggleSustain();
            if (f % 7200 == 0) p->SetScroll(x(rng) * 2.0f);
            world.Step(1);
            maxSounding = std::max(maxSounding, p->soundingCount());
        }
        state.counters["strikes"] = p->strikes;
        state.counters["max_sounding"] = maxSounding;
        state.counters["dropped"] = double(p->bank()->droppedCommands());
        state.counters["coins"] = p->coin_num;
        state.counters["objects_start"] = objects;
        state.counters["objects_end"] = CountObjects();
        state.counters["components_start"] = double(components);
        state.counters["components_end"] = double(engine::Runtime::LiveComponentCount());
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }
}
BENCHMARK(BM_PianoSoak30Min)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
