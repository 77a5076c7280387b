// The trophy league's standings on the shipped content: building the league's object and filling
// its list on joining, and one frame of the open standings (a hundred rows) while the list
// scrolls, logic, layout and UI, headless.

#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/live/players_manager.hpp"
#include "game/live/trophy_league.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/trophy_league_builder.hpp"

namespace {

struct Bench {
    engine::Engine eng;
    Bench() {
        engine::LogSink::SetEcho(false);
        game::Boot(eng);
        engine::Prefs().DeleteAll();
    }
};

void BM_LeaguePanelBuild(benchmark::State& state) {
    Bench b;
    b.eng.LoadSceneNow("Empty");
    for (auto _ : state) {
        game::TrophyLeague* league = game::BuildTrophyLeague();
        league->FirstTimeLeagueStart();
        state.PauseTiming();
        engine::Prefs().DeleteAll();
        engine::Destroy(league->Owner());
        b.eng.Frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaguePanelBuild)->Unit(benchmark::kMillisecond);

void BM_LeagueListFrame(benchmark::State& state) {
    Bench b;
    b.eng.LoadSceneNow(game::kMainMenuScene);
    engine::HeadlessBackend backend(b.eng);
    for (int i = 0; i < 30; ++i) backend.StepFrame();
    game::TrophyLeague* league = game::TrophyLeague::Instance();
    league->FirstTimeLeagueStart();
    // Past the snap to the player, so what is measured is the list moving under the finger.
    for (int i = 0; i < 120; ++i) backend.StepFrame();
    float direction = 1;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 120 == 0) direction = -direction;
        league->scrollRect->SetVelocity({0, 3000 * direction});
        backend.StepFrame();
    }
}
BENCHMARK(BM_LeagueListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
