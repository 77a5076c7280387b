/*
 * Keeps the scene's state events together, one set per engine, and turns a state change into the
 * event that matches it. A state raised on changeGameState reaches ChangeGameState, which Awake
 * subscribes; Start then raises the first state through the same path, so it relies on Awake
 * having run. OnDestroy empties the whole set, because the events belong to the engine and would
 * otherwise keep the listeners of a scene that is gone.
 */
#include "game/flow/game_controller.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/ref.hpp"

namespace game {
namespace {
struct StateEvents {
    engine::Event<GameState> change;
    engine::Event<> home, gameplay, complete, subComplete, fail, revive;
};
StateEvents& Events() {
    return engine::EngineLocal<StateEvents>();
}
}  // namespace

engine::Event<GameState>& GameController::changeGameState() {
    return Events().change;
}
engine::Event<>& GameController::OnHome() {
    return Events().home;
}
engine::Event<>& GameController::OnGameplay() {
    return Events().gameplay;
}
engine::Event<>& GameController::OnLevelComplete() {
    return Events().complete;
}
engine::Event<>& GameController::OnSubLevelComplete() {
    return Events().subComplete;
}
engine::Event<>& GameController::OnLevelFail() {
    return Events().fail;
}
engine::Event<>& GameController::OnRevive() {
    return Events().revive;
}

void GameController::Awake() {
    changeGameState().Subscribe(engine::WhileAlive(
        this, [](GameController* self, GameState state) { self->ChangeGameState(state); }));
}

void GameController::Start() {
    if (changeGameState().HasSubscribers()) changeGameState().Raise(gameState);
}

void GameController::OnDestroy() {
    OnLevelComplete().Clear();
    OnSubLevelComplete().Clear();
    changeGameState().Clear();
    OnLevelFail().Clear();
    OnGameplay().Clear();
    OnHome().Clear();
    OnRevive().Clear();
}

void GameController::ChangeGameState(GameState state) {
    // Stored before the event goes out, so a listener that reads gameState already sees the new
    // state. Nothing compares it with the old one: raising Gameplay twice raises OnGameplay twice.
    gameState = state;
    switch (state) {
        case GameState::Home:
            OnHome().Raise();
            break;
        case GameState::Gameplay:
            OnGameplay().Raise();
            break;
        case GameState::Complete:
            OnLevelComplete().Raise();
            break;
        case GameState::SubComplete:
            OnSubLevelComplete().Raise();
            break;
        case GameState::Fail:
            OnLevelFail().Raise();
            break;
        case GameState::Revive:
            OnRevive().Raise();
            break;
    }
}

}  // namespace game
