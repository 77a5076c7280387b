// The bars beside (or above and below) the drawn picture carry its edge colours outwards,
// blurred along the edge and darker away from it, instead of a flat colour; an unchanged edge
// leaves the bars as they are.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/backend/sdl/software_compositor.hpp"

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr std::uint32_t kFlat = 0x574F3Fu;
constexpr std::uint32_t kBlue = 0xFF3060F0u;
constexpr std::uint32_t kGreen = 0xFF30C040u;

Surface MakeTarget(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, 0xFF000000u);
    return s;
}

std::uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            y * s->pitch)[x];
}

int R(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 255);
}
int G(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 255);
}
int B(std::uint32_t p) {
    return static_cast<int>(p & 255);
}
int Light(std::uint32_t p) {
    return R(p) + G(p) + B(p);
}

/// A portrait picture in the middle of a landscape target: blue above, green below.
struct PillarboxFill : testing::Test {
    Surface target = MakeTarget(400, 200);
    Rect viewport{150, 0, 100, 200};
    SoftwareCompositor compositor;

    void Paint(std::uint32_t top, std::uint32_t bottom) {
        const SDL_Rect upper{150, 0, 100, 100}, lower{150, 100, 100, 100};
        SDL_FillRect(target.get(), &upper, top);
        SDL_FillRect(target.get(), &lower, bottom);
    }
    void Fill() {
        compositor.Begin(target.get(), viewport);
        compositor.ExtendIntoBars(kFlat);
    }
};

TEST_F(PillarboxFill, EachBarTakesTheColoursOfTheEdgeBesideIt) {
    Paint(kBlue, kGreen);
    Fill();
    SDL_Surface* s = target.get();
    for (int x : {149, 250}) {
        SCOPED_TRACE(x);
        const std::uint32_t high = At(s, x, 20), low = At(s, x, 180);
        EXPECT_GT(B(high), R(high) + 60);
        EXPECT_GT(B(high), G(high));
        EXPECT_GT(G(low), B(low) + 60);
        EXPECT_GT(G(low), R(low) + 60);
        EXPECT_NE(high & 0xFFFFFFu, kFlat);
    }
    // Darker away from the picture, and softer: the border between the colours blends far out.
    EXPECT_LT(Light(At(s, 0, 20)), Light(At(s, 149, 20)));
    EXPECT_LT(Light(At(s, 399, 180)), Light(At(s, 250, 180)));
    const std::uint32_t farBorder = At(s, 0, 100);
    EXPECT_GT(B(farBorder), 40);
    EXPECT_GT(G(farBorder), 60);
    // The picture itself is left as drawn.
    EXPECT_EQ(At(s, 200, 20), kBlue);
    EXPECT_EQ(At(s, 200, 180), kGreen);
}

TEST_F(PillarboxFill, BarsAreWrittenAgainOnlyWhenTheEdgeChanges) {
    Paint(kBlue, kGreen);
    Fill();
    SDL_Surface* s = target.get();
    const std::uint32_t before = At(s, 40, 40);
    At(s, 40, 40) = 0xFFFF00FFu;
    // The same picture again: the bars still show the last fill, untouched.
    Fill();
    EXPECT_EQ(At(s, 40, 40), 0xFFFF00FFu);
    // A new edge fills them anew.
    Paint(kGreen, kBlue);
    Fill();
    EXPECT_NE(At(s, 40, 40), 0xFFFF00FFu);
    EXPECT_NE(At(s, 40, 40), before);
    EXPECT_GT(G(At(s, 149, 20)), B(At(s, 149, 20)));
}

TEST(LetterboxFill, BarsAboveAndBelowTakeTheTopAndBottomEdges) {
    Surface target = MakeTarget(100, 300);
    SDL_Surface* s = target.get();
    const SDL_Rect left{0, 100, 50, 100}, right{50, 100, 50, 100};
    SDL_FillRect(s, &left, kBlue);
    SDL_FillRect(s, &right, kGreen);
    SoftwareCompositor compositor;
    compositor.Begin(s, {0, 100, 100, 100});
    compositor.ExtendIntoBars(kFlat);
    for (int y : {99, 200}) {
        SCOPED_TRACE(y);
        EXPECT_GT(B(At(s, 5, y)), G(At(s, 5, y)));
        EXPECT_GT(G(At(s, 95, y)), B(At(s, 95, y)));
    }
    EXPECT_LT(Light(At(s, 5, 0)), Light(At(s, 5, 99)));
}

TEST(LetterboxFill, AWindowOfThePicturesOwnShapeHasNoBarsToFill) {
    Surface target = MakeTarget(100, 200);
    SDL_Surface* s = target.get();
    SDL_FillRect(s, nullptr, kBlue);
    SoftwareCompositor compositor;
    compositor.Begin(s, {0, 0, 100, 200});
    compositor.ExtendIntoBars(kFlat);
    EXPECT_EQ(At(s, 0, 0), kBlue);
    EXPECT_EQ(At(s, 99, 199), kBlue);
}

}  // namespace
}  // namespace engine
