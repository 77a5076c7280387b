// A plank on pins, as the puzzle hangs it: two pins hold it, one lets it swing as a pendulum,
// none lets it fall through a trigger area below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_test_scene.hpp"

namespace {

using engine::Vec2;
using physics_test::PhysicsScene;
using physics_test::Trace;
using physics_test::TriggerLog;

constexpr float kPi = engine::kPi;

class PlankPins : public PhysicsScene {};

Trace ReceivedBy(const Trace& trace, const std::string& receiver) {
    Trace out;
    for (const std::string& line : trace) {
        if (line.find(":" + receiver + ":") != std::string::npos) out.push_back(line);
    }
    return out;
}

TEST_F(PlankPins, TwoPinsHoldThePlankStill) {
    Plank p = MakePlank("Plank", {3, 0.5f}, {1, 2}, 10, {{-1.2f, 0}, {1.2f, 0}});
    Step(150);
    const engine::Vec3 pos = p.object->GetTransform().Position();
    EXPECT_NEAR(pos.x, 1, 1e-3);
    EXPECT_NEAR(pos.y, 2, 1e-3);
    EXPECT_NEAR(p.object->GetTransform().Rotation().AngleZDeg(), 10, 0.05);
    for (auto* pin : p.pins) {
        EXPECT_TRUE(pin->IsPinned());
        EXPECT_NEAR(Vec2::Distance(pin->AnchorWorld(), pin->ConnectedAnchorWorld()), 0, 1e-3);
    }
}

TEST_F(PlankPins, OnePinSwingsWithThePendulumPeriod) {
    // Standing on end, 5 degrees off the vertical below its top pin; the lower pin goes.
    const Vec2 size{3, 0.5f};
    const float d = 1.2f;
    Plank p = MakePlank("Plank", size, {0, 0}, 95, {{d, 0}, {-d, 0}});
    const Vec2 top = p.pins[0]->AnchorWorld();
    p.pins[1]->SetEnabled(false);
    EXPECT_FALSE(p.pins[1]->IsPinned());

    const float m = size.x * size.y * 1.0f;  // density 1
    const float centralI = m * (size.x * size.x + size.y * size.y) / 12.0f;
    ASSERT_NEAR(p.body->Mass(), m, 1e-4);
    ASSERT_NEAR(p.body->Inertia(), centralI, 1e-4);
    const float pivotI = centralI + m * d * d;
    const double expected = 2 * kPi * std::sqrt(pivotI / (m * 9.81f * d));

    // Angle from the hanging rest position, read from the transform the body drives.
    std::vector<double> crossings;
    double prevT = 0;
    double prevA = p.object->GetTransform().Rotation().AngleZDeg() - 90;
    double maxA = 0;
    for (int i = 1; i <= 600; ++i) {
        Step();
        const double t = i * 0.02;
        const double a = p.object->GetTransform().Rotation().AngleZDeg() - 90;
        maxA = std::max(maxA, std::fabs(a));
        if ((prevA > 0) != (a > 0)) crossings.push_back(prevT + (t - prevT) * prevA / (prevA - a));
        prevT = t;
        prevA = a;
        ASSERT_LT(Vec2::Distance(p.pins[0]->AnchorWorld(), top), 0.01) << "the pin let go at " << t;
    }
    ASSERT_GE(crossings.size(), 6u) << "it did not swing";
    const double period = 2 * (crossings.back() - crossings.front()) / (crossings.size() - 1);
    EXPECT_NEAR(period / expected, 1.0, 0.03) << "period " << period << " s, expected " << expected;
    EXPECT_NEAR(maxA, 5, 0.5) << "a free swing keeps its amplitude";
}

TEST_F(PlankPins, NoPinFallsThroughTheTriggerBelowWithOneEnterAndOneLeave) {
    Trace trace;
    Plank p = MakePlank("Plank", {3, 0.5f}, {0, 0}, 0, {{-1.2f, 0}, {1.2f, 0}});
    p.object->AddComponent<TriggerLog>(&trace);
    engine::BoxCollider2D* area = MakeBox("Trigger", {10, 1}, {0, -6}, true);
    area->Owner()->AddComponent<TriggerLog>(&trace);
    Step(30);
    EXPECT_TRUE(trace.empty()) << "pinned, it stays above the trigger";

    for (auto* pin : p.pins) pin->SetEnabled(false);
    float yAtEnter = 0;
    float yAtLeave = 0;
    for (int i = 0; i < 200; ++i) {
        const std::size_t before = trace.size();
        Step();
        if (trace.size() > before && trace.back().starts_with("enter"))
            yAtEnter = p.body->Position().y;
        if (trace.size() > before && trace.back().starts_with("exit"))
            yAtLeave = p.body->Position().y;
    }
    EXPECT_EQ(ReceivedBy(trace, "Trigger"), (Trace{"enter:Trigger:Plank", "exit:Trigger:Plank"}));
    EXPECT_EQ(ReceivedBy(trace, "Plank"), (Trace{"enter:Plank:Trigger", "exit:Plank:Trigger"}));
    // Enter once the plank's lower edge is in the area (top at -5.5, so y below -5.25) and
    // leave once its upper edge is past the bottom (-6.5, so y below -6.75). Box2D sees an
    // overlap in the step after it happened; two steps are about half a metre at that speed.
    EXPECT_LT(yAtEnter, -5.25f);
    EXPECT_GT(yAtEnter, -5.25f - 0.5f);
    EXPECT_LT(yAtLeave, -6.75f);
    EXPECT_GT(yAtLeave, -6.75f - 0.5f);
    EXPECT_LT(p.body->Position().y, -40) << "it kept falling";
    EXPECT_EQ(world.TriggerPairCount(), 0);
}

}  // namespace
