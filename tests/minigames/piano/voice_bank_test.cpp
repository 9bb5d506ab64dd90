// The piano's voices: every rate sounds its own pitch with nothing folded back from above the
// output's Nyquist, and notes begin, end and restart without a jump in the wave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/audio/voice_bank.h"
#include "engine/testing/test_world.h"
#include "minigames/piano/piano_keys.h"
#include "minigames/piano/piano_samples.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = engine::kAudioSampleRate;

// The level of frequency hz in buf (Goertzel), as an amplitude.
double Level(const std::vector<float>& buf, double hz) {
    const double w = 2.0 * kPi * hz / kRate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float x : buf) {
        const double s0 = double(x) + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / double(buf.size());
}

std::vector<float> Render(engine::VoiceBank& bank, std::size_t frames, std::size_t block = 256) {
    std::vector<float> out(frames, 0.0f);
    for (std::size_t at = 0; at < frames; at += block)
        bank.MixDirect(out.data() + at, std::min(block, frames - at));
    return out;
}

float MaxJump(const std::vector<float>& b) {
    float m = 0.0f;
    for (std::size_t i = 1; i < b.size(); ++i) m = std::max(m, std::abs(b[i] - b[i - 1]));
    return m;
}

class VoiceBankTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
};

TEST_F(VoiceBankTest, HighRatesKeepTheirPitchAndFoldNothingBack) {
    // A tone with a strong 11th harmonic: replayed 10.7 or 19 times faster, it lies beyond
    // Nyquist and must vanish, not fold back into the audible band.
    const float f = 220.0f;
    std::vector<float> tone(std::size_t(kRate * 4));
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = double(i) / kRate;
        tone[i] = float(0.5 * std::sin(2 * kPi * f * t) + 0.4 * std::sin(2 * kPi * 11 * f * t));
    }
    engine::VoiceBank bank(4);
    const int s = bank.AddSample(engine::AudioClip::Create("tone", tone));
    EXPECT_EQ(engine::AudioSystem::directMixerCount(), 1);
    for (double rate : {19.03, 10.68, 8.0, 3.0, 1.5}) {
        bank.Start(0, s, rate, 1.0f);
        std::vector<float> out = Render(bank, 4096);
        out.erase(out.begin(), out.begin() + 512);  // past the attack
        const double fundamental = f * rate;
        const double harmonic = 11.0 * fundamental;
        SCOPED_TRACE(rate);
        EXPECT_GT(Level(out, fundamental), 0.3);  // its own pitch
        // Where a naive resampler would fold the harmonic: |k * 44100 - harmonic|.
        double folded = std::fmod(harmonic, kRate);
        if (folded > kRate / 2) folded = kRate - folded;
        if (harmonic > kRate / 2) {
            EXPECT_LT(Level(out, folded), 0.02) << "folded at " << folded;
        }
        bank.Stop(0);
        Render(bank, 1024);
    }
}

TEST_F(VoiceBankTest, TenthsOfASemitoneApartStayApart) {
    // Neighbouring keys near the top (x10.07 and x10.68) sound a semitone apart.
    std::vector<float> tone(std::size_t(kRate * 2));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.8 * std::sin(2 * kPi * 392.0 * double(i) / kRate));
    engine::VoiceBank bank(2);
    const int s = bank.AddSample(engine::AudioClip::Create("g4", tone));
    const double r1 = std::pow(2.0, 40.0 / 12.0), r2 = std::pow(2.0, 41.0 / 12.0);
    bank.Start(0, s, r1, 1.0f);
    std::vector<float> a = Render(bank, 4096);
    bank.Stop(0);
    Render(bank, 1024);
    bank.Start(0, s, r2, 1.0f);
    std::vector<float> b = Render(bank, 4096);
    a.erase(a.begin(), a.begin() + 512);
    b.erase(b.begin(), b.begin() + 512);
    EXPECT_GT(Level(a, 392.0 * r1), 5 * Level(a, 392.0 * r2));
    EXPECT_GT(Level(b, 392.0 * r2), 5 * Level(b, 392.0 * r1));
}

