#pragma once
/// The engine's log: three levels, echoed to standard error and kept in memory so that tests and
/// the script driver can read back what was written.

#include <cstddef>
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

/// The in-memory sink. Every line since the last Clear(), in order.
class LogSink {
public:
    static const std::vector<LogLine>& Lines();
    /// How many lines equal `text` exactly (any level).
    static std::size_t CountOf(std::string_view text);
    /// How many lines contain `fragment`.
    static std::size_t CountContaining(std::string_view fragment, LogLevel level);
    static void Clear();
    /// Echo to standard error (on by default). Tests that expect errors turn it off.
    static void SetEcho(bool echo);
};

}  // namespace engine
