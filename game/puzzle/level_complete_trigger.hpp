#pragma once
/// The trigger area below the board: counts the planks that fall into it and ends the level part
/// when all have.

#include "engine/core/component.hpp"

namespace game {

class LevelCompleteTrigger : public engine::Component {
public:
    engine::Transform* woodBlocks = nullptr;
    int targetBlocks = 0;
    int currentBlocks = 0;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    /// The electric strike dissolved a plank: it counts as fallen, with no completion test.
    void BoardDestroyed() { ++currentBlocks; }

private:
    engine::Ref<engine::SceneObject> m_woodBlocksObject;
};

}  // namespace game
