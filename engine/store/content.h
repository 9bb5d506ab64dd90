// Where the game's content files (texts, level data) are read from. The app sets the folder at
// start-up from its search (--content-dir, $WILDTOWN_CONTENT, beside the binary, the install
// prefix); test and benchmark programs set their default to the source tree's content/ folder.
#pragma once

#include <string>
#include <string_view>

namespace engine::Content {

const std::string& Dir();
void SetDir(std::string dir);
// The folder a static reset goes back to (and the current one).
void SetDefaultDir(std::string dir);
// Dir() + "/" + relative.
std::string Path(std::string_view relative);

}  // namespace engine::Content
