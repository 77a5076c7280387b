#pragma once
/// Exact search for the fewest moves that sort a mini-game board: a move takes the screw out of
/// one hole and drives it into an empty one. Screws of one colour are interchangeable, so a board
/// is the colour sitting in each hole.

#include <optional>
#include <vector>

#include "game/minigame/minigame_color.hpp"

namespace game::minigame {

struct SortMove {
    int from = 0;
    int to = 0;
};

struct SortBoard {
    /// The colour of each hole.
    std::vector<Color> holes;
    /// The colour of the screw in each hole, or none for an empty hole.
    std::vector<std::optional<Color>> contents;

    bool Sorted() const;
};

struct SortResult {
    /// The moves, shortest first found; none when the board cannot be sorted or the search ran
    /// past its limit.
    std::optional<std::vector<SortMove>> moves;
    /// Boards looked at.
    long boardsSeen = 0;
    /// The search stopped at its limit before it could decide.
    bool limitReached = false;
};

/// A* over boards with the count of unsorted screws as the (never too high) estimate, so the
/// first sorted board reached is one of the fewest moves. A board already sorted needs no move.
SortResult ShortestSort(const SortBoard& start, long boardLimit = 4'000'000);

}  // namespace game::minigame
