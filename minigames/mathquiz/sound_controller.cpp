#include "minigames/mathquiz/sound_controller.h"

#include "core/state/game_prefs_key.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/store/prefs.h"
#include "engine/ui/graphics.h"

namespace mathquiz {

void SoundController::Awake() {
    if (!source) source = GetComponent<engine::AudioSource>();
}

void SoundController::Start() {
    sound = this;
    setVolume();
}

void SoundController::PlayOnce(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* s = source.get(); s && clip) s->PlayOneShot(clip);
}

void SoundController::playWrong() {
    ++wrongCount;
    PlayOnce(wrong);
}

void SoundController::playlevelUp() {
    ++levelUpCount;
    PlayOnce(levelUp);
}

void SoundController::playbestScore() {
    ++bestScoreCount;
    PlayOnce(bestScore);
}

void SoundController::playGameOver() {
    ++gameOverCount;
    PlayOnce(gameover);
}

void SoundController::setVolume() {
    const bool on = engine::SavedPrefs::GetInt(kSoundKey, 1) != 0;
    engine::AudioListener::volume = on ? 1.0f : 0.0f;
    // The icon follows the switch both ways.
    if (engine::Label* icon = soundIcon.get()) icon->SetText(on ? kSoundOnGlyph : kMutedGlyph);
}

void SoundController::OnDestroy() {
    // The quiz's mute is for the quiz: leaving it (whichever way) gives the listener back its
    // full volume. The game-wide sound switch works on the effects volume, never on the listener,
    // so anything else here would leave the game silent after the hub switched sound back on.
    engine::AudioListener::volume = 1.0f;
    if (sound.get() == this) sound.reset();
}

void SoundController::switchSound() {
    engine::SavedPrefs::SetInt(kSoundKey, 1 - engine::SavedPrefs::GetInt(kSoundKey, 1));
    setVolume();
}

void SoundController::Reflect(engine::TypeBuilder<SoundController>& t) {
    t.Op("playWrong", &SoundController::playWrong);
    t.Op("playlevelUp", &SoundController::playlevelUp);
    t.Op("playbestScore", &SoundController::playbestScore);
    t.Op("playGameOver", &SoundController::playGameOver);
    t.Op("setVolume", &SoundController::setVolume);
    t.Op("switchSound", &SoundController::switchSound);
    t.Field("wrongCount", &SoundController::wrongCount);
    t.Field("levelUpCount", &SoundController::levelUpCount);
    t.Field("bestScoreCount", &SoundController::bestScoreCount);
    t.Field("gameOverCount", &SoundController::gameOverCount);
    t.Get("volume", [](const SoundController&) { return engine::AudioListener::volume; });
    t.Get("iconMuted", [](const SoundController& c) {
        const engine::Label* icon = c.soundIcon.get();
        return icon && icon->text == kMutedGlyph;
    });
}

}  // namespace mathquiz
