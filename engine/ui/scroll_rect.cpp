/*
 * Moves a content rectangle behind a viewport by drag, wheel, glide and spring. View and content
 * are both measured as bounds in the frame of the content's parent, and CalculateOffset turns the
 * two into the correction that closes a gap at an edge. Drag, wheel and LateUpdate choose a new
 * position, apply that correction as the movement type asks, and write it through
 * SetContentPosition, which holds locked axes still. LateUpdate also measures the drag speed that
 * later feeds the glide, and raises onValueChanged after the frame's movement.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {
namespace {

float& Axis(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}

/// How far an elastic content moves when pulled `over` beyond its edge: less and less the
/// further it is pulled, never more than the view's size.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return over;
    // Pulling 100 units past the edge of a 400 unit view gives k of about 0.121, so the content
    // moves about 48. As the pull grows, k nears 1 and the result nears the view's size.
    const float k = 1 - 1 / (std::abs(over) * 0.55f / viewSize + 1);
    return k * viewSize * (over < 0 ? -1.0f : 1.0f);
}

/// A critically damped spring from `current` to `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below from hitting zero when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 for any non-negative step, so a long frame
    // cannot make the spring blow up. From 0 to 100 at rest, with smoothTime 0.1 and dt 0.02, x is
    // 0.4, e about 0.67, and the first step moves about 6.2.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? 0 : velocity;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::ScreenToContentParent(Vec2 screen) const {
    const Vec2 ui = ScreenToUiSpace(screen);
    // Callers must have checked that content is set. Without a parent, the content's frame is UI
    // space itself.
    const Transform* parent = content->GetTransform().Parent();
    return parent ? parent->InverseTransformPoint(ui).xy() : ui;
}

ScrollRect::Bounds ScrollRect::InContentParent(const RectTransform& rt) const {
    // Going through screen points lets the viewport and the content be compared even when they
    // hang under different parents. A rotated rectangle becomes its bounding box.
    auto corners = rt.ScreenCorners();
    for (Vec2& c : corners) c = ScreenToContentParent(c);
    const Rect r = BoundsOf(corners.data(), 4);
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* v = Viewport();
    if (!v || !content) return {};
    return InContentParent(*v);
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!content) return {};
    Bounds b = InContentParent(*content);
    const Bounds view = ViewBounds();
    for (int i = 0; i < 2; ++i) {
        // Content from 300 to 400 in a view from 0 to 400 has an excess of 300. With pivot 1 it
        // becomes 0 to 400, so short content rests at the top instead of counting as out of place.
        const float excess = Axis(view.Size(), i) - Axis(b.Size(), i);
        if (excess > 0) {
            // A content smaller than the view counts as the view's size, placed by its pivot.
            Axis(b.min, i) -= excess * Axis(content->pivot, i);
            Axis(b.max, i) = Axis(b.min, i) + Axis(view.Size(), i);
        }
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == ScrollMovementType::Unrestricted || !content) return offset;
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        const float lo = Axis(c.min, i) + Axis(delta, i);
        const float hi = Axis(c.max, i) + Axis(delta, i);
        // With a view from 0 to 400 and content from -100 to 700, a delta of 150 puts the low edge
        // at 50, so the offset is -50. ContentBounds is never smaller than the view, so one
        // correction per axis is enough.
        if (lo > Axis(view.min, i)) {
            Axis(offset, i) = Axis(view.min, i) - lo;
        } else if (hi < Axis(view.max, i)) {
            Axis(offset, i) = Axis(view.max, i) - hi;
        }
    }
    return offset;
}

Vec2 ScrollRect::ContentPosition() const {
    return content ? content->AnchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    const Vec2 now = content->AnchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) content->SetAnchoredPosition(p);
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!content) return {};
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 out{};
    for (int i = 0; i < 2; ++i) {
        const float hidden = Axis(c.Size(), i) - Axis(view.Size(), i);
        const float before = Axis(view.min, i) - Axis(c.min, i);
        // With 800 of content in a 400 view and 100 hidden before the view's start, this gives
        // 0.25. Elastic content pulled past an edge reads below 0 or above 1. The threshold avoids
        // dividing by a size difference of nearly zero.
        Axis(out, i) = hidden > 1e-3f ? before / hidden : (before > 1e-3f ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    if (!content) return;
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = Axis(c.Size(), axis) - Axis(view.Size(), axis);
    const float wantMin = Axis(view.min, axis) - value * std::max(hidden, 0.0f);
    Vec2 p = content->AnchoredPosition();
    // Shifts by the difference between the wanted and current edges, so the content's anchors and
    // pivot need no special handling. The value is not clamped to 0..1.
    Axis(p, axis) += wantMin - Axis(c.min, axis);
    // Set directly: the axis flags limit the player, not the game.
    content->SetAnchoredPosition(p);
    // A glide still running would carry the content away from the position just set.
    Axis(m_velocity, axis) = 0;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content || e.button != 0) return;
    m_dragging = true;
    m_velocity = {};
    // OnDrag works from these two starting points rather than adding up deltas, so the elastic
    // resistance does not build up from event to event.
    m_pointerStart = ScreenToContentParent(e.position);
    m_contentStart = ContentPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!m_dragging || !content) return;
    const Vec2 now = ContentPosition();
    Vec2 p = m_contentStart + (ScreenToContentParent(e.position) - m_pointerStart);
    // The bounds are measured at the present position, so the delta passed is the distance from
    // there, not from the drag's start.
    const Vec2 offset = CalculateOffset(p - now);
    p += offset;
    if (movementType == ScrollMovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int i = 0; i < 2; ++i) {
            if (Axis(offset, i) != 0) {
                // The offset has already brought p back to the edge; subtracting the damped offset
                // lets it out again by a smaller amount. An offset of -100 in a 400 view leaves
                // the content about 48 past the edge.
                Axis(p, i) -= RubberDelta(Axis(offset, i), Axis(view.Size(), i));
            }
        }
    }
    SetContentPosition(p);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) {
    m_dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta;
    // A wheel turned up (positive) shows what is above: the content moves down.
    d.y = -d.y;
    // A view that scrolls along one axis takes the stronger of the two wheel directions, so an
    // ordinary wheel also moves a horizontal list.
    if (vertical && !horizontal) {
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0;
    }
    const Vec2 now = ContentPosition();
    Vec2 p = now + d * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == ScrollMovementType::Clamped) p += CalculateOffset(p - now);
    SetContentPosition(p);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 now = ContentPosition();
    const Vec2 offset = CalculateOffset({});
    if (!m_dragging && dt > 0 && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 p = now;
        for (int i = 0; i < 2; ++i) {
            float& v = Axis(m_velocity, i);
            if (movementType == ScrollMovementType::Elastic && Axis(offset, i) != 0) {
                Axis(p, i) =
                    SmoothDamp(Axis(now, i), Axis(now, i) + Axis(offset, i), v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowing independent of frame rate: two frames of half a
                // second at 0.135 each keep about 0.367, together 0.135.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                Axis(p, i) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovementType::Clamped) {
            const Vec2 clamp = CalculateOffset(p - now);
            p += clamp;
            // Gliding into an edge stops there.
            if (clamp.x != 0) m_velocity.x = 0;
            if (clamp.y != 0) m_velocity.y = 0;
        }
        SetContentPosition(p);
    }
    // Blends the measured speed in gradually: at dt 0.02, k is 0.2. Holding the pointer still
    // before release therefore lets the speed die away instead of flinging the content.
    if (m_dragging && inertia && dt > 0 && m_hasPrev) {
        const Vec2 measured = (ContentPosition() - m_prevPosition) / dt;
        const float k = std::min(1.0f, dt * 10);
        m_velocity = m_velocity + (measured - m_velocity) * k;
    }
    m_prevPosition = ContentPosition();
    m_hasPrev = true;
    const Vec2 n = NormalizedPosition();
    if (n != m_lastNormalized) {
        // Stored before the handlers run, so a handler that moves the content again is noticed in
        // the next LateUpdate.
        m_lastNormalized = n;
        onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

}  // namespace engine
