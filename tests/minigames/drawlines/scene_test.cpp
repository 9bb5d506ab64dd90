// The board scene as a player meets it: drawing by pointer, solving, the run counters and the
// data file, the countdown and the time-out panel, the exit convention, the level table.
#include <gtest/gtest.h>

#include "drawlines_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/widget.h"

namespace drawlines_test {
namespace {

using namespace drawlines;
using core::GameDrawLineData;

// Object names count from 1 and cells from 0, so cell 0 is "GridCell-1". The layout is run before
// the centre is read, so the point matches where the cell now stands. A missing cell fails the
// test and yields (0, 0) instead of a null dereference.
glm::vec2 CellPoint(int cell) {
    engine::GameObject* o = engine::GameObject::Find("GridCell-" + std::to_string(cell + 1));
    EXPECT_NE(o, nullptr);
    engine::UI::Layout();
    return o ? engine::Widget::Of(o)->ScreenCenter() : glm::vec2(0);
}

TEST_F(DrawLinesTest, BuildsWithoutWarningsAndShowsTheRunsFirstLevel) {
    Enter();
    EXPECT_EQ(WarningsLogged(), 0);
    EXPECT_EQ(gm->missionId, 1);
    EXPECT_EQ(gm->wantlevel_id, 1);
    EXPECT_EQ(GameManager::numberOfRows, 5);
    EXPECT_EQ(int(gm->gridCells.size()), 25);
    EXPECT_EQ(GameDrawLineData::Current_Big_Level_Count, 24);
    EXPECT_TRUE(gm->isRunning);
    // Exact equality works because the countdown moves in whole seconds and the few frames of
    // Enter don't complete one.
    EXPECT_FLOAT_EQ(gm->countdown.current_time, 20.0f);
}

TEST_F(DrawLinesTest, EveryButtonCallsAnOperationItsTargetHas) {
    Enter();
    ev->ButtonLevels();  // the level entries exist while the table is open
    world.Step(1);
    int checked = 0;
    // Passing true takes in inactive objects too, so the buttons of closed panels are checked
    // along with the visible ones.
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true)) {
        for (const engine::BoundCall& call : b->onClick) {
            ASSERT_TRUE(call.target) << b->gameObject()->name;
            bool found = false;
            // Operations are bound by name, so a renamed one would still compile and only show up
            // here. Any component on the target may provide it.
            for (const auto& comp : call.target->components())
                found = found || comp->Type().FindOp(call.operation);
            EXPECT_TRUE(found) << b->gameObject()->name << " -> " << call.operation;
            ++checked;
        }
    }
    // Keeps the test from passing on an empty or half-built scene where the loop found little to
    // check.
    EXPECT_GT(checked, 30);
}

TEST_F(DrawLinesTest, TheMouseDrawsThroughTheCellsUnderIt) {
    Enter();
    const std::vector<int> path = SolveFilling(PuzzleOf(*GameManager::currentLevel, 5, 5)).path[0];
    glm::vec2 p = CellPoint(path[0]);
    engine::Input::InjectMousePosition(p.x, p.y);
    engine::Input::InjectMouseButton(0, true);
    // Each injected position gets a frame of its own; without the step the next one would replace
    // it before the board saw it.
    world.Step(1);
    // Stops before the last cell. For a path of 4 cells it visits indexes 1 and 2, which with the
    // first makes the 3 expected below.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        p = CellPoint(path[i]);
        engine::Input::InjectMousePosition(p.x, p.y);
        world.Step(1);
    }
    EXPECT_EQ(gm->board.lines()[0].path.size(), path.size() - 1);
    EXPECT_TRUE(engine::GameObject::Find("DraggingElement") != nullptr);
    engine::Input::InjectMouseButton(0, false);  // lifted one cell short: erased
    world.Step(1);
    EXPECT_TRUE(gm->board.lines()[0].path.empty());
    // Again to the end.
    p = CellPoint(path[0]);
    engine::Input::InjectMousePosition(p.x, p.y);
    engine::Input::InjectMouseButton(0, true);
    world.Step(1);
    // This time the loop reaches the second dot, which completes the line.
    for (size_t i = 1; i < path.size(); ++i) {
        p = CellPoint(path[i]);
        engine::Input::InjectMousePosition(p.x, p.y);
        world.Step(1);
    }
    engine::Input::InjectMouseButton(0, false);
    world.Step(1);
    EXPECT_TRUE(gm->board.lines()[0].completedLine);
    EXPECT_EQ(gm->connects, 1);
    // One piece joins each two neighbouring cells, so 4 cells give 3 pieces.
    EXPECT_EQ(int(gm->gridLines[0]->linePieces.size()), int(path.size()) - 1);
}

