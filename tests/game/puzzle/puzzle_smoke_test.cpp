#include "puzzle_fixture.hpp"

namespace {

// One plank between holes 0 and 1, two free holes high up and out of its swing.
constexpr const char* kOnePlank = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-3.6, 5.0], [3.6, 5.0]],
    "planks": [{"from": 0, "to": 1, "width": 0.9}],
    "screws": [0, 1],
    "solution": [[0, 2], [1, 3]]})";

using PuzzleSmoke = test::PuzzleScene;

TEST_F(PuzzleSmoke, MovingBothScrewsLetsThePlankFallAndCompletesThePart) {
    Load(kOnePlank);
    EXPECT_EQ(Hole(0).hingeJoints.size(), 1u);
    EXPECT_FALSE(Hole(0).isEmpty);
    EXPECT_TRUE(Hole(2).isEmpty);
    Move(0, 2);
    Seconds(1.0f);
    EXPECT_EQ(view.trigger->currentBlocks, 0);
    Move(1, 3);
    Seconds(3.0f);
    EXPECT_EQ(view.trigger->currentBlocks, 1);
    EXPECT_EQ(states, (std::vector<game::GameState>{game::GameState::SubComplete}));
}

}  // namespace
