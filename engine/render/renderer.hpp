#pragma once
/// Base of everything that draws in the world (sprite renderers, particle systems): a place in
/// the draw order and a world-space box for culling. RenderList sorts them.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Renderer : public Component {
  public:
    /// Sorting layer id (see SortingLayers); 0 is "Default".
    int sortingLayerID = 0;
    /// Order within the layer; higher draws later (on top).
    int sortingOrder = 0;

    std::string SortingLayerName() const;
    /// Sets the layer by name; an unknown name logs a warning and leaves the layer as it was.
    void SetSortingLayerName(std::string_view name);

    /// Whether there is anything to draw now (a sprite, live particles). Activity and the
    /// enabled flag are checked by RenderList.
    virtual bool HasContent() const = 0;
    /// Axis-aligned box around what it draws, in world units.
    virtual Rect WorldBounds() const = 0;
};

}  // namespace engine
