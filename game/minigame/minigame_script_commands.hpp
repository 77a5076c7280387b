#pragma once

namespace engine {
class ScriptDriver;
}

namespace game {
/// While a mini-game level is played, `tap-hole I`, `tap-screw I` and `solve` act on it (holes
/// and screws in the layout's order; `solve` plays the fewest moves from where the board is);
/// otherwise they stay the puzzle's. `mini-day D` chooses the day of the month (1 to 31) that the
/// next mini game plays, as the calendar does. Adds the print targets `mini-lifted` (index of the lifted
/// screw or -1), `mini-state` (the mini game's last state), `mini-matched` (screws in a hole of
/// their colour) and `mini-level` (the level's index). Register after the puzzle's commands.
void RegisterMiniGameScriptCommands(engine::ScriptDriver& driver);
}  // namespace game
