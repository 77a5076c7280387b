/*
 * Matches screws to holes by position when the layout is created, then checks the colours after
 * each push. The pairs are links in both directions: the hole keeps its screw, the screw its hole,
 * and the win check follows the screw's side. A win is only announced on the mini game's state
 * event; what follows happens in its listeners.
 */
#include "game/minigame/holes_references_setter.hpp"

#include "engine/core/log.hpp"
#include "game/minigame/hole_handler.hpp"
#include "game/minigame/mini_gameplay_handler.hpp"
#include "game/minigame/screw_clicker.hpp"
#include "game/minigame/screw_handler.hpp"

namespace game::minigame {

void HolesReferencesSetter::Awake() {
    for (HoleHandler* h : Owner()->GetComponentsInChildren<HoleHandler>(true)) holes.emplace_back(h);
    for (ScrewHandler* s : Owner()->GetComponentsInChildren<ScrewHandler>(true)) {
        screws.emplace_back(s);
    }
    PairHolesAndScrews();
}

void HolesReferencesSetter::PairHolesAndScrews() {
    for (const auto& holeRef : holes) {
        HoleHandler* h = holeRef.Get();
        if (!h) continue;
        h->isEmpty = true;
        const engine::Vec3 at = h->GetTransform().Position();
        for (const auto& screwRef : screws) {
            ScrewHandler* s = screwRef.Get();
            if (!s) continue;
            const engine::Vec3 d = s->GetTransform().Position() - at;
            // The limit is the square of about 0.00001 units, so a screw 0.001 away (0.000001
            // squared) is not paired. Depth counts too: a screw straight in front of its hole
            // stays unpaired.
            if (d.x * d.x + d.y * d.y + d.z * d.z < kSamePlaceSqr) {
                h->screw = s;
                h->isEmpty = false;
                s->hole = h;
                break;
            }
        }
    }
}

void HolesReferencesSetter::OnEnable() {
    m_pushListener = ScrewClicker::OnScrewPushed().Subscribe(
        [self = engine::Ref<HolesReferencesSetter>(this)] {
            if (self) self->CheckWin();
        });
}

void HolesReferencesSetter::OnDisable() {
    ScrewClicker::OnScrewPushed().Unsubscribe(m_pushListener);
    m_pushListener = 0;
}

// Entries whose screw is gone are skipped, so a layout with no screws left counts as matched.
bool HolesReferencesSetter::AllMatched() const {
    for (const auto& screwRef : screws) {
        const ScrewHandler* s = screwRef.Get();
        if (!s) continue;
        const HoleHandler* h = s->hole.Get();
        // A screw that lies on no hole can never be sorted.
        if (!h || !h->IsMatched(s->color)) return false;
    }
    return true;
}

void HolesReferencesSetter::CheckWin() {
    if (!AllMatched()) return;
    MiniGameplayHandler::changeMiniGameState().Raise(GameState::Complete);
    engine::Log("Level Complete");
}

}  // namespace game::minigame
