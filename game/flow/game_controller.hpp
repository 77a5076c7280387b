#pragma once
// The state hub of the gameplay scene: holds the current GameState and turns every change into one
// of six events (kept per engine). Anyone raises a change through `changeGameState`; the level manager and the
// gameplay screen listen. Transitions are not checked: listeners guard themselves.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "game/flow/game_state.hpp"

namespace game {

class GameController : public engine::Component {
  public:
    /// The current state. Its value when the scene is built is the state raised at start.
    GameState gameState = GameState::Home;

    /// The entry point for every state change. This and the six below are the current
    /// engine's: each engine has its own seven.
    static engine::Event<GameState>& changeGameState();
    static engine::Event<>& OnHome();
    static engine::Event<>& OnGameplay();
    static engine::Event<>& OnLevelComplete();
    static engine::Event<>& OnSubLevelComplete();
    static engine::Event<>& OnLevelFail();
    static engine::Event<>& OnRevive();

    /// Subscribes ChangeGameState to `changeGameState`.
    void Awake() override;
    /// Raises `changeGameState` with the scene's first state, when anything listens to it.
    void Start() override;
    /// Clears all seven static events, so no listener of this scene outlives it.
    void OnDestroy() override;

    /// Stores the state and raises its event (nothing for a value outside the six).
    void ChangeGameState(GameState state);

    // Targets for scene-wired events (the timer's time-over reaches LevelFailedByTime).
    void LevelComplete() { ChangeGameState(GameState::Complete); }
    void LevelFailedByTime() { ChangeGameState(GameState::Fail); }
    void ReviveSuccess() { ChangeGameState(GameState::Revive); }
};

}  // namespace game
