#pragma once
/// The engine's log: three levels, echoed to standard error and kept in memory so that tests and
/// the script driver can read back what was written. Each engine keeps its own lines, counts and
/// echo switch (on when it starts); lines written while no engine is alive go to one kept for
/// the process.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Ordinary line.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);

/// The in-memory sink: the latest kWindow lines since the last Clear(), in order, so that hours
/// of play do not keep every line; counts of exact texts cover every line since the Clear().
class LogSink {
public:
    static constexpr std::size_t kWindow = 1000;
    static const std::deque<LogLine>& Lines();
    /// How many lines since the last Clear() equal `text` exactly (any level).
    static std::size_t CountOf(std::string_view text);
    /// How many of the kept lines contain `fragment`.
    static std::size_t CountContaining(std::string_view fragment, LogLevel level);
    static void Clear();
    /// Echo to standard error (on by default, for each new engine). Tests that expect errors turn
    /// it off.
    static void SetEcho(bool echo);
};

}  // namespace engine
