#include "engine/time/application.h"

#include "engine/object/static_reset.h"
#include "engine/text/system_language.h"

namespace engine {
std::string Application::systemLanguage() { return SystemLanguageName(); }
}  // namespace engine

namespace engine {
namespace {
void ResetApplication() { Application::isQuitting = false; }
}  // namespace
WT_STATIC_RESET(ResetApplication)
}  // namespace engine
