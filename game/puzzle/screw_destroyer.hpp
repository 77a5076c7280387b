#pragma once
/// The puzzle side of the screw-removal and undo power-ups: arms and stops the blinking, and
/// runs the undo in three waves (holes, planks, screws).

#include <vector>

#include "engine/core/component.hpp"

namespace game {

class ScrewHandler;
class BlockHandler;
class HoleHandler;
class LevelManager;
class HammerObject;

class ScrewDestroyer : public engine::Component {
public:
    engine::Ref<LevelManager> levelManger;
    engine::Ref<HammerObject> hammerObject;
    std::vector<engine::Ref<ScrewHandler>> screws;
    std::vector<engine::Ref<BlockHandler>> blockHandler;
    std::vector<engine::Ref<HoleHandler>> holeHandlers;

    void Start() override;
    void Update() override;
    void StartBlink();
    void StopBlink();
    void Undo();
    engine::Routine StartUndo();
    /// How many screws blink now.
    int BlinkingCount() const;
};

}  // namespace game
