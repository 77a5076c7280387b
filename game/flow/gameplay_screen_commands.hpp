#pragma once

namespace engine {
class ScriptDriver;
}

namespace game {

/// Adds the gameplay screen's script command and print targets:
///  - `add-tickets`: one golden screw, one blue and one silver ticket more, texts refreshed;
///  - `open-panel STATE`: opens the power-up panel in that state ("AddHoleClick" as a tap on the
///    locked hole does, "Default" closes it);
///  - `print panel`: the power-up panel's last state ("Default", "HammerClicked"...);
///  - `print time-scale`: the game's time scale (0 while the pause menu is open).
void RegisterGameplayScreenScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
