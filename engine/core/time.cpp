/*
 * Reads every value from the current engine's clock and keeps no time of its own, so an engine
 * must be current before any call.
 */
#include "engine/core/time.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

double Time::GameTime() { return Engine::Current().GetClock().gameTime; }
float Time::DeltaTime() {
    const auto& c = Engine::Current().GetClock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
double Time::RealTime() { return Engine::Current().GetClock().realTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().GetClock().unscaledDeltaTime; }
float Time::TimeScale() { return Engine::Current().GetClock().timeScale; }
// A negative scale is stored as 0, so -1 freezes game time rather than running it backwards.
void Time::SetTimeScale(float scale) { Engine::Current().GetClock().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return Engine::Current().GetClock().fixedDeltaTime; }
std::uint64_t Time::FrameCount() { return Engine::Current().GetClock().frameCount; }

}  // namespace engine
