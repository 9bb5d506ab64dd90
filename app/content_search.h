// Where the game's content folder is: the first of --content-dir, $WILDTOWN_CONTENT, content/
// beside the binary, <binary>/../share/wildtown/content and the install prefix's share folder
// that holds the text table. Never a path into the source tree.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct ContentSearch {
    std::optional<std::string> found;
    std::vector<std::string> tried;  // in order, for the error message
    std::string error;               // set when an explicitly named folder is not a content folder
};

// `explicitDir` is --content-dir; `envDir` is $WILDTOWN_CONTENT; `exeDir` the binary's folder;
// `installDir` the folder compiled in as the install prefix's content folder (may be empty).
ContentSearch FindContent(const std::optional<std::string>& explicitDir, const char* envDir,
                          const std::string& exeDir, const std::string& installDir);

// True when `dir` holds the text table (content/localization.csv).
bool IsContentDir(const std::string& dir);

// The folder of the running binary ("" when it cannot be told).
std::string ExecutableDir();

}  // namespace app
