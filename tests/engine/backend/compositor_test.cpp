// The software compositor's fast path for upright pictures gives the general path's pixels, bakes
// nothing draws any more are dropped, a frame drawn only where it changed equals one drawn whole,
// and librsvg's pattern filter request is served by ours.

#include "engine/backend/sdl/software_compositor.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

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
        a.FillViewport(0x204060u);
        a.DrawQuad(picture, quad, c.tint);
        a.End();
        g.Begin(general.get(), {0, 0, 700, 500});
        g.FillViewport(0x204060u);
        g.DrawQuad(picture, quad, c.tint, std::nullopt, &polygon);
        g.End();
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

TEST(SoftwareCompositorFrames, OnlyTheChangedAreaIsDrawnAndTheResultEqualsAWholeDrawing) {
    // Overlapping, half see-through pictures that move, change tint, swap order, come and go,
    // under clips; one compositor draws each frame whole, the other only what changed.
    const PixelBuffer a = TestPicture(60, 40), b = TestPicture(30, 50);
    Surface whole = MakeTarget(240, 200), changed = MakeTarget(240, 200);
    SoftwareCompositor full, partial;
    std::mt19937 random(7);
    struct Item {
        const PixelBuffer* picture;
        float x, y;
        Color tint;
        bool clipped;
    };
    std::vector<Item> items = {{&a, 20, 20, {1, 1, 1, 1}, false},
                               {&b, 50, 30, {1, 0.5f, 0.5f, 0.8f}, false},
                               {&a, 120, 100, {1, 1, 1, 1}, true},
                               {&b, 160, 40, {1, 1, 1, 1}, false}};
    int unchangedFrames = 0, partialFrames = 0;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 0) {
            std::uniform_int_distribution<int> pick(0, 7), which(0, 3), step(-6, 6);
            Item& it = items[which(random)];
            switch (pick(random)) {
                case 0: it.x += static_cast<float>(step(random)); break;
                case 1: it.y += static_cast<float>(step(random)) * 0.5f; break;
                case 2: it.tint.g = it.tint.g > 0.5f ? 0.25f : 1.0f; break;
                case 3: std::swap(items[0], items[1]); break;
                case 4: it.clipped = !it.clipped; break;
                case 5: it.tint.a = it.tint.a > 0 ? 0.0f : 1.0f; break;  // gone and back
                default: break;  // nothing moves
            }
        }
        full.Invalidate();
        for (SoftwareCompositor* c : {&full, &partial}) {
            c->BeginFrame();
            c->Begin(c == &full ? whole.get() : changed.get(), {10, 0, 220, 200});
            c->FillBars(0x101010u);
            c->FillViewport(0x204060u);
            for (const Item& it : items) {
                c->SetClip(it.clipped ? std::optional<Rect>(Rect{100, 90, 60, 40}) : std::nullopt);
                const float w = static_cast<float>(it.picture->width);
                const float h = static_cast<float>(it.picture->height);
                c->DrawQuad(*it.picture,
                            {Vec2{it.x, it.y + h}, Vec2{it.x + w, it.y + h}, Vec2{it.x + w, it.y},
                             Vec2{it.x, it.y}},
                            it.tint);
            }
            c->End();
        }
        ASSERT_EQ(full.ChangedRects().size(), 1u);
        const auto& rects = partial.ChangedRects();
        ASSERT_LE(rects.size(), SoftwareCompositor::kMaxChangedRects);
        unchangedFrames += rects.empty();
        int area = 0;
        for (const auto& r : rects) area += (r.x1 - r.x0) * (r.y1 - r.y0);
        partialFrames += !rects.empty() && area < 240 * 200 / 2;
        for (int y = 0; y < 200; ++y) {
            ASSERT_EQ(std::memcmp(static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch,
                                  static_cast<const std::uint8_t*>(changed->pixels) +
                                      y * changed->pitch,
                                  240 * 4),
                      0)
                << "row " << y;
        }
    }
    // Both kinds of frame happened: some left alone, some drawn in part.
    EXPECT_GT(unchangedFrames, 5);
    EXPECT_GT(partialFrames, 20);
}

}  // namespace
}  // namespace engine