TEST_F(DrawLinesTest, AQuickStrokeCrossesEveryCellButADiagonalStaysRefused) {
    Enter();
    // Level 1 of the first mission: pair 1 joins cells 0 and 15 down the left column.
    ASSERT_EQ(GameManager::currentLevel->dotsPairs[0].firstDot.index, 0);
    // The cell numbers below depend on the shipped content, so a changed level stops the test here
    // instead of failing in a puzzling way later.
    ASSERT_EQ(GameManager::currentLevel->dotsPairs[0].secondDot.index, 15);
    glm::vec2 p = CellPoint(0);
    engine::Input::InjectMousePosition(p.x, p.y);
    engine::Input::InjectMouseButton(0, true);
    world.Step(1);
    // On a board 5 wide, cell 6 is row 1, column 1: one down and one across from cell 0. The path
    // has to stay {0}.
    p = CellPoint(6);  // diagonal, in one frame
    engine::Input::InjectMousePosition(p.x, p.y);
    world.Step(1);
    EXPECT_EQ(gm->board.lines()[0].path, (std::vector<int>{0}));
    // Goes back to the start first, so that the next jump runs straight down the column from 0 and
    // not slantwise from 6.
    p = CellPoint(0);
    engine::Input::InjectMousePosition(p.x, p.y);
    world.Step(1);
    p = CellPoint(15);  // three cells down in one frame
    engine::Input::InjectMousePosition(p.x, p.y);
    world.Step(1);
    // One row down adds 5, so the cells skipped between 0 and 15 are 5 and 10.
    EXPECT_EQ(gm->board.lines()[0].path, (std::vector<int>{0, 5, 10, 15}));
    EXPECT_TRUE(gm->board.lines()[0].completedLine);
    engine::Input::InjectMouseButton(0, false);
    world.Step(1);
    // A tap on a dot (press and release in one frame) leaves nothing behind.
    p = CellPoint(4);
    engine::Input::InjectMousePosition(p.x, p.y);
    // With no step between them, press and release fall into the same frame. Cell 4 is a dot of
    // the second pair, hence lines()[1] below.
    engine::Input::InjectMouseButton(0, true);
    engine::Input::InjectMouseButton(0, false);
    world.Step(2);
    EXPECT_FALSE(gm->board.clickMoving());
    EXPECT_TRUE(gm->board.lines()[1].path.empty());
}

TEST_F(DrawLinesTest, ASolvedLevelStoresItsStarsUnlocksTheNextAndPlaysIt) {
    Enter();
    Solve();
    EXPECT_TRUE(gm->solved);
    EXPECT_FALSE(gm->isRunning);
    EXPECT_EQ(GameDrawLineData::Wantlevel_id, 2);
    EXPECT_EQ(GameDrawLineData::Current_Cup, 1);
    // The first mission pays 1 coin for a level; the test after this one expects 4 from the
    // fourth.
    EXPECT_EQ(GameDrawLineData::Current_Coin, 1);
    EXPECT_EQ(engine::SavedPrefs::GetInt(GameManager::kBestCupKey), 1);
    std::string error;
    // Reading the file back from disk shows that the result was saved, not merely held in memory.
    const auto file = DecodeBinary(ReadBytes(dir / "draw-lines.bin"), error);
    ASSERT_TRUE(file);
    EXPECT_NE((*file)[0].levelsData[0].starsNumber, StarsNumber::ZERO);
    EXPECT_EQ((*file)[0].levelsData[0].starsNumber, gm->lastStars);
    // The vector counts from 0, so index 1 is level 2.
    EXPECT_FALSE((*file)[0].levelsData[1].isLocked);
    EXPECT_TRUE(Active("AwesomeDialog"));

    world.StepSeconds(2.0f);  // the fade, then the next board
    gm = engine::GameObject::Find("GameManager")->GetComponent<GameManager>();
    EXPECT_EQ(gm->wantlevel_id, 2);
    EXPECT_FLOAT_EQ(gm->countdown.current_time, 20.0f);
    EXPECT_TRUE(gm->isRunning);
    // 25 and not 50: the cells of the solved board must be destroyed, not just hidden behind the
    // new ones.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("GridCell").size(), 25u);  // the old board is gone
}

