/*
 * Keeps a stack of snapshots per object and puts the newest back on Revert. RecordAll pushes onto
 * the recorders it finds together, so undoing a move takes one Revert on each of them. Holes and
 * planks are restored at once, while a screw waits for ScrewFunc, which reads lists that the holes
 * must have back by then. Physics stands still meanwhile, until ResetPhysics starts it again.
 */
#include "game/puzzle/state_recoder.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/screw_handler.hpp"

namespace game {

void StateRecoder::Awake() { FindHandlers(); }

void StateRecoder::FindHandlers() {
    blockHandler = GetComponent<BlockHandler>();
    screwHandler = GetComponent<ScrewHandler>();
    holeHandler = GetComponent<HoleHandler>();
}

void StateRecoder::RecordAll() {
    for (StateRecoder* r : engine::FindObjectsOfType<StateRecoder>()) r->Record();
}

// Returns without pushing when the handler for objectType is missing, so objectType has to match
// the component on the object.
void StateRecoder::Record() {
    StateInfo info;
    switch (objectType) {
        case ObjectType::Hole: {
            HoleHandler* h = holeHandler.Get();
            if (!h) return;
            info.holeScrew = h->screw;
            info.isHoleEmpty = h->isEmpty;
            for (auto& j : h->hingeJoints) {
                if (j) info.hingJointsStats.push_back({j->Enabled(), j});
            }
            info.blockHolders = h->blocksCollided;
            break;
        }
        case ObjectType::Screw: {
            ScrewHandler* s = screwHandler.Get();
            if (!s) return;
            info.position = GetTransform().Position();
            info.hole = s->hole;
            info.screwScale = GetTransform().LocalScale();
            engine::Collider2D* c = s->ScrewCollider();
            // A screw without a collider records false; ScrewFunc then finds no collider to apply
            // it to.
            info.screwColliderEnable = c && c->Enabled();
            break;
        }
        case ObjectType::Block: {
            BlockHandler* b = blockHandler.Get();
            if (!b) return;
            info.position = GetTransform().Position();
            info.rotation = GetTransform().Rotation();
            for (auto& j : b->myJoints) {
                if (j) info.hingJointsStats.push_back({j->Enabled(), j});
            }
            break;
        }
    }
    recordedState.push_back(std::move(info));
}

void StateRecoder::Revert() {
    if (recordedState.empty()) return;
    // Hold the physics still while the wave puts things back, so nothing swings mid-restore.
    engine::PhysicsWorld::Get().SetSimulationMode(engine::SimulationMode2D::Script);
    // Another undo within 0.25 s replaces this recorder's timer, so its pause runs from the latest
    // one.
    if (m_resetPhysics) CancelInvoke(m_resetPhysics);
    m_resetPhysics = Invoke([this] { ResetPhysics(); }, 0.25f);

    // r refers into the vector, so each pop_back below must come after its last use.
    StateInfo& r = recordedState.back();
    switch (objectType) {
        case ObjectType::Hole: {
            if (HoleHandler* h = holeHandler.Get()) {
                // Rebuilt from the snapshot, so the list and the enabled flags return together;
                // joints that have gone since the recording are dropped.
                h->hingeJoints.clear();
                for (auto& js : r.hingJointsStats) {
                    if (!js.hingJoint) continue;
                    js.hingJoint->SetEnabled(js.isActive);
                    h->hingeJoints.push_back(js.hingJoint);
                }
                h->screw = r.holeScrew;
                h->blocksCollided = std::move(r.blockHolders);
                h->isEmpty = r.isHoleEmpty;
            }
            recordedState.pop_back();
            break;
        }
        case ObjectType::Screw:
            // The 0.02 s wait lets holes reverted in the same frame get their blocksCollided back
            // first. The snapshot stays on the stack until ScrewFunc pops it.
            Invoke([this] { ScrewFunc(); }, 0.02f);
            break;
        case ObjectType::Block: {
            if (BlockHandler* b = blockHandler.Get()) {
                GetTransform().SetPosition(r.position);
                GetTransform().SetRotation(r.rotation);
                if (b->rb) {
                    // Any speed left over would carry the plank away from its restored pose once
                    // the simulation resumes.
                    b->rb->SetVelocity({0, 0});
                    b->rb->SetAngularVelocity(0);
                }
                b->SetJoints(r.hingJointsStats);
                LevelCompleteTrigger* trigger = ReferenceManager::Instance()->LevelCompleteTrigger();
                // Tested after the position is restored: a plank that counted as dropped and is
                // above the trigger again comes off the count, for example from 5 to 4. Clearing
                // isDroped keeps a later undo from subtracting it twice.
                if (b->isDroped && trigger &&
                    GetTransform().Position().y > trigger->GetTransform().Position().y) {
                    engine::Log("Oper A gya");
                    --trigger->currentBlocks;
                    b->BlinkOnRevert();
                    b->isDroped = false;
                }
            }
            recordedState.pop_back();
            break;
        }
    }
}

void StateRecoder::ScrewFunc() {
    if (recordedState.empty()) return;
    StateInfo r = std::move(recordedState.back());
    recordedState.pop_back();
    ScrewHandler* s = screwHandler.Get();
    if (!s) return;
    // Compared before the position is written below, or the distance would come out as 0. A screw
    // removed by Pull where it sat has not moved, so it returns without the green flash.
    if (engine::Vec3::Distance(GetTransform().Position(), r.position) > 1e-6f) s->UndoBlink();
    GetTransform().SetLocalScale(r.screwScale);
    GetTransform().SetPosition(r.position);
    engine::Collider2D* c = s->ScrewCollider();
    if (c) c->SetEnabled(r.screwColliderEnable);
    if (HoleHandler* h = r.hole.Get(); h && c) {
        for (auto& b : h->blocksCollided) {
            if (!b) continue;
            if (auto* wood = b->GetComponent<engine::Collider2D>()) {
                engine::PhysicsWorld::Get().IgnoreCollision(*c, *wood, true);
            }
        }
    }
    if (s->spriteAnimator) s->spriteAnimator->SetBool("Pull", false);
    s->hole = r.hole;
    s->SetNormalState();
}

void StateRecoder::ResetPhysics() {
    // The timer has fired; clearing the id keeps the next Revert from cancelling a finished one.
    m_resetPhysics = 0;
    engine::PhysicsWorld::Get().SetSimulationMode(engine::SimulationMode2D::FixedUpdate);
}

}  // namespace game
