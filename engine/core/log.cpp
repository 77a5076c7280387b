/*
 * Writes each log line to a bounded list and a running count, and to standard error when echo is
 * on. All the free functions funnel into LogAt, and the sink's queries read the same state back.
 * That state is looked up anew on each call, so that a line lands with the engine current at that
 * moment.
 */
#include "engine/core/log.hpp"

#include "engine/core/engine_local.hpp"

#include <cstdio>
#include <functional>
#include <unordered_map>

namespace engine {
namespace {

/// One engine's log: lines, counts and whether to echo them.
struct LogState {
    std::deque<LogLine> lines;
    /// Lines seen by exact text, kept by hash so that a long run holds a number per distinct
    /// line rather than the line.
    std::unordered_map<std::size_t, std::size_t> counts;
    bool echo = true;
};

LogState& State() {
    return EngineLocal<LogState>();
}
std::deque<LogLine>& Store() {
    return State().lines;
}
std::unordered_map<std::size_t, std::size_t>& Counts() {
    return State().counts;
}
bool& Echo() {
    return State().echo;
}

std::size_t TextKey(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void LogAt(LogLevel level, std::string_view text) {
    Store().push_back({level, std::string(text)});
    // Trimming after the push keeps at most kWindow lines; the counts are not trimmed, so CountOf
    // still includes lines dropped here.
    if (Store().size() > LogSink::kWindow) Store().pop_front();
    ++Counts()[TextKey(text)];
    if (Echo()) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log(std::string_view text) { LogAt(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

const std::deque<LogLine>& LogSink::Lines() { return Store(); }

std::size_t LogSink::CountOf(std::string_view text) {
    // Uses find rather than operator[], so that asking about an unseen text adds no entry.
    const auto it = Counts().find(TextKey(text));
    return it == Counts().end() ? 0 : it->second;
}

std::size_t LogSink::CountContaining(std::string_view fragment, LogLevel level) {
    std::size_t n = 0;
    for (const auto& line : Store()) {
        // An empty fragment matches every kept line of the level.
        n += (line.level == level && line.text.find(fragment) != std::string::npos) ? 1 : 0;
    }
    return n;
}

void LogSink::Clear() {
    // Lines and counts go together; the echo switch stays as it was.
    Store().clear();
    Counts().clear();
}
void LogSink::SetEcho(bool echo) { Echo() = echo; }

}  // namespace engine
