// drawlines_check: proves every shipped draw-lines level sound (see check_tool.h). With no file
// named it reads the game's content folder, found as the game finds it.
#include <cstdlib>

#include "app/content_search.h"
#include "engine/store/content.h"
#include "minigames/drawlines/check_tool.h"

int main(int argc, char** argv) {
    app::ContentSearch content = app::FindContent(std::nullopt, std::getenv("WILDTOWN_CONTENT"),
                                                  app::ExecutableDir(), "");
    if (content.found) engine::Content::SetDefaultDir(*content.found);
    return drawlines::RunCheckTool(argc, argv);
}
