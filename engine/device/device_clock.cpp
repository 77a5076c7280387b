#include "engine/device/device_clock.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/local_time.hpp"
#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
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
    bool followFrames = false;
    /// The engine's real (unscaled frame) time at setting, when following frames.
    double setAtFrame = 0;
};

/// The engine's frame time, or nothing when no engine runs.
std::optional<double> FrameTime() {
    if (!Engine::HasCurrent()) return std::nullopt;
    return Time::RealTime();
}

/// Each engine has its own clock, so two engines in one process can stand at different moments.
ClockState& State() {
    return EngineLocal<ClockState>();
}

// Whole seconds of the clock's range, inside the nanosecond limits.
constexpr std::int64_t kMinSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch())
        .count();
constexpr std::int64_t kMaxSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch())
        .count();

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

DeviceClock::TimePoint DeviceClock::Now() {
    const ClockState& s = State();
    if (!s.set) return Clock::now();
    Clock::duration elapsed{};
    if (s.followFrames) {
        const std::optional<double> frame = FrameTime();
        // A clock never runs backwards on its own, even when a new engine starts its time at 0.
        const double seconds = frame ? std::max(0.0, *frame - s.setAtFrame) : 0.0;
        elapsed = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    } else {
        elapsed = std::chrono::duration_cast<Clock::duration>(Steady::now() - s.setAt);
    }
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
    s.setAtFrame = FrameTime().value_or(0.0);
}

bool DeviceClock::Advance(double seconds, std::string* error) {
    if (!std::isfinite(seconds)) return Fail(error, "the clock cannot move by a non-finite time");
    const double now = std::chrono::duration<double>(Now().time_since_epoch()).count();
    const double target = now + seconds;
    // Compared in seconds and a second short of the limits, so the conversion below cannot wrap.
    if (target < static_cast<double>(kMinSeconds + 1) ||
        target > static_cast<double>(kMaxSeconds - 1)) {
        return Fail(error, "moving the clock by " + std::to_string(seconds) +
                               " seconds would leave the times it can hold (" + LocalTimeRangeText() + ")");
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

void DeviceClock::Reset() {
    const bool follow = State().followFrames;
    State() = ClockState{};
    State().followFrames = follow;
}

void DeviceClock::FollowFrameTime(bool follow) {
    ClockState& s = State();
    if (s.followFrames == follow) return;
    // Into frame time, a set clock starts again from the moment it was set to, so a headless
    // run's start-up (slow under a loaded machine) does not move it; back to real time, it
    // carries on from the moment it shows now.
    const TimePoint now = follow ? s.base : Now();
    s.followFrames = follow;
    if (s.set) Set(now);
}

std::optional<DeviceClock::TimePoint> DeviceClock::Parse(std::string_view text,
                                                         std::string* error) {
    return ParseLocalTime(text, error);
}

std::string DeviceClock::Format(TimePoint t) { return FormatLocalTime(t); }

}  // namespace engine
