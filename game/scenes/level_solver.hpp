#pragma once
/// Searches the shortest winning list of moves (no power-ups) for one part of a shipped level,
/// with the game's own puzzle code and physics, headless.
///
/// Every screw that pins a plank still on the board has to move at least once before that plank
/// can fall, so the number of such screws never overstates the moves left. The search is an
/// iterative-deepening A* on that bound: it first tries to win in exactly that many moves, then in
/// one more, and so on, so the first list it finds is a shortest one. A move is simulated until
/// the planks settle; a board reached again by as many moves or more is not searched again.
/// The live scene follows the search; going back to an earlier board reloads the part and plays
/// the moves that lead there, which is exact because the simulation is deterministic.

#include <functional>
#include <vector>

#include "game/flow/level_type.hpp"
#include "game/puzzle/layout_data.hpp"

namespace engine {
class Engine;
}

namespace game {

struct SolveProgress {
    int movesSimulated = 0;
    int depth = 0;
    /// The length the search is trying to win in.
    int bound = 0;
};

struct SolveOptions {
    /// The most moves the search may simulate before it gives up.
    int moveBudget = 20000;
    /// Called every `progressEvery` simulated moves.
    std::function<void(const SolveProgress&)> progress;
    int progressEvery = 200;
    /// Moves played before the search starts; a found solution begins with them.
    std::vector<MoveData> prefix;
};

struct SolveResult {
    bool found = false;
    std::vector<MoveData> moves;
    /// Game time from the first move to the part's completion.
    double simulatedSeconds = 0;
    int movesSimulated = 0;
    /// Screws pinning planks at the start: no solution is shorter.
    int lowerBound = 0;
    /// False when a move of the prefix could not be played.
    bool prefixPlayable = true;
};

/// Level `level` (0-based) of the loaded content, its normal or hard part. The engine must have
/// been booted (game::Boot). Leaves the last searched board loaded.
SolveResult SolvePart(engine::Engine& eng, int level, LevelType part, const SolveOptions& options);

/// Every move a player could try first on the part's opening board.
std::vector<MoveData> FirstMoves(engine::Engine& eng, int level, LevelType part);

/// How many of the part's first moves leave a board that cannot be won any more: each is searched
/// with `options` (a small move budget keeps it quick; a search that runs out of budget counts as
/// a dead end, so the figure errs on the hard side). First moves that cannot be played are not
/// counted.
int DeadEndFirstMoves(engine::Engine& eng, int level, LevelType part, const SolveOptions& options);

}  // namespace game
