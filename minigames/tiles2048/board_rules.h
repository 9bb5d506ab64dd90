// The rules of the 2048 board, apart from any scene: the slide of a column, the rotation-based
// move in all four directions, merge scores and coins, the end of the game, where a new tile may
// go, and the saved form of an unfinished game.
//
// The board is indexed [x][y]: x is the column from the left, y the row from the top; 0 is an
// empty cell. A move slides every column up (towards row 0): the board is turned so that the
// chosen edge is on top, the columns are slid, and the board is turned back. One quarter turn maps
// new[x][y] = old[y][kSize - 1 - x]. Left: one turn, slide, three turns. Right: three, slide, one.
// Down: two, slide, two. Up: slide.
//
// Column slide: each tile from row 0 down goes to the first row it can reach; a tile that meets
// an equal one merges with it (score += the value, coins += MergeReward(value)), and the merged
// tile does not merge again in the same move.
//
// Merge reward by the value of each of the two merging tiles:
//   2, 4, 8: 0 · 16: 1 · 32, 64: 2 · 128: 4 · 256: 5 · 512: 20 · 1024: 40 · 2048: 80 ·
//   4096: 160 · 8192: 320 · larger: 0
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiles2048 {

inline constexpr int kSize = 4;
inline constexpr int kCells = kSize * kSize;

using Grid = std::array<std::array<int, kSize>, kSize>;  // [x][y]

enum class Movement { none = 0, left = 1, right = 2, up = 3, down = 4 };

struct CellPos {
    int x = 0;
    int y = 0;
    bool operator==(const CellPos&) const = default;
};

// One tile's way during a move, in board cells.
struct TileSlide {
    CellPos from;
    CellPos to;
};

struct MoveResult {
    bool changed = false;  // some tile moved
    int score = 0;         // added by the merges
    int coins = 0;         // added by the merges
    int merges = 0;
    int slideCount = 0;  // the first slideCount entries of slides are used
    std::array<TileSlide, kCells> slides{};
};

// For r quarter turns (0 to 3): the board cell that cell [r][x][y] of the turned board stands for.
using RotationTable = std::array<std::array<std::array<CellPos, kSize>, kSize>, 4>;
const RotationTable& Rotations();

// Turns the board `quarterTurns` times (new[x][y] = old[y][kSize - 1 - x] each time).
void RotateGrid(Grid& grid, int quarterTurns);
// Slides column x of the (turned) board up; r names the turn, so that the slides it records are in
// the cells of the unturned board. True when a tile moved.
bool SlideColumn(Grid& grid, int x, int r, MoveResult& result);
// A move in `direction` (none changes nothing).
MoveResult Move(Grid& grid, Movement direction);

// Full board and no two equal neighbours.
bool IsGameOver(const Grid& grid);
int EmptyCount(const Grid& grid);
bool IsEmpty(const Grid& grid);
// The n-th empty cell (from 0), counting row by row, each row from the left.
std::optional<CellPos> NthEmptyCell(const Grid& grid, int n);
// A new tile's value for a draw r from [0, 0.99]: `high` when r >= 0.9, else `low`.
int NewTileValue(float r, int low, int high);
// Coins for a merge of two tiles of value v.
int MergeReward(int v);
// 0 or a power of two from 2.
bool IsTileValue(int v);

// The grid row by row (row 0 first, each from the left): 16 values.
std::vector<int> RowByRow(const Grid& grid);
// 16 tile values row by row, separated by commas, spaces or tabs (brackets ignored); nothing
// when there are not exactly 16 or one is not a tile value.
std::optional<Grid> ParseRowByRow(std::string_view text);

// An unfinished game as it is kept between visits: the board, its score and the coins it has
// earned that are not in the wallet yet.
struct SavedGame {
    Grid grid{};
    int score = 0;
    int coins = 0;
};
// "v1;" then the 16 values row by row, ";" score, ";" coins.
std::string FormatSavedGame(const SavedGame& game);
// Nothing for anything else (a damaged value, negative numbers, a board that cannot be).
std::optional<SavedGame> ParseSavedGame(std::string_view text);

}  // namespace tiles2048
