// The draw-lines puzzle's level records and the pure rules about a level: the grid's cell
// numbering and neighbours, the content file that holds the missions, the solver, the checker
// that proves a shipped level sound, and the generator that made the shipped levels.
//
//   Sections: level records · grid · content file · solver · checker · generator
//
// No engine objects here: everything is plain data, so the tests, the check tool and the board
// share one set of rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace drawlines {

// ---- level records ---------------------------------------------------------------------------

// The grid cell of a dot: row × number of columns + column, counted from the top-left cell (0).
struct Dot {
    int index = 0;
};

struct Level {
    struct DotsPair {
        bool showPair = true;                             // authoring flag; not used in play
        bool applyColorOnSprite = true;                   // authoring flag; not used in play
        std::string sprite = "DrawLineDot";               // the dots while not connected
        std::string connectSprite = "DrawLineDotLinked";  // the dots once connected
        glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};          // authored; the board uses its own table
        glm::vec4 lineColor{0.0f};                        // authored; not used in play
        Dot firstDot, secondDot;
    };
    bool showLevel = false;       // authoring flag; not used in play
    bool showPairsNumber = true;  // the pair number is printed on both dots of every pair
    std::vector<DotsPair> dotsPairs;
};

// One mission of the content file: its grid and its levels (level ID n is levels[n - 1]).
struct MissionDef {
    int id = 0;
    std::string title;  // empty: "<rows>x<cols>"
    int rows = 5, cols = 5;
    glm::vec4 color{1.0f};
    std::vector<Level> levels;
};

// ---- grid ------------------------------------------------------------------------------------

// The orthogonal neighbours of (r, c) in the order right, left, up, down, each only when it lies
// inside the grid.
std::vector<int> DefineAdjacents(int r, int c, int rows, int cols);
// True when a and b are orthogonal neighbours on the grid.
bool AreAdjacent(int a, int b, int rows, int cols);

// ---- content file ----------------------------------------------------------------------------

// The missions file: JSON, {"version":1,"missions":[{"id":1,"title":"5x5","rows":5,"cols":5,
// "color":"#8CC63F","levels":[[[first,second],...], ...]}]}; each level is its list of pairs.
struct ContentResult {
    std::vector<MissionDef> missions;
    std::string error;  // empty when the text was read whole
};
ContentResult ParseMissions(std::string_view json);
std::string WriteMissions(const std::vector<MissionDef>& missions);

// ---- solver ----------------------------------------------------------------------------------

// A level as the solver sees it: the grid and the dot cells of every pair.
struct Puzzle {
    int rows = 0, cols = 0;
    std::vector<std::pair<int, int>> pairs;
};
Puzzle PuzzleOf(const Level& level, int rows, int cols);

struct SolveResult {
    int solutions = 0;                   // how many filling solutions were found (up to the limit)
    std::vector<std::vector<int>> path;  // the first solution: the cells of every pair, dot to dot
    bool exhausted = false;              // the search ended before the node budget ran out
    long nodes = 0;
};
// Counts the ways to join every pair with paths through orthogonal neighbours that together use
// every cell exactly once, stopping at `limit` solutions or `nodeBudget` search nodes. With
// `requireFill` false, cells may stay empty (any set of lines that do not cross counts).
SolveResult SolveFilling(const Puzzle& p, int limit = 2, long nodeBudget = 5'000'000,
                         bool requireFill = true);

// ---- checker ---------------------------------------------------------------------------------

struct LevelCheck {
    bool dotsInside = true;     // every dot index lies in the grid
    bool cellsDistinct = true;  // no cell holds two dots
    bool connectable = true;    // each pair alone can be joined through the free cells
    bool solvable = false;      // every pair can be joined at once without crossings
    bool fill = false;          // a solution exists that fills the board
    bool unique = false;        // and it is the only filling one
    bool decided = true;        // the search finished inside its budget
    std::string problem;        // the first thing wrong, for the report
    bool ok() const {
        return dotsInside && cellsDistinct && connectable && solvable && fill && unique && decided;
    }
};
LevelCheck CheckLevel(const Level& level, int rows, int cols);

struct CheckSummary {
    int levels = 0, solvable = 0, unique = 0, fill = 0, bad = 0;
    std::vector<std::string> problems;  // "mission 2 level 7: ..."
};
CheckSummary CheckMissions(const std::vector<MissionDef>& missions);
std::string SummaryText(const CheckSummary& s);

// ---- generator -------------------------------------------------------------------------------

// A level of `pairs` pairs (within [minPairs, maxPairs]) whose one filling solution is proved
// unique by the solver; the same seed gives the same level. nullopt when `attempts` ran out.
std::optional<Level> GenerateLevel(int rows, int cols, int minPairs, int maxPairs, std::uint64_t seed,
                                   int attempts = 20000);

}  // namespace drawlines
