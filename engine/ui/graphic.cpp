/*
 * Works out a graphic's root canvas, final colour and clip rectangle by walking up from its owner
 * at each call, so changes higher in the tree show at the next query.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return Owner()->GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    for (SceneObject* o = Owner(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) return c->RootCanvas();
    }
    return nullptr;
}

Color Graphic::DrawColor() const {
    return DrawColorWith(CanvasGroup::AlphaAt(Owner()));
}

Color Graphic::DrawColorWith(float groupAlpha) const {
    // Channels multiply: a colour alpha of 0.8 under a tint alpha of 0.5 gives 0.4, before the
    // toggle and group alphas.
    Color c{color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a};
    c.a *= m_shownAlpha * groupAlpha;
    return c;
}

std::optional<Rect> Graphic::ClipScreenRect() const {
    std::optional<Rect> clip;
    const Transform& self = GetTransform();
    for (SceneObject* o = Owner(); o; o = o->Parent()) {
        auto* scroll = o->GetComponent<ScrollRect>();
        if (!scroll || !scroll->clipping || !scroll->IsActiveAndEnabled()) continue;
        RectTransform* viewport = scroll->Viewport();
        if (!viewport) continue;
        const Transform& vt = viewport->GetTransform();
        // A scroll view clips only what lies in its viewport's subtree. A graphic under the
        // ScrollRect but beside the viewport stays unclipped by it.
        if (&vt != &self && !self.IsChildOf(&vt)) continue;
        const Rect r = viewport->ScreenRect();
        // The first viewport sets the clip and later ones can only narrow it.
        clip = clip ? Intersect(*clip, r) : r;
    }
    return clip;
}

}  // namespace engine
