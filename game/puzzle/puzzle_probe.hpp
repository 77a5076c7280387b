#pragma once
/// Read-only views of the level part being played, for the script driver, the level checker
/// and tests: its holes, screws and planks in layout order, and whether the planks have settled.

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class HoleHandler;
class ScrewHandler;
class BlockHandler;
class LevelCompleteTrigger;
class ScrewClicker;
struct MoveData;

struct PuzzleView {
    engine::SceneObject* layout = nullptr;
    std::vector<HoleHandler*> holes;
    std::vector<ScrewHandler*> screws;
    std::vector<BlockHandler*> planks;
    LevelCompleteTrigger* trigger = nullptr;
    ScrewClicker* clicker = nullptr;
    const std::vector<MoveData>* solution = nullptr;

    bool Valid() const { return layout != nullptr; }
    /// Planks still on the board (active, not counted as fallen).
    int PlanksOnBoard() const;
    /// Screws not removed from the board.
    int ScrewsLeft() const;
    /// Index of the lifted screw, or -1.
    int LiftedScrew() const;
    /// Every plank on the board is at rest (or has left the board), and no key is still on its
    /// way to the screw it opens.
    bool Settled() const;
};

/// The wired layout of the current gameplay scene (invalid when there is none).
PuzzleView CurrentPuzzle();

}  // namespace game
