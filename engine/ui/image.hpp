#pragma once
/// A picture widget: a sprite stretched over the rectangle (simple), drawn as nine slices
/// (sliced), or partly drawn by a fill amount (filled: progress bars, radial timers).

#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
/// Radial360: Bottom 0, Right 1, Top 2, Left 3.
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;
inline constexpr int Bottom = 0, Top = 1;
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

class Image : public Graphic {
  public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// Radial fills: grow clockwise from the origin when set.
    bool fillClockwise = true;
    /// Simple images: keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;

    /// Fraction drawn by a filled image, 0..1.
    float FillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }

    /// The part of the rectangle that is drawn, in the widget's local frame (canvas units,
    /// counter-clockwise), to be drawn as a triangle fan around its first point. Unfilled types
    /// give the whole rectangle (or the aspect-kept one); a radial fill starts at the centre;
    /// an empty fill gives no points.
    std::vector<Vec2> VisiblePolygon() const;
    /// Sets the rectangle to the sprite's own size (reference pixels).
    void SetNativeSize();

    /// One of the nine pieces of a sliced image: where it goes (the widget's local frame,
    /// canvas units, y up) and what part of the art it shows (the art's own units, y down from
    /// the top-left of its view box).
    struct Slice {
        Rect destination;
        Rect source;
    };
    /// The nine pieces, bottom row first, left to right. The corners keep their size (the
    /// sprite's borders in reference pixels), shrunk evenly when the rectangle is smaller than
    /// two borders; the edges and the centre stretch. Empty when the image has no sliced sprite.
    std::vector<Slice> Slices() const;

  private:
    float m_fillAmount = 1;
};

}  // namespace engine
