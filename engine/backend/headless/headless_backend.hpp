#pragma once
/// The headless backend: no window and no sound card; fixed frames of 1/60 s, so that every run
/// with the same script, seed and clock is identical.

namespace engine {

class Engine;

class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    /// Also makes a set device clock run on with the frames, so a headless run plays the same
    /// whatever the machine's load.
    explicit HeadlessBackend(Engine& engine);
    void StepFrame();
    /// Runs frames at real-time pace until the engine is asked to quit.
    void RunUntilQuit();

private:
    Engine& m_engine;
};

}  // namespace engine
