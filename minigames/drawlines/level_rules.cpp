/*
 * Reads and writes the mission list as JSON, judges whether levels can be solved, and makes new
 * levels from a seed. Cells are numbered row by row, cell = row * cols + column, and
 * DefineAdjacents gives the neighbours that the searches and the generator walk over. CheckLevel
 * and GenerateLevel turn a Level into a Puzzle with PuzzleOf and pass it to SolveFilling, which
 * rejects bad dots before Solver indexes its arrays with them. Solver counts solutions by
 * depth-first search under a solution limit and a node budget, so its count must be read together
 * with `exhausted`. Nothing is kept between calls: solver arrays and random state live for one
 * call.
 */
#include "minigames/drawlines/level_rules.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include <nlohmann/json.hpp>

namespace drawlines {

// ---- grid ------------------------------------------------------------------------------------

std::vector<int> DefineAdjacents(int r, int c, int rows, int cols) {
    // The order is next column, previous column, previous row, next row: the centre of a 3x3 grid
    // gives 5, 3, 1, 7 and its corner cell 0 gives 1, 3. GenerateLevel picks randomly by position
    // in these lists, so another order would change the level a seed produces.
    std::vector<int> out;
    out.reserve(4);
    const int dr[4] = {0, 0, -1, 1};
    const int dc[4] = {1, -1, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int nr = r + dr[k], nc = c + dc[k];
        if (nr >= 0 && nr < rows && nc >= 0 && nc < cols) out.push_back(nr * cols + nc);
    }
    return out;
}

bool AreAdjacent(int a, int b, int rows, int cols) {
    // The cols test also guards the divisions below. Consecutive numbers are not enough to be
    // neighbours: with 5 columns, cells 4 and 5 are (0,4) and (1,0), so the answer is false.
    if (cols <= 0 || a < 0 || b < 0 || a >= rows * cols || b >= rows * cols) return false;
    const int ar = a / cols, ac = a % cols, br = b / cols, bc = b % cols;
    return (ar == br && (ac - bc == 1 || bc - ac == 1)) || (ac == bc && (ar - br == 1 || br - ar == 1));
}

// ---- content file ----------------------------------------------------------------------------

namespace {

std::string HexColor(glm::vec4 c) {
    // Clamps, then rounds to the nearest byte: 0.5 becomes 128, written as 80. The rounding also
    // gives back the same byte for a value that ParseHexColor made by dividing by 255. Alpha is
    // not written.
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

bool ParseHexColor(const std::string& s, glm::vec4& out) {
    // Takes exactly '#' and six hex digits in either case. `out` is written only after the whole
    // string has passed, so a failure leaves the caller's colour as it was.
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char ch = s[i];
        int d = -1;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        if (d < 0) return false;
        v = v * 16 + unsigned(d);
    }
    // The first two digits end up in the highest byte, so red is shifted down by 16: "#FF8000"
    // gives 1.0, 128/255 and 0. Alpha is set to 1.
    out = {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f, 1.0f};
    return true;
}

}  // namespace

ContentResult ParseMissions(std::string_view text) {
    // Stops at the first error and names it in `error`. Missions read before that point stay in
    // the result, so a caller has to look at `error` before using the list.
    ContentResult result;
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    // The `contains` test has to come first: on a non-const object, operator[] would insert a null
    // for a missing key.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() != 1) {
        result.error = "unknown version (this build reads version 1)";
        return result;
    }
    const auto missions = doc.find("missions");
    if (missions == doc.end() || !missions->is_array()) {
        result.error = "no \"missions\" list";
        return result;
    }
    for (const auto& m : *missions) {
        MissionDef def;
        // Messages count missions by position from 1 rather than by id, because the id itself may
        // be what is missing.
        const std::string where = "mission " + std::to_string(result.missions.size() + 1);
        // A missing key yields the null default, which fails the type test, so absent and wrongly
        // typed fields share one message. is_object must be tested first, since `value` throws on
        // anything else.
        if (!m.is_object() || !m.value("id", nlohmann::json()).is_number_integer() ||
            !m.value("rows", nlohmann::json()).is_number_integer() ||
            !m.value("cols", nlohmann::json()).is_number_integer() ||
            !m.value("levels", nlohmann::json()).is_array()) {
            result.error = where + ": needs integer id, rows, cols and a levels list";
            return result;
        }
        def.id = m["id"].get<int>();
        def.rows = m["rows"].get<int>();
        def.cols = m["cols"].get<int>();
        if (def.rows < 1 || def.cols < 1 || def.rows > 12 || def.cols > 12) {
            result.error = where + ": grid size outside 1..12";
            return result;
        }
        // Title and colour are optional, and a value that is not a string is ignored. A colour
        // that is a string but malformed is an error.
        if (m.contains("title") && m["title"].is_string()) def.title = m["title"].get<std::string>();
        if (m.contains("color") && m["color"].is_string() &&
            !ParseHexColor(m["color"].get<std::string>(), def.color)) {
            result.error = where + ": colour is not #RRGGBB";
            return result;
        }
        for (const auto& l : m["levels"]) {
            Level level;
            if (!l.is_array()) {
                result.error = where + ": a level is not a list of pairs";
                return result;
            }
            for (const auto& p : l) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() ||
                    !p[1].is_number_integer()) {
                    result.error = where + ": a pair is not two cell numbers";
                    return result;
                }
                // Only the shape of a pair is checked here. Dots outside the grid or sharing a
                // cell are accepted and left for CheckLevel to report.
                Level::DotsPair pair;
                pair.firstDot.index = p[0].get<int>();
                pair.secondDot.index = p[1].get<int>();
                level.dotsPairs.push_back(pair);
            }
            def.levels.push_back(std::move(level));
        }
        result.missions.push_back(std::move(def));
    }
    return result;
}

