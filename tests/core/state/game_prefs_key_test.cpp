/*
 * Tests the saved game state by going through GamePrefsKey on one side and the raw SavedPrefs
 * entries on the other, so that key spelling, defaults and clamping are all pinned. StateTest
 * resets the process-wide statics around each test, which is why a test may count on an empty
 * store and level 0. Task keys contain the stored level, so the level has to be set before a task
 * flag is written or read. Hub refreshes and level-ups are watched through callbacks placed in
 * StateHooks.
 */
#include <climits>
#include <optional>
#include <string>

#include "state_fixture.h"

namespace {

using core::GamePrefsKey;
using engine::SavedPrefs;
using state_test::StateTest;

using GamePrefsKeyTest = StateTest;

TEST_F(GamePrefsKeyTest, FreshStoreDefaults) {
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 200);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 0);  // shown as level 1
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 0);
    EXPECT_TRUE(GamePrefsKey::GetIsSound());
    EXPECT_TRUE(GamePrefsKey::GetIsMusic());
    EXPECT_EQ(GamePrefsKey::GetTownName(), "Oak Glen");
    EXPECT_FALSE(GamePrefsKey::GetGuideIsEatFood());
    // Level 0 has only two tasks, yet slots 2 and 3 may be asked about and read as false.
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(GamePrefsKey::GetTaskIsFinshed(slot));
        EXPECT_FALSE(GamePrefsKey::GetTaskIsReward(slot));
    }
    for (int tag = 0; tag < 7; ++tag) EXPECT_FALSE(GamePrefsKey::GetMapIsUnLock(tag));
    EXPECT_FALSE(GamePrefsKey::getPlayerIsBuy("Boar Black"));
    // Reading writes nothing.
    EXPECT_TRUE(SavedPrefs::Store().Keys().empty());
}

TEST_F(GamePrefsKeyTest, RunTimeFieldsStartAtDefaults) {
    GamePrefsKey::CurrentSelectPlayerTag = 4;
    GamePrefsKey::CurrentVistSceneGameModel = core::VistSceneGameModel::Crashed;
    GamePrefsKey::ads_show_max = 3;
    GamePrefsKey::ResetRunTimeFields();
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerTag, 0);
    EXPECT_EQ(GamePrefsKey::CurrentSelectPlayerSmallTag, 0);
    EXPECT_EQ(GamePrefsKey::CurrentVistSceneGameModel, core::VistSceneGameModel::Default);
    EXPECT_EQ(GamePrefsKey::ads_show_count, 0);
    EXPECT_EQ(GamePrefsKey::ads_show_max, 0);
    // The numbers matter because the automation operation of the same name takes the model as a
    // number: "2" selects Adventure. Reordering the enumerators would change what such a call
    // picks.
    EXPECT_EQ(int(core::VistSceneGameModel::Search), 1);
    EXPECT_EQ(int(core::VistSceneGameModel::Adventure), 2);
    EXPECT_EQ(int(core::VistSceneGameModel::Crashed), 3);
}

