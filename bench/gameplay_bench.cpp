// The puzzle's costs on the largest shipped layout: one gameplay frame, the wiring pass, and one
// undo snapshot on every recorder.

#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/level_references_setter.hpp"
#include "game/puzzle/state_recoder.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/puzzle_scene.hpp"

namespace {

/// The shipped layout with the most planks: (level index, hard?).
std::pair<int, bool> LargestLayout(const std::vector<game::LevelContent>& levels) {
    // Only a strictly larger count replaces the best, so on a tie the earlier level wins, and
    // within one level the normal layout wins over the hard one.
    std::pair<int, bool> best{0, false};
    std::size_t most = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (bool hard : {false, true}) {
            const auto& l = hard ? levels[i].hardLayout : levels[i].normalLayout;
            if (l.planks.size() > most) {
                most = l.planks.size();
                best = {static_cast<int>(i), hard};
            }
        }
    }
    return best;
}

// Boots the game and keeps its own copy of the shipped levels. Boot comes first, because the
// content folder is asked for only after it.
struct Bench {
    engine::Engine eng;
    std::vector<game::LevelContent> levels;
    std::pair<int, bool> largest;
    Bench() {
        engine::LogSink::SetEcho(false);
        game::Boot(eng);
        std::string error;
        levels = *game::LoadGameplayContent(game::GameContent::Folder(), error);
        largest = LargestLayout(levels);
    }
    // Number and type together name the layout, so both are set before the scene loads. The three
    // frames afterwards let the first-frame wiring finish before a caller starts measuring.
    void LoadLargest() {
        game::GameManager::SetNormalLevelNumber(largest.first);
        game::GameManager::Instance().currentLeveltype =
            largest.second ? game::LevelType::HardChallange : game::LevelType::Normal;
        eng.LoadSceneNow(game::kGameplayScene);
        for (int i = 0; i < 3; ++i) eng.Frame(1.0f / 60);
    }
};

void BM_GameplayFrame(benchmark::State& state) {
    Bench b;
    b.LoadLargest();
    engine::HeadlessBackend backend(b.eng);
    for (auto _ : state) backend.StepFrame();
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond);

// Times a single call of the setter's Start on a freshly built scene. Wiring changes the scene it
// runs on, so each iteration builds a new one with the clock stopped.
void BM_LayoutWiring(benchmark::State& state) {
    Bench b;
    // Refers into b.levels, which outlives the loop, so the scene function below can capture it by
    // reference and build from it at every load.
    const auto& content = b.largest.second ? b.levels[b.largest.first].hardLayout
                                           : b.levels[b.largest.first].normalLayout;
    for (auto _ : state) {
        state.PauseTiming();
        b.eng.RegisterScene("Wiring", [&] {
            auto* registry = engine::CreateObject("ReferenceManager")->AddComponent<game::ReferenceManager>();
            auto* lm = engine::CreateObject("LevelManager")->AddComponent<game::LevelManager>();
            lm->loadFromScene = true;
            engine::SceneObject* normal = game::BuildLayout(content, "Normal", nullptr);
            game::LevelInfo info;
            info.leveltime = {60, 60};
            // Both entries point at the one object built from the largest layout, so the normal
            // and the hard slot lead to the same planks.
            info.levelObject = {normal, normal};
            lm->levels.push_back(info);
            registry->_levelManager = lm;
            game::BuildPuzzleParts(*registry, *lm);
        });
        // The level list built above has a single entry, so the number is 0 here whatever index
        // the layout has among the shipped levels.
        game::GameManager::SetNormalLevelNumber(0);
        game::GameManager::Instance().currentLeveltype = game::LevelType::Normal;
        b.eng.LoadSceneNow("Wiring");
        auto* wiring = engine::FindObjectOfType<game::LevelReferencesSetter>();
        wiring->SetEnabled(false);  // keep the engine's own start step from running it
        state.ResumeTiming();
        // Called by hand, with no engine frame run in between, so the timed stretch holds this
        // call alone; it ends at the PauseTiming that opens the next iteration.
        wiring->Start();
    }
}
// Each iteration rebuilds the scene untimed, so a fixed count keeps the run short.
BENCHMARK(BM_LayoutWiring)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_UndoRecord(benchmark::State& state) {
    Bench b;
    b.LoadLargest();
    // Nothing is undone between iterations, so each call records on top of whatever history the
    // recorders have kept from the earlier ones. The board itself stands still, as no frame runs
    // in the loop.
    for (auto _ : state) game::StateRecoder::RecordAll();
}
BENCHMARK(BM_UndoRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
