/*
 * Runs the layout pass and supplies the helpers that concrete groups place children with. ApplyAll
 * gathers enabled groups and fitters under the active root canvases, runs the fitters, then the
 * groups. A group's Apply lists its children with LayoutChildren, finds its starting offset with
 * AlignOffset and hands each child to Place.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_component_kind.hpp"

namespace engine {
namespace {

void Collect(SceneObject* o, std::vector<LayoutGroup*>& groups,
             std::vector<ContentSizeFitter*>& fitters) {
    // An inactive or dying object cuts off its whole subtree.
    if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
    for (const auto& c : o->Components()) {
        if (!c->Enabled()) continue;
        const std::uint8_t kind = UiComponentKind::Of(*c);
        if (kind & UiComponentKind::LayoutGroup) {
            groups.push_back(static_cast<LayoutGroup*>(c.get()));
        } else if (kind & UiComponentKind::ContentSizeFitter) {
            fitters.push_back(static_cast<ContentSizeFitter*>(c.get()));
        }
    }
    // Parents are collected before their descendants. ApplyAll depends on this: it walks the
    // fitters backwards and the groups forwards.
    for (Transform* child : o->GetTransform().Children()) Collect(child->Owner(), groups, fitters);
}

}  // namespace

void LayoutGroup::ApplyAll() {
    if (!Engine::HasCurrent()) return;
    std::vector<LayoutGroup*> groups;
    std::vector<ContentSizeFitter*> fitters;
    const std::vector<Canvas*> canvases = Canvas::All();
    for (Canvas* c : canvases) {
        // Nested canvases are reached through their root, so starting from them as well would
        // collect their groups twice.
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) Collect(c->Owner(), groups, fitters);
    }
    // Sizes grow from the leaves up; positions are handed down from the outermost group.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->Apply();
    for (LayoutGroup* g : groups) g->Apply();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : GetTransform().Children()) {
        SceneObject* o = child->Owner();
        if (!o->ActiveInHierarchy() || o->IsDestroyPending()) continue;
        for (const auto& c : o->Components()) {
            if (UiComponentKind::Of(*c) & UiComponentKind::RectTransform) {
                out.push_back(static_cast<RectTransform*>(c.get()));
                break;
            }
        }
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, const Rect& ownRect, float x, float y, float w,
                        float h) {
    // Pins the child to the group's top-left corner. This comes before the position is compared,
    // since an anchored position is relative to the anchors.
    child->SetAnchors({0, 1}, {0, 1});
    child->sizeDelta = {w, h};
    // Turns a top-left offset with y down into a pivot position with y up: a 100 x 40 child at
    // (10, 20) with a centred pivot goes to (60, -40).
    const Vec2 want{x + w * child->pivot.x, -(y + h * (1 - child->pivot.y))};
    if (child->AnchoredPositionIn(ownRect) != want) child->SetAnchoredPositionIn(want, ownRect);
}

float LayoutGroup::AlignOffset(int axis, float free, float used) const {
    // Relies on TextAnchor listing its values row by row, three to a row: 5 gives horizontal step
    // 2 (end) and vertical step 1 (centre).
    const int a = static_cast<int>(childAlignment);
    const int step = axis == 0 ? a % 3 : a / 3;  // 0 start, 1 centre, 2 end
    // Negative when the children overflow: 140 units in 100, centred, start at -20 and spill
    // evenly on both sides.
    const float spare = free - used;
    return step == 0 ? 0 : (step == 1 ? spare / 2 : spare);
}

}  // namespace engine