TEST_F(GamePrefsKeyTest, CoinsNeverGoBelowZeroAndRefreshTheHub) {
    int refreshes = 0;
    core::StateHooks::SetHubRefresh([&] { ++refreshes; });

    GamePrefsKey::AddGameCoins(-300);
    // 200 - 300 is -100, which is stored as 0. The fallback of -1 tells a stored 0 from a missing
    // key.
    EXPECT_EQ(SavedPrefs::GetInt("GameCoins", -1), 0);
    EXPECT_EQ(GamePrefsKey::GetGameCoins(), 0);
    EXPECT_EQ(refreshes, 1);

    struct Case {
        int start, add, expected;
    };
    // Rows are start, amount and result. The sum is held between 0 and INT_MAX: INT_MAX - 5 + 100
    // does not fit in an int and must end at INT_MAX, and INT_MIN - 1 must end at 0 without
    // wrapping round.
    for (Case c : {Case{200, 50, 250},
                   {200, -200, 0},
                   {200, -199, 1},
                   {0, -1, 0},
                   {10, 0, 10},
                   {INT_MAX - 5, 100, INT_MAX},
                   {INT_MIN, -1, 0}}) {
        // Written straight to the store, so that a row can start from a negative balance, which
        // AddGameCoins would not leave behind.
        SavedPrefs::SetInt("GameCoins", c.start);
        GamePrefsKey::AddGameCoins(c.add);
        EXPECT_EQ(GamePrefsKey::GetGameCoins(), c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(GamePrefsKeyTest, TownNameAndSwitchesAreStored) {
    int refreshes = 0;
    core::StateHooks::SetHubRefresh([&] { ++refreshes; });
    GamePrefsKey::SetTownName("Pine Hollow");
    EXPECT_EQ(SavedPrefs::GetString("GameTownName"), "Pine Hollow");
    EXPECT_EQ(refreshes, 1);

    GamePrefsKey::SaveIsSound(false);
    GamePrefsKey::SaveIsMusic(false);
    // False has to be written as 0, not left out, because a missing IsSound or IsMusic reads as
    // true.
    EXPECT_EQ(SavedPrefs::GetInt("IsSound", -1), 0);
    EXPECT_EQ(SavedPrefs::GetInt("IsMusic", -1), 0);
    EXPECT_FALSE(GamePrefsKey::GetIsSound());
    EXPECT_FALSE(GamePrefsKey::GetIsMusic());
    GamePrefsKey::SaveIsSound(true);
    EXPECT_EQ(SavedPrefs::GetInt("IsSound", -1), 1);
    EXPECT_TRUE(GamePrefsKey::GetIsSound());
}

// Every boolean reads true only for exactly 1; a missing key reads as its default.
TEST_F(GamePrefsKeyTest, BooleansReadTrueOnlyForExactlyOne) {
    struct Key {
        const char* key;
        bool (*read)();
        bool missing;
    };
    // The level is 0 here, so TaskFinished01 is level 0, slot 1. "buyFox Black" is listed twice to
    // reach one key both by name and by the pair 2,0.
    const Key keys[] = {
        {"IsSound", &GamePrefsKey::GetIsSound, true},
        {"IsMusic", &GamePrefsKey::GetIsMusic, true},
        {"GuideIsEatFood", &GamePrefsKey::GetGuideIsEatFood, false},
        {"TaskFinished01", [] { return GamePrefsKey::GetTaskIsFinshed(1); }, false},
        {"TaskReward02", [] { return GamePrefsKey::GetTaskIsReward(2); }, false},
        {"MapIsUnLock5", [] { return GamePrefsKey::GetMapIsUnLock(5); }, false},
        {"buyFox Black", [] { return GamePrefsKey::getPlayerIsBuy("Fox Black"); }, false},
        {"buyFox Black", [] { return GamePrefsKey::getPlayerIsBuy(2, 0); }, false},
    };
    const std::optional<int> stored[] = {0, 1, 2, -1, std::nullopt};
    for (const Key& k : keys) {
        for (std::optional<int> v : stored) {
            // Rows share the store and two share a key, so the entry is removed before each value;
            // for nullopt it stays removed.
            SavedPrefs::DeleteKey(k.key);
            if (v) SavedPrefs::SetInt(k.key, *v);
            bool expected = v ? *v == 1 : k.missing;
            EXPECT_EQ(k.read(), expected) << k.key << " = " << (v ? std::to_string(*v) : "missing");
        }
    }
}

// A task key is the prefix, the level and the slot run together: level 3, slot 1 gives
// TaskFinished31, and level 10, slot 2 gives TaskFinished102. After a level change the same slot
// therefore names a different entry and reads as unset.
TEST_F(GamePrefsKeyTest, TaskKeysFollowTheStoredLevel) {
    GamePrefsKey::SetGameCurrentLevelData(3);
    GamePrefsKey::SetTaskIsFinshed(1);
    EXPECT_EQ(SavedPrefs::GetInt("TaskFinished31", 0), 1);
    EXPECT_TRUE(GamePrefsKey::GetTaskIsFinshed(1));
    EXPECT_FALSE(GamePrefsKey::GetTaskIsFinshed(0));

    GamePrefsKey::SetGameCurrentLevelData(4);
    EXPECT_FALSE(GamePrefsKey::GetTaskIsFinshed(1));  // now TaskFinished41
    GamePrefsKey::SetTaskIsReward(1);
    EXPECT_EQ(SavedPrefs::GetInt("TaskReward41", 0), 1);

    GamePrefsKey::SetGameCurrentLevelData(10);
    GamePrefsKey::SetTaskIsFinshed(2);
    EXPECT_TRUE(SavedPrefs::HasKey("TaskFinished102"));

    // Written at level 10, yet the key is MapIsUnLock5: map unlocks are not tied to a level.
    GamePrefsKey::SetMapIsUnLock(5);
    EXPECT_EQ(SavedPrefs::GetInt("MapIsUnLock5", 0), 1);
    EXPECT_TRUE(GamePrefsKey::GetMapIsUnLock(5));
    GamePrefsKey::SetGuideIsEatFood();
    EXPECT_EQ(SavedPrefs::GetInt("GuideIsEatFood", 0), 1);
}

// A slot outside 0..3 would name another level's key ("TaskFinished1" + "12" is level 11's
// slot 2): it is neither written nor read.
TEST_F(GamePrefsKeyTest, TaskSlotsOutsideTheLevelAreIgnored) {
    GamePrefsKey::SetGameCurrentLevelData(11);
    GamePrefsKey::SetTaskIsFinshed(2);
    GamePrefsKey::SetGameCurrentLevelData(1);
    EXPECT_FALSE(GamePrefsKey::GetTaskIsFinshed(12));
    // A slot out of range is dropped without an error. A write for -1, 4 or 100 would show up in
    // the key count after the loop.
    for (int slot : {-1, 4, 12, 100}) {
        GamePrefsKey::SetTaskIsFinshed(slot);
        GamePrefsKey::SetTaskIsReward(slot);
        EXPECT_FALSE(GamePrefsKey::GetTaskIsFinshed(slot)) << slot;
        EXPECT_FALSE(GamePrefsKey::GetTaskIsReward(slot)) << slot;
    }
    EXPECT_EQ(SavedPrefs::Store().Keys().size(), 2u);  // GameCurrentLevel, TaskFinished112
}

TEST_F(GamePrefsKeyTest, StoredLevelStaysWithinTheTable) {
    // Pairs are the level handed in and the level stored. Levels run from 0 to 13, so 14 is the
    // first to be pulled back. The fallback of -100 would show that nothing was written.
    for (auto [given, kept] : {std::pair{-3, 0}, {0, 0}, {13, 13}, {14, 13}, {99, 13}}) {
        GamePrefsKey::SetGameCurrentLevelData(given);
        EXPECT_EQ(SavedPrefs::GetInt("GameCurrentLevel", -100), kept) << given;
        EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), kept) << given;
    }
    // A value already stored out of range reads as the nearest level.
    SavedPrefs::SetInt("GameCurrentLevel", 40);
    // The getter clamps on its own and does not rely on the setter having done so.
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 13);
    SavedPrefs::SetInt("GameCurrentLevel", -2);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 0);
}

