#pragma once
/// The device's local clock, replaceable for tests and the script driver. It runs on with real
/// time from whatever moment it was set to; in a headless run it runs on with the engine's frame
/// time instead, so a script or test plays the same whatever the machine's load. Each engine has
/// its own clock (see engine/core/engine_local.hpp).
///
/// Every date the program reads or writes goes through Parse() and Format(): one fixed form,
/// local time "yyyy-MM-dd HH:mm:ss". The clock holds times from 1677-09-21 to 2262-04-11 (UTC;
/// nanoseconds in 64 bits); Parse, Set and Advance refuse anything outside, with a reason.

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
    /// Moves the clock by `seconds` (may be negative). Refuses, leaving the clock as it was, a
    /// move that is not finite or would leave the clock's range; `error` then says why.
    static bool Advance(double seconds, std::string* error = nullptr);
    /// Back to the system clock.
    static void Reset();
    /// A set clock runs on with the current engine's frame time (fixed frames when headless)
    /// instead of real time. The headless backend turns this on.
    static void FollowFrameTime(bool follow);

    /// Parses exactly "yyyy-MM-dd HH:mm:ss" (every field with all its digits, one space) as a
    /// local time. On failure `error`, when given, says what is wrong: the form, a field out of
    /// range, a day the month does not have, or a time outside the clock's range.
    static std::optional<TimePoint> Parse(std::string_view text, std::string* error = nullptr);
    /// Formats as "yyyy-MM-dd HH:mm:ss" in local time.
    static std::string Format(TimePoint t);
};

}  // namespace engine
