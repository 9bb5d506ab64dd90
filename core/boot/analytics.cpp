#include "core/boot/analytics.h"

#include "engine/log/log.h"
#include "engine/object/static_reset.h"

namespace core {
namespace {
const char* LevelName(Analytics::LogLevel level) {
    switch (level) {
        case Analytics::LogLevel::Verbose:
            return "verbose";
        case Analytics::LogLevel::Debug:
            return "debug";
        case Analytics::LogLevel::Info:
            return "info";
        case Analytics::LogLevel::Warning:
            return "warning";
        case Analytics::LogLevel::Error:
            return "error";
    }
    return "info";
}
}  // namespace

void Analytics::SetLogLevel(LogLevel level) { level_ = level; }

void Analytics::Start(std::string_view apiKey) {
    started_ = true;
    ++startCount_;
    apiKey_ = std::string(apiKey);
    engine::Log::Info(std::string("Analytics: tracking started (key ") +
                      (apiKey_.empty() ? std::string("none") : "\"" + apiKey_ + "\"") + ", log level " +
                      LevelName(level_) + ")");
}

void Analytics::Reset() {
    started_ = false;
    startCount_ = 0;
    apiKey_.clear();
    level_ = LogLevel::Info;
}

}  // namespace core

namespace core {
WT_STATIC_RESET(Analytics::Reset)
}  // namespace core
