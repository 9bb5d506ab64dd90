// Logging: info / warning / error lines to stderr and to an in-memory ring that the
// automation driver can read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// The newest `count` lines, oldest first.
std::vector<LogLine> Recent(std::size_t count);
void Clear();
// Lines written at `level` since the last Clear (the ring may have dropped older ones).
std::uint64_t Count(LogLevel level);
// Silences stderr (tests); the ring still records.
void SetEcho(bool echo);
const char* LevelName(LogLevel level);
}  // namespace Log

}  // namespace engine
