#pragma once
/// The device's local clock, replaceable for tests and the script driver. It runs on with real
/// time from whatever moment it was set to.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Local time now.
    static TimePoint Now();
    /// Fixes "now" to `t`; the clock then runs on with real time.
    static void Set(TimePoint t);
    /// Moves the clock by `seconds` (may be negative).
    static void Advance(double seconds);
    /// Back to the system clock.
    static void Reset();

    /// Parses "yyyy-MM-dd HH:mm:ss" as a local time (ParseLocalTime).
    static std::optional<TimePoint> Parse(std::string_view text);
    /// Formats as "yyyy-MM-dd HH:mm:ss" in local time (FormatLocalTime).
    static std::string Format(TimePoint t);
};

}  // namespace engine
