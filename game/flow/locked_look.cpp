#include "game/flow/locked_look.hpp"

namespace game {

void LockedLook::Awake() {
    // The grey face is the whole locked look; the button's own dimming on top of it would read
    // as held down again.
    if (button) button->colors.disabledColor = engine::Color::White();
    Apply(button && !button->interactable);
}

void LockedLook::LateUpdate() {
    const bool locked = button && !button->interactable;
    if (!m_applied || locked != m_locked) Apply(locked);
}

void LockedLook::Apply(bool locked) {
    m_locked = locked;
    m_applied = true;
    if (face) face->sprite = locked ? lockedFace : normalFace;
    for (const auto& picture : pictures) {
        if (picture) picture->color = locked ? kFaded : engine::Color::White();
    }
    if (padlock) padlock->SetActive(locked);
}

}  // namespace game
