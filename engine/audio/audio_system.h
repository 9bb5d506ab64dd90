// The audio output: the registry of live sources, the once-per-frame step that advances
// and mixes them, and the output device.
//
// Threads: everything runs on the main thread except the device callback, which only
// drains a lock-free ring of mixed stereo frames (silence when it runs dry). Update keeps
// about kTargetQueueSeconds of sound queued in that ring. With no device (headless runs,
// tests, a machine without sound) nothing drains the ring and all of it keeps working:
// sources still play out their clips' lengths.
//
// Direct mixers (VoiceBank: instruments that must answer a key at once) skip the queue: the
// device callback mixes them into each buffer it hands out, so their delay is one device buffer
// (kDeviceBufferFrames) instead of the queue's kTargetQueueSeconds. Without a device Update mixes
// them with the sources.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class SoundSource;
class DirectMixer;

// The listener's global settings.
struct AudioListener {
    static inline float volume = 1.0f;  // master gain, 0..1
    static inline bool pause = false;   // holds every source where it is, silences the output
};

struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;
};

class AudioSystem {
public:
    static constexpr double kTargetQueueSeconds = 0.064;
    static constexpr std::size_t kRingFrames = 16384;   // ~370 ms, far more than ever queued
    static constexpr std::size_t kMaxMixFrames = 4096;  // per Update, after a long hitch
    // The device buffer asked for: 128 frames, 2.9 ms, the most a direct mixer's note waits for
    // the mix. A key pressed just after the frame read its input waits up to a frame (16.7 ms at
    // 60 Hz) before the game sees it; with this buffer it still leaves the mixer within 20 ms.
    static constexpr int kDeviceBufferFrames = 128;
    static constexpr int kMaxDirectMixers = 8;

    // Opens the default output device (float32 stereo at kAudioSampleRate). When none opens,
    // or when headless, logs one line and runs silent. True when a device is open.
    static bool OpenDevice(bool headless = false);
    static void CloseDevice();
    static bool deviceOpen();

    // Once per frame from the main loop with the frame's unscaled time.
    static void Update(float unscaledDeltaTime);

    // The consumer's side of the mixed ring for when no device is open (tests, capture):
    // copies up to `frames` queued frames out, returns how many there were.
    static std::size_t ReadOutput(StereoFrame* out, std::size_t frames);
    static std::size_t queuedFrames();
    // Drops whatever is queued (no device open only).
    static void ClearOutput();
    // Times the device found the ring empty.
    static uint64_t underruns();

    static std::size_t sourceCount();
    // The frames per device callback the device gave (0 without a device).
    static int deviceBufferFrames();

    // Main thread. A mixer is called until it is removed; removing waits for a running callback.
    static void AddDirectMixer(DirectMixer* mixer);
    static void RemoveDirectMixer(DirectMixer* mixer);
    static int directMixerCount();

private:
    friend class SoundSource;
    static void Register(SoundSource* source);
    static void Unregister(SoundSource* source);
};

}  // namespace engine
