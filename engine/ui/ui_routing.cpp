/*
 * Turns the primary button and the wheel into calls on widget handlers. OnInput feeds Press, Hold,
 * Release and Scroll, which share two remembered targets, the pressed handler and the one that may
 * be dragged, both chosen when the button goes down. Each is a raw pointer kept beside a reference
 * to its owning component. The remembered pointer is called only after that owner proves alive,
 * because a callback may destroy the object behind it.
 */
#include "engine/ui/ui_routing.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_raycaster.hpp"

namespace engine {
namespace {

// Gives null for a handler that is not a Component; its owner reference is then empty and the
// press or drag counts as absent.
Component* AsComponent(PointerHandler* h) {
    return dynamic_cast<Component*>(h);
}

}  // namespace

UIRouting& UIRouting::Install(Engine& engine) {
    // Input must take the frame's events before the routing reads them.
    Input::Install(engine);
    if (UIRouting* r = engine.GetModule<UIRouting>()) return *r;
    return engine.AddModule(std::make_unique<UIRouting>());
}

UIRouting* UIRouting::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<UIRouting>() : nullptr;
}

Graphic* UIRouting::Raycast(Vec2 screenPoint) {
    return UiRaycaster::Raycast(screenPoint);
}

bool UIRouting::IsPointerOverUI() {
    return Raycast(Input::MousePosition().xy()) != nullptr;
}

PointerHandler* UIRouting::PressedHandler() const {
    return Alive(m_pressOwner) ? m_press : nullptr;
}

PointerEventData UIRouting::Event(Vec2 p) const {
    PointerEventData e;
    e.position = p;
    e.pressPosition = m_pressPosition;
    return e;
}

void UIRouting::OnInput() {
    const Input* in = Input::Find();
    if (!in) return;
    // Lists changed since the last frame are placed before the pointer looks for its target.
    const bool pointerBusy =
        in->ButtonDown(0) || in->ButtonHeld(0) || in->ButtonUp(0) || in->WheelDelta() != Vec2{};
    if (pointerBusy) LayoutGroup::ApplyAll();
    const Vec2 p = in->PointerPosition();
    if (in->WheelDelta() != Vec2{}) Scroll(p, in->WheelDelta());
    if (in->ButtonDown(0)) {
        Press(p);
    } else if (in->ButtonHeld(0)) {
        Hold(p, in->PointerDelta());
    } else if (in->ButtonUp(0)) {
        // The release frame's own movement is handled first, so a last jump past the threshold
        // still starts a drag and costs the press its click.
        Hold(p, in->PointerDelta());
        Release(p);
    }
}

void UIRouting::Press(Vec2 p) {
    m_pressPosition = p;
    m_dragging = false;
    m_press = nullptr;
    m_pressOwner = nullptr;
    m_drag = nullptr;
    m_dragOwner = nullptr;
    Graphic* hit = UiRaycaster::Raycast(p);
    if (!hit) return;
    if (PointerHandler* h =
            UiRaycaster::FindHandler(hit->Owner(), UiRaycaster::HandlerKind::Click)) {
        m_press = h;
        m_pressOwner = AsComponent(h);
        m_eligibleForClick = true;
        h->OnPointerDown(Event(p));
    }
    // Looked up separately from the same hit, so a button inside a scroll view can be pressed and
    // later give way to a drag.
    if (PointerHandler* h =
            UiRaycaster::FindHandler(hit->Owner(), UiRaycaster::HandlerKind::Drag)) {
        m_drag = h;
        m_dragOwner = AsComponent(h);
    }
}

void UIRouting::Hold(Vec2 p, Vec2 delta) {
    if (!Alive(m_dragOwner)) return;
    if (!m_dragging) {
        // The distance is measured from the press point, not summed over frames. With a threshold
        // of 10, a press at (100, 100) held to (106, 108) has moved exactly 10 and starts the
        // drag.
        if (Vec2::Distance(p, m_pressPosition) < dragThreshold) return;
        m_dragging = true;
        m_drag->OnBeginDrag(Event(m_pressPosition));
        // The drag takes the pointer over: whatever was pressed is let go without a click.
        if (PointerHandler* pressed = PressedHandler(); pressed && pressed != m_drag) {
            pressed->OnPointerUp(Event(p));
            m_press = nullptr;
            m_pressOwner = nullptr;
        }
        // A handler that takes both clicks and drags stays pressed here. Clearing this flag denies
        // it the click, while Release still sends its OnPointerUp.
        m_eligibleForClick = false;
    }
    // OnBeginDrag or OnPointerUp may have destroyed the dragged object, so it is checked again.
    if (!Alive(m_dragOwner)) return;
    PointerEventData e = Event(p);
    e.delta = delta;
    m_drag->OnDrag(e);
}

void UIRouting::Release(Vec2 p) {
    if (PointerHandler* pressed = PressedHandler()) {
        pressed->OnPointerUp(Event(p));
        // The object may have gone inactive in the meantime; then it gets no click.
        Graphic* over = UiRaycaster::Raycast(p);
        PointerHandler* under =
            over ? UiRaycaster::FindHandler(over->Owner(), UiRaycaster::HandlerKind::Click)
                 : nullptr;
        // OnPointerUp has run since the last check, so the owner is checked once more before the
        // click.
        if (m_eligibleForClick && under == pressed && Alive(m_pressOwner)) {
            pressed->OnPointerClick(Event(p));
        }
    }
    if (Alive(m_dragOwner) && m_dragging) m_drag->OnEndDrag(Event(p));
    m_press = nullptr;
    m_pressOwner = nullptr;
    m_drag = nullptr;
    m_dragOwner = nullptr;
    m_dragging = false;
    m_eligibleForClick = false;
}

void UIRouting::Scroll(Vec2 p, Vec2 steps) {
    Graphic* hit = UiRaycaster::Raycast(p);
    if (!hit) return;
    if (PointerHandler* h =
            UiRaycaster::FindHandler(hit->Owner(), UiRaycaster::HandlerKind::Scroll)) {
        PointerEventData e = Event(p);
        e.scrollDelta = steps;
        h->OnScroll(e);
    }
}

void UIRouting::OnDraw() {
    LayoutGroup::ApplyAll();
    m_drawList = UiRaycaster::DrawList();
}

}  // namespace engine
