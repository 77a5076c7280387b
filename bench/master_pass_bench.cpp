// The master pass's full refresh on the shipped season: every tier's stored claims read and
// written, its buttons rewired and shown or hidden, the bars, badges, clock text and bank, as it
// runs whenever the pass opens from a collection, a claim or the season's end. Headless.

#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/live/master_pass.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/game_boot.hpp"

namespace {

void BM_MasterPassRefresh(benchmark::State& state) {
    engine::LogSink::SetEcho(false);
    engine::Engine eng;
    game::Boot(eng);
    eng.LoadSceneNow(game::kMainMenuScene);
    eng.Frame(1.0f / 60);
    game::MasterPass* pass = game::MasterPass::Instance();
    if (!pass) {
        state.SkipWithError("no master pass in the menu");
        return;
    }
    // Mid-season: some tiers reached and claimable.
    pass->totalCollectedSticks = 400;
    for (auto _ : state) pass->Refresh();
    state.counters["tiers"] = pass->TierCount();
}
BENCHMARK(BM_MasterPassRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
