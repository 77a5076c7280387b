/*
 * Draws frames of pictures into an SDL surface on the CPU and repaints just the areas that differ
 * from the frame before. BeginFrame() moves the cache clock on, Begin() sets the surface and
 * viewport, and DrawQuad() lists pictures without drawing them; End() compares the list with the
 * last one and does the painting. ExtendIntoBars() reads the finished picture, so it belongs after
 * End(). Each picture is first baked, that is, resampled and tinted into premultiplied pixels kept
 * in a least-recently-used cache, and a frame then copies or blends those pixels. The listed
 * pictures point into that cache, so eviction spares the bakes drawn in the current frame.
 */
#include "engine/backend/sdl/software_compositor.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/backend/sdl/parallel_rows.hpp"

namespace engine {
namespace {

// Rounds to the nearest eighth and returns the number of eighths: 1.3 gives 10, which stands for
// 1.25. DrawQuad() uses it both for the shape it bakes and for the cache key, so nearly equal
// shapes can share one bake.
int Q8(float v) {
    return static_cast<int>(std::lround(v * 8.0f));
}

// Turns a 0..1 channel into 0..255 with rounding: 0.5 gives 128, and 1.2 is clamped to 255.
std::uint32_t Channel8(float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Bilinear sample of straight-alpha ARGB inside the box [x0, x1) x [y0, y1) (source pixels):
/// premultiplied channels 0..255 as floats.
void Sample(const PixelBuffer& s, float x, float y, float x0, float y0, float x1, float y1,
            float out[4]) {
    // Pixel centres lie at half positions, hence the 0.5. The clamp holds the sample between the
    // centres of the box's first and last pixels. The box must lie inside the picture, because it
    // is the only bound on the reads below.
    x = std::clamp(x - 0.5f, x0, std::max(x0, x1 - 1.0f));
    y = std::clamp(y - 0.5f, y0, std::max(y0, y1 - 1.0f));
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // The second neighbour stays inside the box too: at the last column it is the same pixel as
    // ix. A part cut out of a larger picture therefore takes no colour from what lies beside it.
    const int ix1 = std::min(ix + 1, std::max(static_cast<int>(x1) - 1, ix));
    const int iy1 = std::min(iy + 1, std::max(static_cast<int>(y1) - 1, iy));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const std::uint32_t p[4] = {s.pixels[iy * s.width + ix], s.pixels[iy * s.width + ix1],
                                s.pixels[iy1 * s.width + ix], s.pixels[iy1 * s.width + ix1]};
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int i = 0; i < 4; ++i) {
        // Colour is weighted by alpha as well as by distance, so the hidden colour of a
        // transparent pixel does not leak into an edge. Halfway between opaque red and a
        // transparent pixel the result is alpha 127.5 and red 127.5.
        const float a = static_cast<float>(p[i] >> 24) * w[i];
        const float k = a * (1.0f / 255.0f);
        out[3] += a;
        out[0] += static_cast<float>((p[i] >> 16) & 255) * k;
        out[1] += static_cast<float>((p[i] >> 8) & 255) * k;
        out[2] += static_cast<float>(p[i] & 255) * k;
    }
}

/// Premultiplied "over" for a run of pixels onto an opaque picture: d = s + d * (1 - a).
void BlendRun(const std::uint32_t* s, std::uint32_t* d, int n) {
#if defined(__SSE2__)
    // Four pixels at a time: channels widened to 16 bits, times (255 - alpha), divided by 255.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi32(255);
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; n >= 4; n -= 4, s += 4, d += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i ia = _mm_sub_epi32(c255, _mm_srli_epi32(src, 24));
        // The factor is copied into both halves of its 32-bit lane, and the unpacking below
        // doubles it again, so that each of a pixel's four 16-bit channels has its own copy to
        // multiply by.
        const __m128i ia16 = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
        const __m128i iaLo = _mm_unpacklo_epi32(ia16, ia16);
        const __m128i iaHi = _mm_unpackhi_epi32(ia16, ia16);
        // The largest value, 255 x 255 + 128 = 65153, still fits an unsigned 16-bit lane. The
        // shifts after it divide by 255 with rounding: (65153 + 254) >> 8 is 255.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), iaLo), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), iaHi), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        // Alpha is forced to 255 because the picture below is opaque and has to stay so for the
        // next blend.
        const __m128i out = _mm_or_si128(_mm_adds_epu8(_mm_packus_epi16(lo, hi), src), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    }
#endif
    // Takes the last one to three pixels after the SSE2 loop, or the whole run without SSE2. The
    // rounding is the same, so where a run is cut does not show.
    for (; n > 0; --n, ++s, ++d) {
        const std::uint32_t p = *s;
        const std::uint32_t a = p >> 24;
        if (a == 255) {
            *d = p;
        } else if (a) {
            const std::uint32_t ia = 255 - a;
            const std::uint32_t t = *d;
            // Red and blue are scaled together in one word, each with 16 bits of room, and green
            // by itself. The final sum has no guard against a carry: it relies on each source
            // channel being at most its alpha, since the scaled picture channel is at most 255 -
            // a.
            std::uint32_t rb = (t & 0xFF00FFu) * ia + 0x800080u;
            rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
            std::uint32_t g = (t & 0x00FF00u) * ia + 0x8000u;
            g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
            *d = 0xFF000000u | ((p & 0xFFFFFFu) + (rb | g));
        }
    }
}

// Counts how many edges a ray towards larger x crosses; an odd count means inside. A horizontal
// edge has both ends on the same side of p.y and is skipped before the division by b.y - a.y. An
// empty polygon contains nothing.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

// The cap is a soft one: Evict() lets the cache exceed it while the bakes of the current frame
// need the room.
SoftwareCompositor::SoftwareCompositor(std::size_t byteCap) : m_byteCap(byteCap) {}

// The surface and the viewport must be set before SetClip(), which works out its limits from both.
// The cleared clip then covers the whole viewport.
void SoftwareCompositor::Begin(SDL_Surface* target, Rect viewport) {
    m_target = target;
    m_viewport = viewport;
    m_placed.clear();
    SetClip(std::nullopt);
}

// Just remembers the colour, with alpha made opaque; End() paints it. A colour that differs from
// the last frame's makes End() repaint the whole surface.
void SoftwareCompositor::FillBars(std::uint32_t rgb) {
    m_barsColour = 0xFF000000u | rgb;
}

void SoftwareCompositor::FillViewport(std::uint32_t rgb) {
    m_backgroundColour = 0xFF000000u | rgb;
}

// The colour is written as a raw pixel value without conversion, so the surface has to hold
// 0xAARRGGBB words or the same layout with the top byte ignored.
void SoftwareCompositor::Fill(const PixelRect& r, std::uint32_t argb) {
    if (r.Empty()) return;
    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    SDL_FillRect(m_target, &rect, argb);
}

namespace {
// Areas that do not overlap give a rectangle whose ends are crossed over, so callers test Empty()
// before they use the result.
SoftwareCompositor::PixelRect Intersect(const SoftwareCompositor::PixelRect& a,
                                        const SoftwareCompositor::PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
            std::min(a.y1, b.y1)};
}
// An empty side is left out rather than measured, so that its corner does not stretch the result.
SoftwareCompositor::PixelRect Union(const SoftwareCompositor::PixelRect& a,
                                    const SoftwareCompositor::PixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
            std::max(a.y1, b.y1)};
}
bool Touch(const SoftwareCompositor::PixelRect& a, const SoftwareCompositor::PixelRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}
}  // namespace

