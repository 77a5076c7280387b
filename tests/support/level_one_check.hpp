#pragma once
// For checks of how level 1 looks: the game booted and its "Gameplay" scene loaded headless.
// Everything booting configures (sorting and physics layers, word tables, the store) belongs to
// the check's own engine, so the check leaves the suite as it found it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/screen.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/menu/tutorial_handler.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/gameplay_scene.hpp"

namespace test {

/// Boots the game into `eng` and plays the first frames of level 1; what failed, or nothing.
/// The board is looked at as a player sees it once the tutorial is over: the tutorial's hand
/// would cover the first screw.
inline std::string LoadLevelOne(engine::Engine& eng) {
    engine::LogSink::SetEcho(false);
    engine::Screen::Reset();
    if (!game::Boot(eng).ok) return "the game did not boot";
    engine::Prefs().SetInt(game::kTutorialKey, 3);
    if (!eng.LoadSceneNow(game::kGameplayScene)) return "no Gameplay scene";
    for (int i = 0; i < 10; ++i) eng.Frame(1.0f / 60);
    return {};
}

/// Runs `check` (what is wrong, one line each, or nothing) and expects it to find nothing.
inline void ExpectNothingWrong(std::string (*check)()) {
    EXPECT_EQ(check(), "");
}

}  // namespace test