std::string WriteMissions(const std::vector<MissionDef>& missions) {
    // Written by hand so that each level stays on one line: the file reads as a table.
    std::string out = "{\n  \"version\": 1,\n  \"missions\": [\n";
    for (size_t i = 0; i < missions.size(); ++i) {
        const MissionDef& m = missions[i];
        // The title goes through the JSON library so that quotes and backslashes in it are
        // escaped; the numbers and the hex colour need no escaping.
        out += "    {\"id\": " + std::to_string(m.id) + ", \"title\": " + nlohmann::json(m.title).dump() +
               ", \"rows\": " + std::to_string(m.rows) + ", \"cols\": " + std::to_string(m.cols) +
               ", \"color\": \"" + HexColor(m.color) + "\",\n     \"levels\": [\n";
        for (size_t j = 0; j < m.levels.size(); ++j) {
            out += "      [";
            const auto& pairs = m.levels[j].dotsPairs;
            for (size_t k = 0; k < pairs.size(); ++k) {
                out += "[" + std::to_string(pairs[k].firstDot.index) + "," +
                       std::to_string(pairs[k].secondDot.index) + "]";
                // JSON allows no comma after the last element, so pairs, levels and missions each
                // test whether another one follows.
                if (k + 1 < pairs.size()) out += ",";
            }
            out += j + 1 < m.levels.size() ? "],\n" : "]\n";
        }
        out += i + 1 < missions.size() ? "    ]},\n" : "    ]}\n";
    }
    out += "  ]\n}\n";
    return out;
}

// ---- solver ----------------------------------------------------------------------------------

Puzzle PuzzleOf(const Level& level, int rows, int cols) {
    Puzzle p;
    p.rows = rows;
    p.cols = cols;
    for (const auto& pair : level.dotsPairs) p.pairs.emplace_back(pair.firstDot.index, pair.secondDot.index);
    return p;
}

namespace {

// A depth-first search that grows one line at a time from its first dot. Which line grows next
// is decided by the state alone (the one with the fewest moves), so two branches never meet
// the same solution and the leaves count solutions exactly.
class Solver {
public:
    // Relies on SolveFilling having checked that the dots are inside the grid and distinct; they
    // are used as indices here without a test. Both dots of a pair are owned from the start, so
    // other lines cannot run through them.
    Solver(const Puzzle& p, int limit, long budget, bool fill)
        : p_(p), limit_(limit), budget_(budget), fill_(fill) {
        n_ = p.rows * p.cols;
        owner_.assign(size_t(n_), -1);
        adj_.resize(size_t(n_));
        for (int i = 0; i < n_; ++i)
            adj_[size_t(i)] = DefineAdjacents(i / p.cols, i % p.cols, p.rows, p.cols);
        const int k = int(p.pairs.size());
        head_.resize(size_t(k));
        done_.assign(size_t(k), false);
        paths_.resize(size_t(k));
        for (int i = 0; i < k; ++i) {
            owner_[size_t(p.pairs[size_t(i)].first)] = i;
            owner_[size_t(p.pairs[size_t(i)].second)] = i;
            head_[size_t(i)] = p.pairs[size_t(i)].first;
            paths_[size_t(i)] = {head_[size_t(i)]};
        }
        // Counts cells that hold neither a dot nor a line. A 5x5 board with 5 pairs starts at 25 -
        // 10 = 15, and a filling solution ends at 0.
        free_ = n_ - 2 * k;
        comp_.assign(size_t(n_), -1);
    }

