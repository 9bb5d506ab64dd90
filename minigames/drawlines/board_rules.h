// The board's rules without the view: cells, one line per pair, and what a press, a drag step and
// a release do to them; the countdown; the star rating; the run counters after a solved level.
//
//   Sections: cells and lines · drawing · countdown · stars · the run
//
// The board component (GameManager) keeps one Board and draws what it holds; the tests drive the
// same Board directly.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/drawlines/level_rules.h"

namespace drawlines {

// ---- cells and lines -------------------------------------------------------------------------

struct CellState {
    int index = 0;               // row × columns + column, row 0 at the top
    bool currentlyUsed = false;  // the cell is part of a line
    bool isEmpty = true;         // the cell holds no dot
    int tragetIndex = -1;        // a dot: the other dot of its pair; a line cell: the line's target
    int gridLineIndex = -1;      // the pair of the line that owns the cell (dots: their pair)
    int elementPairIndex = -1;   // the pair of the dot (dots only)
    std::vector<int> adjacents;  // orthogonal neighbours: right, left, up, down

    bool OneOfAdjacents(int adjacentIndex) const;
    void Reset();  // leaves its line; an empty cell also forgets the line and the target
};

struct LineState {
    int index = 0;               // pair index
    std::vector<int> path;       // cells from the starting dot
    bool completedLine = false;  // the line joins its two dots
    int GetFirstPathElement() const { return path.empty() ? -1 : path.front(); }
    int GetLastPathElement() const { return path.empty() ? -1 : path.back(); }
};

// What one input did, for the view (sounds, redraws) and the tests.
struct Outcome {
    bool started = false;        // a line began at a dot
    bool stepped = false;        // the line grew by one cell
    bool cutBack = false;        // the line was shortened to the cell under the finger
    bool connected = false;      // the line reached its target dot
    bool levelComplete = false;  // every line is connected
    std::vector<int> erased;     // lines erased by this input
    bool changed() const { return started || stepped || cutBack || connected || !erased.empty(); }
};

// ---- drawing ---------------------------------------------------------------------------------

class Board {
public:
    void Setup(const Level& level, int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    const std::vector<CellState>& cells() const { return cells_; }
    const std::vector<LineState>& lines() const { return lines_; }
    int currentLine() const { return currentLine_; }
    int previousCell() const { return previousCell_; }
    bool clickMoving() const { return clickMoving_; }
    int movements() const { return movements_; }  // cells added by drag steps this level
    bool AllConnected() const;
    int CellsFilled() const;  // cells that are part of a line

    // A press on a cell (-1: not on a cell).
    Outcome Press(int cell);
    // The finger is over a cell while pressed.
    Outcome Move(int cell);
    // The finger lifts: an unfinished line disappears.
    Outcome Release();
    // Erases every line and the drag in progress.
    void EraseAll();

    // The line's pieces of path as the view draws them.
    void ClearPath(int line);
    void RemoveElements(int line, int gridCellIndex);

private:
    Outcome ReleaseLine(int line);
    void ResetGridCell(int cell) { cells_[size_t(cell)].Reset(); }
    bool Valid(int cell) const { return cell >= 0 && cell < int(cells_.size()); }

    int rows_ = 0, cols_ = 0;
    std::vector<CellState> cells_;
    std::vector<LineState> lines_;
    int currentLine_ = -1;
    int previousCell_ = -1;
    bool clickMoving_ = false;
    int movements_ = 0;
};

// ---- countdown -------------------------------------------------------------------------------

// Whole seconds left of the level. A frame that completes a second takes one off and starts the
// next second from 0: the rest of that frame is dropped.
struct Countdown {
    float time_count = 20.0f;  // seconds allowed per level
    float current_time = 20.0f;
    float time_add = 0.0f;
    // Adds a frame; true on the frame the time runs out.
    bool Step(float dt);
    float progress() const { return time_count > 0.0f ? current_time / time_count : 0.0f; }
};

// ---- stars -----------------------------------------------------------------------------------

enum class StarsNumber : std::uint8_t { ZERO = 0, ONE = 1, TWO = 2, THREE = 3 };
enum class AwesomeStars : std::uint8_t { ONE = 0, TWO = 1, THREE = 2 };

struct StarsRating {
    static constexpr float minCoefficient = 2.0f;
    static constexpr float maxCoefficient = 3.0f;
    // s = time + movements against the grid's cell count g: THREE up to 2g, TWO below 3g, else ONE.
    static StarsNumber GetLevelStarsRating(int time, int movements, int gridSize);
    static AwesomeStars GetAwesomeDialogStarsRating(int time, int movements, int gridSize);
};

// ---- the run ---------------------------------------------------------------------------------

struct RunCounters {
    int Current_Big_Level = 0;        // mission index (0-based)
    int Current_Big_Level_Count = 0;  // levels of that mission
    int Wantlevel_id = 1;             // 1-based level to play next
    int Current_Cup = 0;
    int Current_Coin = 0;
};
inline constexpr int kLastMissionIndex = 3;  // after the fourth mission the fourth is played again

// A solved level: the next level (or the next mission's first), a cup, and the mission's coin
// (1 in the first mission ... 4 in the fourth). Returns the best cup count to keep.
int AdvanceAfterSolve(RunCounters& run, int storedBestCup);

}  // namespace drawlines
