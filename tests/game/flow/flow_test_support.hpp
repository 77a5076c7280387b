#pragma once
// Shared by the level flow tests: a fresh engine, an empty profile and cleared hub events for each
// test, and a "Gameplay" scene built from a level list made in the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_content.hpp"
#include "game/flow/level_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/gameplay_scene.hpp"

namespace flow_test {

inline void ResetFlowState() {
    engine::SetPrefs(nullptr);
    engine::Prefs().DeleteAll();
    engine::Prefs().Flush();
    game::GameManager::SubLevelNumber = 0;
    game::GameManager::CurrentCollectedSticks = 0;
    game::GameManager::Instance().currentLeveltype = game::LevelType::Normal;
    game::GameController::changeGameState().Clear();
    game::GameController::OnHome().Clear();
    game::GameController::OnGameplay().Clear();
    game::GameController::OnLevelComplete().Clear();
    game::GameController::OnSubLevelComplete().Clear();
    game::GameController::OnLevelFail().Clear();
    game::GameController::OnRevive().Clear();
    game::LevelManager::OnLevelLoaded().Clear();
}

/// Levels with these (normal, hard) designed times and empty layouts.
inline std::shared_ptr<const std::vector<game::LevelContent>> MakeLevels(
    const std::vector<std::pair<int, int>>& times) {
    auto levels = std::make_shared<std::vector<game::LevelContent>>();
    for (std::size_t i = 0; i < times.size(); ++i) {
        game::LevelContent level;
        level.file = "level_" + std::to_string(i + 1) + ".json";
        level.normal.time = times[i].first;
        level.hard.time = times[i].second;
        levels->push_back(std::move(level));
    }
    return levels;
}

/// `count` levels; level i (0-based) has 60 + i seconds for its normal part, 90 + i for its hard.
inline std::shared_ptr<const std::vector<game::LevelContent>> CountedLevels(int count) {
    std::vector<std::pair<int, int>> times;
    for (int i = 0; i < count; ++i) times.emplace_back(60 + i, 90 + i);
    return MakeLevels(times);
}

class FlowTest : public testing::Test {
  protected:
    FlowTest() {
        ResetFlowState();
        engine::LogSink::Clear();
        engine::LogSink::SetEcho(false);
    }
    ~FlowTest() override {
        eng.Shutdown();
        ResetFlowState();
    }

    /// Registers "Gameplay" on these levels and loads it at once, as the game's start does.
    void LoadGameplay(std::shared_ptr<const std::vector<game::LevelContent>> levels) {
        game::RegisterGameplayScene(eng, std::move(levels));
        ASSERT_TRUE(eng.LoadSceneNow(game::kGameplayScene));
    }
    /// Loads the registered "Gameplay" again the way a component asks for it (the change applies
    /// at the end of a frame), then runs the frame in which the new scene's start steps run.
    void ReloadGameplay() {
        eng.LoadScene(game::kGameplayScene);
        Frame();
        Frame();
    }
    void Frame() { eng.Frame(1.0f / 60); }
    void RunSeconds(float seconds) { eng.RunFor(seconds); }

    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::LogSink::Lines()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }

    engine::Engine eng;
};

}  // namespace flow_test