    SolveResult Run() {
        Search();
        result_.nodes = nodes_;
        // Means the budget was not used up. It is also true when the search stopped early at the
        // solution limit, so "exactly one solution" needs a limit of at least 2, a count of 1 and
        // this flag.
        result_.exhausted = nodes_ < budget_;
        return result_;
    }

private:
    // The second dot is already marked as owned, so the test for an empty cell alone would bar a
    // line from its own goal. This exception opens it to that line only.
    bool Target(int pair, int cell) const { return p_.pairs[size_t(pair)].second == cell; }

    int MovesOf(int pair) const {
        int moves = 0;
        for (int nb : adj_[size_t(head_[size_t(pair)])])
            if (owner_[size_t(nb)] == -1 || Target(pair, nb)) ++moves;
        return moves;
    }

    // Every empty cell must still be able to lie inside a line, and every empty region must be
    // reachable by a line that can pass through it.
    bool Feasible() {
        const int k = int(p_.pairs.size());
        if (!fill_) return FeasibleLoose();
        // Dead ends: an empty cell needs two ways in or out.
        for (int c = 0; c < n_; ++c) {
            if (owner_[size_t(c)] != -1) continue;
            // Empty neighbours count as open, and so do the tip and the second dot of an
            // unfinished line. The middle of a line and anything belonging to a finished line act
            // as walls.
            int open = 0;
            for (int nb : adj_[size_t(c)]) {
                const int o = owner_[size_t(nb)];
                if (o == -1) {
                    ++open;
                } else if (!done_[size_t(o)] && (head_[size_t(o)] == nb || Target(o, nb))) {
                    ++open;
                }
            }
            // A line must enter the cell and leave it again. A corner cell has just two
            // neighbours, so once one of them lies in the middle of a line, `open` is at most 1
            // and the branch is dropped.
            if (open < 2) return false;
        }
        // Regions of empty cells.
        std::fill(comp_.begin(), comp_.end(), -1);
        int regions = 0;
        std::vector<int>& queue = queue_;
        for (int c = 0; c < n_; ++c) {
            if (owner_[size_t(c)] != -1 || comp_[size_t(c)] != -1) continue;
            queue.clear();
            queue.push_back(c);
            comp_[size_t(c)] = regions;
            // Flood fill over a queue that grows inside the loop. It is walked by index because
            // push_back may move the storage and invalidate iterators.
            for (size_t q = 0; q < queue.size(); ++q)
                for (int nb : adj_[size_t(queue[q])])
                    if (owner_[size_t(nb)] == -1 && comp_[size_t(nb)] == -1) {
                        comp_[size_t(nb)] = regions;
                        queue.push_back(nb);
                    }
            ++regions;
        }
        served_.assign(size_t(regions), false);
        for (int i = 0; i < k; ++i) {
            if (done_[size_t(i)]) continue;
            const int h = head_[size_t(i)], t = p_.pairs[size_t(i)].second;
            // A tip beside its second dot can finish without entering any region, so it counts as
            // reachable but serves no region by itself.
            bool reach = AreAdjacent(h, t, p_.rows, p_.cols);
            // The rest of a line lies within one region, since regions are separated by owned
            // cells. That region must therefore touch both the tip and the second dot. The break
            // leaves only the inner loop, so other regions that touch both ends are marked too.
            for (int a : adj_[size_t(h)]) {
                if (owner_[size_t(a)] != -1) continue;
                const int r = comp_[size_t(a)];
                for (int b : adj_[size_t(t)])
                    if (owner_[size_t(b)] == -1 && comp_[size_t(b)] == r) {
                        reach = true;
                        served_[size_t(r)] = true;
                        break;
                    }
            }
            if (!reach) return false;
        }
        // A region that no unfinished line can enter and leave again would stay empty, which
        // breaks the fill rule. The same test fails the branch when all lines are done but empty
        // cells remain.
        for (int r = 0; r < regions; ++r)
            if (!served_[size_t(r)]) return false;
        return true;
    }

