#pragma once
/// Where the puzzle's tap rule reaches screens that sit above it (the gameplay screen's add-hole
/// panel, the tutorial hand). Those screens install the hooks while they exist; with none
/// installed the calls do nothing.

#include <functional>

namespace game {

struct TapHooks {
    static inline std::function<void()> openAddHolePanel;
    static inline std::function<void(int)> tutorialStep;
    /// Makes the power-up buttons usable (true) or unusable (false).
    static inline std::function<void(bool)> powerUpsUsable;

    static void OpenAddHolePanel() {
        if (openAddHolePanel) openAddHolePanel();
    }
    static void TutorialStep(int index) {
        if (tutorialStep) tutorialStep(index);
    }
    static void PowerUpsUsable(bool usable) {
        if (powerUpsUsable) powerUpsUsable(usable);
    }
};

}  // namespace game
