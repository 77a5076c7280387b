#pragma once
/// The one fixed form every stored date and every date on the command line uses: local time
/// "yyyy-MM-dd HH:mm:ss".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Parses exactly "yyyy-MM-dd HH:mm:ss" (every field with all its digits, one space) as a local
/// time. On failure `error`, when given, says what is wrong: the form, a field out of range, a day
/// the month does not have, or a time outside 1677-09-21 to 2262-04-11 (nanoseconds in 64 bits).
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(std::string_view text,
                                                                    std::string* error = nullptr);
/// Formats as "yyyy-MM-dd HH:mm:ss" in local time.
std::string FormatLocalTime(std::chrono::system_clock::time_point t);
/// The clock's whole range as text, "1677-09-21 … to 2262-04-11 …", for messages.
std::string LocalTimeRangeText();

}  // namespace engine