    // Without the fill rule only reachability matters: every open pair still has a way through.
    bool FeasibleLoose() {
        const int k = int(p_.pairs.size());
        for (int i = 0; i < k; ++i) {
            if (done_[size_t(i)]) continue;
            const int h = head_[size_t(i)], t = p_.pairs[size_t(i)].second;
            // Each pair gets its own flood fill from its tip, as if the other lines would grow no
            // further. Passing this is necessary but not sufficient, as two pairs may still need
            // the same cell; Search settles that.
            std::fill(comp_.begin(), comp_.end(), -1);
            queue_.assign(1, h);
            comp_[size_t(h)] = 0;
            bool reached = false;
            for (size_t q = 0; q < queue_.size() && !reached; ++q)
                for (int nb : adj_[size_t(queue_[q])]) {
                    // The goal is tested before the ownership check, because the second dot is
                    // owned and would never be queued.
                    if (nb == t) reached = true;
                    if (owner_[size_t(nb)] == -1 && comp_[size_t(nb)] == -1) {
                        comp_[size_t(nb)] = 0;
                        queue_.push_back(nb);
                    }
                }
            if (!reached) return false;
        }
        return true;
    }

    void Search() {
        // A node is one call that gets past this line, so the budget bounds the work and not the
        // depth.
        if (result_.solutions >= limit_ || nodes_ >= budget_) return;
        ++nodes_;
        const int k = int(p_.pairs.size());
        // A cell has at most four neighbours, so 5 lies above any real count and the first
        // unfinished line is always taken. Ties go to the lower pair number, which keeps the
        // search repeatable.
        int best = -1, bestMoves = 5;
        for (int i = 0; i < k; ++i) {
            if (done_[size_t(i)]) continue;
            const int m = MovesOf(i);
            if (m < bestMoves) {
                best = i;
                bestMoves = m;
            }
        }
        if (best == -1) {
            // All lines are joined here. With the fill rule the leaf counts only if no cell is
            // left empty; without it, any joined board counts.
            if (free_ == 0 || !fill_) {
                // Keeps the paths of the first solution only; later ones just raise the count.
                if (result_.solutions == 0) result_.path = paths_;
                ++result_.solutions;
            }
            return;
        }
        // The most restricted line cannot move and is not finished, so nothing below this state
        // can succeed.
        if (bestMoves == 0) return;
        const int from = head_[size_t(best)];
        const std::vector<int> nbs = adj_[size_t(from)];
        for (int nb : nbs) {
            if (Target(best, nb)) {
                // Set before Feasible runs, so that this line's tip and second dot stop counting
                // as openings. free_ stays as it is because dots were never counted as free.
                done_[size_t(best)] = true;
                paths_[size_t(best)].push_back(nb);
                if (Feasible()) Search();
                paths_[size_t(best)].pop_back();
                done_[size_t(best)] = false;
            } else if (owner_[size_t(nb)] == -1) {
                // Owner, tip, path and free count change together and are put back after the
                // recursion. The sibling moves and the callers go on with these same arrays, so a
                // step added here needs its undo below.
                owner_[size_t(nb)] = best;
                head_[size_t(best)] = nb;
                paths_[size_t(best)].push_back(nb);
                --free_;
                if (Feasible()) Search();
                ++free_;
                paths_[size_t(best)].pop_back();
                head_[size_t(best)] = from;
                owner_[size_t(nb)] = -1;
            }
            // Tested after the undo, so the arrays are consistent even when the search is cut
            // short.
            if (result_.solutions >= limit_ || nodes_ >= budget_) return;
        }
    }

    // Held by reference: the puzzle must outlive the solver, as it does in SolveFilling, where the
    // solver is a temporary.
    const Puzzle& p_;
    int limit_;
    long budget_;
    bool fill_;
    long nodes_ = 0;
    int n_ = 0, free_ = 0;
    // owner_ holds the pair number of a cell or -1 when empty, and head_ the growing tip of each
    // line. comp_, queue_ and served_ are scratch space that each feasibility check refills; they
    // carry nothing over between calls, so the recursion may overwrite them.
    std::vector<int> owner_, head_, comp_, queue_;
    std::vector<bool> done_, served_;
    std::vector<std::vector<int>> adj_, paths_;
    SolveResult result_;
};

}  // namespace

