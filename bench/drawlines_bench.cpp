// Draw-lines puzzle costs: the level checker over every shipped level, the solver on the largest
// grids, building the board scene, and one board frame while a finger drags a line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/state/game_data.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/content.h"
#include "engine/store/data_folder.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/drawlines/drawlines_scene.h"
#include "minigames/drawlines/game_manager.h"
#include "minigames/drawlines/level_rules.h"
#include "minigames/drawlines/missions.h"

namespace {

std::vector<drawlines::MissionDef> Shipped() {
    std::ifstream in(engine::Content::Path(drawlines::LevelContent::kFile));
    std::stringstream text;
    text << in.rdbuf();
    return drawlines::ParseMissions(text.str()).missions;
}

void BM_DrawLinesCheckAllShippedLevels(benchmark::State& state) {
    const auto missions = Shipped();
    drawlines::CheckSummary s;
    for (auto _ : state) {
        s = drawlines::CheckMissions(missions);
        benchmark::DoNotOptimize(s.unique);
    }
    state.counters["levels"] = float(s.levels);
    state.counters["bad"] = float(s.bad);
}
BENCHMARK(BM_DrawLinesCheckAllShippedLevels)->Unit(benchmark::kMillisecond);

void BM_DrawLinesSolve8x8(benchmark::State& state) {
    const auto missions = Shipped();
    const auto& m = missions.back();
    long nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (const auto& level : m.levels)
            nodes += drawlines::SolveFilling(drawlines::PuzzleOf(level, m.rows, m.cols)).nodes;
    }
    state.counters["nodes_per_level"] = float(nodes) / float(m.levels.size());
}
BENCHMARK(BM_DrawLinesSolve8x8)->Unit(benchmark::kMillisecond);

struct BoardWorld {
    std::string dir;
    engine::testing::TestWorld world;
    BoardWorld() {
        engine::Log::SetEcho(false);
        dir = (std::filesystem::temp_directory_path() / "wildtown-dl-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        engine::DataFolder::SetPath(dir);
        engine::UI::Install();
        drawlines::RegisterScene();
    }
    ~BoardWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_DrawLinesBuildBoard(benchmark::State& state) {
    BoardWorld w;
    core::GameDrawLineData::Current_Big_Level = 3;  // the 8 x 8 board
    for (auto _ : state) {
        engine::SceneManager::LoadScene(drawlines::kSceneName);
        w.world.Step(1);
    }
    core::GameDrawLineData::Reset();
}
BENCHMARK(BM_DrawLinesBuildBoard)->Unit(benchmark::kMillisecond);

void BM_DrawLinesFrameWhileDragging(benchmark::State& state) {
    BoardWorld w;
    core::GameDrawLineData::Current_Big_Level = 3;
    engine::SceneManager::LoadScene(drawlines::kSceneName);
    w.world.Step(3);
    auto* gm = engine::GameObject::Find("GameManager")->GetComponent<drawlines::GameManager>();
    const auto path =
        drawlines::SolveFilling(drawlines::PuzzleOf(*drawlines::GameManager::currentLevel, 8, 8)).path[0];
    engine::UI::Layout();
    auto point = [](int cell) {
        return engine::Widget::Of(engine::GameObject::Find("GridCell-" + std::to_string(cell + 1)))
            ->ScreenCenter();
    };
    glm::vec2 p = point(path[0]);
    engine::Input::InjectMousePosition(p.x, p.y);
    engine::Input::InjectMouseButton(0, true);
    w.world.Step(1);
    size_t i = 1;
    for (auto _ : state) {
        // Back and forth along the first line, one cell a frame, never reaching the target.
        const size_t k = 1 + (i++ % (2 * (path.size() - 2)));
        const size_t at = k < path.size() - 1 ? k : 2 * (path.size() - 2) - k + 1;
        p = point(path[at]);
        engine::Input::InjectMousePosition(p.x, p.y);
        gm->countdown.current_time = 20.0f;  // the clock never runs out
        w.world.Step(1);
    }
    engine::Input::InjectMouseButton(0, false);
    w.world.Step(1);
    core::GameDrawLineData::Reset();
}
BENCHMARK(BM_DrawLinesFrameWhileDragging)->Unit(benchmark::kMicrosecond);

// The autopilot: plays level after level by drawing each level's solution with the finger
// operations, through the board's reloads and all four missions (about 100 levels). The object
// count must stay flat.
void BM_DrawLinesSoakAutopilot(benchmark::State& state) {
    BoardWorld w;
    size_t firstCount = 0, lastCount = 0;
    int levels = 0;
    for (auto _ : state) {
        core::GameDrawLineData::Reset();
        engine::SceneManager::LoadScene(drawlines::kSceneName);
        w.world.Step(3);
        for (int i = 0; i < 100; ++i) {
            auto* gm = engine::GameObject::Find("GameManager")->GetComponent<drawlines::GameManager>();
            const auto r = drawlines::SolveFilling(drawlines::PuzzleOf(
                *drawlines::GameManager::currentLevel, drawlines::GameManager::numberOfRows,
                drawlines::GameManager::numberOfColumns));
            for (const auto& path : r.path) {
                gm->PressCell(path.front());
                for (size_t k = 1; k < path.size(); ++k) {
                    gm->MoveToCell(path[k]);
                    w.world.Step(1);
                }
                gm->ReleaseDrag();
            }
            w.world.StepUntil(
                [] {
                    return engine::GameObject::Find("GameManager")
                        ->GetComponent<drawlines::GameManager>()
                        ->isRunning;
                },
                600);
            ++levels;
            // The 8 x 8 boards: the first one of mission 4 against the last one played.
            const size_t count = engine::FindObjectsOfType<engine::Widget>(true).size();
            if (i == 72) firstCount = count;
            lastCount = count;
        }
    }
    state.counters["levels"] = float(levels);
    state.counters["widgets_8x8_first"] = float(firstCount);
    state.counters["widgets_8x8_last"] = float(lastCount);
    core::GameDrawLineData::Reset();
}
BENCHMARK(BM_DrawLinesSoakAutopilot)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
