#pragma once
/// Plays a shipped layout's stored solution in a fresh load of the gameplay scene, headless, and
/// says whether the part was won in time. Used by the level checker and by the tests.

#include <string>

#include "game/flow/level_type.hpp"

namespace engine {
class Engine;
class ScriptDriver;
}

namespace game {

struct PartResult {
    bool won = false;
    /// The part's limit as the timer starts it, and what a player would have left at the end.
    int timeLimit = 0;
    int timeLeft = 0;
    /// Empty when the part was won with at least a third of its time left.
    std::string problem;
};

/// A fresh load of the gameplay scene on level `level` (0-based), its normal or hard part.
void LoadPart(engine::Engine& eng, int level, LevelType part);

/// Runs frames past the opening of a part (a hard part's warning or panel, which a player reads
/// and closes) until taps reach the board.
void BeginPlay(engine::ScriptDriver& driver);

/// Level `level` (0-based) of the loaded content, its normal or hard part. The engine must have
/// been booted (game::Boot), so the gameplay scene is registered.
PartResult PlayStoredPart(engine::Engine& eng, int level, LevelType part);

}  // namespace game
