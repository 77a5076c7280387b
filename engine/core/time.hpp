#pragma once
/// The clocks of the current engine. Game time follows the time scale (0 freezes game time,
/// game-time waits, ticks and physics); real time does not. All values in seconds.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Game time at the start of this frame.
    static double GameTime();
    /// Game seconds this frame took (the fixed step while inside a fixed step).
    static float DeltaTime();
    /// Real seconds since the engine started.
    static double RealTime();
    /// Real seconds this frame took.
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Game seconds of one physics step (0.02).
    static float FixedDeltaTime();
    static std::uint64_t FrameCount();
};

}  // namespace engine
