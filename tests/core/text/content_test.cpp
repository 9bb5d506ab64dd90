// The shipped text table, content/localization.csv: it parses, it holds every key the game asks
// for in both languages, and the composed task lines read well.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/state/game_prefs_key.h"
#include "engine/object/static_reset.h"
#include "engine/testing/test_world.h"
#include "engine/text/csv.h"
#include "engine/text/localization.h"
#include "engine/text/text_table.h"

namespace {

using engine::TextTable;

// The macro is joined to the path as adjacent string literals, so the build must define it as a
// quoted string. The test then does not depend on the working directory.
const std::string kPath = WILDTOWN_SOURCE_DIR "/content/localization.csv";

// Binary mode keeps the line ends as they are in the file, which the header check relies on. A
// file that cannot be opened gives an empty string, which the caller has to check for.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Cells that are the same in both languages on purpose (numbers, the game's name in digits).
const std::set<std::string> kSameInBothLanguages = {"Game2048"};

// The list is kept by hand: a key that the game starts to use must be added here, or its absence
// from the table goes unnoticed.
std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys = {
        "Title",
        "UnLock",
        "Bought",
        "Skip",
        "Level",
        "TaskUnitMeter",
        "TaskUnitMinute",
        "TaskUnitTimes",
        "TaskUnitCount",
        // interface words the screens use
        "Play",
        "Start",
        "Back",
        "Home",
        "Yes",
        "No",
        "Ok",
        "Cancel",
        "Close",
        "Buy",
        "Visit",
        "Collect",
        "Coins",
        "Exp",
        "Reward",
        "Free",
        "FreeCoins",
        "Gift",
        "NotEnoughCoins",
        "WatchVideo",
        "Settings",
        "Sound",
        "Music",
        "On",
        "Off",
        "Loading",
        "Pause",
        "Paused",
        "Resume",
        "Continue",
        "Revive",
        "Restart",
        "Quit",
        "ExitGame",
        "GameOver",
        "Best",
        "NewBest",
        "Score",
        "Distance",
        "Time",
        "TimeUp",
        "Moves",
        "Combo",
        "Correct",
        "Wrong",
        "LevelUp",
        "LevelComplete",
        "TaskComplete",
        "NewAnimal",
        "HouseUnlocked",
        "Locked",
        "Shop",
        "Tasks",
        "MoreGames",
        "Share",
        "Rate",
        "RateUs",
        "ComingSoon",
        "TownName",
        "EnterTownName",
        "Walk",
        "Run",
        "Jump",
        "Eat",
        "ChangeAnimal",
        "EatFoodGuide",
        "SwipeToMove",
        "MagnetPower",
        "ScoreMultiplier",
        "MiniGames",
        // the mini-games
        "Game2048",
        "MemoryCards",
        "MathQuiz",
        "Piano",
        "BrickBreaker",
        "DrawLines",
        "Zigzag",
        "Runner",
        // the families (house names)
        "Boar",
        "Deer",
        "Fox",
        "Tiger",
        "Wolf",
        "Moose",
        "Cougar",
    };
    // Task types run from 1 to 10; GetTaskInfoString answers "Not Data." for 0 and 11.
    for (int i = 1; i <= 10; ++i) keys.push_back("TaskType" + std::to_string(i));
    // The numbers are the animal index plus one, so the 28 animals at 0 to 27 use 1 to 28.
    for (int i = 1; i <= 28; ++i) {
        keys.push_back("PlayerName" + std::to_string(i));
        keys.push_back("PlayerExplanation" + std::to_string(i));
    }
    return keys;
}

// In UTF-8 each byte of a character beyond ASCII is 0x80 or more. The loop variable is unsigned
// because a plain char may be signed, and such bytes would then compare as negative.
bool HasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

TEST(LocalizationContent, FileIsPlainUtf8CsvWithOneRecordPerKey) {
    const std::string text = ReadFile(kPath);
    ASSERT_FALSE(text.empty()) << kPath;
    // rfind with position 0 tests only the start of the text. A byte-order mark would push the
    // header along, and a carriage return before the line feed would break the match too.
    EXPECT_EQ(text.rfind("KEY,English,Chinese\n", 0), 0u) << "header line, no byte-order mark";

    const engine::CsvResult csv = engine::ParseCsv(text);
    ASSERT_TRUE(csv.ok()) << csv.error;
    std::set<std::string> seen;
    // Row 0 is the header. The number of fields is asserted before they are indexed, so a short
    // row stops the test with its line number.
    for (size_t i = 1; i < csv.rows.size(); ++i) {
        const engine::CsvRow& row = csv.rows[i];
        ASSERT_EQ(row.fields.size(), 3u) << "line " << row.line;
        // insert reports false in second when the key is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(seen.insert(row.fields[0]).second) << "key twice: " << row.fields[0];
        const std::string& key = row.fields[0];
        const std::string& english = row.fields[1];
        const std::string& chinese = row.fields[2];
        EXPECT_FALSE(english.empty()) << key;
        EXPECT_FALSE(chinese.empty()) << key;
        // Two checks, because text that differs from the English could still be Latin letters
        // only.
        if (!kSameInBothLanguages.count(key)) {
            EXPECT_NE(english, chinese) << key << ": Chinese copied from English";
            EXPECT_TRUE(HasNonAscii(chinese)) << key << ": no Chinese in \"" << chinese << "\"";
        }
        // A quoted CSV cell may contain a line break and still parse, so this has to be ruled out
        // separately.
        EXPECT_EQ(english.find('\n'), std::string::npos) << key;
        EXPECT_EQ(chinese.find('\n'), std::string::npos) << key;
    }

    std::string error;
    TextTable table;
    ASSERT_TRUE(table.LoadFile(kPath, &error)) << error;
    // The game's own loader must keep as many entries as the plain CSV parse found distinct keys,
    // so a dropped record shows up here.
    EXPECT_EQ(table.size(), seen.size());
}

