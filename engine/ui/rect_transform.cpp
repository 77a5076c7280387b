/*
 * Works out a widget's rectangle from its anchors, pivot and sizeDelta, and reconciles its
 * anchored position with the Transform. LocalRect climbs from parent to parent on request, so no
 * size is cached here. SyncIn does the reconciling, and const getters reach it too, so merely
 * reading a position can write the Transform and the mutable fields. Functions that go through
 * world space sync the whole parent chain first, since each parent's Transform takes part in the
 * mapping. A widget on a root canvas's own object leaves its rectangle and placement to that
 * canvas.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

bool RectTransform::DrivenByCanvas() const {
    const Canvas* c = Owner()->GetComponent<Canvas>();
    return c && c->IsRootCanvas();
}

Rect RectTransform::ParentRect() const {
    SceneObject* parent = Owner()->Parent();
    if (!parent) return {};
    // Tested before the RectTransform because a root canvas object can carry both. A parent with
    // neither yields an empty rectangle, so the anchors add nothing and the size is just
    // sizeDelta.
    if (Canvas* c = parent->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->LocalRect();
    if (const auto* rt = parent->GetComponent<RectTransform>()) return rt->LocalRect();
    return {};
}

Rect RectTransform::LocalRect() const {
    if (DrivenByCanvas()) return Owner()->GetComponent<Canvas>()->LocalRect();
    return LocalRectIn(ParentRect());
}

Rect RectTransform::LocalRectIn(const Rect& p) const {
    // Anchors 0 to 1 in a parent 800 wide with sizeDelta.x -20 give a width of 780; pivot 0.5 then
    // puts x at -390.
    const Vec2 size{(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x,
                    (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& p) const {
    // The point between the two anchors that the pivot weights, in the parent's frame.
    const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {p.x + ax * p.width, p.y + ay * p.height};
}

void RectTransform::Sync() const {
    if (DrivenByCanvas()) {
        Owner()->GetComponent<Canvas>()->Refresh();
        return;
    }
    SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& parentRect) const {
    Transform& t = GetTransform();
    const Vec3 local = t.LocalPosition();
    // Uses the current anchors and parent size. If a centred parent grows from 800 to 1000 wide, a
    // widget anchored at x = 1 sees its reference go from 400 to 500, so its Transform moves by
    // 100 while the anchored position stays.
    const Vec2 ref = AnchorReference(parentRect);
    const Vec2 now = local.xy();
    // A Transform written by someone else since our last write (or placed before the first
    // layout) tells where the widget is meant to be.
    if (m_synced ? now != m_lastLocal : now != Vec2{}) m_anchoredPosition = now - ref;
    const Vec2 want = m_anchoredPosition + ref;
    if (now != want) t.SetLocalPosition({want.x, want.y, local.z});
    m_lastLocal = want;
    m_synced = true;
}

void RectTransform::SyncWithParents() const {
    std::vector<const RectTransform*> chain;
    for (SceneObject* o = Owner(); o; o = o->Parent()) {
        if (const auto* rt = o->GetComponent<RectTransform>()) {
            chain.push_back(rt);
        } else if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) {
            // A root canvas without a RectTransform is not in the chain, so it is refreshed here,
            // before any widget below it syncs. One that has both is refreshed by its own Sync.
            c->Refresh();
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    if (DrivenByCanvas()) return;
    SetAnchoredPositionIn(position, ParentRect());
}

Vec2 RectTransform::AnchoredPositionIn(const Rect& parentRect) const {
    SyncIn(parentRect);
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPositionIn(Vec2 position, const Rect& parentRect) {
    // Takes in any outside move of the Transform first. Without this, the second SyncIn would see
    // that move and overwrite the position just set.
    SyncIn(parentRect);
    m_anchoredPosition = position;
    SyncIn(parentRect);
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    Sync();
    sizeDelta = offsetMax - offsetMin;
    // Offsets 10 and -30 on x give sizeDelta.x -40 and, with pivot 0.5, an anchored x of -10.
    m_anchoredPosition = {offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y};
    Sync();
}

void RectTransform::SetSize(Vec2 size) {
    const Rect p = ParentRect();
    // Size 200 with anchors 0 to 1 in a parent 800 wide stores -600, so the widget still stretches
    // if the parent is resized later.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * p.width,
                 size.y - (anchorMax.y - anchorMin.y) * p.height};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    SyncWithParents();
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    const Vec2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = t.TransformPoint(local[i]).xy();
    return out;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    std::array<Vec2, 4> c = WorldCorners();
    for (Vec2& p : c) p = UiSpaceToScreen(p);
    return c;
}

Rect RectTransform::ScreenRect() const {
    const auto c = ScreenCorners();
    return BoundsOf(c.data(), 4);
}

Rect RectTransform::CanvasRect() const {
    const auto corners = WorldCorners();
    Canvas* canvas = GetCanvas();
    if (!canvas) return BoundsOf(corners.data(), 4);
    canvas = canvas->RootCanvas();
    const Transform& ct = canvas->GetTransform();
    Vec2 local[4];
    for (int i = 0; i < 4; ++i) local[i] = ct.InverseTransformPoint(corners[i]).xy();
    return BoundsOf(local, 4);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    SyncWithParents();
    return GetTransform().InverseTransformPoint(ScreenToUiSpace(screenPoint)).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    // A rectangle squashed flat (a scale of zero on the way up) covers nothing: the inverse
    // mapping would send every screen point to its pivot and so "inside".
    const Vec2 local = ScreenToLocal(screenPoint);
    const auto c = ScreenCorners();
    const Vec2 u{c[1].x - c[0].x, c[1].y - c[0].y};
    const Vec2 v{c[3].x - c[0].x, c[3].y - c[0].y};
    // u and v are the left and bottom edges; their cross product is zero when the rectangle has no
    // area.
    if (u.x * v.y - u.y * v.x == 0.0f) return false;
    return LocalRect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const {
    for (SceneObject* o = Owner(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

RectTransform* CreateUiObject(std::string name, SceneObject* parent) {
    return CreateObject(std::move(name), parent)->AddComponent<RectTransform>();
}

}  // namespace engine