class ChangeCurrentExpTest : public StateTest {
protected:
    // The base SetUp has to come first: it clears the hooks along with the other statics, so hooks
    // installed before it would be lost.
    void SetUp() override {
        StateTest::SetUp();
        core::StateHooks::SetHubRefresh([this] { ++refreshes; });
        core::StateHooks::SetShowLevelUp([this] {
            ++levelUps;
            // The panel reads the new level when it is shown.
            levelSeenByPanel = GamePrefsKey::GetGameCurrentLevelData();
        });
    }
    int refreshes = 0, levelUps = 0, levelSeenByPanel = -1;
};

TEST_F(ChangeCurrentExpTest, LevelZeroRisesAfterItsTwoTasks) {
    // Each call adds one point, and a level is complete when the points equal its task count. At
    // level 0 the first call gives 1 of 2; the second reaches 2, puts the points back to 0 and
    // raises the level to 1.
    GamePrefsKey::ChangeCurrentExp();
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 1);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 0);
    EXPECT_EQ(levelUps, 0);
    EXPECT_EQ(refreshes, 1);

    GamePrefsKey::ChangeCurrentExp();
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 0);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 1);
    EXPECT_EQ(levelUps, 1);
    // The new level must be stored before the level-up hook runs; in the other order the panel
    // would read 0.
    EXPECT_EQ(levelSeenByPanel, 1);
    EXPECT_EQ(refreshes, 2);

    // Level 1 has three tasks.
    GamePrefsKey::ChangeCurrentExp();
    GamePrefsKey::ChangeCurrentExp();
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 1);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 2);
    GamePrefsKey::ChangeCurrentExp();
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 2);
    EXPECT_EQ(levelUps, 2);
}

