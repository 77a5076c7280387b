#pragma once
/// The project's sorting layers: named bands drawn back to front in list order. A renderer keeps
/// a layer id, which stays the same when the list is reordered; "Default" always has id 0.
///
/// The default list, back to front: Background, Default, Board, Wood, Screw, Effects, UI.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    static constexpr int kDefaultId = 0;

    /// Replaces the list (back to front). "Default" is added at the front when missing. Layers
    /// that keep their name keep their id; new names get new ids.
    static void Configure(const std::vector<std::string>& backToFront);
    /// Back to the default list (tests).
    static void Reset();

    /// The id of a layer name, or -1 when there is no such layer.
    static int IdOf(std::string_view name);
    /// The layer's name, or empty for an unknown id.
    static std::string NameOf(int id);
    /// Draw position of the layer (0 is drawn first). An unknown id draws as "Default".
    static int ValueOf(int id);
    /// Layer names, back to front.
    static std::vector<std::string> Names();
    /// Sets `id` to the layer named `name`; an unknown name logs one warning naming `owner` and
    /// leaves `id` as it was. Returns whether it changed.
    static bool Assign(int& id, std::string_view name, std::string_view owner);
};

}  // namespace engine
