/*
 * Gives a sorting group the same name access to its layer id as renderers have, using the shared
 * sorting layer table.
 */
#include "engine/render/sorting_group.hpp"

#include "engine/render/sorting_layers.hpp"

namespace engine {

std::string SortingGroup::SortingLayerName() const {
    return SortingLayers::NameOf(sortingLayerID);
}

void SortingGroup::SetSortingLayerName(std::string_view name) {
    SortingLayers::Assign(sortingLayerID, name, Name());
}

}  // namespace engine
