#pragma once
/// A sprite: a named picture with a size in world units and a pivot. The pixels are the
/// backend's business (it renders the art file at the size it is drawn); the model only needs
/// what the game and the layout ask of a picture.

#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

struct Sprite {
    /// Name in the art manifest, e.g. "screw_silver".
    std::string name;
    /// Art file relative to the art folder, e.g. "screw_silver.svg".
    std::string file;
    /// Size in world units at scale 1: the art's size divided by pixelsPerUnit. Widgets that
    /// lay out in reference pixels use artSize instead.
    Vec2 size{1, 1};
    /// Pivot as a fraction of the size, x from the left edge and y from the bottom edge (world
    /// axes, y up); (0.5, 0.5) is the centre. The art manifest counts y from the top; the sprite
    /// library flips it.
    Vec2 pivot{0.5f, 0.5f};
    /// Nine-slice borders in the art's own units (left, top, right, bottom); all 0: not sliced.
    float sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
    /// The art's own size (its view box), in reference pixels of the 1080 x 1920 layout.
    Vec2 artSize{1, 1};
    /// Reference pixels per world unit: size = artSize / pixelsPerUnit.
    float pixelsPerUnit = 100;
    bool IsSliced() const {
        return sliceLeft > 0 || sliceTop > 0 || sliceRight > 0 || sliceBottom > 0;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
