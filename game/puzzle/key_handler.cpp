/*
 * Moves the key to 0.25 units below its screw in a one-second tween, then unlocks the screw and
 * switches the key off; without a screw it does nothing.
 */
#include "game/puzzle/key_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/screw_handler.hpp"

namespace game {

void KeyHandler::UnlockScrew() {
    ScrewHandler* s = screwHandler.Get();
    if (!s) return;
    const engine::Vec3 p = s->GetTransform().Position();
    engine::Tweens::Move(GetTransform(), {p.x, p.y - 0.25f, p.z}, 1.0f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this] { OnMoveComplete(); });
}

void KeyHandler::OnMoveComplete() {
    engine::Log("By Key");
    if (ScrewHandler* s = screwHandler.Get()) s->SetLockedStatus(false);
    Owner()->SetActive(false);
}

}  // namespace game
