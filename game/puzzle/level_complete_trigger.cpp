#include "game/puzzle/level_complete_trigger.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "game/flow/game_controller.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"

namespace game {

void LevelCompleteTrigger::Start() {
    if (BlocksReferencesSetter* blocks = engine::FindObjectOfType<BlocksReferencesSetter>()) {
        woodBlocks = &blocks->GetTransform();
        m_woodBlocksObject = blocks->Owner();
        targetBlocks = static_cast<int>(woodBlocks->ChildCount());
    }
}

void LevelCompleteTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.Owner()->Layer() != engine::LayerMask::NameToLayer("Wood")) return;
    if (BlockHandler* b = other.GetComponent<BlockHandler>()) {
        // A plank counts once each time it leaves the board. One that is still counted (an undo
        // put it back inside this area, or it bounced out and back) is not counted again.
        if (b->isDroped) return;
        b->isDroped = true;
    }
    ++currentBlocks;
    if (currentBlocks < targetBlocks) return;
    GameManager::CurrentCollectedSticks += currentBlocks;
    const GameState next = GameManager::Instance().currentLeveltype == LevelType::Normal
                               ? GameState::SubComplete
                               : GameState::Complete;
    GameController::changeGameState().Raise(next);
}

}  // namespace game
