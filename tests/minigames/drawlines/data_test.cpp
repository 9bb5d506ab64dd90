// The progress records and their two file forms, the merge and the reset, and the DataManager
// as the scene runs it: first start, changed and unchanged scenes, bad files kept aside.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "drawlines_fixture.h"
#include "minigames/drawlines/progress_data.h"

namespace drawlines_test {
namespace {

using namespace drawlines;

// Three missions whose values differ from the ones SceneRecords gives: stars at several levels, an
// open second level, an open second mission and a gap in the IDs (1, 2, 5). A reader or a merge
// that fell back to fresh values would not compare equal to this list.
MissionList Sample() {
    MissionList list = SceneRecords({{1, 3}, {2, 2}, {5, 1}});
    list[0].levelsData[0].starsNumber = StarsNumber::THREE;
    // The braces fill ID, isLocked and starsNumber in that order, so level 2 is open with one
    // star.
    list[0].levelsData[1] = {2, false, StarsNumber::ONE};
    list[1].isLocked = false;
    list[1].levelsData[1].starsNumber = StarsNumber::TWO;
    return list;
}

TEST(ProgressTest, SceneRecordsOpenTheFirstMissionAndEveryLevelOne) {
    // Mission 3 stands before mission 1 on purpose, so that opening by position and opening by
    // lowest ID give different results.
    const MissionList list = SceneRecords({{3, 2}, {1, 3}});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].isLocked);  // the first found, whatever its ID
    EXPECT_TRUE(list[1].isLocked);
    for (const MissionData& m : list) {
        EXPECT_FALSE(m.levelsData[0].isLocked);
        for (size_t i = 1; i < m.levelsData.size(); ++i) EXPECT_TRUE(m.levelsData[i].isLocked);
        for (const LevelData& l : m.levelsData) EXPECT_EQ(l.starsNumber, StarsNumber::ZERO);
    }
    EXPECT_EQ(FindMissionDataById(1, &list)->levelsData.size(), 3u);
    EXPECT_EQ(FindMissionDataById(9, &list), nullptr);
    // The cast gives the null a pointer type. A missing list is answered like an unknown ID, with
    // null.
    EXPECT_EQ(FindMissionDataById(1, static_cast<const MissionList*>(nullptr)), nullptr);
    EXPECT_EQ(list[1].FindLevelDataById(3)->ID, 3);
    EXPECT_EQ(list[1].FindLevelDataById(4), nullptr);
}

TEST(ProgressTest, BothFileFormsReadBackEqual) {
    const MissionList list = Sample();
    std::string error;
    // The decoder returns an optional, and an empty one never equals a list, so a refused file
    // fails the comparison too and the reader's message is printed.
    EXPECT_EQ(DecodeBinary(EncodeBinary(list), error), list) << error;
    EXPECT_EQ(DecodeXml(EncodeXml(list), error), list) << error;
    // An empty list is a valid file: it must come back as a list without missions, not as the
    // empty optional that means failure.
    EXPECT_EQ(DecodeBinary(EncodeBinary({}), error), MissionList{});
    const std::string xml = EncodeXml(list);
    EXPECT_NE(xml.find("<starsNumber>THREE</starsNumber>"), std::string::npos);
    EXPECT_NE(xml.find("<isLocked>false</isLocked>"), std::string::npos);
}

// Each reader gets input with one thing wrong and must return an empty optional instead of the
// part it could read.
TEST(ProgressTest, ReadersRefuseWhatIsNotAWholeValidFile) {
    const std::string bin = EncodeBinary(Sample()), xml = EncodeXml(Sample());
    std::string error;
    EXPECT_FALSE(DecodeBinary(bin.substr(0, bin.size() / 2), error));  // truncated
    EXPECT_FALSE(DecodeXml(xml.substr(0, xml.size() / 2), error));
    EXPECT_FALSE(DecodeBinary("", error));
    EXPECT_FALSE(DecodeXml("", error));
    // Another document in the same encodings.
    const auto other =
        nlohmann::json::to_cbor(nlohmann::json{{"format", "x"}, {"version", 1}, {"records", {}}});
    EXPECT_FALSE(DecodeBinary(std::string(other.begin(), other.end()), error));
    // The format name is right and the records are a proper empty array, so the version number is
    // the only reason left to refuse it. The message has to name that reason.
    const auto future = nlohmann::json::to_cbor(
        nlohmann::json{{"format", kBinaryFormatName}, {"version", 2}, {"records", nlohmann::json::array()}});
    EXPECT_FALSE(DecodeBinary(std::string(future.begin(), future.end()), error));
    EXPECT_NE(error.find("version"), std::string::npos);
    EXPECT_FALSE(DecodeXml("<other/>", error));
    std::string badStars = xml;
    // If the writer no longer spelled the value this way, find would return npos and replace would
    // throw, so the test cannot pass on an unedited file.
    badStars.replace(badStars.find("THREE"), 5, "FOUR");
    EXPECT_FALSE(DecodeXml(badStars, error));
    std::string badId = xml;
    // The ID begins with a valid digit: a reader that stops at the first character it cannot use
    // would take it as 1. The whole text has to be a number. The 10 is the length of the replaced
    // element.
    badId.replace(badId.find("<ID>1</ID>"), 10, "<ID>1x</ID>");
    EXPECT_FALSE(DecodeXml(badId, error));
}

