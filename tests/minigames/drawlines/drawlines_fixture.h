// A fresh headless runtime with the draw-lines scene registered: an empty store, the real text
// table in English, a data folder of its own (removed afterwards), no ads manager, and a
// stand-in selector scene to leave to.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ads/mobile_ads_manager.h"
#include "core/art/game_sprites.h"
#include "core/audio/audio_manager.h"
#include "core/scene_names.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/data_folder.h"
#include "engine/store/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/ui/ui.h"
#include "minigames/drawlines/data_manager.h"
#include "minigames/drawlines/drawlines_scene.h"
#include "minigames/drawlines/game_manager.h"
#include "minigames/drawlines/missions.h"
#include "minigames/drawlines/ui_events.h"

namespace drawlines_test {

namespace fs = std::filesystem;

// Owns a directory of its own for the length of one object's life. Keep a single owner: a copy
// would hold the same path, and the first of the two to go would delete the folder under the
// other.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp swaps the six trailing X's for a unique suffix inside the buffer it is given, so
        // the pattern has to be a mutable string and path_ is taken only after the call.
        std::string pattern = (fs::temp_directory_path() / "wildtown-drawlines-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports through ec instead of throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    // A file that can't be opened reads as an empty string, so a caller that needs it to exist
    // must check the content.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// gm and ev are plain pointers into the loaded scene. Enter and SolveAndNext refresh them; a test
// that changes the board in another way has to look them up again before using them.
class DrawLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics outlive each test, so they are reset on both sides: here against whatever
        // ran before, and in TearDown while the world and the folder still exist.
        ResetStatics();
        // Setting DL_ECHO to any value, even an empty one, turns the echo on.
        engine::Log::SetEcho(std::getenv("DL_ECHO") != nullptr);
        engine::DataFolder::SetPath(dir.path());
        engine::UI::Install();
        core::RegisterGameSprites(nullptr);  // names and sizes, as a headless run has them
        engine::SceneManager::Register(core::kSelectorScene, [] {});
        drawlines::RegisterScene();
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() {
        engine::SavedPrefs::Use(nullptr);
        engine::Localization::Reset();
        engine::SetSystemLanguageOverride("English");
        core::StateHooks::Reset();
        core::GamePrefsKey::ResetRunTimeFields();
        core::GameDrawLineData::Reset();
        core::AudioManager::instance.reset();
        ads::MobileAdsManager::Instance.reset();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Loads the board and steps the frames it is built and started in.
    void Enter() {
        // WarningsLogged reads the same log, so clearing it here limits the count to what happens
        // from this entry on.
        engine::Log::Clear();
        engine::SceneManager::LoadScene(drawlines::kSceneName);
        world.Step(3);
        ASSERT_EQ(ActiveScene(), drawlines::kSceneName);
        gm = engine::GameObject::Find("GameManager")->GetComponent<drawlines::GameManager>();
        ev = drawlines::UIEvents::instance.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ev, nullptr);
    }

    // Draws every line of the level's one solution.
    void Solve() {
        // The puzzle comes from GameManager's static level and grid size, so Enter has to run
        // first.
        const drawlines::SolveResult r = drawlines::SolveFilling(
            drawlines::PuzzleOf(*drawlines::GameManager::currentLevel, drawlines::GameManager::numberOfRows,
                                drawlines::GameManager::numberOfColumns));
        ASSERT_EQ(r.solutions, 1);
        // Each path goes to DrawPath as comma-joined cell indexes: {0, 5, 10, 15} becomes
        // "0,5,10,15".
        for (const auto& path : r.path) {
            std::string cells;
            for (int c : path) cells += (cells.empty() ? "" : ",") + std::to_string(c);
            gm->DrawPath(cells);
        }
    }

    // Solves the board and waits for the next one.
    void SolveAndNext() {
        Solve();
        ASSERT_TRUE(gm->solved);
        world.StepSeconds(2.0f);
        gm = engine::GameObject::Find("GameManager")->GetComponent<drawlines::GameManager>();
        ev = drawlines::UIEvents::instance.get();
    }

    static bool Active(const char* name) {
        // A missing object also gives false, so expecting false doesn't prove that the name
        // exists.
        engine::GameObject* o = engine::GameObject::FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }

    static int WarningsLogged() {
        int n = 0;
        for (const auto& line : engine::Log::Recent(1000)) n += line.level != engine::LogLevel::Info;
        return n;
    }

    // Members are destroyed in reverse order, so the world goes before the folder is deleted.
    TempFolder dir;
    engine::testing::TestWorld world;
    drawlines::GameManager* gm = nullptr;
    drawlines::UIEvents* ev = nullptr;
};

}  // namespace drawlines_test