TEST_F(DrawLinesTest, AfterTheFourthMissionsLastLevelTheFourthMissionStartsAgain) {
    // Set before Enter, as the scene picks its level from these statics while it is built.
    // Missions count from 0 here and levels from 1, so 3 and 24 mean level 24 of mission 4.
    GameDrawLineData::Current_Big_Level = 3;
    GameDrawLineData::Wantlevel_id = 24;
    Enter();
    EXPECT_EQ(gm->missionId, 4);
    EXPECT_EQ(GameManager::numberOfRows, 8);
    SolveAndNext();
    EXPECT_EQ(gm->missionId, 4);
    EXPECT_EQ(gm->wantlevel_id, 1);
    EXPECT_EQ(GameDrawLineData::Current_Coin, 4);
    // The first mission's last level leads on to the second mission, now open in the file.
    GameDrawLineData::Current_Big_Level = 0;
    GameDrawLineData::Wantlevel_id = 24;
    Enter();
    SolveAndNext();
    EXPECT_EQ(gm->missionId, 2);
    EXPECT_EQ(gm->wantlevel_id, 1);
    // Index 1 is the second mission.
    EXPECT_FALSE(DataManager::instance->filterdMissionsData[1].isLocked);
}

TEST_F(DrawLinesTest, TimeOutShowsThePanelAndTheBackKeyLeavesAtOncePayingTheRun) {
    // A run total set by hand gives the panel's label and the payout a value to be matched
    // against.
    GameDrawLineData::Current_Coin = 7;
    Enter();
    // Half a second past the 20 the countdown starts with.
    world.StepSeconds(20.5f);
    EXPECT_FALSE(gm->isRunning);
    EXPECT_TRUE(gm->ShowingTimeOut());
    EXPECT_EQ(engine::GameObject::Find("TimeOutWindow/Box/ResultCoins/ResultCoinsValue")
                  ->GetComponent<engine::Label>()
                  ->text,
              "7");
    // Read while the panel is still up, so the difference below is only what leaving pays.
    const int coins = core::GamePrefsKey::GetGameCoins();
    engine::Input::InjectKey("escape", true);
    world.Step(1);
    engine::Input::InjectKey("escape", false);
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), coins + 7);
}

TEST_F(DrawLinesTest, BackKeyPausesOnlyTheCountdownNoResumesYesShowsTheResult) {
    Enter();
    world.StepSeconds(3.2f);
    ev->ButtonIsExitGame();
    EXPECT_TRUE(Active("ExitWindow"));
    // Two separate flags: is_rune lets the countdown move, isRunning lets the player draw. The
    // exit question clears only the first.
    EXPECT_FALSE(gm->is_rune);
    EXPECT_TRUE(gm->isRunning);  // drawing stays possible
    const float left = gm->countdown.current_time;
    world.StepSeconds(5.0f);
    EXPECT_FLOAT_EQ(gm->countdown.current_time, left);
    ev->ButtonNo();
    EXPECT_TRUE(gm->is_rune);
    world.StepSeconds(1.1f);
    // 1.1 seconds take off exactly one: from 17 the countdown goes to 16, not to 15.9.
    EXPECT_FLOAT_EQ(gm->countdown.current_time, left - 1.0f);

    ev->ButtonIsExitGame();
    ev->ButtonYes();
    EXPECT_TRUE(Active("ResultWindow"));
    // The wallet is read after ButtonYes and the run's coins are set after that, so the 3 can only
    // come from the exit that follows.
    const int coins = core::GamePrefsKey::GetGameCoins();
    GameDrawLineData::Current_Coin = 3;
    ev->ButtonIsExitGame();  // from the result panel: at once
    ev->ButtonIsExitGame();  // a second press in the same frame pays nothing more
    world.Step(2);
    EXPECT_EQ(ActiveScene(), core::kSelectorScene);
    EXPECT_EQ(core::GamePrefsKey::GetGameCoins(), coins + 3);
}