TEST(ProgressTest, MergeKeepsMatchingMissionsAndStartsChangedOnesOver) {
    const MissionList file = Sample();  // missions 1 (3 levels), 2 (2), 5 (1)
    bool changed = false;
    // With the same IDs and level counts the result equals the file's list, not the fresh scene
    // records, so stars and locks survive.
    EXPECT_EQ(Merge(SceneRecords({{1, 3}, {2, 2}, {5, 1}}), file, changed), file);
    EXPECT_FALSE(changed);

    const MissionList scene = SceneRecords({{1, 3}, {2, 4}, {6, 2}});  // 2 grew, 5 gone, 6 new
    const MissionList merged = Merge(scene, file, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], file[0]);   // kept with its stars
    // The file had mission 2 open with two stars on its second level. Equality with the scene's
    // record means that the open lock is lost along with the stars.
    EXPECT_EQ(merged[1], scene[1]);  // its progress starts over
    EXPECT_EQ(merged[2], scene[2]);
    EXPECT_EQ(FindMissionDataById(5, &merged), nullptr);
}

TEST(ProgressTest, ResetAndSolvedLevels) {
    MissionList list = Sample();
    // After the insert and the erase the order is 5, 1, 2. A reset that opened the first entry, as
    // SceneRecords does, would open mission 5 and fail below.
    list.insert(list.begin(), list[2]);  // mission 5 first: the reset still opens only mission 1
    list.erase(list.end() - 1);
    ResetRecords(list);
    for (const MissionData& m : list) {
        EXPECT_EQ(m.isLocked, m.ID != 1) << m.ID;
        for (const LevelData& l : m.levelsData) {
            EXPECT_EQ(l.isLocked, l.ID != 1);
            EXPECT_EQ(l.starsNumber, StarsNumber::ZERO);
        }
    }
    MissionList run = SceneRecords({{1, 2}, {2, 2}});
    // The result is true in the calls here that improve a level's stars, and false for a poorer
    // solve or an unknown mission.
    EXPECT_TRUE(RecordSolve(run, 1, 1, StarsNumber::TWO));
    EXPECT_FALSE(run[0].levelsData[1].isLocked);  // the next level opens
    EXPECT_TRUE(run[1].isLocked);
    EXPECT_FALSE(RecordSolve(run, 1, 1, StarsNumber::ONE));  // fewer stars: the best stays
    EXPECT_EQ(run[0].levelsData[0].starsNumber, StarsNumber::TWO);
    EXPECT_TRUE(RecordSolve(run, 1, 2, StarsNumber::THREE));  // the last level: mission 2 opens
    EXPECT_FALSE(run[1].isLocked);
    // The last level of the last mission has no level or mission after it to open, yet its star is
    // still recorded.
    EXPECT_TRUE(RecordSolve(run, 2, 2, StarsNumber::ONE));
    EXPECT_FALSE(RecordSolve(run, 9, 1, StarsNumber::ONE));
}

// ---- the data manager in the scene -----------------------------------------------------------

using DataManagerTest = DrawLinesTest;

// Decodes a progress file from disk. It uses EXPECT because ASSERT works only in functions
// returning void, so a bad file gives an empty list and the test goes on; check the size before
// indexing where the file may be bad.
MissionList ReadFile(const std::string& path) {
    std::string error;
    auto list = DecodeBinary(ReadBytes(path), error);
    EXPECT_TRUE(list) << error;
    return list ? *list : MissionList{};
}

