#pragma once
// A gameplay scene with one level whose normal part is the layout given as JSON text, built from
// the same pieces as the real scene: hub, registry, level manager, puzzle parts and the layout.

#include <gtest/gtest.h>

#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/puzzle_scene.hpp"

namespace test {

class PuzzleScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogSink::SetEcho(false);
        game::ConfigurePuzzleLayers();
        game::GameManager::SubLevelNumber = 0;
        game::GameManager::Instance().currentLeveltype = game::LevelType::Normal;
        game::GameManager::CurrentCollectedSticks = 0;
        m_listener = game::GameController::changeGameState().Subscribe(
            [this](game::GameState s) { states.push_back(s); });
    }
    void TearDown() override {
        // The event is static: a listener left behind would outlive this fixture.
        game::GameController::changeGameState().Unsubscribe(m_listener);
    }

    /// Builds the scene with `layoutJson` as level 1's normal part and runs until it is wired.
    void Load(const std::string& layoutJson) {
        std::string error;
        auto parsed = game::ParseLayout(nlohmann::json::parse(layoutJson), "test", error);
        ASSERT_TRUE(parsed) << error;
        layout = *parsed;
        eng.RegisterScene("Gameplay", [this] {
            auto* registry = engine::CreateObject("ReferenceManager")->AddComponent<game::ReferenceManager>();
            auto* lm = engine::CreateObject("LevelManager")->AddComponent<game::LevelManager>();
            lm->loadFromScene = true;
            engine::SceneObject* level = engine::CreateObject("Level_01");
            engine::SceneObject* normal = game::BuildLayout(layout, "Normal", level);
            engine::SceneObject* hard = game::BuildLayout(layout, "Hard", level);
            game::LevelInfo info;
            info.leveltime = {60, 60};
            info.levelObject = {normal, hard};
            lm->levels.push_back(info);
            registry->_levelManager = lm;
            game::BuildPuzzleParts(*registry, *lm);
        });
        eng.LoadSceneNow("Gameplay");
        Frames(2);
        view = game::CurrentPuzzle();
        ASSERT_TRUE(view.Valid());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }

    /// A tap on hole `i` through the real tap rule, then one frame.
    void TapHole(int i) {
        view.clicker->TapAt(view.holes[static_cast<std::size_t>(i)]->GetTransform().Position().xy());
        Frames(1);
    }
    void Move(int from, int to) {
        TapHole(from);
        TapHole(to);
    }
    game::HoleHandler& Hole(int i) { return *view.holes[static_cast<std::size_t>(i)]; }
    game::ScrewHandler& Screw(int i) { return *view.screws[static_cast<std::size_t>(i)]; }
    game::BlockHandler& Plank(int i) { return *view.planks[static_cast<std::size_t>(i)]; }
    int PlayCount(const engine::Ref<engine::AudioSource>& s) const { return s ? s->PlayCount() : -1; }

    engine::Engine eng;
    game::LayoutData layout;
    game::PuzzleView view;
    std::vector<game::GameState> states;

private:
    engine::ListenerId m_listener = 0;
};

}  // namespace test
