#include "engine/backend/headless/headless_backend.hpp"

#include <chrono>
#include <thread>

#include "engine/core/engine.hpp"

namespace engine {

void HeadlessBackend::StepFrame() { m_engine.Frame(kFrameSeconds); }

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
