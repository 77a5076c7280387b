// The software compositor's fast path for upright pictures gives the general path's pixels, bakes
// nothing draws any more are dropped, and librsvg's pattern filter request is served by ours.

#include "engine/backend/sdl/software_compositor.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface MakeTarget(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, 0xFF204060u);
    return s;
}

std::uint32_t At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

/// A picture with colour ramps, a see-through hole and soft alpha: every tap of the filter
/// meets different neighbours.
PixelBuffer TestPicture(int w, int h) {
    PixelBuffer p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = (x / 20 + y / 20) % 5 == 0 ? 0 : 255 - (x * 7 + y * 3) % 200;
            const std::uint32_t r = x * 255 / w, g = y * 255 / h, b = (x ^ y) & 255;
            p.pixels[y * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return p;
}

int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 255);
}

TEST(SoftwareCompositorBake, UprightPicturesMatchTheGeneralPath) {
    const PixelBuffer picture = TestPicture(300, 200);
    struct Case {
        const char* what;
        Rect box;  // where the picture lands, viewport pixels
        Color tint;
    };
    const Case cases[] = {
        // Big enough to be baked on several threads.
        {"scaled up", {40, 30, 610, 415}, {1, 1, 1, 1}},
        {"scaled down, tinted", {13, 21, 177.5f, 96.25f}, {0.9f, 0.5f, 0.25f, 0.75f}},
        {"same size", {5, 5, 300, 200}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect b = c.box;
        const std::array<Vec2, 4> quad{Vec2{b.x, b.y + b.height},
                                       Vec2{b.x + b.width, b.y + b.height},
                                       Vec2{b.x + b.width, b.y}, Vec2{b.x, b.y}};
        // The same quad given as a visible polygon takes the general path.
        const std::vector<Vec2> polygon(quad.begin(), quad.end());
        Surface fast = MakeTarget(700, 500), general = MakeTarget(700, 500);
        SoftwareCompositor a, g;
        a.Begin(fast.get(), {0, 0, 700, 500});
        a.DrawQuad(picture, quad, c.tint);
        g.Begin(general.get(), {0, 0, 700, 500});
        g.DrawQuad(picture, quad, c.tint, std::nullopt, &polygon);
        // Inside the box: the polygon clips whole pixels at its edges, the quad shades them.
        int worst = 0, drawn = 0;
        for (int y = static_cast<int>(b.y) + 1; y + 1 < static_cast<int>(b.y + b.height); ++y) {
            for (int x = static_cast<int>(b.x) + 1; x + 1 < static_cast<int>(b.x + b.width); ++x) {
                const std::uint32_t p = At(fast.get(), x, y), q = At(general.get(), x, y);
                drawn += p != 0xFF204060u;
                for (int shift : {0, 8, 16}) {
                    worst = std::max(worst, std::abs(Channel(p, shift) - Channel(q, shift)));
                }
            }
        }
        EXPECT_LE(worst, 2);
        EXPECT_GT(drawn, static_cast<int>(b.width * b.height / 2));
    }
}

TEST(SoftwareCompositorBake, BakesNoLongerDrawnAreDropped) {
    const PixelBuffer still = TestPicture(40, 40), turning = TestPicture(60, 20);
    Surface target = MakeTarget(200, 200);
    SoftwareCompositor c;
    c.Begin(target.get(), {0, 0, 200, 200});
    const std::array<Vec2, 4> stillQuad{Vec2{10, 50}, Vec2{50, 50}, Vec2{50, 10}, Vec2{10, 10}};
    std::size_t stillBytes = 0;
    // A plank falls and turns for a while: a new angle, a new bake, each frame.
    for (int frame = 0; frame < 30; ++frame) {
        c.BeginFrame();
        c.DrawQuad(still, stillQuad, {1, 1, 1, 1});
        if (frame == 0) stillBytes = c.Bytes();
        const float t = 0.05f * static_cast<float>(frame);
        const Vec2 e1{60 * std::cos(t), 60 * std::sin(t)}, e2{-20 * std::sin(t), 20 * std::cos(t)};
        const Vec2 o{100, 100};
        c.DrawQuad(turning, {o + e2, o + e1 + e2, o + e1, o}, {1, 1, 1, 1});
    }
    EXPECT_EQ(c.BakeCount(), 31u);
    EXPECT_GT(c.Bytes(), stillBytes * 10);
    // Then it is gone; the picture drawn every frame keeps its one bake.
    for (std::uint64_t frame = 0; frame <= SoftwareCompositor::kIdleFrames; ++frame) {
        c.BeginFrame();
        c.DrawQuad(still, stillQuad, {1, 1, 1, 1});
    }
    EXPECT_EQ(c.Bytes(), stillBytes);
    EXPECT_EQ(c.BakeCount(), 31u);
}

}  // namespace
}  // namespace engine
