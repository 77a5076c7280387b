#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::FillMethod;
using engine::Vec2;
namespace FillOrigin = engine::FillOrigin;

/// Signed area (positive when counter-clockwise) and area centroid of a polygon.
struct Shape {
    float area = 0;
    Vec2 centroid{};
};

Shape Measure(const std::vector<Vec2>& poly) {
    Shape s;
    double a = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const double cross = static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        a += cross;
        cx += (p.x + q.x) * cross;
        cy += (p.y + q.y) * cross;
    }
    a /= 2;
    s.area = static_cast<float>(a);
    if (std::abs(a) > 1e-9)
        s.centroid = {static_cast<float>(cx / (6 * a)), static_cast<float>(cy / (6 * a))};
    return s;
}

TEST(ImageFill, VisiblePartFollowsMethodOriginAndAmount) {
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    engine::Image* image = uitest::MakeImage("Bar", canvas->Owner(), {0, 0}, {200, 200});
    image->type = engine::ImageType::Filled;

    // The image spans -100..100 on both axes; "sign" tells on which side of the centre the
    // drawn part's centroid lies.
    const struct {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float areaFraction;
        Vec2 sign;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, 0.25f, {-1, 0}},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25f, {1, 0}},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.4f, 0.4f, {0, -1}},
        {FillMethod::Vertical, FillOrigin::Top, true, 0.4f, 0.4f, {0, 1}},
        // Radial from the top: a quarter clockwise is the top-right quadrant, counter-clockwise
        // the top-left one; on a square an eighth of a turn is an eighth of the area.
        {FillMethod::Radial360, FillOrigin::RadialTop, true, 0.25f, 0.25f, {1, 1}},
        {FillMethod::Radial360, FillOrigin::RadialTop, false, 0.25f, 0.25f, {-1, 1}},
        {FillMethod::Radial360, FillOrigin::RadialBottom, true, 0.125f, 0.125f, {-1, -1}},
        {FillMethod::Radial360, FillOrigin::RadialRight, true, 0.5f, 0.5f, {0, -1}},
        {FillMethod::Radial360, FillOrigin::RadialLeft, false, 0.75f, 0.75f, {1, -1}},
        {FillMethod::Radial360, FillOrigin::RadialTop, true, 1.0f, 1.0f, {0, 0}},
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        SCOPED_TRACE(testing::Message()
                     << "method " << static_cast<int>(c.method) << " origin " << c.origin << " cw "
                     << c.clockwise << " amount " << c.amount);
        const Shape s = Measure(image->VisiblePolygon());
        EXPECT_NEAR(s.area, c.areaFraction * 200 * 200, 1.0f);
        const auto side = [](float v) { return std::abs(v) < 1 ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(side(s.centroid.x), c.sign.x);
        EXPECT_EQ(side(s.centroid.y), c.sign.y);
    }
}

TEST(ImageFill, AmountIsClampedAndEmptyFillDrawsNothing) {
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    engine::Image* image = uitest::MakeImage("Bar", canvas->Owner(), {0, 0}, {100, 20});
    image->type = engine::ImageType::Filled;
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_TRUE(image->VisiblePolygon().empty());
    // A simple image ignores the fill amount.
    image->type = engine::ImageType::Simple;
    EXPECT_NEAR(Measure(image->VisiblePolygon()).area, 100 * 20, 1e-3f);
}

}  // namespace

namespace {

TEST(ImageSlices, CornersKeepTheirSizeAndShrinkWhenTheRectangleIsTooSmall) {
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    engine::Image* panel = uitest::MakeImage("Panel", canvas->Owner(), {0, 0}, {400, 200});
    panel->type = engine::ImageType::Sliced;
    auto sprite = std::make_shared<engine::Sprite>();
    // Art drawn at 64 x 64 with 16-unit borders, used at 128 x 128 reference pixels.
    sprite->artSize = {64, 64};
    sprite->size = {128, 128};
    sprite->sliceLeft = sprite->sliceRight = sprite->sliceTop = sprite->sliceBottom = 16;
    panel->sprite = sprite;

    auto slices = panel->Slices();
    ASSERT_EQ(slices.size(), 9u);
    // The widget spans -200..200 x -100..100; borders are 32 reference pixels.
    EXPECT_EQ(slices[0].destination, (engine::Rect{-200, -100, 32, 32}));   // bottom-left
    EXPECT_EQ(slices[4].destination, (engine::Rect{-168, -68, 336, 136}));  // centre
    EXPECT_EQ(slices[8].destination, (engine::Rect{168, 68, 32, 32}));      // top-right
    // The bottom-left piece shows the art's bottom-left corner (art rows run down).
    EXPECT_EQ(slices[0].source, (engine::Rect{0, 48, 16, 16}));
    EXPECT_EQ(slices[8].source, (engine::Rect{48, 0, 16, 16}));

    // 40 units tall: the two 32-unit borders shrink to 20 each and the middle row vanishes.
    panel->GetRectTransform()->sizeDelta = {400, 40};
    slices = panel->Slices();
    EXPECT_EQ(slices[0].destination, (engine::Rect{-200, -20, 32, 20}));
    EXPECT_EQ(slices[3].destination.height, 0);

    sprite->sliceLeft = sprite->sliceRight = sprite->sliceTop = sprite->sliceBottom = 0;
    EXPECT_TRUE(panel->Slices().empty());
}

}  // namespace
