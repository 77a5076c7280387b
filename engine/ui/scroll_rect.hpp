#pragma once
/// A scroll view: its content rectangle moves inside the viewport by dragging and the wheel,
/// glides on after a drag (inertia, slowing by decelerationRate each second), and is held inside
/// the viewport (clamped) or pulled back to it (elastic). Graphics under the viewport are clipped
/// to it, for drawing and for the pointer. Runs on real time, so it scrolls while the game is
/// paused.
///
/// Positions are the content's anchored position, in the units of the content's parent (canvas
/// units for the usual viewport > content set-up).

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
  public:
    Ref<RectTransform> content;
    /// None: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    /// Elastic: seconds to spring back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;
    /// Content units moved per wheel step.
    float scrollSensitivity = 40;
    /// Clip graphics under the viewport to it.
    bool clipping = true;
    /// Raised with the normalised position whenever the content moved during a frame.
    SceneEvent<Vec2> onValueChanged;

    RectTransform* Viewport() const;
    /// Content units per second.
    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    /// 0..1 per axis: (0, 0) shows the content's bottom-left end, (1, 1) its top-right end.
    /// Content no bigger than the viewport reads 0 (or 1 once pushed past its start).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

    bool HandlesDrags() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    /// The position the view starts at is not a change.
    void Start() override { m_lastNormalized = NormalizedPosition(); }
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    /// The viewport and the content (grown to at least the viewport's size, by its pivot), in
    /// the content's parent frame.
    Bounds ViewBounds() const;
    Bounds InContentParent(const RectTransform& rt) const;
    Bounds ContentBounds() const;
    /// What must be added to the content position, moved by `delta`, to keep it in the view.
    Vec2 CalculateOffset(Vec2 delta) const;
    Vec2 ScreenToContentParent(Vec2 screen) const;
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);
    void SetNormalizedAxis(int axis, float value);

    bool m_dragging = false;
    Vec2 m_pointerStart{};
    Vec2 m_contentStart{};
    Vec2 m_velocity{};
    Vec2 m_prevPosition{};
    bool m_hasPrev = false;
    Vec2 m_lastNormalized{};
};

}  // namespace engine