TEST_F(VoiceBankTest, NotesStartStopAndRestartWithoutAJump) {
    // A loud low tone: a hard start, stop or restart would jump by up to twice its amplitude.
    std::vector<float> tone(std::size_t(kRate * 2));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.9 * std::sin(2 * kPi * 110.0 * double(i) / kRate + 1.3));  // starts mid-wave
    engine::VoiceBank bank(2);
    const int s = bank.AddSample(engine::AudioClip::Create("a2", tone));
    const float smooth =
        float(0.9 * 2 * kPi * 110.0 / kRate) * 1.5f;  // the wave's own steepest step, and some
    std::vector<float> out;
    auto run = [&](std::size_t frames) {
        std::vector<float> part = Render(bank, frames, 64);
        out.insert(out.end(), part.begin(), part.end());
    };
    run(64);
    bank.Start(0, s, 1.0, 1.0f);
    run(2000);
    bank.Start(0, s, 1.0, 1.0f);  // struck again while sounding
    run(2000);
    bank.SetGain(0, 0.0f, 0.06f);  // a damper
    run(4000);
    EXPECT_EQ(bank.soundingVoices(), 0);
    bank.Start(1, s, 1.0, 1.0f);
    run(1000);
    bank.Stop(1);
    run(2000);
    EXPECT_EQ(bank.soundingVoices(), 0);
    const float attackJump = 0.9f / (engine::VoiceBank::kAttackSeconds * float(kRate));
    EXPECT_LT(MaxJump(out), smooth + attackJump + 0.01f);
    EXPECT_EQ(bank.droppedCommands(), 0u);
}

TEST_F(VoiceBankTest, WithoutADeviceTheFrameLoopMixesTheBank) {
    std::vector<float> tone(std::size_t(kRate), 0.5f);
    auto bank = std::make_unique<engine::VoiceBank>(1);
    const int s = bank->AddSample(engine::AudioClip::Create("dc", tone));
    bank->Start(0, s, 1.0, 1.0f);
    world.Step(3);
    EXPECT_GE(bank->mixes(), 1u);
    EXPECT_EQ(bank->soundingVoices(), 1);
    bank.reset();
    EXPECT_EQ(engine::AudioSystem::directMixerCount(), 0);
}

}  // namespace

namespace {

// The three instruments replayed at the ends of the keyboard through the bank: at C8 the note is
// its harmonics with no folded-back hiss between them; at A0 there is no rumble below 20 Hz.
TEST_F(VoiceBankTest, TheInstrumentsAreCleanAtBothEnds) {
    struct Inst {
        engine::AudioClipPtr clip;
        int offset;
    };
    const Inst insts[] = {{piano::PianoSamples::Grand(), -22},
                          {piano::PianoSamples::MusicBox(), -12},
                          {piano::PianoSamples::Marimba(), -21}};
    for (const Inst& inst : insts) {
        SCOPED_TRACE(inst.clip->name());
        engine::VoiceBank bank(1);
        const int s = bank.AddSample(inst.clip);

        // C8: 4186 Hz. Folding would put energy at arbitrary lower frequencies.
        bank.Start(0, s, piano::PitchFactor(inst.offset, 51), 1.0f);
        std::vector<float> top = Render(bank, 4096);
        top.erase(top.begin(), top.begin() + 256);
        const double fundamental = Level(top, 4186.0);
        EXPECT_GT(fundamental, 0.05);
        double below = 0.0;
        for (double hz = 300.0; hz < 20000.0; hz += 4.0) {
            const double n = std::round(hz / 4186.0);
            if (n >= 1.0 && std::abs(hz - n * 4186.0) < 200.0) continue;  // the note and its harmonics
            below = std::max(below, Level(top, hz));
        }
        EXPECT_LT(below, fundamental * 0.035) << "loudest between the harmonics";

        // A0: 27.5 Hz from a sample slowed 14 to 19 times.
        bank.Stop(0);
        Render(bank, 1024);
        bank.Start(0, s, piano::PitchFactor(inst.offset, 0), 1.0f);
        std::vector<float> low = Render(bank, std::size_t(kRate * 1.5));
        double rumble = 0.0;
        for (double hz : {3.0, 6.0, 10.0, 15.0}) rumble = std::max(rumble, Level(low, hz));
        EXPECT_LT(rumble, std::max(Level(low, 27.5), Level(low, 55.0)) * 0.2);
        // And it starts without a jump.
        EXPECT_LT(MaxJump(low), 0.1f);
    }
}

}  // namespace

namespace {

// All 88 keys at once: the limiter keeps the bank's output inside full scale.
TEST_F(VoiceBankTest, AFullChordStaysInsideFullScale) {
    engine::VoiceBank bank(88);
    const int s = bank.AddSample(piano::PianoSamples::Grand());
    for (int j = 0; j < 88; ++j) bank.Start(j, s, piano::PitchFactor(-22, j), 0.4f);
    std::vector<float> out = Render(bank, std::size_t(kRate / 2));
    float peak = 0.0f;
    for (float x : out) peak = std::max(peak, std::abs(x));
    EXPECT_LE(peak, engine::VoiceBank::kLimiterCeiling + 1e-4f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(bank.limiterGain(), 1.0f);
    // One quiet note passes untouched.
    engine::VoiceBank quiet(1);
    const int q = quiet.AddSample(piano::PianoSamples::Grand());
    quiet.Start(0, q, 1.0, 0.4f);
    Render(quiet, 4096);
    EXPECT_EQ(quiet.limiterGain(), 1.0f);
}

}  // namespace
