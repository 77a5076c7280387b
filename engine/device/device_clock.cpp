#include "engine/device/device_clock.hpp"

#include "engine/core/local_time.hpp"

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
    return ParseLocalTime(text);
}

std::string DeviceClock::Format(TimePoint t) { return FormatLocalTime(t); }

}  // namespace engine
