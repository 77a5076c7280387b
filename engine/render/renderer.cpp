#include "engine/render/renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/render/sorting_layers.hpp"

namespace engine {

std::string Renderer::SortingLayerName() const {
    return SortingLayers::NameOf(sortingLayerID);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    const int id = SortingLayers::IdOf(name);
    if (id < 0) {
        LogWarning("Sorting layer '" + std::string(name) + "' does not exist; '" + Name() +
                   "' keeps its layer");
        return;
    }
    sortingLayerID = id;
}

}  // namespace engine
