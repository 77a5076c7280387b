#pragma once
/// Where the puzzle's tap rule reaches screens that sit above it (the gameplay screen's add-hole
/// panel, the tutorial hand). Those screens install the hooks while they exist; with none
/// installed the calls do nothing. Each engine has its own hooks.

#include <functional>

#include "engine/core/engine_local.hpp"

namespace game {

struct TapHooks {
    std::function<void()> openAddHolePanel;
    std::function<void(int)> tutorialStep;
    /// Makes the power-up buttons usable (true) or unusable (false).
    std::function<void(bool)> powerUpsUsable;

    /// The running engine's hooks.
    static TapHooks& Current() { return engine::EngineLocal<TapHooks>(); }

    static void OpenAddHolePanel() {
        if (auto& hook = Current().openAddHolePanel) hook();
    }
    static void TutorialStep(int index) {
        if (auto& hook = Current().tutorialStep) hook(index);
    }
    static void PowerUpsUsable(bool usable) {
        if (auto& hook = Current().powerUpsUsable) hook(usable);
    }
};

}  // namespace game
