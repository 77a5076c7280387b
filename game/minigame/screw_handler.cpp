#include "game/minigame/screw_handler.hpp"

#include "engine/tween/tweens.hpp"
#include "game/minigame/hole_handler.hpp"
#include "game/minigame/screw_clicker.hpp"

namespace game::minigame {

void ScrewHandler::Awake() {
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void ScrewHandler::Pull() {
    m_lifted = true;
    if (spriteRenderer) spriteRenderer->sortingOrder += 1;
    if (animator) animator->SetTrigger("Pull");
}

void ScrewHandler::Push(HoleHandler* target) {
    m_lifted = false;
    if (spriteRenderer) spriteRenderer->sortingOrder -= 1;
    if (!target) {
        if (animator) animator->SetTrigger("Push");
        return;
    }
    hole = target;
    // A quick second push must not leave the screw halfway between two holes.
    m_move.Kill();
    m_move = engine::Tweens::Move(GetTransform(), target->GetTransform().Position(), kPushSeconds)
                 .SetEase(engine::Ease::OutQuad)
                 .OnComplete([self = engine::Ref<ScrewHandler>(this)] {
                     if (self && self->animator) self->animator->SetTrigger("Push");
                 });
    // The win is decided on the push, not when the move ends.
    ScrewClicker::OnScrewPushed().Raise();
}

}  // namespace game::minigame
