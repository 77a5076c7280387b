#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/ease.hpp"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    const char* name;
    float half;  // the curve at t = 1/2, worked out from its formula
};

const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},        // 1 - (1 - t)^2
    {Ease::InOutQuad, "InOutQuad", 0.5f},     // 2t^2 meets 1 - (2 - 2t)^2 / 2 at the middle
    {Ease::InSine, "InSine", 0.29289322f},    // 1 - cos(pi / 4)
    {Ease::OutSine, "OutSine", 0.70710678f},  // sin(pi / 4)
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    // 2.70158 t^3 - 1.70158 t^2 at 1/2: 0.33770 - 0.42540
    {Ease::InBack, "InBack", -0.0876975f},
    // 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2 at 1/2: past the middle by the overshoot
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHitsItsMiddleValue) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 1), 1, 1e-6f);
        // Progress outside 0..1 is clamped.
        EXPECT_NEAR(engine::EaseValue(c.ease, -3), 0, 1e-6f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 7), 1, 1e-6f);
    }
}

TEST(Ease, OutBackOvershootsAndSettles) {
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, engine::EaseValue(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f) << "about 10 % past the end";
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