// Finds the areas to repaint from the two lists alone, without looking at pixels. With A B C
// before and A X C now, the shared head is A and the shared tail is C, so the areas of B and X are
// returned. A picture that moved gives both its old and its new place.
std::vector<SoftwareCompositor::PixelRect> SoftwareCompositor::Differences() const {
    // Pictures the two frames share at their start and at their end are drawn in the same order
    // over the same pixels; a pixel none of the others touches comes out as it was.
    const std::vector<Placed>& was = m_last.placed;
    const std::vector<Placed>& now = m_placed;
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && was[head].SameAs(now[head])) ++head;
    // The tail may not reach back into the head, or one picture would be matched twice. With A A
    // before and A now, the head takes one and no tail is left to compare, so the second A's old
    // area is repainted.
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail].SameAs(now[now.size() - 1 - tail])) {
        ++tail;
    }
    std::vector<PixelRect> rects;
    // Merging starts over after each union because the grown area may reach rectangles already
    // passed. The list thus stays free of overlaps, and End() can clear and repaint each area
    // without disturbing another.
    auto add = [&rects](PixelRect r) {
        if (r.Empty()) return;
        // Overlapping or touching areas merge, and so on until none touches another.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                if (!Touch(rects[i], r)) continue;
                r = Union(rects[i], r);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        rects.push_back(r);
    };
    for (std::size_t i = head; i < was.size() - tail; ++i) add(was[i].bounds);
    for (std::size_t i = head; i < now.size() - tail; ++i) add(now[i].bounds);
    // Too many small areas are replaced by the one box around them, since End() goes through the
    // whole picture list once for each area.
    if (rects.size() > kMaxChangedRects) {
        PixelRect all;
        for (const PixelRect& r : rects) all = Union(all, r);
        rects = {all};
    }
    return rects;
}

// Paints the listed frame and leaves in m_changed what was repainted. The pictures' bake pointers
// must still be valid here, so no BeginFrame() may come between the draws and this call.
void SoftwareCompositor::End() {
    m_changed.clear();
    if (!m_target) return;
    const PixelRect viewport{
        std::clamp(static_cast<int>(m_viewport.x), 0, m_target->w),
        std::clamp(static_cast<int>(m_viewport.y), 0, m_target->h),
        std::clamp(static_cast<int>(m_viewport.x + m_viewport.width), 0, m_target->w),
        std::clamp(static_cast<int>(m_viewport.y + m_viewport.height), 0, m_target->h)};
    // A partial repaint is right only over the pixels the last frame left behind. If the surface,
    // its size, the viewport or one of the flat colours differs, everything is painted afresh.
    const bool whole = !m_last.valid || m_last.target != m_target ||
                       m_last.width != m_target->w || m_last.height != m_target->h ||
                       m_last.viewport != viewport || m_last.bars != m_barsColour ||
                       m_last.background != m_backgroundColour;
    if (whole) {
        const PixelRect all{0, 0, m_target->w, m_target->h};
        // The bars around the viewport, then the viewport itself.
        Fill({all.x0, all.y0, all.x1, viewport.y0}, m_barsColour);
        Fill({all.x0, viewport.y1, all.x1, all.y1}, m_barsColour);
        Fill({all.x0, viewport.y0, viewport.x0, viewport.y1}, m_barsColour);
        Fill({viewport.x1, viewport.y0, all.x1, viewport.y1}, m_barsColour);
        m_changed = {all};
        Fill(viewport, m_backgroundColour);
        for (const Placed& p : m_placed) Composite(*p.baked, p.x, p.y, p.clip);
    } else {
        // The bars are not touched on this path: a picture's bounds are cut to its clip, which
        // lies within the viewport, so the areas found lie within it as well.
        m_changed = Differences();
        for (const PixelRect& area : m_changed) {
            Fill(area, m_backgroundColour);
            // Each area is rebuilt from the background up, in list order, with unchanged pictures
            // drawn again where they overlap it. Leaving them out would punch holes, and blending
            // them without the clear would darken or thicken their soft edges.
            for (const Placed& p : m_placed) {
                const PixelRect clip = Intersect(p.clip, area);
                if (!clip.Empty() && !Intersect(p.bounds, area).Empty()) {
                    Composite(*p.baked, p.x, p.y, clip);
                }
            }
        }
    }
    m_last.valid = true;
    m_last.target = m_target;
    m_last.width = m_target->w;
    m_last.height = m_target->h;
    m_last.viewport = viewport;
    m_last.bars = m_barsColour;
    m_last.background = m_backgroundColour;
    // The bakes may be dropped before the next frame: only what tells them apart is kept.
    for (Placed& p : m_placed) p.baked = nullptr;
    // This frame's list becomes the one to compare with next time. Swapping instead of copying
    // lets the two vectors reuse their storage from frame to frame.
    std::swap(m_last.placed, m_placed);
    m_placed.clear();
}

