/*
 * Turns one incoming state value into the event for that state. A raise of changeGameState reaches
 * ChangeGameState through the subscription made in Awake, and Start sends the initial state down
 * the same path. The events are static and shared across objects, so OnDestroy empties them.
 */
#include "game/flow/game_controller.hpp"

#include "engine/core/ref.hpp"

namespace game {

engine::Event<GameState> GameController::changeGameState;
engine::Event<> GameController::OnHome;
engine::Event<> GameController::OnGameplay;
engine::Event<> GameController::OnLevelComplete;
engine::Event<> GameController::OnSubLevelComplete;
engine::Event<> GameController::OnLevelFail;
engine::Event<> GameController::OnRevive;

void GameController::Awake() {
    changeGameState.Subscribe(engine::WhileAlive(
        this, [](GameController* self, GameState state) { self->ChangeGameState(state); }));
}

void GameController::Start() {
    // Raised through the event instead of calling ChangeGameState, so other subscribers see the
    // first state too.
    if (changeGameState.HasSubscribers()) changeGameState.Raise(gameState);
}

void GameController::OnDestroy() {
    OnLevelComplete.Clear();
    OnSubLevelComplete.Clear();
    changeGameState.Clear();
    OnLevelFail.Clear();
    OnGameplay.Clear();
    OnHome.Clear();
    OnRevive.Clear();
}

void GameController::ChangeGameState(GameState state) {
    // Stored before the raise, so a listener that reads gameState already finds the new state.
    gameState = state;
    switch (state) {
        case GameState::Home:
            OnHome.Raise();
            break;
        case GameState::Gameplay:
            OnGameplay.Raise();
            break;
        case GameState::Complete:
            OnLevelComplete.Raise();
            break;
        case GameState::SubComplete:
            OnSubLevelComplete.Raise();
            break;
        case GameState::Fail:
            OnLevelFail.Raise();
            break;
        case GameState::Revive:
            OnRevive.Raise();
            break;
    }
}

}  // namespace game
