#pragma once

namespace engine {
class ScriptDriver;
}

#include <string>
#include <vector>

#include "game/puzzle/layout_data.hpp"

namespace game {
/// `tap-hole I`, `tap-screw I`, `solve`, and the print targets `fallen`, `planks`,
/// `screws-left`, `lifted` and `blinking`.
void RegisterPuzzleScriptCommands(engine::ScriptDriver& driver);

/// Plays the current layout's stored solution move by move, letting the planks settle between
/// moves. Returns an error naming the move that could not be played, or an empty string.
std::string PlayStoredSolution(engine::ScriptDriver& driver);
/// `tap-hole I` and `tap-screw I` on the puzzle's layout; an error text, or empty when tapped.
std::string TapPuzzleHole(engine::ScriptDriver& driver, int index);
std::string TapPuzzleScrew(engine::ScriptDriver& driver, int index);
/// The same for any list of moves.
std::string PlayMoves(engine::ScriptDriver& driver, const std::vector<MoveData>& moves);
}  // namespace game
