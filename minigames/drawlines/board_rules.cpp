/*
 * Turns cell indices from a press and drag into lines on a grid, then scores and advances the run.
 * Setup must come first; Press starts a line at a dot, Move grows or cuts it, and Release wipes it
 * unless it reached its target. currentLine_ and previousCell_ carry the drag from call to call,
 * and Move does nothing while currentLine_ is -1. A line is recorded twice, in its path and in the
 * state of its cells, so ClearPath and RemoveElements change both together. The countdown, the
 * stars and the run counters don't touch the board.
 */
#include "minigames/drawlines/board_rules.h"

#include <algorithm>

namespace drawlines {

// ---- cells and lines -------------------------------------------------------------------------

bool CellState::OneOfAdjacents(int adjacentIndex) const {
    return std::find(adjacents.begin(), adjacents.end(), adjacentIndex) != adjacents.end();
}

void CellState::Reset() {
    currentlyUsed = false;
    // A dot keeps the pair and target that Setup gave it, because the next Press on it needs them
    // to start a line again.
    if (isEmpty) {
        tragetIndex = -1;
        gridLineIndex = -1;
    }
}

// ---- drawing ---------------------------------------------------------------------------------

void Board::Setup(const Level& level, int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // Fresh cells and lines replace the old ones, so no dot or path of an earlier level survives.
    // Indices run row by row: with 5 columns, row 2, column 3 is cell 13.
    cells_.assign(size_t(rows * cols), CellState{});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            CellState& cell = cells_[size_t(r * cols + c)];
            cell.index = r * cols + c;
            cell.adjacents = DefineAdjacents(r, c, rows, cols);
        }
    lines_.assign(level.dotsPairs.size(), LineState{});
    for (size_t i = 0; i < level.dotsPairs.size(); ++i) {
        lines_[i].index = int(i);
        const int a = level.dotsPairs[i].firstDot.index, b = level.dotsPairs[i].secondDot.index;
        // Each dot gets the other as its target, so a line can start from either end. For the pair
        // 3 and 17, cell 3 aims at 17 and cell 17 at 3.
        for (auto [dot, other] : {std::pair{a, b}, std::pair{b, a}}) {
            if (!Valid(dot)) continue;
            CellState& cell = cells_[size_t(dot)];
            cell.gridLineIndex = int(i);
            cell.elementPairIndex = int(i);
            cell.isEmpty = false;
            cell.tragetIndex = other;
        }
    }
    currentLine_ = -1;
    previousCell_ = -1;
    clickMoving_ = false;
    movements_ = 0;
}

bool Board::AllConnected() const {
    return std::all_of(lines_.begin(), lines_.end(), [](const LineState& l) { return l.completedLine; });
}

int Board::CellsFilled() const {
    return int(
        std::count_if(cells_.begin(), cells_.end(), [](const CellState& c) { return c.currentlyUsed; }));
}

Outcome Board::Press(int index) {
    Outcome out;
    if (!Valid(index)) return out;
    previousCell_ = index;
    CellState& cell = cells_[size_t(index)];
    if (cell.isEmpty && !cell.currentlyUsed) return out;
    // Only a connected line reacts to a press on its cells; a used cell of an unfinished line
    // changes no line.
    if (cell.currentlyUsed) {
        // A press on any cell of a connected line erases that line.
        if (cell.gridLineIndex < 0 || cell.gridLineIndex >= int(lines_.size())) return out;
        LineState& line = lines_[size_t(cell.gridLineIndex)];
        if (line.completedLine) {
            // The flag has to drop first, since ReleaseLine leaves a completed line alone.
            line.completedLine = false;
            return ReleaseLine(line.index);
        }
        return out;
    }
    // A dot that is not part of a line: the line starts here.
    if (cell.gridLineIndex < 0 || cell.gridLineIndex >= int(lines_.size())) return out;
    clickMoving_ = true;
    cell.currentlyUsed = true;
    currentLine_ = cell.gridLineIndex;
    lines_[size_t(currentLine_)].path.push_back(index);
    out.started = true;
    return out;
}

Outcome Board::Move(int index) {
    Outcome out;
    // Staying on the same cell is not a step, so repeated calls for it neither cut the line nor
    // count as movements.
    if (currentLine_ < 0 || !Valid(previousCell_) || !Valid(index) || index == previousCell_) return out;
    const CellState& previous = cells_[size_t(previousCell_)];
    if (!previous.OneOfAdjacents(index)) return out;  // diagonal steps and jumps are ignored
    CellState& cell = cells_[size_t(index)];
    if (cell.currentlyUsed) {
        if (cell.gridLineIndex < 0 || cell.gridLineIndex >= int(lines_.size())) return out;
        // Going back onto the drag's own line shortens it to that cell. With 5 columns, the path
        // 0, 1, 2, 7, 6 followed by a move to 1 becomes 0, 1, and drawing goes on from 1. The
        // movements already counted stay counted.
        if (cell.gridLineIndex == currentLine_) {
            RemoveElements(currentLine_, index);
            previousCell_ = index;
            out.cutBack = true;
            return out;
        }
        const int other = cell.gridLineIndex;
        // Crossing another line erases all of it, connected or not. An ordinary cell is then free
        // and the step goes on into it; a dot stays a dot, so the next test ends the step, but the
        // erased line is still reported.
        ClearPath(other);
        out.erased.push_back(other);
    }
    // A dot of another pair (or this line's own start) stops the line.
    if (!cell.isEmpty && index != previous.tragetIndex) return out;

    const int target = previous.tragetIndex;
    cell.currentlyUsed = true;
    cell.gridLineIndex = previous.gridLineIndex;
    // The target is handed on from cell to cell, so the next Move can read it from previousCell_.
    // A dot is left out because its own target points back to the start: a line from 0 to 12
    // writes 12 into the cells between, while cell 12 keeps 0.
    if (cell.isEmpty) cell.tragetIndex = previous.tragetIndex;
    LineState& line = lines_[size_t(currentLine_)];
    line.path.push_back(index);
    ++movements_;
    if (index == target) {
        line.completedLine = true;
        out.connected = true;
        const int connected = currentLine_;
        // Called for its side effect of ending the drag, so further moves do nothing until a new
        // press. completedLine must already be set, or the line just joined would be erased here.
        Outcome released = ReleaseLine(connected);
        (void)released;  // a connected line is kept
        out.levelComplete = AllConnected();
        return out;
    }
    out.stepped = true;
    previousCell_ = index;
    return out;
}

