#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {
namespace {

std::vector<LogLine>& Store() {
    static std::vector<LogLine> lines;
    return lines;
}

bool& Echo() {
    static bool echo = true;
    return echo;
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
    if (Echo()) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log(std::string_view text) { LogAt(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

const std::vector<LogLine>& LogSink::Lines() { return Store(); }

std::size_t LogSink::CountOf(std::string_view text) {
    std::size_t n = 0;
    for (const auto& line : Store()) n += line.text == text ? 1 : 0;
    return n;
}

std::size_t LogSink::CountContaining(std::string_view fragment, LogLevel level) {
    std::size_t n = 0;
    for (const auto& line : Store()) {
        n += (line.level == level && line.text.find(fragment) != std::string::npos) ? 1 : 0;
    }
    return n;
}

void LogSink::Clear() { Store().clear(); }
void LogSink::SetEcho(bool echo) { Echo() = echo; }

}  // namespace engine
