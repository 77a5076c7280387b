/*
 * Tracks whether a widget is held down and turns that, with its interactable state, into a tint on
 * the target graphic. Pointer events and disabling change the pressed flag and retint at once,
 * while clicks on interactable widgets are recorded file-wide and passed to Clicked().
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {
namespace {
std::uint64_t g_clickSerial = 0;
const Selectable* g_lastClicked = nullptr;
}  // namespace

std::uint64_t Selectable::ClickSerial() {
    return g_clickSerial;
}
const Selectable* Selectable::LastClicked() {
    return g_lastClicked;
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Owner());
}

Color Selectable::StateTint() const {
    // Disabled wins over pressed, so a widget made non-interactable while held shows the disabled
    // colour.
    Color c = !IsInteractable() ? colors.disabledColor
              : m_pressed       ? colors.pressedColor
                                : colors.normalColor;
    const float k = colors.colorMultiplier;
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k),
            std::min(1.0f, c.a * k)};
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) g->SetTint(StateTint());
}

void Selectable::Awake() {
    // The usual set-up: the button's own image shows its state.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::Start() {
    // A button added before its image finds the image here.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    // Otherwise a widget disabled in mid-press could come back still looking pressed.
    m_pressed = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData& /*e*/) {
    m_pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& /*e*/) {
    m_pressed = false;
    ApplyTint();
}

void Selectable::OnPointerClick(const PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    // Recorded before Clicked(), which may destroy this widget; no member is touched after that
    // call.
    ++g_clickSerial;
    g_lastClicked = this;
    Clicked();
}

}  // namespace engine
