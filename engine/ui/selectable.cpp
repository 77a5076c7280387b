#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/engine_local.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {
std::uint64_t g_clickSerial = 0;
const Selectable* g_lastClicked = nullptr;

struct PressListenerSlot {
    Selectable::PressListener listener;
};
}  // namespace

void Selectable::SetPressListener(PressListener listener) {
    EngineLocal<PressListenerSlot>().listener = std::move(listener);
}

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
    Color c = !IsInteractable() ? colors.disabledColor
              : m_pressedLook   ? colors.pressedColor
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

void Selectable::ShowPressed(bool pressed) {
    if (pressed != m_pressedLook) {
        Transform& t = GetTransform();
        if (pressed) {
            m_releasedScale = t.LocalScale();
            t.SetLocalScale(m_releasedScale * pressedScale);
        } else {
            t.SetLocalScale(m_releasedScale);
        }
        m_pressedLook = pressed;
    }
    ApplyTint();
}

void Selectable::LateUpdate() {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (m_pressed && rt && Input::Find() && IsInteractable()) {
        // Slid off the widget: the pressed look goes until the pointer comes back, as the
        // release would not click here. Measured against the widget's size before it shrank,
        // so that a press near its edge does not flicker.
        Rect r = rt->ScreenRect();
        if (m_pressedLook && pressedScale > 0) {
            const Vec2 c = r.Center();
            r.width /= pressedScale;
            r.height /= pressedScale;
            r.x = c.x - r.width / 2;
            r.y = c.y - r.height / 2;
        }
        ShowPressed(r.Contains(Input::Find()->PointerPosition()));
    }
    ApplyTint();
}

void Selectable::OnDisable() {
    m_pressed = false;
    ShowPressed(false);
}

void Selectable::OnPointerDown(const PointerEventData& /*e*/) {
    m_pressed = true;
    if (!IsInteractable()) return;
    ShowPressed(true);
    if (const PressListener& listener = EngineLocal<PressListenerSlot>().listener) listener(*this);
}

void Selectable::OnPointerUp(const PointerEventData& /*e*/) {
    m_pressed = false;
    ShowPressed(false);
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
