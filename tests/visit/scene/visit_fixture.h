// A fresh headless runtime with the visit scene registered: an empty store, the real text table in
// English, sprites registered by name, a stand-in hub to go back to. Enter() buys the animals,
// sets the selection and the level and loads "SceneVisit".
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/art/art.h"
#include "core/art/game_sprites.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_prefs_key.h"
#include "core/state/player_info.h"
#include "core/state/state_hooks.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/random.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/virtual_stick.h"
#include "engine/rigs/camera_rigs.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/player_visit_ai.h"
#include "visit/ui_player_move.h"
#include "visit/visit_rules.h"
#include "visit/visit_scene.h"

namespace visit_test {

using visit::AnimalController;
using visit::AnimalInput;
using visit::PlayerSceneVisitManager;
using visit::PlayerVisitAI;
using visit::UIPlayerMove;
using K = core::GamePrefsKey;

// Base of the visit tests, tying the headless world to the scene under test. Enter must run before
// m, ui or stick is used: they are null until then and point into the scene it loaded. A second
// Enter builds a new scene and fetches them again, so pointers a test saved from the earlier visit
// must not be used after it.
class VisitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::Log::SetEcho(false);
        // A fixed seed makes random choices repeat from run to run. A test that needs its own seed
        // sets it after this and before Enter.
        engine::Random::InitState(7);
        engine::UI::Install();
        core::RegisterArtTemplates();
        core::RegisterGameSprites(nullptr);
        // The hub has an empty builder: the tests only need a scene of that name to become active
        // when the visit is left.
        engine::SceneManager::Register(core::kHubScene, [] {});
        visit::RegisterScene();
    }
    void TearDown() override { ResetStatics(); }

    // These are process-wide and outlive the fixture object, so they are cleared both before and
    // after each test. The language is pinned because tests compare label text such as "16
    // seconds".
    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        core::AudioManager::instance.reset();
    }

    // Buys the small tags of the family, selects (tag, small), sets the level and loads the scene.
    void Enter(int tag, int small, std::initializer_list<int> bought, int level = 0) {
        // Purchases are only added, never taken back, so within one test a visit with one animal
        // has to come before a visit with two of the same family.
        for (int s : bought) K::SavePlayerIsBuy(tag, s, true);
        K::CurrentSelectPlayerTag = tag;
        K::CurrentSelectPlayerSmallTag = small;
        K::SetGameCurrentLevelData(level);
        // Cleared before the load, so Complaints covers the building of the scene but not what
        // earlier visits logged.
        engine::Log::Clear();
        engine::SceneManager::LoadScene(core::kVisitScene);
        world.Step(2);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), core::kVisitScene);
        m = PlayerSceneVisitManager::instance.get();
        ui = UIPlayerMove::instance.get();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(ui, nullptr);
        stick = engine::GameObject::Find("Stick")->GetComponent<engine::VirtualStick>();
    }

    // Looked up on each call, so it follows a change of animal; null when nobody is under control.
    AnimalController* Current() const {
        return m->GetCurrentPlayer() ? m->GetCurrentPlayer()->gameObject()->GetComponent<AnimalController>() : nullptr;
    }
    core::PlayerData* Record(const char* name) const { return m->RecordFor(name); }
    static engine::GameObject* Obj(const std::string& name) { return engine::GameObject::FindIncludingInactive(name); }
    // False both for a hidden object and for a name that does not exist, so a check that something
    // is not active also passes on a misspelt name.
    static bool Active(const std::string& name) {
        engine::GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    static PlayerVisitAI* Wild(int k) { return Obj("Wild" + std::to_string(k))->GetComponent<PlayerVisitAI>(); }
    // Every warning or error logged since Enter.
    static int Complaints() {
        int n = 0;
        for (const auto& l : engine::Log::Recent(500))
            if (l.level != engine::LogLevel::Info) ++n;
        return n;
    }

    engine::testing::TestWorld world;
    PlayerSceneVisitManager* m = nullptr;
    UIPlayerMove* ui = nullptr;
    engine::VirtualStick* stick = nullptr;
};

}  // namespace visit_test