namespace {

/// One colour channel set of a line of pixels, as floats for the blur.
struct Line {
    std::vector<float> r, g, b;
    explicit Line(std::size_t n = 0) : r(n), g(n), b(n) {}
    std::size_t size() const { return r.size(); }
};

/// A box blur of `radius` samples, three times over: close to a Gaussian, and the ends are held
/// at their own colour rather than faded to black.
Line Blurred(const Line& in, int radius) {
    // Each pass slides a window along the line, adding the sample that enters and taking off the
    // one that leaves, so the cost does not grow with the radius. With radius 1, the values 0 0 9
    // 0 0 become 0 3 3 3 0 after one pass and 1 2 3 2 1 after two. A radius below 1 or a line of
    // fewer than two samples comes back unchanged.
    Line a = in;
    if (radius < 1 || in.size() < 2) return a;
    const int n = static_cast<int>(in.size());
    Line b(in.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (std::vector<float>* ch : {&a.r, &a.g, &a.b}) {
            std::vector<float>& src = *ch;
            std::vector<float>& dst = ch == &a.r ? b.r : ch == &a.g ? b.g : b.b;
            float sum = 0;
            // The first window is summed in full around sample 0. Positions before the start
            // repeat the first sample and positions past the end repeat the last, as the sliding
            // step below does too.
            for (int i = -radius; i <= radius; ++i)
                sum += src[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
            const float w = 1.0f / static_cast<float>(2 * radius + 1);
            for (int i = 0; i < n; ++i) {
                dst[static_cast<std::size_t>(i)] = sum * w;
                sum += src[static_cast<std::size_t>(std::min(i + radius + 1, n - 1))] -
                       src[static_cast<std::size_t>(std::max(i - radius, 0))];
            }
        }
        // The pass's result goes back into `a`, ready to be the next pass's input, and the old
        // input becomes scratch space.
        std::swap(a, b);
    }
    return a;
}

std::uint32_t Pack(float r, float g, float b) {
    auto c = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

// Continues the picture's edge colours into the bars beside it, blurred and darkened. It reads
// pixels that End() has painted and adds the bars to m_changed, so it must run after End() and
// before the changed areas are sent to the window.
void SoftwareCompositor::ExtendIntoBars(std::uint32_t rgb) {
    if (!m_target) return;
    // A frame End() found unchanged: the edges, and so the bars, are as they were.
    if (m_last.valid && m_last.target == m_target && m_changed.empty()) return;
    const int w = m_target->w, h = m_target->h;
    const int vx = static_cast<int>(m_viewport.x), vy = static_cast<int>(m_viewport.y);
    const int vw = static_cast<int>(m_viewport.width), vh = static_cast<int>(m_viewport.height);
    if (vw <= 0 || vh <= 0) return;
    // Bars at the sides take precedence: if there are bars both at the sides and at the ends, only
    // the side ones are extended.
    const bool sideBars = vx > 0 || vx + vw < w;
    const bool endBars = vy > 0 || vy + vh < h;
    if (!sideBars && !endBars) return;
    if (vw < 2 || vh < 2) {
        FillBars(rgb);
        return;
    }
    // The pitch is in bytes and may be more than four times the width, so a row is found through a
    // byte pointer before it is indexed in pixels.
    auto pixel = [&](int x, int y) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(m_target->pixels) +
                                                y * m_target->pitch)[x];
    };
    // The edge's colours: the mean of a strip a fortieth of the picture deep, so one thin line
    // drawn at the very edge does not streak across the bar.
    auto edge = [&](bool alongRows, bool far) {
        // The line runs along the edge and the strip goes inwards from it. For side bars of a
        // picture 1080 wide the strip is 1080 / 40 = 27 columns; a picture less than 40 wide still
        // gets one.
        const int length = alongRows ? vh : vw;
        const int depth = std::max(1, (alongRows ? vw : vh) / 40);
        Line line(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            float r = 0, g = 0, b = 0;
            for (int k = 0; k < depth; ++k) {
                const int x = alongRows ? (far ? vx + vw - 1 - k : vx + k) : vx + i;
                const int y = alongRows ? vy + i : (far ? vy + vh - 1 - k : vy + k);
                const std::uint32_t p = pixel(x, y);
                r += static_cast<float>((p >> 16) & 0xFF);
                g += static_cast<float>((p >> 8) & 0xFF);
                b += static_cast<float>(p & 0xFF);
            }
            const auto at = static_cast<std::size_t>(i);
            line.r[at] = r / static_cast<float>(depth);
            line.g[at] = g / static_cast<float>(depth);
            line.b[at] = b / static_cast<float>(depth);
        }
        return line;
    };
    const bool alongRows = sideBars;
    const Line nearEdge = edge(alongRows, false), farEdge = edge(alongRows, true);

    // Unchanged edges on the same surface: the bars already show what they would get.
    std::vector<std::uint32_t> key;
    // Both edges go into one list, packed to whole colour levels, so differences too small to
    // alter a rounded colour do not count as a change.
    key.reserve(nearEdge.size() * 2);
    for (const Line* line : {&nearEdge, &farEdge}) {
        for (std::size_t i = 0; i < line->size(); ++i)
            key.push_back(Pack(line->r[i], line->g[i], line->b[i]));
    }
    if (m_bars.pixels == m_target->pixels && m_bars.w == w && m_bars.h == h &&
        m_bars.viewport.x == m_viewport.x && m_bars.viewport.y == m_viewport.y &&
        m_bars.viewport.width == m_viewport.width && m_bars.viewport.height == m_viewport.height &&
        m_bars.edges == key) {
        return;
    }
    m_bars = {m_target->pixels, w, h, m_viewport, std::move(key)};

    const int length = static_cast<int>(nearEdge.size());
    // Two blurs, soft at the picture's edge and very soft far out, mixed by the distance.
    const int soft = std::max(1, length / 60), softer = std::max(2, length / 14);
    const Line nearSoft = Blurred(nearEdge, soft), nearSofter = Blurred(nearEdge, softer);
    const Line farSoft = Blurred(farEdge, soft), farSofter = Blurred(farEdge, softer);
    // One side's bar from `from` to `to` (exclusive) across, `edgeAt` its side at the picture.
    auto fillBar = [&](const Line& a, const Line& b, int from, int to, int edgeAt) {
        if (from >= to) return;
        const int span = to - from;
        // Per step across: the weights of the soft and the softer edge colour, shade included,
        // in 1/65536ths, so that a pixel is two products and a shift per channel.
        std::vector<std::uint32_t> wa(static_cast<std::size_t>(span)), wb(wa.size());
        for (int k = 0; k < span; ++k) {
            // The distance is 0 at the picture and stays just below 1 at the outer end. Halfway
            // out, d = 0.5 gives mix 0.75 and shade 0.64, so the weights are 0.16 for the soft
            // colour and 0.48 for the softer one. From two thirds of the way only the softer
            // colour is left.
            const float d =
                static_cast<float>(std::abs(from + k - edgeAt)) / static_cast<float>(span);
            const float mix = std::min(1.0f, d * 1.5f);
            // A little darker at once, darker still outwards: the picture stays the bright part.
            const float shade = 0.78f - 0.28f * d;
            wa[static_cast<std::size_t>(k)] =
                static_cast<std::uint32_t>(shade * (1 - mix) * 65536.0f + 0.5f);
            wb[static_cast<std::size_t>(k)] =
                static_cast<std::uint32_t>(shade * mix * 65536.0f + 0.5f);
        }
        std::vector<std::uint32_t> line(static_cast<std::size_t>(span));
        for (int i = 0; i < length; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // The edge colours are rounded to whole levels once for each position along the edge,
            // which leaves integer arithmetic for the inner loop.
            const std::uint32_t ar = static_cast<std::uint32_t>(a.r[at] + 0.5f),
                                ag = static_cast<std::uint32_t>(a.g[at] + 0.5f),
                                ab = static_cast<std::uint32_t>(a.b[at] + 0.5f);
            const std::uint32_t br = static_cast<std::uint32_t>(b.r[at] + 0.5f),
                                bg = static_cast<std::uint32_t>(b.g[at] + 0.5f),
                                bb = static_cast<std::uint32_t>(b.b[at] + 0.5f);
            // The weights never add up past 1, so no channel leaves 0..255.
            std::uint32_t* out = alongRows ? &pixel(from, vy + i) : line.data();
            for (std::size_t k = 0; k < line.size(); ++k) {
                const std::uint32_t x = wa[k], y = wb[k];
                out[k] = 0xFF000000u | (((ar * x + br * y) >> 16) << 16) |
                         (((ag * x + bg * y) >> 16) << 8) | ((ab * x + bb * y) >> 16);
            }
            // An end bar's line runs down the surface, where its pixels are not next to each
            // other, so it is computed in a buffer and then spread over the rows. A side bar is
            // written straight into its row.
            if (!alongRows) {
                // A column of an end bar.
                for (int k = 0; k < span; ++k)
                    pixel(vx + i, from + k) = line[static_cast<std::size_t>(k)];
            }
        }
    };
    // The bars lie outside the areas End() compares, so without these entries the new colours
    // would stay in the surface and not reach the window. A bar of no width is left out.
    auto shown = [this](PixelRect r) {
        if (!r.Empty()) m_changed.push_back(r);
    };
    // What the edges cannot reach (the corners) keeps the flat colour End() fills bars with.
    if (alongRows) {
        fillBar(nearSoft, nearSofter, 0, vx, vx - 1);
        fillBar(farSoft, farSofter, vx + vw, w, vx + vw);
        shown({0, vy, vx, vy + vh});
        shown({vx + vw, vy, w, vy + vh});
    } else {
        fillBar(nearSoft, nearSofter, 0, vy, vy - 1);
        fillBar(farSoft, farSofter, vy + vh, h, vy + vh);
        shown({vx, 0, vx + vw, vy});
        shown({vx, vy + vh, vx + vw, h});
    }
}

// The clip is given relative to the viewport and replaces the previous one; clips do not nest. It
// is cut to the viewport and then to the surface, which is what keeps Composite() from writing
// outside the pixels. With no surface, or a clip wholly outside, the area is empty and DrawQuad()
// does nothing.
void SoftwareCompositor::SetClip(const std::optional<Rect>& clip) {
    const int w = m_target ? m_target->w : 0, h = m_target ? m_target->h : 0;
    int x0 = static_cast<int>(m_viewport.x), y0 = static_cast<int>(m_viewport.y);
    int x1 = x0 + static_cast<int>(m_viewport.width), y1 = y0 + static_cast<int>(m_viewport.height);
    if (clip) {
        x0 = std::max(x0, static_cast<int>(m_viewport.x + clip->x));
        y0 = std::max(y0, static_cast<int>(m_viewport.y + clip->y));
        x1 = std::min(x1, static_cast<int>(m_viewport.x + clip->x + clip->width));
        y1 = std::min(y1, static_cast<int>(m_viewport.y + clip->y + clip->height));
    }
    m_clip[0] = std::clamp(x0, 0, w);
    m_clip[1] = std::clamp(y0, 0, h);
    m_clip[2] = std::clamp(x1, 0, w);
    m_clip[3] = std::clamp(y1, 0, h);
}

// Lists one picture for End(), baking it first if no bake with the same key exists. The quad is
// taken as a parallelogram: q[3] is the origin, the side to q[2] runs along the source's width and
// the side to q[0] along its height, while q[1] is not read.
void SoftwareCompositor::DrawQuad(const PixelBuffer& source, const std::array<Vec2, 4>& q,
                                  Color tint, const std::optional<Rect>& src,
                                  const std::vector<Vec2>* polygon) {
    if (!m_target || source.width <= 0 || source.height <= 0 || tint.a <= 0) return;
    if (m_clip[0] >= m_clip[2] || m_clip[1] >= m_clip[3]) return;
    // The position is rounded to a whole pixel and kept out of the shape, so a picture that slides
    // without turning reuses one bake. An x of 10.4 is drawn at 10 and one of 10.6 at 11.
    const Vec2 origin{std::round(q[3].x), std::round(q[3].y)};
    // The shape, to an eighth of a pixel; the bake uses the same rounded values as its key.
    const Vec2 e1{Q8(q[2].x - q[3].x) / 8.0f, Q8(q[2].y - q[3].y) / 8.0f};
    const Vec2 e2{Q8(q[0].x - q[3].x) / 8.0f, Q8(q[0].y - q[3].y) / 8.0f};
    const Rect s =
        src ? *src
            : Rect{0, 0, static_cast<float>(source.width), static_cast<float>(source.height)};
    // The key is the raw bytes of the quantised values: cheap to build for every draw.
    std::string key;
    key.reserve(64);
    auto add = [&key](std::int64_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    // The id alone stands for the picture's pixels, so pixels changed under the same id go on
    // showing the old bake.
    add(static_cast<std::int64_t>(source.id));
    // Two values share one word, x in the upper half and y in the lower. The cast to 32 unsigned
    // bits matters for a negative y: -8 would otherwise fill the upper half with ones and garble
    // x.
    add((static_cast<std::int64_t>(Q8(e1.x)) << 32) ^ static_cast<std::uint32_t>(Q8(e1.y)));
    add((static_cast<std::int64_t>(Q8(e2.x)) << 32) ^ static_cast<std::uint32_t>(Q8(e2.y)));
    add((static_cast<std::int64_t>(Q8(s.x)) << 32) ^ static_cast<std::uint32_t>(Q8(s.y)));
    add((static_cast<std::int64_t>(Q8(s.width)) << 32) ^ static_cast<std::uint32_t>(Q8(s.height)));
    // Tints that round to the same four bytes share a bake, as do source boxes that round to the
    // same eighths; the first one drawn supplies the exact values.
    add(static_cast<std::int64_t>((Channel8(tint.r) << 24) | (Channel8(tint.g) << 16) |
                                  (Channel8(tint.b) << 8) | Channel8(tint.a)));
    std::vector<Vec2> rel;
    if (polygon) {
        // The points are stored relative to the rounded origin, the frame of reference the bake
        // tests them in. Without a polygon the key is 48 bytes, and each point adds 8.
        for (Vec2 p : *polygon) {
            const Vec2 r{Q8(p.x - origin.x) / 8.0f, Q8(p.y - origin.y) / 8.0f};
            add((static_cast<std::int64_t>(Q8(r.x)) << 32) ^ static_cast<std::uint32_t>(Q8(r.y)));
            rel.push_back(r);
        }
    }
    const Baked* b = nullptr;
    if (auto it = m_index.find(key); it != m_index.end()) {
        // Moving the node to the front keeps the list in order of last use without copying the
        // pixels. Pointers and iterators to the node stay valid, which both m_index and the listed
        // pictures depend on.
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        it->second->lastFrame = m_frame;
        b = &it->second->baked;
    } else {
        b = &Bake(key, source, e1, e2, s, tint, polygon ? &rel : nullptr, origin);
    }
    // A shape that cannot be drawn is cached with no pixels, so drawing it again costs a lookup
    // and stops here.
    if (b->pixels.empty()) return;
    Placed p;
    p.baked = b;
    p.bakeId = b->id;
    p.x = static_cast<int>(m_viewport.x + origin.x) + b->offsetX;
    p.y = static_cast<int>(m_viewport.y + origin.y) + b->offsetY;
    p.clip = {m_clip[0], m_clip[1], m_clip[2], m_clip[3]};
    // The bounds are the surface pixels this picture can alter, and Differences() works with these
    // alone. A picture wholly clipped away is not listed, so its movements outside the clip cause
    // no repaint.
    p.bounds = Intersect(p.clip, {p.x, p.y, p.x + b->width, p.y + b->height});
    if (!p.bounds.Empty()) m_placed.push_back(p);
}

// A bake works in steps: the box the drawn quad covers, the picture resampled into it row by
// row (the upright case by tables, the turned one pixel by pixel), then the rows cut into
// opaque runs to copy and edge runs to blend.

SoftwareCompositor::BakeSetup SoftwareCompositor::SetUpBake(const PixelBuffer& source, Vec2 e1,
                                                            Vec2 e2, Rect s, Color tint,
                                                            const std::vector<Vec2>* polygon,
                                                            Baked& b) {
    // Works out all that the row loops share. For e1 = (100, 0) and e2 = (0, 50) the box is 100 x
    // 50 and det is 5000, across1 is 100 and across2 is 50, and one pixel to the right adds 0.01
    // to u and nothing to v.
    BakeSetup k{.source = source, .e1 = e1, .e2 = e2, .s = s, .polygon = polygon};
    const float xs[4] = {0, e1.x, e1.x + e2.x, e2.x};
    const float ys[4] = {0, e1.y, e1.y + e2.y, e2.y};
    k.minX = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
    const int maxX = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
    k.minY = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
    const int maxY = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
    b.offsetX = k.minX;
    b.offsetY = k.minY;
    b.width = std::max(0, maxX - k.minX);
    b.height = std::max(0, maxY - k.minY);
    k.det = e1.x * e2.y - e2.x * e1.y;
    const float len1 = e1.Length(), len2 = e2.Length();
    // A quad squashed to a line has no inverse to sample through. The size limit also keeps x
    // within the 16 bits in which runs store it. The caller must check `drawable`, as the fields
    // set below are left unset otherwise.
    k.drawable = std::abs(k.det) > 1e-6f && b.width > 0 && b.height > 0 && b.width < 16384 &&
                 b.height < 16384;
    if (!k.drawable) return k;
    k.tr = std::clamp(tint.r, 0.0f, 1.0f);
    k.tg = std::clamp(tint.g, 0.0f, 1.0f);
    k.tb = std::clamp(tint.b, 0.0f, 1.0f);
    k.ta = std::clamp(tint.a, 0.0f, 1.0f);
    // Each edge's distance across a pixel, so rotated solid pictures get soft edges.
    k.across1 = std::abs(k.det) / std::max(len2, 1e-6f);  // pixels per unit of u
    k.across2 = std::abs(k.det) / std::max(len1, 1e-6f);  // pixels per unit of v
    // u and v are affine in the pixel's position: start values and steps along a row.
    k.du = e2.y / k.det;
    k.dv = -e1.y / k.det;
    // Mirrored pictures qualify as well, since a negative side just runs the table backwards: with
    // e1.x = -4 the box starts at -4 and its first pixel centre gives u = -3.5 / -4 = 0.875. A
    // polygon needs the test made for each pixel in BakeTurnedRows().
    k.upright = !polygon && e1.y == 0 && e2.x == 0;
    if (k.upright) {
        // u = (x + 0.5) / e1.x and v = (y + 0.5) / e2.y here, over the picture's box.
        k.cols = Taps(b.width, k.minX, 0.5f / e1.x, 1.0f / e1.x, k.across1, s.x, s.width,
                      source.width);
        k.rows = Taps(b.height, k.minY, 0.5f / e2.y, 1.0f / e2.y, k.across2, s.y, s.height,
                      source.height);
    }
    return k;
}

// A picture that is neither turned nor sheared (nearly all of them: backgrounds, boards,
// widgets) samples along each row at the same columns: the sampling positions and edge coverage
// become two tables and the bilinear sums integer arithmetic, the same filter as Sample()
// several times faster.
std::vector<SoftwareCompositor::Tap> SoftwareCompositor::Taps(int n, int first, float c0, float d,
                                                               float across, float from,
                                                               float size, int limit) {
    std::vector<Tap> out(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float t = c0 + d * static_cast<float>(first + k);
        Tap& tap = out[k];
        // Coverage is the distance in pixels from the centre to the nearer edge, plus a half. For
        // a side of 100.25 pixels the table has 101 entries; the last centre, at 100.5, is 0.25
        // outside and gets 0.25, just the part of that pixel the picture covers.
        tap.cover = std::clamp(std::min(t, 1 - t) * across + 0.5f, 0.0f, 1.0f);
        float pos = from + std::clamp(t, 0.0f, 1.0f) * size - 0.5f;
        pos = std::clamp(pos, from, std::max(from, from + size - 1.0f));
        // The box from the caller may reach past the picture, so both columns are also held below
        // its limit.
        tap.i0 = std::min(static_cast<int>(pos), limit - 1);
        tap.i1 = std::min(tap.i0 + 1, std::max(static_cast<int>(from + size) - 1, tap.i0));
        tap.i1 = std::min(tap.i1, limit - 1);
        // The second column's weight is in 128ths, from 0 to 128, so the four products of a row
        // and a column weight add up to 16384.
        tap.w1 = static_cast<int>(std::lround((pos - static_cast<float>(tap.i0)) * 128));
    }
    return out;
}

namespace {
// Rounds to the nearest whole level and clamps to 0..255.
std::uint32_t ch(float v2) {
    return static_cast<std::uint32_t>(std::clamp(v2 + 0.5f, 0.0f, 255.0f));
}
}  // namespace

// Bakes the rows from yBegin up to yEnd. Bands may run at the same time without a lock because
// each writes just its own rows of the pixels and its own entries of firstOf and lastOf. A row
// with nothing visible keeps -1 in both.
void SoftwareCompositor::BakeUprightRows(const BakeSetup& k, Baked& b, std::vector<int>& firstOf,
                                         std::vector<int>& lastOf, int yBegin, int yEnd) {
    const PixelBuffer& source = k.source;
    const std::vector<Tap>& rows = k.rows;
    const std::vector<Tap>& cols = k.cols;
    const float ta = k.ta, tr = k.tr, tg = k.tg, tb = k.tb;
    const std::uint32_t* src = source.pixels.data();
    for (int y = yBegin; y < yEnd; ++y) {
        const Tap& ry = rows[y];
        if (ry.cover <= 0) continue;
        const std::uint32_t* r0 = src + static_cast<std::size_t>(ry.i0) * source.width;
        const std::uint32_t* r1 = src + static_cast<std::size_t>(ry.i1) * source.width;
        const std::uint32_t wy1 = static_cast<std::uint32_t>(ry.w1), wy0 = 128 - wy1;
        int first = -1, last = -1;
        for (int x = 0; x < b.width; ++x) {
            const Tap& cx = cols[x];
            const float coverage = cx.cover * ry.cover * ta;
            if (coverage <= 0) continue;
            const std::uint32_t wx1 = static_cast<std::uint32_t>(cx.w1), wx0 = 128 - wx1;
            const std::uint32_t p[4] = {r0[cx.i0], r0[cx.i1], r1[cx.i0], r1[cx.i1]};
            const std::uint32_t w[4] = {wx0 * wy0, wx1 * wy0, wx0 * wy1, wx1 * wy1};
            // Sums of weight x alpha (x colour): at most 16384 x 255 x 255, in 32 bits.
            std::uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
            for (int i = 0; i < 4; ++i) {
                const std::uint32_t wa = w[i] * (p[i] >> 24);
                sa += wa;
                sr += wa * ((p[i] >> 16) & 255);
                sg += wa * ((p[i] >> 8) & 255);
                sb += wa * (p[i] & 255);
            }
            // The sum is brought back from 16384ths to 0..255 and scaled by coverage and tint
            // alpha. Below 0.5 it would round to zero, so the pixel stays clear and does not widen
            // the row's extent.
            const float a = static_cast<float>(sa) * (coverage / 16384.0f);
            if (a < 0.5f) continue;
            const std::uint32_t A = ch(a);
            // Colour sums carry one more factor of 255 than the alpha sum, hence the larger
            // divisor. Red 200 at alpha 128, with full coverage and no tint, becomes 200 x 128 /
            // 255, about 100. Rounding could lift a channel above alpha, so it is capped for
            // BlendRun().
            const float k = coverage / (16384.0f * 255.0f);
            auto pm = [&](std::uint32_t sum, float t) {
                return std::min(ch(static_cast<float>(sum) * k * t), A);
            };
            b.pixels[y * b.width + x] =
                (A << 24) | (pm(sr, tr) << 16) | (pm(sg, tg) << 8) | pm(sb, tb);
            if (first < 0) first = x;
            last = x;
        }
        firstOf[y] = first;
        lastOf[y] = last;
    }
}

// Does the same for a turned, sheared or polygon-cut picture, working from each target pixel back
// to the source. It keeps the same band rule: only the rows given are written.
void SoftwareCompositor::BakeTurnedRows(const BakeSetup& k, Baked& b, std::vector<int>& firstOf,
                                        std::vector<int>& lastOf, int yBegin, int yEnd) {
    const PixelBuffer& source = k.source;
    const Vec2 e1 = k.e1, e2 = k.e2;
    const Rect s = k.s;
    const std::vector<Vec2>* polygon = k.polygon;
    const int minX = k.minX, minY = k.minY;
    const float det = k.det, du = k.du, dv = k.dv, across1 = k.across1, across2 = k.across2;
    const float ta = k.ta, tr = k.tr, tg = k.tg, tb = k.tb;
    for (int y = yBegin; y < yEnd; ++y) {
        int first = -1, last = -1;
        const float cy = static_cast<float>(minY + y) + 0.5f;
        const float cx0 = static_cast<float>(minX) + 0.5f;
        // Solves position = u * e1 + v * e2 for the row's first pixel centre. Later pixels
        // multiply the step by x instead of adding it up, so rounding errors do not build up along
        // the row.
        const float u0 = (cx0 * e2.y - cy * e2.x) / det;
        const float v0 = (e1.x * cy - e1.y * cx0) / det;
        for (int x = 0; x < b.width; ++x) {
            const float u = u0 + du * static_cast<float>(x);
            const float v = v0 + dv * static_cast<float>(x);
            const float cu = std::clamp(std::min(u, 1 - u) * across1 + 0.5f, 0.0f, 1.0f);
            const float cv = std::clamp(std::min(v, 1 - v) * across2 + 0.5f, 0.0f, 1.0f);
            float coverage = cu * cv;
            if (coverage <= 0) continue;
            // The polygon is tested at the pixel's centre, so its own edges are hard, unlike the
            // quad's, which fade by coverage.
            if (polygon && !InsidePolygon(*polygon, {cx0 + static_cast<float>(x), cy})) {
                continue;
            }
            float px[4];
            // A centre just outside the quad can still have some coverage; clamping u and v gives
            // it the colour of the nearest edge.
            Sample(source, s.x + std::clamp(u, 0.0f, 1.0f) * s.width,
                   s.y + std::clamp(v, 0.0f, 1.0f) * s.height, s.x, s.y, s.x + s.width,
                   s.y + s.height, px);
            coverage *= ta;
            const float a = px[3] * coverage;
            if (a < 0.5f) continue;
            const std::uint32_t A = ch(a);
            // Premultiplied colour may not exceed alpha (the blend relies on it).
            auto pm = [&](float v2, float t) { return std::min(ch(v2 * t * coverage), A); };
            b.pixels[y * b.width + x] =
                (A << 24) | (pm(px[0], tr) << 16) | (pm(px[1], tg) << 8) | pm(px[2], tb);
            if (first < 0) first = x;
            last = x;
        }
        firstOf[y] = first;
        lastOf[y] = last;
    }
}

// Splits each row's visible extent into runs for Composite(). A row of 2 rim pixels, 20 opaque
// ones and 2 more rim pixels becomes blend 0..2, copy 2..22 and blend 22..24, with the ends
// exclusive.
void SoftwareCompositor::CutIntoRuns(Baked& b, const std::vector<int>& firstOf,
                                     const std::vector<int>& lastOf) {
    for (int y = 0; y < b.height; ++y) {
        const int first = firstOf[y], last = lastOf[y];
        // Entry y holds the index of the row's first run, and the row ends where the next entry
        // begins. An empty row therefore still needs its entry, which equals the one after it.
        b.rowRuns.push_back(static_cast<std::uint32_t>(b.runs.size()));
        if (first < 0) continue;
        // Long opaque stretches are copied whole; the rest (rims, shadows) is blended.
        const std::uint32_t* row = b.pixels.data() + static_cast<std::size_t>(y) * b.width;
        int x = first;
        while (x <= last) {
            int e = x;
            while (e <= last && (row[e] >> 24) == 255) ++e;
            // Shorter opaque stretches are left in a blended run, where BlendRun() gives them the
            // same result without the cost of another run.
            if (e - x >= 8) {
                b.runs.push_back(
                    {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(e), true});
                x = e;
                continue;
            }
            e = std::max(e, x + 1);
            // Extends the blended run until it meets eight opaque pixels in a row or the end of
            // the extent. Clear pixels inside the extent are included and leave the surface as it
            // is.
            while (e <= last) {
                int o = e;
                while (o <= last && o - e < 8 && (row[o] >> 24) == 255) ++o;
                if (o - e >= 8) break;
                e = std::max(o, e + 1);
            }
            if (!b.runs.empty() && !b.runs.back().opaque && b.runs.back().x1 == x &&
                static_cast<std::uint32_t>(b.runs.size()) > b.rowRuns.back()) {
                b.runs.back().x1 = static_cast<std::uint16_t>(e);
            } else {
                b.runs.push_back(
                    {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(e), false});
            }
            x = e;
        }
    }
    // One entry past the last row closes it, which is why Composite() expects height + 1 entries.
    b.rowRuns.push_back(static_cast<std::uint32_t>(b.runs.size()));
}

// Makes a bake, puts it at the front of the cache and returns a reference into its list node. The
// node keeps its own copy of the key, since eviction starts from the node and has to find its
// m_index entry.
const SoftwareCompositor::Baked& SoftwareCompositor::Bake(const std::string& key,
                                                          const PixelBuffer& source, Vec2 e1,
                                                          Vec2 e2, Rect s, Color tint,
                                                          const std::vector<Vec2>* polygon,
                                                          Vec2 /*origin*/) {
    ++m_bakes;
    Node node;
    node.key = key;
    node.lastFrame = m_frame;
    Baked& b = node.baked;
    b.id = m_nextBakeId++;
    const BakeSetup k = SetUpBake(source, e1, e2, s, tint, polygon, b);
    if (k.drawable) {
        b.pixels.assign(static_cast<std::size_t>(b.width) * b.height, 0);
        std::vector<int> firstOf(static_cast<std::size_t>(b.height), -1);
        std::vector<int> lastOf(static_cast<std::size_t>(b.height), -1);
        // CutIntoRuns() reads what the bands write, and they hold references to locals of this
        // call, so ParallelRows() must not return before all bands have finished.
        ParallelRows(b.height, b.pixels.size(), [&](int yBegin, int yEnd) {
            if (k.upright) {
                BakeUprightRows(k, b, firstOf, lastOf, yBegin, yEnd);
            } else {
                BakeTurnedRows(k, b, firstOf, lastOf, yBegin, yEnd);
            }
        });
        CutIntoRuns(b, firstOf, lastOf);
    }
    // The estimate is stored in the node because the same figure is taken off m_bytes when the
    // bake is dropped. The pixels dominate: a bake of 100 x 50 takes 20000 bytes for them.
    node.bytes = b.pixels.size() * 4 + b.runs.size() * 6 + b.rowRuns.size() * 4 + key.size() + 64;
    m_bytes += node.bytes;
    m_lru.push_front(std::move(node));
    m_index[key] = m_lru.begin();
    // The new node carries the current frame's number, so this call cannot remove it, however
    // large it is, and the reference returned next is good.
    Evict();
    return m_lru.front().baked;
}

// Draws the part of a bake that lies inside the clip, which must itself lie inside the surface, as
// nothing else bounds the writes. The first test turns away bakes that have no pixels or no
// complete run table.
void SoftwareCompositor::Composite(const Baked& b, int x, int y, const PixelRect& clip) {
    if (b.pixels.empty() || b.rowRuns.size() != static_cast<std::size_t>(b.height) + 1) return;
    const int y0 = std::max(y, clip.y0), y1 = std::min(y + b.height, clip.y1);
    for (int ty = y0; ty < y1; ++ty) {
        const int row = ty - y;
        const std::uint32_t* src = b.pixels.data() + static_cast<std::size_t>(row) * b.width;
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(m_target->pixels) +
                                                     ty * m_target->pitch);
        for (std::uint32_t r = b.rowRuns[row]; r < b.rowRuns[row + 1]; ++r) {
            const Baked::Run& run = b.runs[r];
            const int from = std::max(x + run.x0, clip.x0);
            const int to = std::min(x + run.x1, clip.x1);
            if (from >= to) continue;
            // The offset into the bake makes up for what the clip cuts off on the left: with x =
            // -10 and a clip from 0, drawing starts at the bake's pixel 10.
            const std::uint32_t* s = src + (from - x);
            std::uint32_t* d = dst + from;
            if (run.opaque) {
                std::memcpy(d, s, static_cast<std::size_t>(to - from) * 4);
                continue;
            }
            BlendRun(s, d, to - from);
        }
    }
}

// Belongs once before a frame's draws: the number it raises tells Evict() which bakes the frame
// uses. A bake unused for more than kIdleFrames frames is dropped even when the cache is below its
// cap.
void SoftwareCompositor::BeginFrame() {
    ++m_frame;
    // What was listed and not drawn may point at bakes about to be dropped.
    m_placed.clear();
    // The list runs from most to least recently drawn: the idle ones are at its back.
    while (!m_lru.empty() && m_lru.back().lastFrame + kIdleFrames < m_frame) {
        // The index entry goes first because its key is read from the node that pop_back()
        // destroys.
        Node& n = m_lru.back();
        m_bytes -= n.bytes;
        m_index.erase(n.key);
        m_lru.pop_back();
    }
}

void SoftwareCompositor::Evict() {
    // Drops the longest unused bakes until the total fits the cap. A node from the current frame
    // at the back means that all those before it are from this frame too, and listed pictures may
    // point at them, so the loop stops there even if the total is still too high.
    while (m_bytes > m_byteCap && !m_lru.empty() && m_lru.back().lastFrame != m_frame) {
        Node& n = m_lru.back();
        m_bytes -= n.bytes;
        m_index.erase(n.key);
        m_lru.pop_back();
    }
}

}  // namespace engine
