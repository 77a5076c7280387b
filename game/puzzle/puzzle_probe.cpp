#include "game/puzzle/puzzle_probe.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/key_handler.hpp"
#include "game/puzzle/layout_solution.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/level_references_setter.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_handler.hpp"

namespace game {
namespace {

/// The first wiring, level-complete trigger and screw clicker of the scene, each as
/// FindObjectOfType would find it (depth first over active objects, roots in order), in one
/// walk instead of three: the solver asks for them on every frame it waits for the board.
struct PuzzleParts {
    LevelReferencesSetter* wiring = nullptr;
    LevelCompleteTrigger* trigger = nullptr;
    ScrewClicker* clicker = nullptr;
    bool Complete() const { return wiring && trigger && clicker; }
    void Visit(const engine::SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        if (!wiring) wiring = o.GetComponent<LevelReferencesSetter>();
        if (!trigger) trigger = o.GetComponent<LevelCompleteTrigger>();
        if (!clicker) clicker = o.GetComponent<ScrewClicker>();
        for (engine::Transform* child : o.GetTransform().Children()) {
            if (Complete()) return;
            Visit(*child->Owner());
        }
    }
};

PuzzleParts FindPuzzleParts() {
    PuzzleParts parts;
    for (engine::SceneObject* root : engine::Engine::Current().RootObjects()) {
        if (parts.Complete()) break;
        if (!root->IsDestroyPending()) parts.Visit(*root);
    }
    return parts;
}

}  // namespace

PuzzleView CurrentPuzzle() {
    PuzzleView v;
    const PuzzleParts parts = FindPuzzleParts();
    LevelReferencesSetter* wiring = parts.wiring;
    if (!wiring || !wiring->Wired()) return v;
    HolesReferencesSetter* holes = wiring->holesReferencesSetter.Get();
    BlocksReferencesSetter* blocks = wiring->blocksReferencesSetter.Get();
    if (!holes || !blocks) return v;
    for (auto& h : holes->holes) v.holes.push_back(h.Get());
    for (auto& s : holes->screws) v.screws.push_back(s.Get());
    for (auto& b : blocks->blocks) v.planks.push_back(b.Get());
    if (LevelManager* lm = wiring->levelManager.Get()) v.layout = lm->CurrentLevelObj();
    if (!v.layout) {
        auto* root = holes->Owner()->GetComponentInParent<LayoutSolution>();
        v.layout = root ? root->Owner() : holes->Owner()->Parent();
    }
    if (auto* sol = v.layout ? v.layout->GetComponent<LayoutSolution>() : nullptr) {
        v.solution = &sol->solution;
    }
    v.trigger = parts.trigger;
    v.clicker = parts.clicker;
    return v;
}

int PuzzleView::PlanksOnBoard() const {
    int n = 0;
    for (BlockHandler* b : planks)
        n += (b && b->Owner()->ActiveInHierarchy() && !b->isDroped) ? 1 : 0;
    return n;
}

int PuzzleView::ScrewsLeft() const {
    int n = 0;
    for (ScrewHandler* s : screws) n += (s && s->GetTransform().LocalScale().x > 0) ? 1 : 0;
    return n;
}

int PuzzleView::LiftedScrew() const {
    ScrewHandler* lifted = clicker ? clicker->currentPulledScrew.Get() : nullptr;
    for (std::size_t i = 0; i < screws.size(); ++i) {
        if (screws[i] && screws[i] == lifted) return static_cast<int>(i);
    }
    return -1;
}

bool PuzzleView::Settled() const {
    // A key on its way to its screw: that screw cannot be lifted until it arrives.
    if (layout) {
        for (KeyHandler* k : layout->GetComponentsInChildren<KeyHandler>()) {
            auto* trigger = k->Owner()->GetComponent<engine::Collider2D>();
            if (trigger && !trigger->Enabled()) return false;
        }
    }
    for (BlockHandler* b : planks) {
        if (!b || !b->Owner()->ActiveInHierarchy() || b->isDroped || !b->rb) continue;
        // A plank far below the board is on its way out; it does not hold up the next move.
        if (b->GetTransform().Position().y < -11.0f) continue;
        if (b->rb->Velocity().Length() > 0.05f || std::fabs(b->rb->AngularVelocity()) > 3.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace game