SolveResult SolveFilling(const Puzzle& p, int limit, long nodeBudget, bool requireFill) {
    const int n = p.rows * p.cols;
    std::vector<bool> used(size_t(std::max(n, 0)), false);
    for (const auto& [a, b] : p.pairs) {
        // Rejects dots outside the grid, a pair whose dots coincide and a cell used twice,
        // returning a default result without searching. Solver depends on this check for its
        // indexing and its count of free cells.
        if (a < 0 || b < 0 || a >= n || b >= n || a == b || used[size_t(a)] || used[size_t(b)]) return {};
        used[size_t(a)] = used[size_t(b)] = true;
    }
    if (p.pairs.empty()) return {};
    return Solver(p, limit, nodeBudget, requireFill).Run();
}

// ---- checker ---------------------------------------------------------------------------------

LevelCheck CheckLevel(const Level& level, int rows, int cols) {
    LevelCheck check;
    const int n = rows * cols;
    std::vector<int> dotAt(size_t(std::max(n, 0)), -1);
    for (size_t i = 0; i < level.dotsPairs.size(); ++i) {
        for (int cell : {level.dotsPairs[i].firstDot.index, level.dotsPairs[i].secondDot.index}) {
            if (cell < 0 || cell >= n) {
                check.dotsInside = false;
                if (check.problem.empty())
                    check.problem = "pair " + std::to_string(i + 1) + " has dot " + std::to_string(cell) +
                                    " outside the grid";
                continue;
            }
            // A cell that already has an owner is a clash even within one pair, so a pair such as
            // 3,3 is caught here as well.
            if (dotAt[size_t(cell)] != -1) {
                check.cellsDistinct = false;
                if (check.problem.empty()) check.problem = "cell " + std::to_string(cell) + " holds two dots";
            }
            dotAt[size_t(cell)] = int(i);
        }
    }
    if (level.dotsPairs.empty()) {
        check.connectable = false;
        check.problem = "no pairs";
    }
    // Stops before the searches below, which use the dots as indices and need at least one pair.
    if (!check.dotsInside || !check.cellsDistinct || level.dotsPairs.empty()) {
        check.connectable = check.connectable && check.dotsInside && check.cellsDistinct;
        return check;
    }
    // Each pair alone: a way from one dot to the other through cells without dots.
    for (size_t i = 0; i < level.dotsPairs.size(); ++i) {
        const int from = level.dotsPairs[i].firstDot.index, to = level.dotsPairs[i].secondDot.index;
        std::vector<bool> seen(size_t(n), false);
        std::deque<int> queue{from};
        seen[size_t(from)] = true;
        bool reached = false;
        while (!queue.empty() && !reached) {
            const int c = queue.front();
            queue.pop_front();
            for (int nb : DefineAdjacents(c / cols, c % cols, rows, cols)) {
                // The goal holds a dot, so it has to be recognised before the next line skips
                // cells with dots.
                if (nb == to) reached = true;
                if (seen[size_t(nb)] || dotAt[size_t(nb)] != -1) continue;
                seen[size_t(nb)] = true;
                queue.push_back(nb);
            }
        }
        if (!reached) {
            check.connectable = false;
            if (check.problem.empty()) check.problem = "pair " + std::to_string(i + 1) + " cannot be joined";
        }
    }
    if (!check.connectable) return check;
    const Puzzle puzzle = PuzzleOf(level, rows, cols);
    // Asks only for one way to join all pairs, with empty cells allowed. The search after it
    // applies the fill rule and looks for two solutions, enough to tell a unique one from several.
    const SolveResult loose = SolveFilling(puzzle, 1, 5'000'000, false);
    check.solvable = loose.solutions >= 1;
    const SolveResult r = SolveFilling(puzzle, 2);
    // Two solutions settle the question even if the budget is gone. One solution with the budget
    // used up gives fill true but unique and decided false, as a second might still exist.
    check.decided = r.exhausted || r.solutions >= 2;
    check.fill = r.solutions >= 1;
    check.unique = r.solutions == 1 && r.exhausted;
    if (check.problem.empty()) {
        if (!check.solvable)
            check.problem = "the pairs cannot all be joined at once";
        else if (!check.decided)
            check.problem = "the search ran out of budget";
        else if (r.solutions == 0)
            check.problem = "no solution fills the board";
        else if (r.solutions > 1)
            check.problem = "more than one solution fills the board";
    }
    return check;
}

