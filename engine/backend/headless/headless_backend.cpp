#include "engine/backend/headless/headless_backend.hpp"

#include <chrono>
#include <thread>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/device/device_clock.hpp"

namespace engine {

HeadlessBackend::HeadlessBackend(Engine& engine) : m_engine(engine) {
    DeviceClock::FollowFrameTime(true);
}

void HeadlessBackend::StepFrame() {
    m_engine.Frame(kFrameSeconds);
    // No sound card: the mixer still runs, so sounds end and are recorded as a player would hear.
    Audio().MixHeadless(kFrameSeconds);
}

void HeadlessBackend::RunUntilQuit() {
    using namespace std::chrono;
    auto next = steady_clock::now();
    while (!m_engine.QuitRequested()) {
        StepFrame();
        next += duration_cast<steady_clock::duration>(duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(next);
    }
}

}  // namespace engine
