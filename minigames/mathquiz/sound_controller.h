// SoundController: the math quiz's effects and its own mute switch.
//
// One per quiz scene; every effect of the quiz goes through its static `sound`, which it sets when
// it starts. The four effects are one-shots of their clips on the controller's audio source.
//
// The switch is the stored key "sound" (default 1), kept apart from the game-wide sound setting.
// setVolume: a non-zero "sound" sets the global listener volume (engine::AudioListener::volume) to
// 1 and writes the speaker glyph U+F028 into `soundIcon`; zero sets it to 0 and writes the
// muted-speaker glyph U+F026. switchSound stores 1 minus the stored value and applies it. The
// listener volume is global, so the controller gives it back when its scene goes: 1 when the
// game-wide sound setting (GamePrefsKey "IsSound") is on, else 0; the quiz's mute never carries
// into another scene.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace mathquiz {

class SoundController : public engine::Component {
    WT_COMPONENT(SoundController)
public:
    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kMutedGlyph = "\xEF\x80\xA6";    // U+F026, the muted speaker
    static constexpr const char* kSoundOnGlyph = "\xEF\x80\xA8";  // U+F028, what the icon starts with

    static inline engine::Ref<SoundController> sound;  // the quiz scene's controller, from its start

    // Set per scene.
    engine::AudioClipPtr wrong;
    engine::AudioClipPtr levelUp;
    engine::AudioClipPtr bestScore;
    engine::AudioClipPtr gameover;
    engine::Ref<engine::Label> soundIcon;     // a label in the icon font
    engine::Ref<engine::AudioSource> source;  // the controller's source (found on its object when unset)

    // What has been played, for inspection.
    int wrongCount = 0, levelUpCount = 0, bestScoreCount = 0, gameOverCount = 0;

    void playWrong();
    void playlevelUp();
    void playbestScore();
    void playGameOver();
    void setVolume();
    void switchSound();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<SoundController>& t);

private:
    void PlayOnce(const engine::AudioClipPtr& clip);
};

}  // namespace mathquiz
