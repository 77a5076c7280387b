/*
 * Checks that state which looks process-wide, because free functions and static accessors reach
 * it, really belongs to the engine that is current. A table pairs a change with a probe for each
 * kind of state, and the tests run that table through different engine lifetimes: the change made
 * in an older engine, in a newer one, or before there is an engine at all. The newest living
 * engine is the one those calls reach, so the order in which engines are built and ended is what
 * is being tested. The rows share one process, so a change that leaked would also disturb later
 * runs of the same row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/device/random.hpp"
#include "engine/input/screen.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/services/analytics_service.hpp"
#include "engine/services/stand_in_analytics.hpp"
#include "engine/text/localization.hpp"
// The game's own process-wide-looking state belongs to the engine as well.
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/minigame/mini_gameplay_handler.hpp"
#include "game/minigame/screw_clicker.hpp"
#include "game/scenes/game_content.hpp"

namespace {

using engine::Engine;

/// Something reachable from anywhere: a change made while one engine is current, and whether
/// the current engine sees it.
struct Service {
    const char* name;
    // Has to be repeatable: the tests call it again for other engines, and once with no engine
    // alive.
    std::function<void()> change;
    // Must give false on an engine where the change was not made, and must also work with no
    // engine alive.
    std::function<bool()> changed;
};

// Static, so the address stays valid and the same for the whole process. The probe compares
// addresses, not contents, which lets the tables stay empty.
engine::Localization& OwnTables() {
    static engine::Localization tables;
    return tables;
}

constexpr std::uint32_t kSeed = 20270105;

/// The first draws of kSeed, drawn by an engine of their own (called while another engine is
/// current, so it takes nothing over from the process).
const std::set<int>& SeededDraws() {
    // Filled once, on the first probe of the random source. The lambda's own engine takes the
    // reseeding and the draws and ends before the probe draws, so the sequence being probed is not
    // moved on.
    static const std::set<int> draws = [] {
        Engine own;
        engine::Random::Reseed(kSeed);
        std::set<int> first;
        // A seeded engine is probed at most twice in these tests, well within sixteen draws. The
        // range holds 2^30 values, so an unrelated sequence hits one of the sixteen about once in
        // 67 million draws.
        for (int i = 0; i < 16; ++i) first.insert(engine::Random::Range(0, 1 << 30));
        return first;
    }();
    return draws;
}

const engine::DeviceClock::TimePoint& SetMoment() {
    static const auto moment = *engine::DeviceClock::Parse("2031-07-01 12:00:00");
    return moment;
}

// The rows hold only lambdas, so nothing reaches for an engine until a test calls them.
const Service kServices[] = {
    {"store", [] { engine::Prefs().SetInt("onlyHere", 7); },
     [] { return engine::Prefs().HasKey("onlyHere"); }},
    {"word tables", [] { engine::SetTexts(&OwnTables()); },
     [] { return &engine::Texts() == &OwnTables(); }},
    {"options",
     [] {
         engine::AppOptions options;
         options.offline = true;
         engine::SetOptions(options);
     },
     [] { return engine::Options().offline; }},
    {"screen", [] { engine::Screen::SetSize(10, 20); },
     [] { return engine::Screen::Width() == 10; }},
    {"sorting layers",
     [] {
         engine::SortingLayers::Configure({"Back", "Default", "Front"});
     },
     [] { return engine::SortingLayers::IdOf("Front") >= 0; }},
    {"physics layers", [] { engine::LayerMask::SetLayerName(9, "OnlyHere"); },
     [] { return engine::LayerMask::NameToLayer("OnlyHere") == 9; }},
    {"log", [] { engine::Log("only here"); },
     [] { return engine::LogSink::CountOf("only here") == 1; }},
    {"analytics", [] { engine::AnalyticsStandIn()->LogEvent("onlyHere", "p", "v"); },
     [] { return engine::AnalyticsStandIn()->CountOf("onlyHere") == 1; }},
    // The system clock stands years before the moment set here.
    {"device clock", [] { engine::DeviceClock::Set(SetMoment()); },
     [] { return engine::DeviceClock::Now() >= SetMoment(); }},
    // Each look draws once: a sequence started from the seed gives one of its first draws, any
    // other sequence almost surely none of them.
    {"random source", [] { engine::Random::Reseed(kSeed); },
     [] { return SeededDraws().count(engine::Random::Range(0, 1 << 30)) == 1; }},
    {"game content",
     [] { ASSERT_EQ(game::GameContent::Load(PLANKFALL_TEST_CONTENT_DIR), ""); },
     [] { return game::GameContent::Clips() && game::GameContent::Sprite("bg_mint"); }},
    {"state events", [] { game::GameController::changeGameState().Subscribe([](game::GameState) {}); },
     [] { return game::GameController::changeGameState().HasSubscribers(); }},
    {"level loaded event",
     [] { game::LevelManager::OnLevelLoaded().Subscribe([](game::ExtraInfo) {}); },
     [] { return game::LevelManager::OnLevelLoaded().HasSubscribers(); }},
    {"screw pushed event",
     [] { game::minigame::ScrewClicker::OnScrewPushed().Subscribe([] {}); },
     [] { return game::minigame::ScrewClicker::OnScrewPushed().HasSubscribers(); }},
    {"mini game events", [] { game::MiniGameplayHandler::OnLevelFail().Subscribe([] {}); },
     [] { return game::MiniGameplayHandler::OnLevelFail().HasSubscribers(); }},
};

TEST(EngineLocals, ANewerEngineStartsCleanAndTheOlderOneGetsItsOwnBackWhenItEnds) {
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        // On the heap so that it can be ended before the last probe, while the loop body is still
        // running.
        auto older = std::make_unique<Engine>();
        engine::LogSink::SetEcho(false);
        s.change();
        // An ASSERT inside a change, as in the game content row, leaves only that lambda. This one
        // stops the test.
        ASSERT_TRUE(s.changed()) << "the change did not take";
        {
            Engine newer;
            EXPECT_FALSE(s.changed()) << "a second engine sees the first one's";
            // Now both engines hold the change. The log and analytics rows want a count of exactly
            // one, so a sink shared by both would read two after this block.
            s.change();
        }
        EXPECT_TRUE(s.changed()) << "the older engine lost its own when the newer one ended";
        older.reset();
        // No engine is alive here, so the probe reads what the process itself holds.
        EXPECT_FALSE(s.changed()) << "an ended engine's change leaked to the process";
    }
}

TEST(EngineLocals, AChangeMadeByTheNewerEngineStaysWithIt) {
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        Engine older;
        {
            // Built second and ended first, so the probe below finds the older engine current
            // again.
            Engine newer;
            engine::LogSink::SetEcho(false);
            s.change();
        }
        EXPECT_FALSE(s.changed()) << "the older engine sees what the newer one changed";
    }
}

TEST(EngineLocals, WhatIsSetBeforeAnyEngineGoesToTheFirstOneAndEndsWithIt) {
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        engine::LogSink::SetEcho(false);
        // With no engine alive the change is kept for the next one to be built.
        s.change();
        {
            Engine first;
            EXPECT_TRUE(s.changed()) << "what was set up before the engine did not reach it";
            // Built while the first still lives: the handover happens once, so this one must start
            // without the change.
            Engine second;
            EXPECT_FALSE(s.changed()) << "a second engine alive at once took it as well";
        }
        EXPECT_FALSE(s.changed()) << "it outlived the engine that took it";
        // Tells a change that was handed over from one that was only copied and would be given out
        // again.
        Engine next;
        EXPECT_FALSE(s.changed()) << "the next engine started with an ended one's";
    }
}

}  // namespace
