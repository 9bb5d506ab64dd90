#include "app/content_search.h"

#include <filesystem>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

bool IsContentDir(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / "localization.csv", ec);
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

ContentSearch FindContent(const std::optional<std::string>& explicitDir, const char* envDir,
                          const std::string& exeDir, const std::string& installDir) {
    ContentSearch r;
    // A folder the user names is the one to use: if it is no content folder, say so rather than
    // quietly reading another.
    if (explicitDir) {
        r.tried.push_back(*explicitDir);
        if (IsContentDir(*explicitDir))
            r.found = *explicitDir;
        else
            r.error = "--content-dir '" + *explicitDir + "' holds no localization.csv";
        return r;
    }
    if (envDir && *envDir) {
        r.tried.push_back(envDir);
        if (IsContentDir(envDir))
            r.found = envDir;
        else
            r.error = "$WILDTOWN_CONTENT '" + std::string(envDir) + "' holds no localization.csv";
        return r;
    }
    std::vector<std::string> candidates;
    if (!exeDir.empty()) {
        candidates.push_back((fs::path(exeDir) / "content").string());
        candidates.push_back((fs::path(exeDir) / ".." / "share" / "wildtown" / "content").lexically_normal().string());
    }
    if (!installDir.empty()) candidates.push_back(installDir);
    for (const std::string& c : candidates) {
        r.tried.push_back(c);
        if (IsContentDir(c)) {
            r.found = c;
            return r;
        }
    }
    r.error = "no content folder found (tried:";
    for (const std::string& t : r.tried) r.error += " " + t;
    r.error += "); give one with --content-dir DIR or $WILDTOWN_CONTENT";
    return r;
}

}  // namespace app
