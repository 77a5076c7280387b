// The window's own cost once level 1 is up and nothing moves: the player is thinking, and every
// frame still polls, runs the engine and presents. Measured as the whole process's CPU time per
// frame (drawing threads included), in a real window (the current display, else SDL's offscreen
// driver).

#include <benchmark/benchmark.h>

#include <cstdlib>

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/headless/headless_backend.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/gameplay_scene.hpp"

namespace {

void BM_IdleFrameCpu(benchmark::State& state) {
    engine::LogSink::SetEcho(false);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    engine::Engine eng;
    if (!game::Boot(eng).ok) {
        state.SkipWithError("the game did not boot");
        return;
    }
    game::GameManager::SetNormalLevelNumber(0);
    game::GameManager::Instance().currentLeveltype = game::LevelType::Normal;
    eng.LoadSceneNow(game::kGameplayScene);
    engine::SdlBackend window(eng);
    if (!window.Open()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    // Past the level's opening: its panels have come in and its planks have settled.
    for (int i = 0; i < 300; ++i) window.StepFrame(engine::HeadlessBackend::kFrameSeconds);
    for (auto _ : state) window.StepFrame(engine::HeadlessBackend::kFrameSeconds);
}
BENCHMARK(BM_IdleFrameCpu)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