TEST_F(ChangeCurrentExpTest, TopLevelStaysButStillShowsThePanel) {
    // One point short of completing the last level: 1 + 1 finishes it, the level is held at 13 and
    // the points return to 0.
    GamePrefsKey::SetGameCurrentLevelData(13);
    GamePrefsKey::SetGameCurrentExpData(1);
    GamePrefsKey::ChangeCurrentExp();
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 13);
    EXPECT_EQ(GamePrefsKey::GetGameCurrentExpData(), 0);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ChangeCurrentExpTest, WholeClimbTakesEveryTaskOnce) {
    int rewards = 0;
    // Thirteen level-ups lead from level 0 to 13. The bound of 100 ends the test if they stop
    // coming, where the loop would otherwise never finish.
    while (levelUps < 13) {
        GamePrefsKey::ChangeCurrentExp();
        ++rewards;
        ASSERT_LT(rewards, 100);
    }
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 13);
    int expected = 0;
    // Level 13 is left out because the climb stops on reaching it. The totals agree only if no
    // point is lost or counted twice at a level change.
    for (int level = 0; level < 13; ++level) expected += GamePrefsKey::TaskCount(level);
    EXPECT_EQ(rewards, expected);
}

TEST_F(ChangeCurrentExpTest, WorksWithoutHooks) {
    core::StateHooks::Reset();
    // The first call takes the plain refresh path and the second the level-up path, both with no
    // callback installed.
    GamePrefsKey::ChangeCurrentExp();
    GamePrefsKey::ChangeCurrentExp();
    EXPECT_EQ(GamePrefsKey::GetGameCurrentLevelData(), 1);
}

TEST_F(GamePrefsKeyTest, OwnershipKeysUseTheAnimalName) {
    // The pair 3,1 is index 3 * 4 + 1 = 13, "Tiger Bengala", and the key is "buy" plus that name.
    // A change made by name is therefore seen by pair, and the other way round.
    GamePrefsKey::SavePlayerIsBuy(3, 1, true);
    EXPECT_EQ(SavedPrefs::GetInt("buyTiger Bengala", 0), 1);
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy("Tiger Bengala"));
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy(3, 1));

    GamePrefsKey::SavePlayerIsBuy("Tiger Bengala", false);
    EXPECT_EQ(SavedPrefs::GetInt("buyTiger Bengala", -1), 0);
    EXPECT_FALSE(GamePrefsKey::getPlayerIsBuy(3, 1));

    // Any name composes a key, recognised or not.
    GamePrefsKey::SavePlayerIsBuy("Boar Black(AI)", true);
    EXPECT_EQ(SavedPrefs::GetInt("buyBoar Black(AI)", 0), 1);
}

// A family/small-tag pair that names no animal would otherwise write another animal's key
// (0,5 is index 5, "Deer Fawn"; 7,0 would fall back to "Boar Black").
TEST_F(GamePrefsKeyTest, OwnershipPairsOutsideTheCatalogueChangeNothing) {
    GamePrefsKey::SavePlayerIsBuy("Boar Black", true);
    GamePrefsKey::SavePlayerIsBuy("Deer Fawn", true);
    // The small tag must itself lie in 0 to 3. Checking only the combined index would let 1,-3
    // through as 4 - 3 = 1.
    for (auto [tag, small] : {std::pair{7, 0}, {-1, 0}, {0, 4}, {0, 5}, {1, -3}, {100, 100}}) {
        GamePrefsKey::SavePlayerIsBuy(tag, small, false);
        EXPECT_FALSE(GamePrefsKey::getPlayerIsBuy(tag, small)) << tag << "," << small;
    }
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy("Boar Black"));
    EXPECT_TRUE(GamePrefsKey::getPlayerIsBuy("Deer Fawn"));
    EXPECT_EQ(SavedPrefs::Store().Keys().size(), 2u);
}

