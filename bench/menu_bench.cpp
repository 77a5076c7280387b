// The main menu's costs on the shipped content: building the scene (its objects, its creation
// steps and its first frame, where the menu's start runs), and one frame of the menu as it
// stands afterwards, logic and UI, headless.

#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/game_boot.hpp"

namespace {

struct Bench {
    engine::Engine eng;
    Bench() {
        engine::LogSink::SetEcho(false);
        game::Boot(eng);
    }
};

void BM_MenuSceneLoad(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.eng.LoadSceneNow("Empty");
        b.eng.Frame(1.0f / 60);
        state.ResumeTiming();
        b.eng.LoadSceneNow(game::kMainMenuScene);
        b.eng.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    Bench b;
    b.eng.LoadSceneNow(game::kMainMenuScene);
    engine::HeadlessBackend backend(b.eng);
    // Past the menu's own half-second waits, so the frames measured are the steady ones.
    for (int i = 0; i < 60; ++i) backend.StepFrame();
    for (auto _ : state) backend.StepFrame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
