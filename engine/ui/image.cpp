/*
 * Builds the geometry of an image in the widget's local frame. VisiblePolygon gives the outline
 * for simple and filled images, handing radial fills to RadialFill, which cuts the rectangle into
 * wedges with ClipLeftOf. Slices pairs nine destination rectangles with the parts of the art they
 * show. Nothing is cached; each call reads the current rectangle, sprite and fill settings.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

std::vector<Vec2> Quad(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// Keeps the part of a convex polygon on the left of the directed line a->b.
std::vector<Vec2> ClipLeftOf(const std::vector<Vec2>& poly, Vec2 a, Vec2 b) {
    // Cross product: positive left of a->b, negative right of it, zero on the line, which counts
    // as inside.
    auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const float sp = side(p), sq = side(q);
        if (sp >= 0) out.push_back(p);
        // The edge crosses the line, so the signs differ and the divisor cannot be zero. With sp =
        // 3 and sq = -1 the cut lies 3/4 of the way from p to q. A corner exactly on the line may
        // come out twice; RadialFill drops such repeats.
        if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return out;
}

/// The sector of the rectangle swept from the origin direction through `amount` of a turn.
std::vector<Vec2> RadialFill(const Rect& r, int origin, bool clockwise, float amount) {
    const Vec2 c = r.Center();
    const std::vector<Vec2> whole = Quad(r.x, r.y, r.x + r.width, r.y + r.height);
    if (amount >= 1) return whole;
    if (amount <= 0) return {};
    // Start directions (degrees, counter-clockwise from +x): bottom, right, top, left.
    const float starts[4] = {-90, 0, 90, 180};
    // The double modulo wraps negative origins too: -1 becomes 3, left.
    const float start = starts[((origin % 4) + 4) % 4];
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    // Clip the rectangle with wedges of at most 90 degrees each, so every piece stays convex,
    // then join the pieces as a fan around the centre.
    const float reach = r.width + r.height;
    auto dir = [&](float deg) {
        return Vec2{std::cos(deg * kDeg2Rad) * reach, std::sin(deg * kDeg2Rad) * reach};
    };
    std::vector<Vec2> fan{c};
    // An amount of 0.6 sweeps 216 degrees, which makes 3 pieces of 72.
    const int pieces = static_cast<int>(std::ceil(std::abs(sweep) / 90.0f));
    for (int i = 0; i < pieces; ++i) {
        float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        // A clockwise sweep runs towards smaller angles; the two cuts below need a0 to be the
        // smaller one.
        if (a1 < a0) std::swap(a0, a1);
        std::vector<Vec2> piece = ClipLeftOf(whole, c, c + dir(a0));
        // The line runs inwards here, so its left side is the side of angles below a1. Together
        // the two cuts leave the wedge from a0 to a1.
        piece = ClipLeftOf(piece, c + dir(a1), c);
        // Order the piece's boundary points (away from the centre) by angle from a0.
        std::vector<std::pair<float, Vec2>> rim;
        for (Vec2 p : piece) {
            const Vec2 d = p - c;
            // The centre is already the fan's first point and has no angle of its own.
            if (d.Length() < 1e-5f) continue;
            // Angles are taken relative to a0 and wrapped to about 0..360. The small tolerance
            // keeps a point on the a0 edge first instead of letting rounding send it to the end.
            float ang = std::atan2(d.y, d.x) * kRad2Deg - a0;
            while (ang < -1e-3f) ang += 360;
            while (ang >= 360 - 1e-3f) ang -= 360;
            rim.push_back({ang, p});
        }
        std::sort(rim.begin(), rim.end(), [](auto& x, auto& y) { return x.first < y.first; });
        // Each rim must run in the sweep's direction so that it continues where the previous piece
        // stopped.
        if (clockwise) std::reverse(rim.begin(), rim.end());
        for (auto& [ang, p] : rim) {
            // Neighbouring pieces share the point on their common edge; it is kept once.
            if (fan.size() > 1 && Vec2::Distance(fan.back(), p) < 1e-4f) continue;
            fan.push_back(p);
        }
    }
    // Restores counter-clockwise order with the centre left in front. A clockwise quarter from the
    // bottom was gathered as bottom middle, bottom-left corner, left middle, and comes out
    // reversed.
    if (clockwise) std::reverse(fan.begin() + 1, fan.end());
    return fan;
}

}  // namespace

std::vector<Vec2> Image::VisiblePolygon() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect r = rt->LocalRect();
    if (type == ImageType::Simple && preserveAspect && sprite && sprite->size.x > 0 &&
        sprite->size.y > 0) {
        const float aspect = sprite->size.x / sprite->size.y;
        // Rectangle wider than the sprite: the height is kept and the width cut. A square sprite
        // in 200 x 100 becomes 100 x 100, moved right by 50.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    if (type != ImageType::Filled) return Quad(r.x, r.y, r.x + r.width, r.y + r.height);
    const float a = m_fillAmount;
    if (a <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float w = r.width * a;
            // An origin other than Right fills from the left.
            return fillOrigin == FillOrigin::Right
                       ? Quad(r.x + r.width - w, r.y, r.x + r.width, r.y + r.height)
                       : Quad(r.x, r.y, r.x + w, r.y + r.height);
        }
        case FillMethod::Vertical: {
            const float h = r.height * a;
            return fillOrigin == FillOrigin::Top
                       ? Quad(r.x, r.y + r.height - h, r.x + r.width, r.y + r.height)
                       : Quad(r.x, r.y, r.x + r.width, r.y + h);
        }
        case FillMethod::Radial360:
            return RadialFill(r, fillOrigin, fillClockwise, a);
    }
    return {};
}

std::vector<Image::Slice> Image::Slices() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || !sprite || !sprite->IsSliced()) return {};
    const Rect r = rt->LocalRect();
    const Sprite& s = *sprite;
    // Borders in reference pixels: the art's borders scaled from the art's size to the
    // sprite's size.
    const float kx = s.artSize.x > 0 ? s.size.x / s.artSize.x : 1;
    // Falls back to 1 when the art has no height, which avoids a division by zero.
    const float ky = s.artSize.y > 0 ? s.size.y / s.artSize.y : 1;
    float left = s.sliceLeft * kx, right = s.sliceRight * kx;
    float bottom = s.sliceBottom * ky, top = s.sliceTop * ky;
    // Borders that do not fit shrink in proportion: 30 and 50 in a width of 40 become 15 and 25,
    // and the middle column gets zero width. The sum is also checked to be positive because it is
    // the divisor.
    if (left + right > r.width && left + right > 0) {
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float dx[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float dy[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Source cuts use the unscaled art borders, so shrunken corners still show the whole corner
    // art.
    const float sx[4] = {0, s.sliceLeft, s.artSize.x - s.sliceRight, s.artSize.x};
    // Art rows run down from the top: the bottom destination row shows the art's last rows.
    const float sy[4] = {s.artSize.y, s.artSize.y - s.sliceBottom, s.sliceTop, 0};
    std::vector<Slice> out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The sy values fall as row grows, so a piece's upper art edge is sy[row + 1]. With
            // art 100 high and a bottom border of 20, row 0 shows art y 80 to 100.
            out.push_back({{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]},
                           {sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]}});
        }
    }
    return out;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = GetRectTransform()) rt->SetSize(sprite->size);
}

}  // namespace engine
