// The exact search for the fewest sorting moves, on boards whose answer is known by hand.

#include <gtest/gtest.h>

#include "game/minigame/sort_solver.hpp"

namespace {

using game::minigame::Color;
using game::minigame::ShortestSort;
using game::minigame::SortBoard;

constexpr Color R = Color::Red, B = Color::Blue, G = Color::Green;
// An empty hole. In a board's second list it marks the place a screw can move into.
constexpr std::optional<Color> E = std::nullopt;

/// Plays `moves` on `board` as the game would, failing on an illegal one.
SortBoard Apply(SortBoard board, const std::vector<game::minigame::SortMove>& moves) {
    // The board came in by value, so the caller's copy keeps its start position. The checks are
    // EXPECTs, which record an illegal move and still play the rest, while `.at` throws on an
    // index outside the board.
    for (const auto& m : moves) {
        EXPECT_TRUE(board.contents.at(static_cast<std::size_t>(m.from)).has_value());
        EXPECT_FALSE(board.contents.at(static_cast<std::size_t>(m.to)).has_value());
        board.contents[static_cast<std::size_t>(m.to)] = board.contents[static_cast<std::size_t>(m.from)];
        board.contents[static_cast<std::size_t>(m.from)] = std::nullopt;
    }
    return board;
}

TEST(SortSolver, FindsTheFewestMovesOfKnownBoards) {
    struct Case {
        const char* name;
        SortBoard board;
        std::optional<std::size_t> fewest;
    };
    // The counts can be played by hand. For the plain swap, blue goes to the spare hole, red to
    // hole 0, blue to hole 1: 3 moves. If the spare is itself blue, blue is home at once and 2
    // moves do, leaving hole 1 empty on a sorted board. Two independent swaps cost 3 + 3 = 6.
    const Case cases[] = {
        {"sorted", {{R, B, G}, {R, B, E}}, 0},
        {"one screw in a free hole of its colour", {{R, B, R}, {B, E, E}}, 1},
        {"a swap needs the spare hole", {{R, B, G}, {B, R, E}}, 3},
        {"a swap beside a free hole of the right colour", {{R, B, B}, {B, R, E}}, 2},
        {"three-cycle with one spare", {{R, B, G, R}, {B, G, R, E}}, 3},
        {"two separate swaps share one spare", {{R, B, G, Color::Yellow, Color::Black},
                                                {B, R, Color::Yellow, G, E}}, 6},
        {"more red screws than red holes", {{R, B, G}, {R, R, E}}, std::nullopt},
        {"no free hole to move into", {{R, B}, {B, R}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ShortestSort(c.board);
        // Has to be an ASSERT, since the lines below dereference both optionals once they are
        // known to agree.
        ASSERT_EQ(r.moves.has_value(), c.fewest.has_value());
        if (!c.fewest) continue;
        EXPECT_EQ(r.moves->size(), *c.fewest);
        // The right length alone would not show that the moves work, so they are replayed and the
        // end position checked.
        EXPECT_TRUE(Apply(c.board, *r.moves).Sorted());
    }
}

TEST(SortSolver, ReportsItsLimitRatherThanAWrongAnswer) {
    SortBoard big;
    const Color order[] = {R, B, G, Color::Yellow, Color::Black, Color::Pink};
    // Hole i wants colour i % 6 and holds colour (i + 1) % 6, so all twelve screws start out
    // wrong: hole 0 wants red and holds blue.
    for (int i = 0; i < 12; ++i) big.holes.push_back(order[i % 6]);
    for (int i = 0; i < 12; ++i) big.contents.push_back(order[(i + 1) % 6]);
    // No screw is gray, so this hole serves only as the spare. With it the board can be solved,
    // which is why missing moves must come with `limitReached` here.
    big.holes.push_back(Color::Gray);
    big.contents.push_back(E);
    const auto r = ShortestSort(big, 50);
    EXPECT_FALSE(r.moves.has_value());
    EXPECT_TRUE(r.limitReached);
}

}  // namespace
