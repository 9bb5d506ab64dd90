// Linked into every test and benchmark program: their content is the source tree's content/
// folder (the game itself finds its content at run time).
#include "engine/store/content.h"

namespace {
const bool kContentDefaultSet = (engine::Content::SetDefaultDir(WILDTOWN_SOURCE_DIR "/content"), true);
}  // namespace