TEST_F(DataManagerTest, FirstStartWritesTheFileWithTheFirstMissionOpen) {
    Enter();
    EXPECT_EQ(WarningsLogged(), 0);
    const MissionList list = ReadFile(dir / "draw-lines.bin");
    const auto& shipped = LevelContent::Missions();
    ASSERT_EQ(list.size(), shipped.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].ID, shipped[i].id);
        EXPECT_EQ(list[i].isLocked, i != 0);
        EXPECT_EQ(list[i].levelsData.size(), shipped[i].levels.size());
    }
    EXPECT_EQ(DataManager::instance->writes, 1);
    // The flag still tells, after the fresh records were written, that the load had found none.
    EXPECT_TRUE(DataManager::instance->isNullOrEmpty);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        files += e.path().filename().string().rfind("draw-lines", 0) == 0;
    EXPECT_EQ(files, 1);
}

TEST_F(DataManagerTest, AnUnchangedSceneWritesNothingAndAChangedLevelCountResetsThatMission) {
    // A file from an earlier build: mission 1 with progress, mission 2 with one level fewer than
    // now, and a mission 9 the scene no longer has.
    MissionList old = SceneRecords({{1, int(LevelContent::Missions()[0].levels.size())},
                                    {2, int(LevelContent::Missions()[1].levels.size()) - 1},
                                    {3, int(LevelContent::Missions()[2].levels.size())},
                                    {4, int(LevelContent::Missions()[3].levels.size())},
                                    {9, 3}});
    // Three stars on level 1 also open level 2, so mission 1 carries two changes that must survive
    // the merge.
    RecordSolve(old, 1, 1, StarsNumber::THREE);
    old[1].isLocked = false;
    old[1].levelsData[0].starsNumber = StarsNumber::TWO;
    // The file has to be there before Enter, because the manager loads and merges it while the
    // scene starts.
    WriteBytes(dir / "draw-lines.bin", EncodeBinary(old));

    Enter();
    EXPECT_TRUE(DataManager::instance->needsToSaveNewData);
    MissionList now = ReadFile(dir / "draw-lines.bin");
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[0], old[0]);     // kept
    EXPECT_TRUE(now[1].isLocked);  // started over
    EXPECT_EQ(now[1].levelsData[0].starsNumber, StarsNumber::ZERO);
    EXPECT_EQ(now[1].levelsData.size(), LevelContent::Missions()[1].levels.size());
    EXPECT_EQ(FindMissionDataById(9, &now), nullptr);

    // The next start finds nothing to change and writes nothing.
    const auto stamp = fs::last_write_time(dir / "draw-lines.bin");
    // The counter backs up the file time, which could stay the same if a rewrite came within the
    // clock's resolution.
    const int writes = DataManager::instance->writes;
    engine::SceneManager::LoadScene(drawlines::kSceneName);
    world.Step(3);
    EXPECT_FALSE(DataManager::instance->needsToSaveNewData);
    EXPECT_EQ(DataManager::instance->writes, writes);
    EXPECT_EQ(fs::last_write_time(dir / "draw-lines.bin"), stamp);
}

TEST_F(DataManagerTest, CorruptAndTruncatedFilesAreKeptAsideAndReplaced) {
    const std::string good = EncodeBinary(SceneRecords({{1, 24}, {2, 24}, {3, 24}, {4, 24}}));
    // The explicit length 10 keeps the leading zero byte, at which a plain C string would end. The
    // second case starts like a good file and lacks only its last 7 bytes.
    for (const std::string& bytes : {std::string("\x00\xff garbage", 10), good.substr(0, good.size() - 7)}) {
        // The folder is emptied in each round, so the replacement and the copy kept aside in the
        // first round cannot stand in for those of the second.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        WriteBytes(dir / "draw-lines.bin", bytes);
        engine::SceneManager::LoadScene(drawlines::kSceneName);
        world.Step(3);
        DataManager* dm = DataManager::instance.get();
        ASSERT_NE(dm, nullptr);
        ASSERT_FALSE(dm->lastAside.empty());
        EXPECT_EQ(ReadBytes(dm->lastAside), bytes);              // the bad file, unchanged
        EXPECT_EQ(ReadFile(dir / "draw-lines.bin").size(), 4u);  // and fresh records in its place
        bool logged = false;
        // Only the level and the start of the text are compared; what follows the prefix may
        // differ between the two kinds of damage.
        for (const auto& line : engine::Log::Recent(200))
            logged =
                logged || (line.level == engine::LogLevel::Error && line.text.rfind("Exception : ", 0) == 0);
        EXPECT_TRUE(logged);
    }
}

