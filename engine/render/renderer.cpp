/*
 * Maps a renderer's stored layer id to a name and back through the sorting layer table; the
 * renderer itself keeps only the id.
 */
#include "engine/render/renderer.hpp"

#include "engine/render/sorting_layers.hpp"

namespace engine {

std::string Renderer::SortingLayerName() const {
    return SortingLayers::NameOf(sortingLayerID);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    SortingLayers::Assign(sortingLayerID, name, Name());
}

}  // namespace engine
