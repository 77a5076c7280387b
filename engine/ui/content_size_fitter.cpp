/*
 * Picks one source for the preferred size, in the order layout group, text, image, and resizes the
 * rectangle on the axes that ask for it.
 */
#include "engine/ui/content_size_fitter.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {

Vec2 ContentSizeFitter::PreferredSize() const {
    if (const auto* g = GetComponent<LayoutGroup>()) return g->PreferredSize();
    if (const auto* t = GetComponent<Text>()) return {t->PreferredWidth(), t->PreferredHeight()};
    // An image without a sprite falls through to the rectangle's current size, so fitting it
    // changes nothing.
    if (const auto* i = GetComponent<Image>(); i && i->sprite) return i->sprite->size;
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->Size() : Vec2{};
}

void ContentSizeFitter::Apply() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vec2 now = rt->Size();
    const Vec2 pref = PreferredSize();
    // An unconstrained axis is given its present size back.
    const Vec2 want{horizontalFit == FitMode::PreferredSize ? pref.x : now.x,
                    verticalFit == FitMode::PreferredSize ? pref.y : now.y};
    if (want != now) rt->SetSize(want);
}

}  // namespace engine
