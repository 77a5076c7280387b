#pragma once
/// The one fixed form every stored date and every date on the command line uses: local time
/// "yyyy-MM-dd HH:mm:ss".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Parses "yyyy-MM-dd HH:mm:ss" as a local time; nullopt for anything else or a day that does
/// not exist (31 February).
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(std::string_view text);
/// Formats as "yyyy-MM-dd HH:mm:ss" in local time.
std::string FormatLocalTime(std::chrono::system_clock::time_point t);

}  // namespace engine
