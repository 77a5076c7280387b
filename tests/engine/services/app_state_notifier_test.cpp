#include "engine/services/app_state_notifier.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"

namespace {

using engine::AppState;

TEST(AppStateNotifier, FocusAndMinimiseMakeOneChangeEachWay) {
    engine::Engine eng;
    std::vector<AppState> changes;
    engine::AppStateNotifier::Of(eng).AppStateChanged.Subscribe(
        [&](AppState s) { changes.push_back(s); });
    // Minimising a window loses its focus too: one trip to the background.
    eng.SetFocus(false);
    eng.SetPaused(true);
    // Restored but not yet focused: still in the background.
    eng.SetPaused(false);
    EXPECT_EQ(changes, std::vector<AppState>{AppState::Background});
    eng.SetFocus(true);
    EXPECT_EQ(changes, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    // A minimise alone (focus kept) counts as well.
    eng.SetPaused(true);
    eng.SetPaused(false);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(engine::AppStateNotifier::Of(eng).State(), AppState::Foreground);
}

}  // namespace
