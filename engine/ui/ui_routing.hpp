#pragma once
/// Pointer routing for widgets. In each input step, after Input has taken this frame's events:
///  - a press finds the topmost raycast target under the pointer and presses the nearest click
///    handler at or above it (a button, a toggle);
///  - moving a held pointer past dragThreshold pixels starts a drag on the nearest drag handler
///    (a scroll view), which ends the press without a click;
///  - a release ends the press, and clicks it when the pointer is still over the same handler;
///  - the wheel scrolls the nearest scroll handler under the pointer.
/// A raycast target above a button (a panel's image) takes the press itself, so nothing is
/// clicked through it. Only the primary button (0) presses widgets.

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_raycaster.hpp"

namespace engine {

class Graphic;

class UIRouting : public EngineModule {
  public:
    /// Adds the routing (and Input before it, when missing) to the engine. Call between frames.
    static UIRouting& Install(Engine& engine);
    /// The current engine's routing, or nullptr.
    static UIRouting* Find();

    /// The topmost raycast target under a screen point, or nullptr.
    static Graphic* Raycast(Vec2 screenPoint);
    /// True when the pointer's current position is over a raycast target (game code uses it to
    /// ignore taps meant for the interface).
    static bool IsPointerOverUI();

    /// Pixels the pointer must move while held before a drag starts.
    float dragThreshold = 10;

    /// The handler being pressed right now, or nullptr.
    PointerHandler* PressedHandler() const;
    bool IsDragging() const { return Alive(m_dragOwner) && m_dragging; }

    void OnInput() override;
    /// Runs the layout groups and builds the draw list (which brings every widget's Transform
    /// and rectangle together).
    void OnDraw() override;
    /// The widgets to draw, back to front, as of the last draw step.
    const std::vector<UiRaycaster::Item>& DrawList() const { return m_drawList; }

  private:
    void Press(Vec2 p);
    void Hold(Vec2 p, Vec2 delta);
    void Release(Vec2 p);
    void Scroll(Vec2 p, Vec2 steps);
    PointerEventData Event(Vec2 p) const;

    PointerHandler* m_press = nullptr;
    Ref<Component> m_pressOwner;
    PointerHandler* m_drag = nullptr;
    Ref<Component> m_dragOwner;
    Vec2 m_pressPosition{};
    bool m_dragging = false;
    bool m_eligibleForClick = false;
    std::vector<UiRaycaster::Item> m_drawList;
};

}  // namespace engine
