#include "engine/device/device_clock.hpp"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

struct ClockState {
    Clock::duration offset{0};
};

ClockState& State() {
    static ClockState s;
    return s;
}

}  // namespace

DeviceClock::TimePoint DeviceClock::Now() { return Clock::now() + State().offset; }

void DeviceClock::Set(TimePoint t) { State().offset = t - Clock::now(); }

void DeviceClock::Advance(double seconds) {
    State().offset += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds));
}

void DeviceClock::Reset() { State().offset = Clock::duration{0}; }

std::optional<DeviceClock::TimePoint> DeviceClock::Parse(std::string_view text) {
    int y, mo, d, h, mi, s;
    char tail;
    const std::string str(text);
    if (std::sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime normalises 31 February into March; such a date is not a date.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1) return std::nullopt;
    return Clock::from_time_t(t);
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
