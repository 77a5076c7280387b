#pragma once
/// Base of the widgets that draw something (Image, Text): a colour, the raycast target flag, and
/// the tints that buttons and toggles lay over it. A graphic needs a RectTransform on its own
/// object; without one it is neither drawn nor hit.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    /// The designer's colour.
    Color color = Color::White();
    /// Whether a pointer press over the rectangle stops at this graphic. A transparent panel
    /// with this set still blocks what lies under it.
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    /// The root canvas this graphic is drawn on, or nullptr when it is under none.
    Canvas* GetCanvas() const;

    /// Colour laid over by a button's state (normal, pressed, disabled).
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    /// Alpha a toggle gives its "on" graphic: 1 shown, 0 hidden.
    float ShownAlpha() const { return m_shownAlpha; }
    void SetShownAlpha(float alpha) { m_shownAlpha = alpha; }

    /// What the backend draws: colour x tint, with the alpha of the toggle and of every canvas
    /// group above.
    Color DrawColor() const;
    /// The same with the canvas groups' alpha already known (UiRaycaster::Item::groupAlpha).
    Color DrawColorWith(float groupAlpha) const;
    /// The screen rectangle (pixels) that clips this graphic: the viewports of the scroll views
    /// it lies in, intersected. None when nothing clips it.
    std::optional<Rect> ClipScreenRect() const;

  private:
    Color m_tint = Color::White();
    float m_shownAlpha = 1;
};

}  // namespace engine
