// The art rasteriser draws the SVG art, and what art-bake keeps of it (PNG files for the web
// build) reads back as the same picture.
#include "engine/backend/sdl/art_rasteriser.hpp"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/png_file.hpp"

namespace {

const std::string kArt = PLANKFALL_TEST_CONTENT_DIR "/art/";

int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 255);
}

TEST(ArtRasteriser, DrawsTheSvgAtTheSizeAskedForAndKeepsTheFileOpenForTheNextDraw) {
    engine::ArtRasteriser art;
    std::vector<std::uint32_t> big, small, once;
    std::string error;
    // badge_tick: a round badge with see-through corners in a 220 x 220 art box.
    ASSERT_TRUE(art.Draw(kArt + "badge_tick.svg", {220, 220}, 220, 220, big, error)) << error;
    ASSERT_TRUE(art.Draw(kArt + "badge_tick.svg", {220, 220}, 55, 55, small, error)) << error;
    ASSERT_EQ(big.size(), 220u * 220u);
    ASSERT_EQ(small.size(), 55u * 55u);
    EXPECT_EQ(big[0] >> 24, 0u) << "a corner outside the badge is see-through";
    EXPECT_EQ(big[110 * 220 + 110] >> 24, 255u) << "the middle is solid";
    EXPECT_EQ(small[27 * 55 + 27] >> 24, 255u) << "and so at a quarter of the size";
    ASSERT_TRUE(engine::ArtRasteriser::DrawOnce(kArt + "badge_tick.svg", {220, 220}, 220, 220,
                                                once, error));
    EXPECT_EQ(once, big) << "a draw on a worker gives the same picture";
}

TEST(ArtRasteriser, AFileThatCannotBeReadFailsNamingIt) {
    engine::ArtRasteriser art;
    std::vector<std::uint32_t> argb;
    std::string error;
    const std::string missing = kArt + "no_such_art.svg";
    EXPECT_FALSE(art.Draw(missing, {10, 10}, 10, 10, argb, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(art.Draw(missing, {10, 10}, 10, 10, argb, error)) << "and again, from memory";
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

// The web build reads the baked PNG in place of the SVG: it must come back as drawn, alpha and
// the colour of half see-through edges included (PNG stores straight alpha; cairo premultiplies
// on the way, so an edge pixel may move by one step).
TEST(ArtRasteriser, BakedPictureReadsBackAsDrawn) {
    std::vector<std::uint32_t> argb;
    std::string error;
    ASSERT_TRUE(engine::ArtRasteriser::DrawOnce(kArt + "badge_tick.svg", {220, 220}, 96, 96,
                                                argb, error))
        << error;
    const auto png = std::filesystem::temp_directory_path() /
                     ("art_rasteriser_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(engine::PngFile::WriteArgb(png.string(), 96, 96, argb, error)) << error;
    SDL_Surface* back = engine::PngFile::Read(png.string(), error);
    std::filesystem::remove(png);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->w, 96);
    ASSERT_EQ(back->h, 96);
    int worst = 0, edges = 0;
    for (int y = 0; y < 96; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(back->pixels) + y * back->pitch);
        for (int x = 0; x < 96; ++x) {
            const std::uint32_t want = argb[y * 96 + x], got = row[x];
            ASSERT_EQ(got >> 24, want >> 24) << "alpha at " << x << "," << y;
            const int a = static_cast<int>(want >> 24);
            if (a == 0) continue;
            if (a < 255) ++edges;
            // At alpha a, cairo's premultiplied byte holds colour to within 255 / a.
            const int slack = 255 / a + 1;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(Channel(got, shift) - Channel(want, shift));
                EXPECT_LE(d, slack) << "channel " << shift << " at " << x << "," << y;
                if (a == 255) worst = std::max(worst, d);
            }
        }
    }
    SDL_FreeSurface(back);
    EXPECT_EQ(worst, 0) << "solid pixels come back exactly";
    EXPECT_GT(edges, 0) << "the picture has soft edges to check";
}

TEST(ArtRasteriser, WriteRefusesPixelsThatDoNotMatchTheSize) {
    std::string error;
    EXPECT_FALSE(engine::PngFile::WriteArgb("/tmp/never.png", 4, 4, std::vector<std::uint32_t>(15),
                                            error));
    EXPECT_NE(error.find("does not match"), std::string::npos) << error;
}

}  // namespace
