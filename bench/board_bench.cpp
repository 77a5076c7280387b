// How the cost of a board grows with its planks: loading the gameplay scene, and one headless
// frame with every plank held still or swinging on one pin. The boards are made up here, so the
// plank count can go far past what a designer ships.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "game/flow/level_content.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"

namespace {

constexpr int kColumns = 15;

/// `planks` planks in rows of fifteen, each spanning two holes of its own and drawn in one of
/// three orders, so planks of different orders ignore each other as on a designed board. With
/// `pinnedAtBothEnds` every plank has a screw in each of its holes; otherwise only in its left
/// one, so it hangs and swings.
game::LayoutData Board(int planks, bool pinnedAtBothEnds) {
    game::LayoutData L;
    for (int i = 0; i < planks; ++i) {
        const float x = -14.0f + 2.0f * static_cast<float>(i % kColumns);
        const float y = 10.0f - 2.0f * static_cast<float>(i / kColumns);
        const int left = static_cast<int>(L.holes.size());
        L.holes.push_back({.at = {x - 0.5f, y}});
        L.holes.push_back({.at = {x + 0.5f, y}});
        game::PlankData p;
        p.center = {x, y};
        p.length = 1.5f;
        p.width = 0.45f;
        p.order = i % 3;
        p.color = {0.8f, 0.6f, 0.4f, 1};
        p.holes = {left, left + 1};
        p.localHoles = {{-0.5f, 0}, {0.5f, 0}};
        L.planks.push_back(p);
        L.screws.push_back({.hole = left});
        if (pinnedAtBothEnds) L.screws.push_back({.hole = left + 1});
    }
    return L;
}

struct Fixture {
    engine::Engine eng;
    explicit Fixture(int planks = 0, bool pinnedAtBothEnds = true) {
        engine::LogSink::SetEcho(false);
        game::Boot(eng);
        if (planks > 0) {
            auto levels = std::make_shared<std::vector<game::LevelContent>>(1);
            game::LevelContent& level = levels->front();
            level.file = "board.json";
            level.normal.time = level.hard.time = 600;
            level.normalLayout = Board(planks, pinnedAtBothEnds);
            game::RegisterGameplayScene(eng, levels);
        }
        game::GameManager::SetNormalLevelNumber(0);
        game::GameManager::Instance().currentLeveltype = game::LevelType::Normal;
    }
    /// What `load Gameplay` costs a player: the old scene goes, the new one is built, and its
    /// first frame wires the board.
    void Load() {
        eng.LoadSceneNow(game::kGameplayScene);
        eng.Frame(1.0f / 60);
    }
};

void BM_SceneLoadGameplay(benchmark::State& state) {
    Fixture f;
    f.Load();
    for (auto _ : state) f.Load();
}
BENCHMARK(BM_SceneLoadGameplay)->Unit(benchmark::kMillisecond);

void BM_SceneLoadPlanks(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    f.Load();
    for (auto _ : state) f.Load();
    state.counters["planks"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SceneLoadPlanks)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_FrameAtRest(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    f.Load();
    engine::HeadlessBackend backend(f.eng);
    // Long enough for the start of the level (its bars and panels) to have run out.
    for (int i = 0; i < 240; ++i) backend.StepFrame();
    for (auto _ : state) backend.StepFrame();
}
BENCHMARK(BM_FrameAtRest)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_FrameSwinging(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), false);
    f.Load();
    engine::HeadlessBackend backend(f.eng);
    for (int i = 0; i < 240; ++i) backend.StepFrame();
    std::vector<engine::RigidBody2D*> bodies;
    for (game::BlockHandler* b : engine::FindObjectsOfType<game::BlockHandler>()) {
        if (auto* body = b->GetComponent<engine::RigidBody2D>()) bodies.push_back(body);
    }
    if (bodies.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the board did not build every plank");
        return;
    }
    // The swing dies out in a few seconds; a push every half second keeps every plank moving.
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            for (engine::RigidBody2D* body : bodies) body->SetAngularVelocity(frame % 60 ? 240.0f : -240.0f);
            state.ResumeTiming();
        }
        backend.StepFrame();
    }
}
BENCHMARK(BM_FrameSwinging)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
