#include "engine/store/content.h"

#include "engine/object/static_reset.h"

#ifndef WILDTOWN_SOURCE_DIR
#define WILDTOWN_SOURCE_DIR "."
#endif

namespace engine::Content {
namespace {
const char* const kSourceContent = WILDTOWN_SOURCE_DIR "/content";
std::string& DirRef() {
    static std::string dir = kSourceContent;
    return dir;
}
void ResetDir() { DirRef() = kSourceContent; }
}  // namespace

WT_STATIC_RESET(ResetDir)

const std::string& Dir() { return DirRef(); }
void SetDir(std::string dir) { DirRef() = std::move(dir); }
std::string Path(std::string_view relative) { return DirRef() + "/" + std::string(relative); }

}  // namespace engine::Content
