#include "minigames/tiles2048/board_rules.h"

#include <charconv>
#include <climits>

namespace tiles2048 {

namespace {

bool Separator(char ch) { return ch == ',' || ch == ' ' || ch == '\t' || ch == '[' || ch == ']'; }

// A whole non-negative decimal number making up all of `text`.
std::optional<int> ParseCount(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [next, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || next != end || v < 0) return std::nullopt;
    return v;
}

}  // namespace

const RotationTable& Rotations() {
    static const RotationTable table = [] {
        RotationTable t{};
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) t[0][size_t(x)][size_t(y)] = {x, y};
        // Layer r: the cells seen after r quarter turns, turned like the board itself.
        for (size_t r = 1; r < 4; ++r)
            for (int x = 0; x < kSize; ++x)
                for (int y = 0; y < kSize; ++y)
                    t[r][size_t(x)][size_t(y)] = t[r - 1][size_t(y)][size_t(kSize - 1 - x)];
        return t;
    }();
    return table;
}

void RotateGrid(Grid& grid, int quarterTurns) {
    for (int turn = 0; turn < quarterTurns; ++turn) {
        Grid turned{};
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) turned[size_t(x)][size_t(y)] = grid[size_t(y)][size_t(kSize - 1 - x)];
        grid = turned;
    }
}

bool SlideColumn(Grid& grid, int x, int r, MoveResult& result) {
    auto& column = grid[size_t(x)];
    bool moved = false;
    int stop = 0;  // rows above this one are settled: a merged tile does not merge again
    for (int y = 0; y < kSize; ++y) {
        const int v = column[size_t(y)];
        if (v == 0) continue;
        int t = stop;
        if (y == 0) {
            t = 0;
        } else {
            for (int k = y - 1; k >= stop; --k) {
                if (column[size_t(k)] != 0) {
                    t = column[size_t(k)] == v ? k : k + 1;
                    break;
                }
            }
        }
        if (t == y) continue;
        if (column[size_t(t)] != 0) {
            result.score += column[size_t(t)];
            result.coins += MergeReward(v);
            ++result.merges;
            stop = t + 1;
        }
        column[size_t(t)] += v;
        column[size_t(y)] = 0;
        moved = true;
        const auto& turn = Rotations()[size_t(r)][size_t(x)];
        if (result.slideCount < kCells)
            result.slides[size_t(result.slideCount++)] = {turn[size_t(y)], turn[size_t(t)]};
    }
    return moved;
}

MoveResult Move(Grid& grid, Movement direction) {
    MoveResult result;
    int before = 0, index = 0, after = 0;
    switch (direction) {
        case Movement::left:
            before = 1, index = 1, after = 3;
            break;
        case Movement::right:
            before = 3, index = 3, after = 1;
            break;
        case Movement::down:
            before = 2, index = 2, after = 2;
            break;
        case Movement::up:
            break;
        case Movement::none:
            return result;
    }
    RotateGrid(grid, before);
    for (int x = 0; x < kSize; ++x) result.changed = SlideColumn(grid, x, index, result) || result.changed;
    RotateGrid(grid, after);
    return result;
}

bool IsGameOver(const Grid& grid) {
    if (EmptyCount(grid) > 0) return false;
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y + 1 < kSize; ++y)
            if (grid[size_t(x)][size_t(y)] == grid[size_t(x)][size_t(y + 1)]) return false;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x + 1 < kSize; ++x)
            if (grid[size_t(x)][size_t(y)] == grid[size_t(x + 1)][size_t(y)]) return false;
    return true;
}

int EmptyCount(const Grid& grid) {
    int n = 0;
    for (const auto& column : grid)
        for (int v : column) n += v == 0;
    return n;
}

bool IsEmpty(const Grid& grid) { return EmptyCount(grid) == kCells; }

std::optional<CellPos> NthEmptyCell(const Grid& grid, int n) {
    if (n < 0) return std::nullopt;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (grid[size_t(x)][size_t(y)] == 0 && n-- == 0) return CellPos{x, y};
    return std::nullopt;
}

int NewTileValue(float r, int low, int high) { return r >= 0.9f ? high : low; }

int MergeReward(int v) {
    switch (v) {
        case 16:
            return 1;
        case 32:
        case 64:
            return 2;
        case 128:
            return 4;
        case 256:
            return 5;
        case 512:
            return 20;
        case 1024:
            return 40;
        case 2048:
            return 80;
        case 4096:
            return 160;
        case 8192:
            return 320;
        default:
            return 0;  // 2, 4, 8 and anything beyond 8192
    }
}

bool IsTileValue(int v) { return v == 0 || (v >= 2 && (v & (v - 1)) == 0); }

std::vector<int> RowByRow(const Grid& grid) {
    std::vector<int> out;
    out.reserve(kCells);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) out.push_back(grid[size_t(x)][size_t(y)]);
    return out;
}

std::optional<Grid> ParseRowByRow(std::string_view text) {
    Grid grid{};
    int count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (Separator(*p)) {
            ++p;
            continue;
        }
        int v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || !IsTileValue(v) || count >= kCells) return std::nullopt;
        grid[size_t(count % kSize)][size_t(count / kSize)] = v;
        ++count;
        p = next;
    }
    if (count != kCells) return std::nullopt;
    return grid;
}

std::string FormatSavedGame(const SavedGame& game) {
    std::string out = "v1;";
    const std::vector<int> cells = RowByRow(game.grid);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(cells[i]);
    }
    out += ';' + std::to_string(game.score) + ';' + std::to_string(game.coins);
    return out;
}

std::optional<SavedGame> ParseSavedGame(std::string_view text) {
    constexpr std::string_view kVersion = "v1;";
    if (text.substr(0, kVersion.size()) != kVersion) return std::nullopt;
    text.remove_prefix(kVersion.size());
    const size_t a = text.find(';');
    if (a == std::string_view::npos) return std::nullopt;
    const size_t b = text.find(';', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    const std::optional<Grid> grid = ParseRowByRow(text.substr(0, a));
    const std::optional<int> score = ParseCount(text.substr(a + 1, b - a - 1));
    const std::optional<int> coins = ParseCount(text.substr(b + 1));
    if (!grid || !score || !coins) return std::nullopt;
    return SavedGame{*grid, *score, *coins};
}

}  // namespace tiles2048
