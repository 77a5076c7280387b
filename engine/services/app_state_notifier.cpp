/*
 * Folds window focus and pause into one foreground or background state: both callbacks store their
 * flag and call Update, which decides whether AppStateChanged is raised.
 */
#include "engine/services/app_state_notifier.hpp"

#include <memory>

namespace engine {

AppStateNotifier& AppStateNotifier::Of(Engine& engine) {
    if (AppStateNotifier* n = engine.GetModule<AppStateNotifier>()) return *n;
    return engine.AddModule(std::make_unique<AppStateNotifier>());
}

AppStateNotifier& AppStateNotifier::Get() { return Of(Engine::Current()); }

void AppStateNotifier::OnFocusChanged(bool focused) {
    m_focused = focused;
    Update();
}

void AppStateNotifier::OnPauseChanged(bool paused) {
    m_paused = paused;
    Update();
}

void AppStateNotifier::Update() {
    const AppState now = m_focused && !m_paused ? AppState::Foreground : AppState::Background;
    // Losing focus and then being minimised gives Background twice; only the first raises the
    // event.
    if (now == m_state) return;
    m_state = now;
    AppStateChanged.Raise(now);
}

}  // namespace engine
