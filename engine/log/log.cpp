#include "engine/log/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/object/static_reset.h"

namespace engine::Log {
namespace {
constexpr std::size_t kRingSize = 512;
std::mutex gMutex;  // log lines may come from the audio or ad threads
std::deque<LogLine> gRing;
bool gEcho = true;
}  // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

namespace {
std::uint64_t gCounts[3] = {0, 0, 0};  // lines written per level since the last Clear
}  // namespace

void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gMutex);
    if (gEcho) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    gRing.push_back({level, std::string(text)});
    if (gRing.size() > kRingSize) gRing.pop_front();
    ++gCounts[int(level)];
}

std::uint64_t Count(LogLevel level) {
    std::lock_guard lock(gMutex);
    return gCounts[int(level)];
}

std::vector<LogLine> Recent(std::size_t count) {
    std::lock_guard lock(gMutex);
    std::size_t n = std::min(count, gRing.size());
    return {gRing.end() - static_cast<std::ptrdiff_t>(n), gRing.end()};
}

void Clear() {
    std::lock_guard lock(gMutex);
    gRing.clear();
    for (auto& c : gCounts) c = 0;
}

void SetEcho(bool echo) {
    std::lock_guard lock(gMutex);
    gEcho = echo;
}

}  // namespace engine::Log

namespace engine {
// Last, so nothing a reset logs is left for the next test.
WT_STATIC_RESET_ORDERED(Log::Clear, 100)
}  // namespace engine
