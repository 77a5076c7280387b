#pragma once
/// The ad network SDK's application-state notification: the game is in the foreground, or in
/// the background. Desktop windows have no such states, so the window's focus and its minimised
/// or hidden state stand for them: the game is in the background while its window has lost the
/// focus or is minimised, and comes back to the foreground when neither holds any more. One
/// notification per change, however many window events make it.

#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"

namespace engine {

enum class AppState {
    Foreground = 0,
    Background = 1,
};

class AppStateNotifier : public EngineModule {
  public:
    /// The notifier of `engine` (or of the current one), added on first use.
    static AppStateNotifier& Of(Engine& engine);
    static AppStateNotifier& Get();

    /// Raised on every change, with the new state (main thread).
    Event<AppState> AppStateChanged;
    AppState State() const { return m_state; }

    void OnFocusChanged(bool focused) override;
    void OnPauseChanged(bool paused) override;

  private:
    void Update();
    bool m_focused = true;
    bool m_paused = false;
    AppState m_state = AppState::Foreground;
};

}  // namespace engine
