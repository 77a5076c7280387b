#pragma once
/// Which widget roles a component plays, looked up by its dynamic type. The layout and draw
/// walks visit every component of every widget each frame; asking dynamic_cast for each role
/// every time dominated their cost, so each concrete type is classified once.

#include <cstdint>

namespace engine {

class Component;

struct UiComponentKind {
    enum : std::uint8_t {
        Graphic = 1 << 0,
        RectTransform = 1 << 1,
        CanvasGroup = 1 << 2,
        ScrollRect = 1 << 3,
        Canvas = 1 << 4,
        LayoutGroup = 1 << 5,
        ContentSizeFitter = 1 << 6,
    };
    /// The roles of `c`'s dynamic type, a mask of the values above.
    static std::uint8_t Of(const Component& c);
};

}  // namespace engine