TEST_F(GamePrefsKeyTest, NameLookupFallbacks) {
    EXPECT_EQ(GamePrefsKey::GetPlayerName(28), "Boar Black");
    EXPECT_EQ(GamePrefsKey::GetPlayerName(-1), "Boar Black");
    EXPECT_EQ(GamePrefsKey::GetPlayerName(27), "Cougar Thin Panther");
    EXPECT_EQ(GamePrefsKey::GetPetBigName(7), "Boar");
    EXPECT_EQ(GamePrefsKey::GetPetBigName(-1), "Boar");
    EXPECT_EQ(GamePrefsKey::GetPetBigName(6), "Cougar");
    // A name must match in full, with case and spaces, and an unknown one gives 1, not 0. "Boar"
    // is only a family name, while "Cougar" is also an animal, at 24.
    for (const char* unknown : {"Boar Black(AI)", "boar black", "", "Boar", " Cougar"})
        EXPECT_EQ(GamePrefsKey::GetPlayerTag(unknown), 1) << unknown;
    EXPECT_EQ(GamePrefsKey::GetPlayerTag("Cougar"), 24);

    // The number in a text key is the index plus one: index 27 gives PlayerName28. An unknown name
    // has index 1 and so gives PlayerName2.
    EXPECT_EQ(GamePrefsKey::GetLocalizationPlayerName("Boar Black"), "PlayerName1");
    EXPECT_EQ(GamePrefsKey::GetLocalizationPlayerName("Cougar Thin Panther"), "PlayerName28");
    EXPECT_EQ(GamePrefsKey::GetLocalizationPlayerName("Boar Black(AI)"), "PlayerName2");
    EXPECT_EQ(GamePrefsKey::GetLocalizationPlayerDescription("Fox Snow"), "PlayerExplanation12");
}

TEST_F(GamePrefsKeyTest, TaskInfoStringJoinsTextsAndTarget) {
    // The spaces inside the English cells must survive loading, since nothing else separates the
    // number: "Run " + 300 + " meters".
    ASSERT_TRUE(
        engine::Localization::LoadString("KEY,English,Chinese\n"
                                         "TaskType1,Run ,跑\n"
                                         "TaskUnitMeter, meters,米\n"
                                         "TaskType4,Jump ,跳\n"
                                         "TaskUnitTimes, times,次\n"));
    EXPECT_EQ(GamePrefsKey::GetTaskInfoString(1, 300), "Run 300 meters");
    EXPECT_EQ(GamePrefsKey::GetTaskInfoString(4, 3), "Jump 3 times");
    engine::Localization::SetLanguage("Chinese");
    EXPECT_EQ(GamePrefsKey::GetTaskInfoString(1, 450), "跑450米");
    // The language is still Chinese here, so this fallback text is the same in both languages.
    for (int type : {0, 11, -1}) EXPECT_EQ(GamePrefsKey::GetTaskInfoString(type, 5), "Not Data.") << type;
}

TEST_F(GamePrefsKeyTest, PointerOverInterfaceIsFalseWithNoInterface) {
    EXPECT_FALSE(GamePrefsKey::IsMouseOverUI());
}

TEST_F(GamePrefsKeyTest, DrawLineRunCountersResetToTheirStartValues) {
    core::GameDrawLineData::Current_Big_Level = 2;
    core::GameDrawLineData::Current_Big_Level_Count = 9;
    core::GameDrawLineData::Wantlevel_id = 7;
    core::GameDrawLineData::Current_Cup = 4;
    core::GameDrawLineData::Current_Coin = 40;
    core::GameDrawLineData::Reset();
    EXPECT_EQ(core::GameDrawLineData::Current_Big_Level, 0);
    EXPECT_EQ(core::GameDrawLineData::Current_Big_Level_Count, 0);
    // Wantlevel_id goes back to 1, while the counters around it go back to 0.
    EXPECT_EQ(core::GameDrawLineData::Wantlevel_id, 1);
    EXPECT_EQ(core::GameDrawLineData::Current_Cup, 0);
    EXPECT_EQ(core::GameDrawLineData::Current_Coin, 0);
    EXPECT_EQ(core::GameData::Coin_relive, 50);
}

}  // namespace