CheckSummary CheckMissions(const std::vector<MissionDef>& missions) {
    CheckSummary s;
    for (const MissionDef& m : missions) {
        for (size_t i = 0; i < m.levels.size(); ++i) {
            // A level can add to several of these counts at once, since solvable, fill and unique
            // are tallied separately.
            const LevelCheck c = CheckLevel(m.levels[i], m.rows, m.cols);
            ++s.levels;
            if (c.solvable) ++s.solvable;
            if (c.fill) ++s.fill;
            if (c.unique) ++s.unique;
            if (!c.ok()) {
                ++s.bad;
                s.problems.push_back("mission " + std::to_string(m.id) + " level " + std::to_string(i + 1) +
                                     ": " + c.problem);
            }
        }
    }
    return s;
}

std::string SummaryText(const CheckSummary& s) {
    std::string out = "levels " + std::to_string(s.levels) + ", solvable " + std::to_string(s.solvable) +
                      ", unique " + std::to_string(s.unique) + ", fill " + std::to_string(s.fill) + ", bad " +
                      std::to_string(s.bad);
    for (const std::string& p : s.problems) out += "\n  " + p;
    return out;
}

// ---- generator -------------------------------------------------------------------------------

namespace {

// The SplitMix64 generator. It uses only unsigned 64-bit arithmetic, where wrap-around is well
// defined, so a seed gives the same sequence on every platform.
struct SplitMix {
    std::uint64_t s;
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing, so the state does not
    // advance.
    int Below(int n) { return n <= 0 ? 0 : int(Next() % std::uint64_t(n)); }
};

// Cuts the grid into lines: each grows from the emptiest corner of what is left, never touching
// its own earlier cells (such a line could take a shortcut, which invites second solutions).
bool Partition(int rows, int cols, int maxLen, SplitMix& rng, std::vector<std::vector<int>>& paths) {
    const int n = rows * cols;
    std::vector<int> owner(static_cast<size_t>(n), -1);
    std::vector<std::vector<int>> adj(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) adj[size_t(i)] = DefineAdjacents(i / cols, i % cols, rows, cols);
    auto freeNbs = [&](int c) {
        int k = 0;
        for (int nb : adj[size_t(c)]) k += owner[size_t(nb)] == -1;
        return k;
    };
    paths.clear();
    int left = n;
    while (left > 0) {
        // Starts at a cell with the fewest free neighbours, chosen at random among equals. Such
        // cells are the likeliest to be cut off if left for later. 99 is simply above the possible
        // maximum of 4.
        int bestScore = 99;
        std::vector<int> starts;
        for (int c = 0; c < n; ++c) {
            if (owner[size_t(c)] != -1) continue;
            const int f = freeNbs(c);
            if (f < bestScore) {
                bestScore = f;
                starts.clear();
            }
            if (f == bestScore) starts.push_back(c);
        }
        const int start = starts[size_t(rng.Below(int(starts.size())))];
        // The number is the index the line will have in `paths`, so owner values of finished lines
        // can be used to look them up.
        const int id = int(paths.size());
        std::vector<int> path{start};
        owner[size_t(start)] = id;
        --left;
        // Draws a target length from 3 to maxLen: with maxLen 10, Below(8) gives 0 to 7 and the
        // cap is 3 to 10. A line may end sooner when it has nowhere to go.
        const int cap = 3 + rng.Below(std::max(1, maxLen - 2));
        while (int(path.size()) < cap) {
            const int head = path.back();
            std::vector<int> options;
            int bestFree = 99;
            for (int nb : adj[size_t(head)]) {
                if (owner[size_t(nb)] != -1) continue;
                bool touches = false;
                for (int nn : adj[size_t(nb)])
                    if (nn != head && owner[size_t(nn)] == id) touches = true;
                if (touches) continue;
                options.push_back(nb);
                bestFree = std::min(bestFree, freeNbs(nb));
            }
            if (options.empty()) break;
            // Mostly hug the walls and the other lines; now and then strike out.
            std::vector<int> tight;
            for (int o : options)
                if (freeNbs(o) == bestFree) tight.push_back(o);
            const std::vector<int>& pick = rng.Below(4) == 0 ? options : tight;
            const int next = pick[size_t(rng.Below(int(pick.size())))];
            owner[size_t(next)] = id;
            path.push_back(next);
            --left;
        }
        if (path.size() < 3) {
            // Too short for a line of its own: join it to the end of a neighbouring line.
            bool joined = false;
            for (size_t tries = 0; tries < 2 && !joined; ++tries) {
                // Tries both ends of the stub. A neighbouring line can take it only at its own
                // first or last cell, since joining in the middle would make a fork.
                const int cell = tries == 0 ? path.front() : path.back();
                for (int nb : adj[size_t(cell)]) {
                    const int o = owner[size_t(nb)];
                    if (o == -1 || o == id) continue;
                    std::vector<int>& other = paths[size_t(o)];
                    const bool atBack = other.back() == nb, atFront = other.front() == nb;
                    if (!atBack && !atFront) continue;
                    // Keep the no-self-touch rule for the grown line.
                    std::vector<int> seg = path;
                    // Turns the stub so that the cell touching the other line comes first.
                    if (cell != seg.front()) std::reverse(seg.begin(), seg.end());
                    bool touches = false;
                    for (int s : seg)
                        for (int nn : adj[size_t(s)])
                            if (owner[size_t(nn)] == o && nn != nb) touches = true;
                    if (touches) continue;
                    if (atBack) {
                        other.insert(other.end(), seg.begin(), seg.end());
                    } else {
                        std::reverse(seg.begin(), seg.end());
                        other.insert(other.begin(), seg.begin(), seg.end());
                    }
                    // The stub's own number was never added to `paths` and goes to the next line,
                    // so its cells must be relabelled first.
                    for (int s : seg) owner[size_t(s)] = o;
                    joined = true;
                    break;
                }
            }
            // A stub that fits nowhere spoils the whole cutting; GenerateLevel then tries again
            // with the random state moved on.
            if (!joined) return false;
            continue;
        }
        paths.push_back(std::move(path));
    }
    return true;
}

}  // namespace

