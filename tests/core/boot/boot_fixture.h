// A fresh headless runtime for the scene flow: an empty store (a new player), the real text
// table in English, no ads hooks, the interface installed, and a record of every scene load with
// the game time it happened at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/audio_manager.h"
#include "core/boot/analytics.h"
#include "core/boot/boot_hooks.h"
#include "hub/hub_scene.h"
#include "core/boot/scene_controller.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"

namespace boot_test {

struct SceneEntry {
    std::string name;
    float time;  // game time when it was loaded
};

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::UI::Install();
        listener_ = engine::SceneManager::SubscribeSceneLoaded([this](engine::Scene& s) {
            loads.push_back({s.name(), engine::Time::time});
        });
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::ResetStatics();
        engine::SetSystemLanguageOverride("English");
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Loads a scene and steps the frame in which it is built.
    void Enter(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        world.Step();
        ASSERT_EQ(ActiveScene(), name);
    }

    // Steps until the named scene is active; the number of frames it took, or -1.
    int FramesUntilScene(const std::string& name, int maxFrames = 2000) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (ActiveScene() == name) return i;
            world.Step();
        }
        return -1;
    }

    static engine::Label* LabelOf(const char* objectName) {
        engine::GameObject* obj = engine::GameObject::FindIncludingInactive(objectName);
        return obj ? obj->GetComponent<engine::Label>() : nullptr;
    }
    static std::string TextOf(const char* objectName) {
        engine::Label* l = LabelOf(objectName);
        return l ? l->text : "<no label " + std::string(objectName) + ">";
    }

    engine::testing::TestWorld world;
    std::vector<SceneEntry> loads;
    int listener_ = 0;
};

}  // namespace boot_test