TEST_F(DataManagerTest, TheXmlFormAndAnUnknownMethod) {
    engine::GameObject* obj = engine::GameObject::Create("DataManager");
    auto* dm = obj->AddComponent<DataManager>();
    // Chosen before the first step, so that the manager does not start in the binary form. The
    // last check of the test confirms that no binary file appeared.
    dm->serilizationMethod = DataManager::SerilizationMethod::XML;
    world.Step(1);
    const MissionList list = Sample();
    ASSERT_TRUE(dm->SaveMissionsToFile(&list));
    EXPECT_EQ(dm->filePath, dir / "draw-lines.xml");
    EXPECT_EQ(dm->LoadMissionsFromFile(), list);
    EXPECT_FALSE(dm->SaveMissionsToFile(nullptr));  // "Data is Null"
    // An enum class can hold a number that has no name. Saving and loading must then both report
    // failure instead of falling back to one of the forms.
    dm->serilizationMethod = static_cast<DataManager::SerilizationMethod>(7);
    EXPECT_FALSE(dm->SaveMissionsToFile(&list));
    EXPECT_EQ(dm->LoadMissionsFromFile(), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "draw-lines.bin"));
}

TEST_F(DataManagerTest, ResetOpensOnlyMissionOneAndEveryLevelOne) {
    Enter();
    DataManager* dm = DataManager::instance.get();
    dm->RecordSolve(1, 1, StarsNumber::THREE);
    // Level 1 is solved again with fewer stars, and the loop goes up to 24 because solving the
    // mission's last level is what opens mission 2.
    for (int l = 1; l <= 24; ++l) dm->RecordSolve(1, l, StarsNumber::TWO);
    // Read from the file, not from memory: the solves are already saved, and the reset below has
    // something to undo.
    EXPECT_FALSE(ReadFile(dir / "draw-lines.bin")[1].isLocked);  // mission 2 opened
    ev->ButtonResetProgress();
    const MissionList list = ReadFile(dir / "draw-lines.bin");
    for (const MissionData& m : list) {
        EXPECT_EQ(m.isLocked, m.ID != 1);
        for (const LevelData& l : m.levelsData) {
            EXPECT_EQ(l.isLocked, l.ID != 1);
            EXPECT_EQ(l.starsNumber, StarsNumber::ZERO);
        }
    }
    // The reset must reach the records in memory as well as the file, or a later save would bring
    // the old progress back.
    EXPECT_EQ(dm->filterdMissionsData, list);
    bool logged = false;
    for (const auto& line : engine::Log::Recent(50))
        logged = logged || line.text == "Game Data has been reset successfully";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace drawlines_test

namespace drawlines_test {
namespace {

using namespace drawlines;

TEST_F(DataManagerTest, MissionNamesGiveTheIdsAndTheLockFeatureCanBeOff) {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Cleared so that the error count below comes only from the missions made here.
    engine::Log::Clear();
    auto make = [](const char* name, int levels) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->tag = "Mission";
        auto* lm = o->AddComponent<LevelsManager>();
        lm->numberOfRows = 6;
        lm->numberOfCols = 7;
        lm->levels.resize(size_t(levels));
        // Mission comes last because it takes its ID from the object's name and its title and rows
        // from the LevelsManager as it is added: the checks below run without a step in between.
        return o->AddComponent<Mission>();
    };
    Mission* a = make("Mission-3", 2);
    Mission* b = make("Mission-x", 1);
    Mission* c = make("Mission", 1);
    EXPECT_EQ(a->ID, 3);
    EXPECT_EQ(a->missionTitle, "6x7");
    EXPECT_EQ(a->rowsNumber, 6);
    EXPECT_EQ(b->ID, 0);
    EXPECT_EQ(c->ID, 0);
    int errors = 0;
    for (const auto& line : engine::Log::Recent(50)) errors += line.text == "Invalid Mission Name";
    // One error each for "Mission-x", whose ending is no number, and "Mission", which has no
    // ending. Both keep ID 0.
    EXPECT_EQ(errors, 2);
    // The wanted mission is second in the list, so the search has to go by ID and not by position.
    EXPECT_EQ(Missions::FindMissionById(3, {b, a}), a);
    EXPECT_EQ(Missions::FindMissionById(9, {}), nullptr);

    // With locks: the first mission found opens. Without: every mission opens.
    auto* missions = engine::GameObject::Create("Missions")->AddComponent<Missions>();
    // The locks are in place as soon as the component is added, again without a step. Mission a
    // opens although its ID 3 is higher than the 0 of the others.
    EXPECT_FALSE(a->isLocked);
    EXPECT_TRUE(b->isLocked);
    missions->enableLockFeature = false;
    // The flag was changed after the locks had been set, so they have to be applied again.
    missions->ApplyLocks();
    EXPECT_FALSE(b->isLocked);
    EXPECT_FALSE(c->isLocked);
}

}  // namespace
}  // namespace drawlines_test
