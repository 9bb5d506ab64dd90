#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/log.h"
#include "engine/store/data_folder.h"
#include "engine/store/sqlite_store.h"
#include "temp_dir.h"

namespace {

using engine::SavedPrefs;
namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::DataFolder::SetPath(dir_.path());
        SavedPrefs::Use(nullptr);
    }
    void TearDown() override { SavedPrefs::Use(nullptr); }

    store_test::TempDir dir_;
};

TEST_F(PlayerPrefsTest, WorksInMemoryWithoutSetUp) {
    EXPECT_EQ(SavedPrefs::GetInt("Coins", 200), 200);
    ASSERT_TRUE(SavedPrefs::SetInt("Coins", 150));
    ASSERT_TRUE(SavedPrefs::SetFloat("volume", 0.5f));
    ASSERT_TRUE(SavedPrefs::SetString("TownName", "Oak Glen"));
    EXPECT_EQ(SavedPrefs::GetInt("Coins"), 150);
    EXPECT_EQ(SavedPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(SavedPrefs::GetString("TownName"), "Oak Glen");
    EXPECT_EQ(SavedPrefs::GetInt("TownName", -1), -1);
    EXPECT_TRUE(SavedPrefs::HasKey("Coins"));
    ASSERT_TRUE(SavedPrefs::DeleteKey("Coins"));
    EXPECT_FALSE(SavedPrefs::HasKey("Coins"));
    ASSERT_TRUE(SavedPrefs::DeleteAll());
    EXPECT_TRUE(SavedPrefs::Store().Keys().empty());
    EXPECT_TRUE(fs::is_empty(dir_.path()));  // nothing written to disk

    SavedPrefs::SetInt("x", 1);
    SavedPrefs::Use(nullptr);  // a fresh in-memory store
    EXPECT_FALSE(SavedPrefs::HasKey("x"));
}

TEST_F(PlayerPrefsTest, PersistentStoreLivesInTheDataFolder) {
    ASSERT_TRUE(SavedPrefs::UsePersistentStore());
    ASSERT_TRUE(SavedPrefs::SetInt("level", 3));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.db"));
    SavedPrefs::Use(nullptr);
    EXPECT_FALSE(SavedPrefs::HasKey("level"));

    ASSERT_TRUE(SavedPrefs::UsePersistentStore());
    EXPECT_EQ(SavedPrefs::GetInt("level"), 3);
    EXPECT_NE(dynamic_cast<engine::SqliteStore*>(&SavedPrefs::Store()), nullptr);
}

TEST_F(PlayerPrefsTest, FallsBackToMemoryWhenNoFileCanBeOpened) {
    // The data folder path names a plain file, so no store can be created below it.
    store_test::WriteBytes(dir_ / "not-a-folder", "x");
    engine::DataFolder::SetPath(dir_ / "not-a-folder");
    EXPECT_FALSE(SavedPrefs::UsePersistentStore());
    ASSERT_TRUE(SavedPrefs::SetInt("level", 3));
    EXPECT_EQ(SavedPrefs::GetInt("level"), 3);
    EXPECT_EQ(store_test::ReadBytes(dir_ / "not-a-folder"), "x");
}

}  // namespace