TEST_F(DrawLinesTest, TheLevelTableShowsStarsAndLocksAndPlaysAChosenLevel) {
    Enter();
    Solve();
    world.StepSeconds(2.0f);
    // The old board was replaced during the wait, so both pointers are fetched again.
    gm = engine::GameObject::Find("GameManager")->GetComponent<GameManager>();
    ev = UIEvents::instance.get();
    ev->ButtonLevels();
    world.Step(1);
    EXPECT_FALSE(gm->is_rune);
    auto* table = engine::GameObject::Find("LevelsWindow")->GetComponent<LevelsTable>();
    ASSERT_EQ(LevelsTable::tableLevels.size(), 24u);
    const StarsNumber stored = DataManager::instance->filterdMissionsData[0].levelsData[0].starsNumber;
    EXPECT_NE(stored, StarsNumber::ZERO);
    EXPECT_EQ(LevelsTable::tableLevels[0]->starsNumber, stored);
    EXPECT_FALSE(LevelsTable::tableLevels[0]->locked);
    // Solving level 1 opened level 2 and nothing further, so index 2, the entry named "Level-3",
    // is still locked and its button dead.
    EXPECT_FALSE(LevelsTable::tableLevels[1]->locked);
    EXPECT_TRUE(LevelsTable::tableLevels[2]->locked);
    EXPECT_FALSE(engine::GameObject::Find("Level-3")->GetComponent<engine::Button>()->interactable);
    // Locked missions take no press; their tabs wear the lock.
    EXPECT_FALSE(engine::GameObject::Find("MissionTab-2")->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(Active("MissionTab-2/Lock"));
    EXPECT_FALSE(Active("MissionTab-1/Lock"));
    // Takes the mission's ID, not its index. The second mission is locked, so the call must leave
    // the shown mission as it was.
    table->ShowMission(2);
    EXPECT_EQ(Mission::wantedMission->ID, 1);  // refused
    // Level 1 again from its entry.
    EXPECT_TRUE(engine::GameObject::Find("Level-1")->GetComponent<engine::Button>()->Click());
    // A level chosen from the table starts without the solved board's fade, so a short wait is
    // enough.
    world.StepSeconds(0.2f);
    gm = engine::GameObject::Find("GameManager")->GetComponent<GameManager>();
    EXPECT_EQ(gm->wantlevel_id, 1);
    // Choosing a level must not reset the run's counters; the cup from the first solve is still
    // there.
    EXPECT_EQ(GameDrawLineData::Current_Cup, 1);  // the run goes on
}

TEST_F(DrawLinesTest, RepeatedVisitsKeepTheObjectCountFlat) {
    Enter();
    world.Step(2);
    // Inactive widgets count as well, so a leftover from an earlier visit is found even if it is
    // hidden.
    const size_t first = engine::FindObjectsOfType<engine::Widget>(true).size();
    for (int i = 0; i < 3; ++i) {
        engine::SceneManager::LoadScene(drawlines::kSceneName);
        world.Step(3);
    }
    EXPECT_EQ(engine::FindObjectsOfType<engine::Widget>(true).size(), first);
    // Exactly one of each after four loads: a reload must neither add a second copy nor lose the
    // first.
    EXPECT_EQ(engine::FindObjectsOfType<DataManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AudioSources>(true).size(), 1u);
}

}  // namespace
}  // namespace drawlines_test

namespace drawlines_test {
namespace {

TEST_F(DrawLinesTest, TheBackKeyClosesTheLevelTableBeforeAnythingElse) {
    Enter();
    ev->ButtonIsExitGame();
    ev->ButtonYes();
    // Opens the table on top of the result panel, so two panels are showing and the order in which
    // the back key closes them can be told apart.
    ev->ButtonLevels();  // from the result panel
    EXPECT_TRUE(ev->Showing(ev->levelsPanel));
    ev->ButtonIsExitGame();
    EXPECT_FALSE(ev->Showing(ev->levelsPanel));
    EXPECT_TRUE(ev->Showing(ev->_obj_result));
    // Closing the table may not restart the countdown by itself while another panel still needs it
    // stopped.
    EXPECT_FALSE(gm->is_rune);  // the result panel still holds the countdown
    EXPECT_FALSE(ev->left);
    ev->ButtonIsExitGame();
    // The first press only closed the table; the second finds the result panel on top and leaves.
    // No frame is stepped before the check, so ev is still this scene's object.
    EXPECT_TRUE(ev->left);
}

}  // namespace
}  // namespace drawlines_test
