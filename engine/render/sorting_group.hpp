#pragma once
/// Sorts a subtree as one unit: every renderer below the group's object is drawn at the group's
/// place in the draw order (its layer and order), and within the group by the renderers' own
/// layers and orders. Groups nest. A disabled group does not group.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace engine {

class SortingGroup : public Component {
  public:
    /// Sorting layer id (see SortingLayers); 0 is "Default".
    int sortingLayerID = 0;
    /// Order within the layer; higher draws later (on top).
    int sortingOrder = 0;

    std::string SortingLayerName() const;
    /// Sets the layer by name; an unknown name logs a warning and leaves the layer as it was.
    void SetSortingLayerName(std::string_view name);
};

}  // namespace engine
