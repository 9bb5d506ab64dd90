// The solver, the level checker over every shipped level, the generator and the content file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/store/content.h"
#include "minigames/drawlines/level_rules.h"
#include "minigames/drawlines/missions.h"

namespace {

using namespace drawlines;

// Fills in only the dot indexes; the other fields keep their defaults. Cells count from 0 along
// the rows, so on a grid 3 wide {3, 5} is the two ends of the middle row.
Level Make(std::initializer_list<std::pair<int, int>> pairs) {
    Level l;
    for (auto [a, b] : pairs) {
        Level::DotsPair p;
        p.firstDot.index = a;
        p.secondDot.index = b;
        l.dotsPairs.push_back(p);
    }
    return l;
}

// A plain exhaustive count, written apart from the solver: lines in pair order, each grown from
// its first dot through free cells until it enters its second; a leaf counts when every cell is
// used. No pruning, so only for small grids.
int BruteForceCount(const Puzzle& p) {
    const int n = p.rows * p.cols;
    // -1 marks a free cell, any other value the pair that holds it. Both dots of every pair are
    // marked before the search, so no line can run through another pair's dot or back over its own
    // start.
    std::vector<int> owner(size_t(n), -1);
    for (size_t i = 0; i < p.pairs.size(); ++i)
        owner[size_t(p.pairs[i].first)] = owner[size_t(p.pairs[i].second)] = int(i);
    int count = 0;
    // On a 2 x 2 grid with the pair {0, 1}, used starts at 2. Stepping 0 to 1 at once ends with 2
    // of 4 cells and doesn't count; 0, 2, 3, 1 raises used to 4 and counts once.
    std::function<void(size_t, int, int)> grow = [&](size_t pair, int head, int used) {
        if (pair == p.pairs.size()) {
            count += used == n;
            return;
        }
        for (int nb : DefineAdjacents(head / p.cols, head % p.cols, p.rows, p.cols)) {
            // This test must come before the free-cell test: the second dot already has an owner
            // and would be turned away there. Entering it leaves used alone, since the starting
            // value includes both dots.
            if (nb == p.pairs[pair].second) {
                if (pair + 1 < p.pairs.size())
                    grow(pair + 1, p.pairs[pair + 1].first, used);
                else
                    count += used == n;
            } else if (owner[size_t(nb)] == -1) {
                // Take the cell, explore everything beyond it, then free it again, so that the
                // next neighbour starts from the same grid.
                owner[size_t(nb)] = int(pair);
                grow(pair, nb, used + 1);
                owner[size_t(nb)] = -1;
            }
        }
    };
    // Reads the first pair without a check, so the puzzle must have at least one.
    grow(0, p.pairs[0].first, int(2 * p.pairs.size()));
    return count;
}

// A parse error is recorded without stopping the test, so callers check the list's size before
// they index it.
std::vector<MissionDef> Shipped() {
    std::ifstream in(engine::Content::Path(LevelContent::kFile));
    std::stringstream text;
    text << in.rdbuf();
    ContentResult r = ParseMissions(text.str());
    EXPECT_EQ(r.error, "");
    return r.missions;
}

TEST(SolverTest, CountsFillingSolutionsExactly) {
    // 2 x 2, one pair on adjacent cells: the only filling way goes round the other two.
    EXPECT_EQ(SolveFilling(PuzzleOf(Make({{0, 1}}), 2, 2)).solutions, 1);
    // 3 x 3 corner to corner: several Hamiltonian paths.
    EXPECT_EQ(SolveFilling(PuzzleOf(Make({{0, 8}}), 3, 3), 100).solutions,
              BruteForceCount(PuzzleOf(Make({{0, 8}}), 3, 3)));
    // 3 x 3 corner to the next corner: no path fills all nine cells (colour parity).
    EXPECT_EQ(SolveFilling(PuzzleOf(Make({{0, 1}}), 3, 3)).solutions, 0);
    // Without the fill rule that pair is simply joined.
    EXPECT_EQ(SolveFilling(PuzzleOf(Make({{0, 1}}), 3, 3), 1, 100000, false).solutions, 1);
    // path is indexed by pair, so path[1] is the middle row's line. Each row is one pair's
    // straight line; cell 0, for instance, can only go to 1, because its other neighbour, 3, is a
    // dot.
    const SolveResult r = SolveFilling(PuzzleOf(Make({{0, 2}, {3, 5}, {6, 8}}), 3, 3));
    EXPECT_EQ(r.solutions, 1);
    EXPECT_EQ(r.path[1], (std::vector<int>{3, 4, 5}));
}

TEST(SolverTest, AgreesWithABruteForceCountOnGeneratedAndShippedSmallLevels) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // Any partition, unique or not: the generator's first try, checked both ways.
        for (int side : {4, 5}) {
            // The last argument cycles through 2, 3, 1 as the seed grows. A seed that yields no
            // level is skipped, not failed.
            auto level = GenerateLevel(side, side, 3, 6, seed, 1 + int(seed % 3));
            if (!level) continue;
            const Puzzle p = PuzzleOf(*level, side, side);
            EXPECT_EQ(SolveFilling(p, 1000).solutions, BruteForceCount(p)) << "seed " << seed;
        }
    }
    const std::vector<MissionDef> missions = Shipped();
    ASSERT_FALSE(missions.empty());
    // Only the first mission's 5 x 5 boards are counted this way, as the search without pruning
    // grows too slow on larger ones.
    for (const Level& l : missions[0].levels) EXPECT_EQ(BruteForceCount(PuzzleOf(l, 5, 5)), 1);
}

