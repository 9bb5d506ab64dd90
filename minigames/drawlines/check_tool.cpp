/*
 * Either writes a new missions file or checks an existing one, and reports through the exit code.
 * Generation collects distinct levels for each plan and writes them all at the end. Checking
 * parses the whole file first and stops at a parse error, then prints a summary for each mission
 * and one for the full set.
 */
#include "minigames/drawlines/check_tool.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/content.h"
#include "minigames/drawlines/level_rules.h"
#include "minigames/drawlines/missions.h"

namespace drawlines {

namespace {

// The shipped missions: rising grid sizes, 24 levels each, the pair counts rising with the grid.
struct Plan {
    int id, side, minPairs, maxPairs;
    const char* color;
};
constexpr Plan kPlans[] = {
    {1, 5, 4, 5, "#8CC63F"}, {2, 6, 5, 6, "#5B8DEF"}, {3, 7, 6, 8, "#F0AD4E"}, {4, 8, 7, 9, "#D9534F"}};
constexpr int kLevelsPerMission = 24;

// Skips the leading '#' and splits six hex digits into channels from 0 to 1: "#8CC63F" gives 140,
// 198 and 63, each over 255. Alpha is 1.
glm::vec4 Hex(const char* s) {
    unsigned v = std::stoul(std::string(s + 1), nullptr, 16);
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f,
            1.0f};
}

int Generate(const char* path) {
    std::vector<MissionDef> missions;
    for (const Plan& plan : kPlans) {
        MissionDef m;
        m.id = plan.id;
        m.rows = m.cols = plan.side;
        m.title = std::to_string(plan.side) + "x" + std::to_string(plan.side);
        m.color = Hex(plan.color);
        // Fixed starting seeds make the sequence of attempts the same on every run; mission 1
        // begins with 100001.
        std::uint64_t seed = std::uint64_t(plan.id) * 100000;
        while (int(m.levels.size()) < kLevelsPerMission) {
            // Easier first: the pair count climbs through the mission.
            const int progress =
                int(m.levels.size()) * (plan.maxPairs - plan.minPairs + 1) / kLevelsPerMission;
            const int pairs = plan.minPairs + progress;
            // The seed advances on every attempt, so a failed or repeated level is followed by a
            // different try.
            auto level = GenerateLevel(plan.side, plan.side, pairs, pairs, ++seed);
            if (!level) continue;
            bool repeat = false;
            for (const Level& l : m.levels) {
                bool same = l.dotsPairs.size() == level->dotsPairs.size();
                for (size_t i = 0; same && i < l.dotsPairs.size(); ++i)
                    same = l.dotsPairs[i].firstDot.index == level->dotsPairs[i].firstDot.index &&
                           l.dotsPairs[i].secondDot.index == level->dotsPairs[i].secondDot.index;
                repeat = repeat || same;
            }
            if (!repeat) m.levels.push_back(*level);
        }
        missions.push_back(std::move(m));
    }
    std::ofstream out(path, std::ios::binary);
    out << WriteMissions(missions);
    // A file that could not be opened also ends here, because the stream stays in its failed
    // state.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("wrote %s\n", path);
    return 0;
}

}  // namespace

int RunCheckTool(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--generate") return Generate(argv[2]);
    const std::string path = argc >= 2 ? argv[1] : engine::Content::Path(LevelContent::kFile);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const ContentResult r = ParseMissions(text.str());
    if (!r.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), r.error.c_str());
        return 1;
    }
    for (const MissionDef& m : r.missions) {
        const CheckSummary s = CheckMissions({m});
        std::printf("mission %d (%dx%d): %s\n", m.id, m.rows, m.cols, SummaryText(s).c_str());
    }
    const CheckSummary all = CheckMissions(r.missions);
    std::printf("all: %s\n", SummaryText(all).c_str());
    // A file without levels fails too, although it has no bad ones.
    return all.bad == 0 && all.levels > 0 ? 0 : 1;
}

}  // namespace drawlines