Outcome Board::Release() { return ReleaseLine(currentLine_); }

Outcome Board::ReleaseLine(int line) {
    Outcome out;
    clickMoving_ = false;
    // Only an unfinished line with cells is erased. With -1, as when Release follows a connection,
    // just the drag state is cleared and the outcome is empty.
    if (line >= 0 && line < int(lines_.size()) && !lines_[size_t(line)].completedLine &&
        !lines_[size_t(line)].path.empty()) {
        ClearPath(line);
        out.erased.push_back(line);
    }
    currentLine_ = -1;
    previousCell_ = -1;
    return out;
}

void Board::EraseAll() {
    for (LineState& line : lines_) {
        // The movement count is kept, so erasing everything does not improve the star rating.
        line.completedLine = false;
        ClearPath(line.index);
    }
    currentLine_ = -1;
    previousCell_ = -1;
    clickMoving_ = false;
}

void Board::ClearPath(int line) {
    if (line < 0 || line >= int(lines_.size())) return;
    LineState& l = lines_[size_t(line)];
    // The path is the only list of the line's cells, so they are reset before it is cleared.
    for (int cell : l.path)
        if (Valid(cell)) ResetGridCell(cell);
    l.completedLine = false;
    l.path.clear();
}

void Board::RemoveElements(int line, int gridCellIndex) {
    if (line < 0 || line >= int(lines_.size())) return;
    LineState& l = lines_[size_t(line)];
    const auto it = std::find(l.path.begin(), l.path.end(), gridCellIndex);
    // The given cell itself stays: for 1 in the path 0, 1, 2, 7, 6, k is 1 and positions 4, 3 and
    // 2 are removed, last first. A cell that is not in the path gives -1, which empties the path.
    const int k = it == l.path.end() ? -1 : int(it - l.path.begin());
    for (int i = int(l.path.size()) - 1; i > k; --i) {
        if (Valid(l.path[size_t(i)])) ResetGridCell(l.path[size_t(i)]);
        l.path.pop_back();
    }
}

// ---- countdown -------------------------------------------------------------------------------

bool Countdown::Step(float dt) {
    // Once the time is used up later calls return false, so running out is reported a single time.
    if (current_time <= 0.0f) return false;
    time_add += dt;
    if (time_add >= 1.0f) {
        time_add = 0.0f;  // the rest of the frame is dropped
        current_time -= 1.0f;
    }
    return current_time <= 0.0f;
}

// ---- stars -----------------------------------------------------------------------------------

StarsNumber StarsRating::GetLevelStarsRating(int time, int movements, int gridSize) {
    const float s = float(time + movements), g = float(gridSize);
    // The first limit is inclusive, the second is not. On a 5x5 grid a sum up to 50 gives THREE,
    // 51 to 74 gives TWO, and 75 or more gives ONE.
    if (s <= minCoefficient * g) return StarsNumber::THREE;
    if (s < maxCoefficient * g) return StarsNumber::TWO;
    return StarsNumber::ONE;
}

AwesomeStars StarsRating::GetAwesomeDialogStarsRating(int time, int movements, int gridSize) {
    // The two enums number their stars differently (StarsNumber::ONE is 1, AwesomeStars::ONE is
    // 0), so a plain cast would be one too high.
    switch (GetLevelStarsRating(time, movements, gridSize)) {
        case StarsNumber::THREE:
            return AwesomeStars::THREE;
        case StarsNumber::TWO:
            return AwesomeStars::TWO;
        default:
            return AwesomeStars::ONE;
    }
}

// ---- the run ---------------------------------------------------------------------------------

int AdvanceAfterSolve(RunCounters& run, int storedBestCup) {
    run.Wantlevel_id += 1;
    run.Current_Cup += 1;
    const int best = std::max(storedBestCup, run.Current_Cup);
    // Paid before the mission can change, so the last level of a mission still earns that
    // mission's coin. Solving level 24 of 24 in mission index 0 adds 1 coin, then moves to level 1
    // of index 1. Current_Big_Level_Count is not updated here and still holds the old mission's
    // count.
    run.Current_Coin += run.Current_Big_Level + 1;
    if (run.Wantlevel_id > run.Current_Big_Level_Count) {
        run.Wantlevel_id = 1;
        run.Current_Big_Level = std::min(run.Current_Big_Level + 1, kLastMissionIndex);
    }
    return best;
}

}  // namespace drawlines