TEST(CheckerTest, EveryShippedLevelIsSoundAndUnique) {
    const std::vector<MissionDef> missions = Shipped();
    ASSERT_GE(missions.size(), 4u);
    // Starting from 4 makes 5 the smallest side the first mission may have; each later one must be
    // strictly larger than the one before.
    int side = 4;
    for (const MissionDef& m : missions) {
        EXPECT_GE(m.levels.size(), 20u) << "mission " << m.id;
        EXPECT_GT(m.rows, side) << "grids grow mission by mission";
        side = m.rows;
        EXPECT_EQ(m.rows, m.cols);
        for (const Level& l : m.levels) EXPECT_LE(l.dotsPairs.size(), 10u) << "the colour table holds ten";
    }
    const CheckSummary s = CheckMissions(missions);
    EXPECT_EQ(s.bad, 0) << SummaryText(s);
    EXPECT_EQ(s.unique, s.levels);
    EXPECT_EQ(s.fill, s.levels);
}

TEST(CheckerTest, FindsEveryKindOfBadLevel) {
    struct Case {
        const char* what;
        Level level;
        // A pointer to member lets one loop test a different flag for each row of the table.
        bool LevelCheck::*flag;
    };
    // On 5 x 5 the cells run from 0 to 24, so 25 is the first one outside. In "no fill", 0 can
    // only step straight to 1, which leaves seven cells for the line from 2 to 3; those two differ
    // in chessboard colour, so a path between them always has an even number of cells.
    const Case cases[] = {
        {"dot outside", Make({{0, 25}}), &LevelCheck::dotsInside},
        {"negative dot", Make({{-1, 3}}), &LevelCheck::dotsInside},
        {"shared cell", Make({{0, 4}, {4, 24}}), &LevelCheck::cellsDistinct},
        {"walled in", Make({{0, 24}, {1, 3}, {5, 7}}), &LevelCheck::connectable},  // 0 boxed by 1 and 5
        {"no fill", Make({{0, 1}, {2, 3}}), &LevelCheck::fill},                    // 3 x 3 below
        {"not unique", Make({{0, 8}}), &LevelCheck::unique},
    };
    for (const Case& c : cases) {
        // The last two cases are meant for 3 x 3. The names are compared as std::string because
        // comparing the char pointers would compare addresses.
        const bool small = std::string(c.what) == "no fill" || std::string(c.what) == "not unique";
        const LevelCheck check = CheckLevel(c.level, small ? 3 : 5, small ? 3 : 5);
        EXPECT_FALSE(check.*(c.flag)) << c.what;
        EXPECT_FALSE(check.ok()) << c.what;
        EXPECT_FALSE(check.problem.empty()) << c.what;
        const CheckSummary s =
            CheckMissions({MissionDef{1, "", small ? 3 : 5, small ? 3 : 5, {}, {c.level}}});
        EXPECT_EQ(s.bad, 1) << c.what;
    }
    // The counterpart to the table: a checker that refused everything would pass the loop above
    // but fail here.
    EXPECT_TRUE(CheckLevel(Make({{0, 2}, {3, 5}, {6, 8}}), 3, 3).ok());
}

TEST(GeneratorTest, SameSeedSameLevelAndAlwaysUnique) {
    const auto a = GenerateLevel(6, 6, 5, 6, 42), b = GenerateLevel(6, 6, 5, 6, 42);
    // Both results must hold a level, and both levels the same number of pairs, before the loop
    // may index them side by side.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->dotsPairs.size(), b->dotsPairs.size());
    for (size_t i = 0; i < a->dotsPairs.size(); ++i)
        EXPECT_EQ(a->dotsPairs[i].secondDot.index, b->dotsPairs[i].secondDot.index);
    EXPECT_TRUE(CheckLevel(*a, 6, 6).ok());
}

TEST(ContentTest, RoundTripsAndRefusesBrokenFiles) {
    std::vector<MissionDef> in = {
        MissionDef{7, "Tiny", 3, 3, {0.5f, 0.25f, 1.0f, 1.0f}, {Make({{0, 2}, {3, 5}, {6, 8}})}}};
    const ContentResult back = ParseMissions(WriteMissions(in));
    ASSERT_EQ(back.error, "");
    ASSERT_EQ(back.missions.size(), 1u);
    EXPECT_EQ(back.missions[0].id, 7);
    EXPECT_EQ(back.missions[0].title, "Tiny");
    EXPECT_EQ(back.missions[0].levels[0].dotsPairs[1].secondDot.index, 5);
    // The colour needn't come back exact: 0.251 would pass.
    EXPECT_NEAR(back.missions[0].color.g, 0.25f, 0.01f);
    // In order: no text, a wrong root, another version, no missions, a grid of 99 rows, and a pair
    // with a single dot.
    for (const char* bad :
         {"", "[]", "{\"version\":2,\"missions\":[]}", "{\"version\":1}",
          "{\"version\":1,\"missions\":[{\"id\":1,\"rows\":99,\"cols\":5,\"levels\":[]}]}",
          "{\"version\":1,\"missions\":[{\"id\":1,\"rows\":5,\"cols\":5,\"levels\":[[[1]]]}]}"}) {
        EXPECT_NE(ParseMissions(bad).error, "") << bad;
    }
}

}  // namespace
