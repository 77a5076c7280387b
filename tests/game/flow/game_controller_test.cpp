/*
 * Drives the game state hub on its own, without a gameplay scene, and checks which static event
 * each state change raises. A change arrives either through the static changeGameState event or by
 * a direct call on the hub; the hub stores the state and raises the matching event. The tests
 * count those events by index, so the moment of subscribing matters: the hub's first frame raises
 * its initial state as well.
 */
#include "game/flow/game_controller.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/game/flow/flow_test_support.hpp"

namespace {

using game::GameController;
using game::GameState;

class GameControllerTest : public flow_test::FlowTest {
  protected:
    /// How often each of the six events was raised, in GameState order.
    std::array<int, 6> counts{};

    // Each test calls this itself, once, at the point where counting should begin; a second call
    // would count every event twice.
    void CountEvents() {
        GameController::OnHome().Subscribe([this] { ++counts[0]; });
        GameController::OnGameplay().Subscribe([this] { ++counts[1]; });
        GameController::OnLevelComplete().Subscribe([this] { ++counts[2]; });
        GameController::OnSubLevelComplete().Subscribe([this] { ++counts[3]; });
        GameController::OnLevelFail().Subscribe([this] { ++counts[4]; });
        GameController::OnRevive().Subscribe([this] { ++counts[5]; });
    }

    // The scope delays the creation step until the function returns, so the hub already has its
    // first state by then. That state is raised only when a frame runs the start step.
    GameController* MakeHub(GameState first) {
        engine::ConstructionScope scope;
        auto* hub = engine::CreateObject("GameController")->AddComponent<GameController>();
        hub->gameState = first;
        return hub;
    }
};

TEST_F(GameControllerTest, EachStateRaisesItsOwnEventOnce) {
    auto* hub = MakeHub(GameState::Home);
    Frame();  // start step: raises Home
    CountEvents();
    for (int s = 0; s <= 5; ++s) {
        counts.fill(0);
        // Raised without touching the hub, as other components do it; the next check shows that
        // the hub listens.
        GameController::changeGameState().Raise(static_cast<GameState>(s));
        EXPECT_EQ(hub->gameState, static_cast<GameState>(s));
        for (int e = 0; e <= 5; ++e) {
            EXPECT_EQ(counts[e], e == s ? 1 : 0) << "state " << s << ", event " << e;
        }
    }
    // No transition is refused and none is merged: the same state twice is raised twice.
    counts.fill(0);
    hub->ChangeGameState(GameState::Complete);
    hub->ChangeGameState(GameState::Complete);
    EXPECT_EQ(counts[2], 2);
    // A value outside the six is stored and raises nothing.
    counts.fill(0);
    hub->ChangeGameState(static_cast<GameState>(9));
    EXPECT_EQ(static_cast<int>(hub->gameState), 9);
    EXPECT_EQ(counts, (std::array<int, 6>{}));
}

// No frame is run, so the start step adds no Gameplay event to the counts. Complete, Fail and
// Revive are indexes 2, 4 and 5.
TEST_F(GameControllerTest, TheShorthandsChangeToCompleteFailAndRevive) {
    auto* hub = MakeHub(GameState::Gameplay);
    CountEvents();
    hub->LevelComplete();
    EXPECT_EQ(hub->gameState, GameState::Complete);
    hub->LevelFailedByTime();
    EXPECT_EQ(hub->gameState, GameState::Fail);
    hub->ReviveSuccess();
    EXPECT_EQ(hub->gameState, GameState::Revive);
    EXPECT_EQ(counts, (std::array<int, 6>{0, 0, 1, 0, 1, 1}));
}

TEST_F(GameControllerTest, AStateRaisedBeforeAnythingSubscribedIsStoredAndRaisesNothing) {
    auto* hub = MakeHub(GameState::Gameplay);
    hub->ChangeGameState(GameState::SubComplete);
    EXPECT_EQ(hub->gameState, GameState::SubComplete);
    // A listener that comes later hears only what is raised after it.
    CountEvents();
    EXPECT_EQ(counts, (std::array<int, 6>{}));
    hub->ChangeGameState(GameState::Fail);
    EXPECT_EQ(counts, (std::array<int, 6>{0, 0, 0, 0, 1, 0}));
}

TEST_F(GameControllerTest, TheStartStepRaisesTheScenesFirstStateOnce) {
    CountEvents();
    MakeHub(GameState::Gameplay);
    EXPECT_EQ(counts[1], 0) << "not in the creation step";
    Frame();
    EXPECT_EQ(counts[1], 1);
    Frame();
    EXPECT_EQ(counts[1], 1);
}

TEST_F(GameControllerTest, DestructionClearsEveryStaticMember) {
    auto* hub = MakeHub(GameState::Gameplay);
    Frame();
    CountEvents();
    // A subscriber that is not the hub's own: the event can only end up empty if destruction
    // clears the whole list, not just the hub's entry.
    GameController::changeGameState().Subscribe([](GameState) {});
    engine::Destroy(hub->Owner());
    // Carries out the requested destruction now, so that the checks below see its effects without
    // running another frame.
    eng.FlushForTest();
    EXPECT_FALSE(GameController::changeGameState().HasSubscribers());
    EXPECT_FALSE(GameController::OnHome().HasSubscribers());
    EXPECT_FALSE(GameController::OnGameplay().HasSubscribers());
    EXPECT_FALSE(GameController::OnLevelComplete().HasSubscribers());
    EXPECT_FALSE(GameController::OnSubLevelComplete().HasSubscribers());
    EXPECT_FALSE(GameController::OnLevelFail().HasSubscribers());
    EXPECT_FALSE(GameController::OnRevive().HasSubscribers());
    // Raising after the hub is gone reaches nobody.
    GameController::changeGameState().Raise(GameState::Fail);
    EXPECT_EQ(counts, (std::array<int, 6>{}));
}

}  // namespace
