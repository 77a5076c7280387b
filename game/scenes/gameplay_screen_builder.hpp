#pragma once
// The gameplay screen of the "Gameplay" scene: one overlay canvas named "UIManager" carrying the
// UIManager, with the HUD (pause, level and part dots, the timer, the two ticket balances with
// their store buttons, the power-up bar) and the panels that open over a dimmed board (power-up
// panel, hard-part warning and panel, pause menu, in-level ticket stores, loading). Scene objects
// are named after the UIManager fields that point at them ("UIManager/PauseBtn",
// "UIManager/BoosterPanel"). Laid out on the 1080 x 1920 reference; every word comes from the
// word tables. Panels start hidden.

namespace game {

class ReferenceManager;
class TimeHandler;
class TimePresenter;
class UIManager;

/// Builds the screen in the scene being built, after the puzzle parts (it takes the tap input and
/// the power-up components from the scene), registers it in `registry` and wires the power-up
/// events it owns: screw removal and undo to the puzzle, restart to the screen's own reload, the
/// hard part's extra time to `timer`. `presenter`'s object (the timer text) moves into the HUD.
UIManager* BuildGameplayScreen(ReferenceManager& registry, TimeHandler& timer,
                               TimePresenter* presenter);

}  // namespace game
