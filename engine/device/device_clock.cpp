#include "engine/device/device_clock.hpp"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace engine {
namespace {

using Clock = std::chrono::system_clock;
using Steady = std::chrono::steady_clock;

// A set clock keeps the moment it was set to and the steady time of setting, rather than an
// offset from the system clock: an offset to a time centuries away does not fit in 64 bits of
// nanoseconds even when the time itself does.
struct ClockState {
    bool set = false;
    Clock::time_point base{};
    Steady::time_point setAt{};
};

ClockState& State() {
    static ClockState s;
    return s;
}

// Whole seconds of the clock's range, inside the nanosecond limits.
constexpr std::int64_t kMinSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch())
        .count();
constexpr std::int64_t kMaxSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch())
        .count();

std::string RangeText() {
    return DeviceClock::Format(Clock::time_point(std::chrono::seconds(kMinSeconds))) + " to " +
           DeviceClock::Format(Clock::time_point(std::chrono::seconds(kMaxSeconds)));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

/// The number in text[pos, pos + n) when every one of those characters is a digit.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t n) {
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

DeviceClock::TimePoint DeviceClock::Now() {
    const ClockState& s = State();
    if (!s.set) return Clock::now();
    const auto elapsed = std::chrono::duration_cast<Clock::duration>(Steady::now() - s.setAt);
    Clock::rep sum = 0;
    // Saturate rather than wrap should the clock run past the end of its range.
    if (__builtin_add_overflow(s.base.time_since_epoch().count(), elapsed.count(), &sum)) {
        return Clock::time_point::max();
    }
    return Clock::time_point(Clock::duration(sum));
}

void DeviceClock::Set(TimePoint t) {
    ClockState& s = State();
    s.set = true;
    s.base = t;
    s.setAt = Steady::now();
}

bool DeviceClock::Advance(double seconds, std::string* error) {
    if (!std::isfinite(seconds)) return Fail(error, "the clock cannot move by a non-finite time");
    const double now = std::chrono::duration<double>(Now().time_since_epoch()).count();
    const double target = now + seconds;
    // Compared in seconds and a second short of the limits, so the conversion below cannot wrap.
    if (target < static_cast<double>(kMinSeconds + 1) ||
        target > static_cast<double>(kMaxSeconds - 1)) {
        return Fail(error, "moving the clock by " + std::to_string(seconds) +
                               " seconds would leave the times it can hold (" + RangeText() + ")");
    }
    if (std::fabs(seconds) < 9e9) {
        // Fits in 64 bits of nanoseconds: exact to the nanosecond, and the range check above
        // keeps the sum from wrapping.
        const auto step = static_cast<Clock::rep>(std::llround(seconds * 1e9));
        Set(Now() + Clock::duration(step));
    } else {
        Set(Clock::time_point(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(target))));
    }
    return true;
}

void DeviceClock::Reset() { State() = ClockState{}; }

std::optional<DeviceClock::TimePoint> DeviceClock::Parse(std::string_view text,
                                                         std::string* error) {
    const auto bad = [&](std::string why) -> std::optional<TimePoint> {
        Fail(error, std::move(why));
        return std::nullopt;
    };
    constexpr std::string_view kForm = "yyyy-MM-dd HH:mm:ss";
    bool formOk = text.size() == kForm.size();
    for (std::size_t i = 0; formOk && i < kForm.size(); ++i) {
        const bool digitPlace = kForm[i] != '-' && kForm[i] != ' ' && kForm[i] != ':';
        formOk = digitPlace ? (text[i] >= '0' && text[i] <= '9') : text[i] == kForm[i];
    }
    if (!formOk) return bad("not of the form \"yyyy-MM-dd HH:mm:ss\"");
    const int y = *Digits(text, 0, 4), mo = *Digits(text, 5, 2), d = *Digits(text, 8, 2);
    const int h = *Digits(text, 11, 2), mi = *Digits(text, 14, 2), s = *Digits(text, 17, 2);
    if (mo < 1 || mo > 12) return bad("month " + std::to_string(mo) + " is not 01 to 12");
    if (d < 1 || d > DaysInMonth(y, mo)) {
        return bad("day " + std::to_string(d) + " is not in that month");
    }
    if (h > 23 || mi > 59 || s > 59) return bad("the time of day is not 00:00:00 to 23:59:59");

    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    // mktime answers -1 both for an error and for the real time one second before 1970 (UTC):
    // only a field it fills in tells the two apart.
    tm.tm_wday = -1;
    const std::time_t t = std::mktime(&tm);
    if (tm.tm_wday == -1) return bad("not a local time this system can convert");
    if (static_cast<std::int64_t>(t) < kMinSeconds || static_cast<std::int64_t>(t) > kMaxSeconds) {
        return bad("outside the times the clock can hold (" + RangeText() + ")");
    }
    return Clock::time_point(std::chrono::seconds(t));
}

std::string DeviceClock::Format(TimePoint t) {
    const std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace engine