std::optional<Level> GenerateLevel(int rows, int cols, int minPairs, int maxPairs, std::uint64_t seed,
                                   int attempts) {
    // Multiplying by an odd constant modulo 2^64 maps different seeds to different states, and
    // seed 0 starts at 17. The generator is shared by all attempts, so each continues the
    // sequence, and the same arguments give the same level.
    SplitMix rng{seed * 0x2545F4914F6CDD1Dull + 17};
    const int n = rows * cols;
    // About twice the average line length for the fewest pairs, and at least 4: a 5x5 board with
    // minPairs 5 gives 50 / 5 = 10.
    const int maxLen = std::max(4, (2 * n) / std::max(1, minPairs));
    std::vector<std::vector<int>> paths;
    for (int a = 0; a < attempts; ++a) {
        if (!Partition(rows, cols, maxLen, rng, paths)) continue;
        if (int(paths.size()) < minPairs || int(paths.size()) > maxPairs) continue;
        Level level;
        for (const auto& path : paths) {
            Level::DotsPair pair;
            pair.firstDot.index = path.front();
            pair.secondDot.index = path.back();
            level.dotsPairs.push_back(pair);
        }
        // Pairs in reading order of their first dot, so that numbers run across the board.
        for (auto& pair : level.dotsPairs)
            if (pair.secondDot.index < pair.firstDot.index) std::swap(pair.firstDot, pair.secondDot);
        std::sort(level.dotsPairs.begin(), level.dotsPairs.end(),
                  [](const auto& x, const auto& y) { return x.firstDot.index < y.firstDot.index; });
        // The cutting is itself a solution that fills the board, so the search only has to rule
        // out a second one. A level whose search runs out of budget is dropped, because its
        // uniqueness is not proven.
        const SolveResult r = SolveFilling(PuzzleOf(level, rows, cols), 2, 400000);
        if (r.exhausted && r.solutions == 1) return level;
    }
    // Reached when no attempt gave a pair count in range and a proven unique solution; callers
    // must handle the empty result.
    return std::nullopt;
}

}  // namespace drawlines
