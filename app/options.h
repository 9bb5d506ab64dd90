// The wildtown command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class RunMode { Windowed, Offscreen, Headless };

struct Options {
    RunMode mode = RunMode::Windowed;
    bool modeGiven = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<uint32_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> lang;
    std::optional<std::string> scene;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::optional<int> msaa;  // multisample count of the 3D frame (0 = off)
    float frameDt = 1.0f / 60.0f;
    std::optional<std::string> date;       // the local date the game sees, YYYY-MM-DD
    std::optional<std::string> adsConfig;  // a JSON file of ad settings
    std::vector<std::string> adSettings;   // key=value ad settings, after the file
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
