// Frame cost of the engine core: many objects with several components, one of them running a
// routine.

#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace {

// The update does next to nothing, so what shows in the timing is the engine's cost of reaching
// it.
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// Overrides nothing, and so shows what a component without work adds to a frame.
struct Idle : engine::Component {};

struct Ticker : engine::Component {
    int ticks = 0;
    void Start() override { StartCoroutine(Loop()); }
    // Never returns: each resumption adds one tick and suspends again until the next frame.
    engine::Routine Loop() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::LogSink::SetEcho(false);
    engine::Engine eng;
    eng.RegisterScene("Bench", [] {
        for (int i = 0; i < 1000; ++i) {
            auto* o = engine::CreateObject("Object" + std::to_string(i));
            o->AddComponent<Spinner>();
            o->AddComponent<Idle>();
            o->AddComponent<Ticker>();
        }
    });
    eng.LoadSceneNow("Bench");
    // Untimed, so that starting the thousand routines does not count as frame cost.
    eng.Frame(1.0f / 60);
    for (auto _ : state) eng.Frame(1.0f / 60);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
