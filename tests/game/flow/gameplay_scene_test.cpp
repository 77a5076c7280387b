// The "Gameplay" scene loaded headless: the hub, the registry, the level manager, the timer and
// its text working together across the loads of one level's two parts.

#include "game/scenes/gameplay_scene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/time_presenter.hpp"
#include "tests/game/flow/flow_test_support.hpp"

namespace {

using game::GameController;
using game::GameManager;
using game::GameState;
using game::LevelType;
using game::ReferenceManager;

class GameplaySceneTest : public flow_test::FlowTest {
  protected:
    GameController* Hub() { return eng.FindObjectOfType<GameController>(); }
    game::LevelManager* Manager() { return eng.FindObjectOfType<game::LevelManager>(); }
    game::TimeHandler* Timer() { return eng.FindObjectOfType<game::TimeHandler>(); }
    std::string TimerText() {
        auto* text = eng.Find("TimePresenter/TimerText")->GetComponent<engine::Text>();
        return text ? text->text : "<none>";
    }
};

TEST_F(GameplaySceneTest, TheSceneHoldsTheFlowComponentsUnderTheirClassNames) {
    LoadGameplay(flow_test::MakeLevels({{60, 90}, {45, 75}}));
    Frame();
    for (const char* path :
         {"GameController", "ReferenceManager", "LevelManager", "TimeHandler", "TimePresenter",
          "TimePresenter/TimerText", "Levels/Level_01/Normal"}) {
        EXPECT_NE(eng.Find(path), nullptr) << path;
    }
    // Layouts that are not played stay inactive, so paths do not reach them.
    EXPECT_EQ(eng.Find("Levels/Level_01/Hard"), nullptr);
    EXPECT_EQ(eng.Find("Levels/Level_02/Normal"), nullptr);

    ReferenceManager* registry = ReferenceManager::Instance();
    EXPECT_EQ(registry->Owner(), eng.Find("ReferenceManager"));
    EXPECT_EQ(registry->GameController(), Hub());
    EXPECT_EQ(registry->LevelManager(), Manager());
    EXPECT_EQ(registry->TimeHandler(), Timer());
    EXPECT_EQ(Hub()->gameState, GameState::Gameplay);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameplaySceneTest, SubCompleteReloadsOnTheHardPartAndCompleteAdvancesTheLevel) {
    int gameplayRaised = 0;
    LoadGameplay(flow_test::MakeLevels({{60, 90}, {45, 75}, {30, 50}}));
    GameController::OnGameplay().Subscribe([&] { ++gameplayRaised; });
    Frame();
    EXPECT_EQ(gameplayRaised, 1);
    EXPECT_EQ(Manager()->mainLevelCount, 1);
    EXPECT_EQ(Timer()->timer, 70);
    // A weak reference: the allocator may give the next registry the same address.
    const engine::Ref<ReferenceManager> firstRegistry(ReferenceManager::Instance());

    // The normal part is won: the hub tells the level manager, and the scene is loaded again.
    GameController::changeGameState().Raise(GameState::SubComplete);
    EXPECT_EQ(Hub()->gameState, GameState::SubComplete);
    ReloadGameplay();
    EXPECT_EQ(Manager()->mainLevelType, LevelType::HardChallange);
    EXPECT_EQ(Manager()->mainLevelCount, 1);
    EXPECT_EQ(Timer()->timer, 100) << "the hard part's own time";
    EXPECT_NE(eng.Find("Levels/Level_01/Hard"), nullptr);
    EXPECT_EQ(eng.Find("Levels/Level_01/Normal"), nullptr);
    EXPECT_EQ(Hub()->gameState, GameState::Gameplay);
    EXPECT_FALSE(firstRegistry) << "the first load's registry went with its scene";
    EXPECT_NE(ReferenceManager::Instance(), nullptr);
    EXPECT_EQ(ReferenceManager::Instance()->LevelManager(), Manager());

    // The hard part is won: the level counter moves on.
    GameController::changeGameState().Raise(GameState::Complete);
    EXPECT_EQ(GameManager::NormalLevelNumber(), 1);
    EXPECT_EQ(GameManager::SubLevelNumber, 0);

    // The completion panel sets the type back to normal before the next level loads.
    GameManager::Instance().currentLeveltype = LevelType::Normal;
    ReloadGameplay();
    EXPECT_EQ(Manager()->mainLevelCount, 2);
    EXPECT_EQ(Timer()->timer, 55);
    EXPECT_NE(eng.Find("Levels/Level_02/Normal"), nullptr);
}

TEST_F(GameplaySceneTest, RunningOutOfTimeFailsThePartThroughTheHub) {
    int failed = 0;
    LoadGameplay(flow_test::MakeLevels({{5, 9}}));
    GameController::OnLevelFail().Subscribe([&] { ++failed; });
    Frame();
    GameManager::SubLevelNumber = 1;
    Timer()->StartTimmer();
    EXPECT_EQ(TimerText(), "00:14");
    RunSeconds(10);
    EXPECT_EQ(TimerText(), "00:04");
    EXPECT_EQ(Hub()->gameState, GameState::Gameplay);
    RunSeconds(4);
    EXPECT_EQ(Timer()->timer, 0);
    EXPECT_EQ(TimerText(), "00:00");
    EXPECT_EQ(Hub()->gameState, GameState::Fail);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(GameManager::SubLevelNumber, 0) << "the level manager heard the failure";
}

TEST_F(GameplaySceneTest, TheShippedLevelsFillTheScene) {
    ASSERT_EQ(game::RegisterGameplayFromContent(eng, PLANKFALL_TEST_CONTENT_DIR), "");
    ASSERT_TRUE(eng.LoadSceneNow("Gameplay"));
    Frame();
    std::string error;
    const auto shipped =
        game::LoadLevelContent(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/levels", error);
    ASSERT_TRUE(shipped) << error;
    ASSERT_EQ(Manager()->levels.size(), shipped->size());
    EXPECT_EQ(Timer()->timer, shipped->front().normal.time + 10);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
