#pragma once
/// What a component implements to take the pointer from the routing (UIRouting). A press goes
/// to the nearest click handler at or above the graphic hit; a drag to the nearest drag handler;
/// a wheel to the nearest scroll handler. Buttons, toggles and scroll views are handlers; a game
/// component can be one too.

#include "engine/core/math.hpp"

namespace engine {

struct PointerEventData {
    /// Screen pixels.
    Vec2 position{};
    /// Where the press started, screen pixels.
    Vec2 pressPosition{};
    /// Movement since the last drag event, screen pixels.
    Vec2 delta{};
    /// Wheel steps (scroll events).
    Vec2 scrollDelta{};
    int button = 0;
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesClicks() const { return false; }
    virtual bool HandlesDrags() const { return false; }
    virtual bool HandlesScroll() const { return false; }

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    /// The press ended (released anywhere, or taken over by a drag).
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    /// Released over the same handler that was pressed, with no drag in between.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
    virtual void OnScroll(const PointerEventData& /*e*/) {}
};

}  // namespace engine
