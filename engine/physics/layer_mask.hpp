#pragma once
/// Physics layers: 32 named layers (index 0 is "Default") and bit masks over them. A collider's
/// layer is the layer of its scene object (SceneObject::Layer()).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    /// Bit i set: layer i is included.
    std::uint32_t value = 0;

    static constexpr int kLayerCount = 32;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u};
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    constexpr bool operator==(const LayerMask&) const = default;

    /// The mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of layer `layer` ("" for an unnamed or out-of-range layer).
    static std::string LayerToName(int layer);
    /// Names a layer (project setting; shared by every engine in the process). Layer 0 stays
    /// "Default".
    static void SetLayerName(int layer, std::string_view name);
};

}  // namespace engine
