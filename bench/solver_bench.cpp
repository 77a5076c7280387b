// The level solver over every shipped layout, the way `plankfall-levels stats` runs it: the
// whole set is one iteration, so its time is the figure for the designers' check.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_solver.hpp"

namespace {

void BM_SolveEveryLayout(benchmark::State& state) {
    engine::LogSink::SetEcho(false);
    engine::Engine eng;
    // A failed boot leaves no content to build boards from: say so rather than run on it.
    if (const game::BootResult boot = game::Boot(eng); !boot.ok) {
        state.SkipWithError("the game did not boot (content or save folder)");
        return;
    }
    std::string error;
    const auto levels = game::LoadGameplayContent(game::GameContent::Folder(), error);
    if (!levels) {
        state.SkipWithError(error.c_str());
        return;
    }
    int solved = 0, layouts = 0, moves = 0;
    double simulated = 0;
    for (auto _ : state) {
        solved = layouts = moves = 0;
        simulated = 0;
        for (int i = 0; i < static_cast<int>(levels->size()); ++i) {
            for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
                const game::SolveResult r = game::SolvePart(eng, i, part, {});
                ++layouts;
                solved += r.found ? 1 : 0;
                moves += r.movesSimulated;
                simulated += r.simulatedSeconds;
            }
        }
    }
    state.counters["layouts"] = layouts;
    state.counters["solved"] = solved;
    state.counters["moves_simulated"] = moves;
    state.counters["winning_game_seconds"] = simulated;
}
BENCHMARK(BM_SolveEveryLayout)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