TEST(LocalizationContent, EveryKeyTheGameNeedsHasBothTexts) {
    TextTable table;
    std::string error;
    ASSERT_TRUE(table.LoadFile(kPath, &error)) << error;
    for (const std::string& key : RequiredKeys()) {
        const std::string* english = table.Find(key, TextTable::Column::English);
        const std::string* chinese = table.Find(key, TextTable::Column::Chinese);
        // Find gives null for an absent key, so these asserts must stand before the texts are
        // dereferenced.
        ASSERT_NE(english, nullptr) << "missing key " << key;
        ASSERT_NE(chinese, nullptr) << key;
        EXPECT_FALSE(english->empty()) << key;
        EXPECT_FALSE(chinese->empty()) << key;
    }
    // The animal texts belong to distinct animals.
    std::set<std::string> names;
    // The pointers can be dereferenced unchecked because the loop above stops the test if any of
    // these 28 keys is absent. A set drops repeats, so two animals with the same Chinese name
    // would leave 27.
    for (int i = 1; i <= 28; ++i) {
        names.insert(*table.Find("PlayerName" + std::to_string(i), TextTable::Column::Chinese));
    }
    EXPECT_EQ(names.size(), 28u);
}

// Every task of the task table, as the board shows it: description, target, unit.
class TaskLineTest : public ::testing::Test {
protected:
    // The table is loaded after the reset so that it lands in fresh statics. If the load fails,
    // the assert in SetUp keeps the test body from running.
    void SetUp() override {
        engine::ResetStatics();
        ASSERT_TRUE(engine::Localization::Load(kPath));
    }
    void TearDown() override { engine::ResetStatics(); }
    engine::testing::TestWorld world_;

    template <class F>
    void ForEachTask(F&& f) {
        for (const auto& level : core::GamePrefsKey::Task) {
            for (const auto& task : level) {
                // A negative animal marks an entry that holds no task, so its type and target must
                // not be used.
                if (task[core::kTaskAnimal] < 0) continue;
                f(task[core::kTaskType], task[core::kTaskTarget]);
            }
        }
    }
};

TEST_F(TaskLineTest, EnglishLinesAreSpacedAroundTheNumber) {
    engine::Localization::SetLanguage("English");
    ForEachTask([](int type, int target) {
        const std::string line = core::GamePrefsKey::GetTaskInfoString(type, target);
        // The spaces on both sides come from the text cells: for 300 the line must contain " 300
        // ". A cell that lost its space, or a type that yields "Not Data.", fails here.
        const std::string number = " " + std::to_string(target) + " ";
        EXPECT_NE(line.find(number), std::string::npos) << line;
        // Catches a surplus space, such as two at the end of the description cell.
        EXPECT_EQ(line.find("  "), std::string::npos) << line;
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
    });
    EXPECT_EQ(core::GamePrefsKey::GetTaskInfoString(1, 300), "Run 300 meters");
    EXPECT_EQ(core::GamePrefsKey::GetTaskInfoString(2, 15), "Walk for 15 seconds");
    EXPECT_EQ(core::GamePrefsKey::GetTaskInfoString(4, 3), "Jump 3 times");
}

TEST_F(TaskLineTest, ChineseLinesHaveNoSpacesAndNoEnglish) {
    engine::Localization::SetLanguage("Chinese");
    ForEachTask([](int type, int target) {
        const std::string line = core::GamePrefsKey::GetTaskInfoString(type, target);
        for (char c : line) {
            // Checking byte by byte is enough: the bytes of a Chinese character are all 0x80 or
            // more, so what remains below that may only be the digits of the target. A space or a
            // Latin letter fails.
            const bool ascii = static_cast<unsigned char>(c) < 0x80;
            EXPECT_TRUE(!ascii || (c >= '0' && c <= '9')) << line;
        }
    });
    EXPECT_EQ(core::GamePrefsKey::GetTaskInfoString(1, 300), "跑出300米");
    EXPECT_EQ(core::GamePrefsKey::GetTaskInfoString(2, 15), "行走15秒");
}

}  // namespace
