#include "engine/store/content.h"

#include "engine/object/static_reset.h"

namespace engine::Content {
namespace {
struct Dirs {
    std::string fallback;  // what a reset goes back to (tests point it at the source tree)
    std::string current;
};
Dirs& D() {
    static Dirs dirs;
    return dirs;
}
void ResetDir() { D().current = D().fallback; }
}  // namespace

WT_STATIC_RESET(ResetDir)

const std::string& Dir() { return D().current; }
void SetDir(std::string dir) { D().current = std::move(dir); }
void SetDefaultDir(std::string dir) {
    D().fallback = dir;
    D().current = std::move(dir);
}
std::string Path(std::string_view relative) {
    if (D().current.empty()) return std::string(relative);
    return D().current + "/" + std::string(relative);
}

}  // namespace engine::Content
