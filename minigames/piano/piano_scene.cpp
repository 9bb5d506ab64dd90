/*
 * Registers the piano scene under its name; building it adds the camera and one object, whose
 * script is handed the three instrument clips that its Start loads into the voice bank.
 */
#include "minigames/piano/piano_scene.h"

#include "core/look/look.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "minigames/piano/piano_samples.h"
#include "minigames/piano/piano_touch_script.h"

namespace piano {

void BuildScene() {
    core::look::AddSkyCamera();
    engine::GameObject* obj = engine::GameObject::Create("Piano");
    auto* script = obj->AddComponent<PianoTouchScript>();
    script->Instrument1 = PianoSamples::Grand();
    script->Instrument2 = PianoSamples::MusicBox();
    script->Instrument3 = PianoSamples::Marimba();
}

void RegisterScene() { engine::SceneManager::Register(kSceneName, BuildScene); }

}  // namespace piano
