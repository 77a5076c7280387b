#include "engine/ui/ui_component_kind.hpp"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine {

std::uint8_t UiComponentKind::Of(const Component& c) {
    // Keyed by the type_info object: one per type in a statically linked program. Should a type
    // ever have two, it is simply classified twice.
    static std::unordered_map<const std::type_info*, std::uint8_t> known;
    const std::type_info* type = &typeid(c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    std::uint8_t kind = 0;
    if (dynamic_cast<const engine::Graphic*>(&c)) kind |= Graphic;
    if (dynamic_cast<const engine::RectTransform*>(&c)) kind |= RectTransform;
    if (dynamic_cast<const engine::CanvasGroup*>(&c)) kind |= CanvasGroup;
    if (dynamic_cast<const engine::ScrollRect*>(&c)) kind |= ScrollRect;
    if (dynamic_cast<const engine::Canvas*>(&c)) kind |= Canvas;
    if (dynamic_cast<const engine::LayoutGroup*>(&c)) kind |= LayoutGroup;
    if (dynamic_cast<const engine::ContentSizeFitter*>(&c)) kind |= ContentSizeFitter;
    known.emplace(type, kind);
    return kind;
}

}  // namespace engine
