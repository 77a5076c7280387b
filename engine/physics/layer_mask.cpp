/*
 * Maps layer names to indices and back through a 32-slot table that belongs to the engine, and
 * turns lists of names into bit masks.
 */
#include "engine/physics/layer_mask.hpp"

#include <array>

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
// The fixed names every project has; the game names the rest (e.g. "Wood") at start. Each
// engine has its own list.
struct LayerNames {
    std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
};
std::array<std::string, LayerMask::kLayerCount>& Names() {
    return EngineLocal<LayerNames>().names;
}
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, which Of turns into an empty mask, so it adds nothing. "Water" and
    // "UI" give 0x10 | 0x20 = 0x30.
    for (std::string_view n : names) mask = mask | Of(NameToLayer(n));
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        // SetLayerName accepts duplicates; the lowest index with the name wins.
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer <= 0 || layer >= kLayerCount) {
        LogWarning("layer " + std::to_string(layer) + " cannot be renamed");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
}

}  // namespace engine
