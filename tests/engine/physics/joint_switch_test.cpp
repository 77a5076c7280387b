// Hinge joints switched off and on, as screw moves do: off frees the plank at once, on pins it
// where its anchor is at that moment, and any number of switches leaves it per their parity.

#include <gtest/gtest.h>

#include "physics_test_scene.hpp"

namespace {

using engine::Vec2;
using physics_test::PhysicsScene;

class JointSwitch : public PhysicsScene {};

TEST_F(JointSwitch, ReenabledPinHoldsWhereItsAnchorIsThen) {
    struct Case {
        const char* name;
        bool freeBoth;  // false: the plank swings on pin 0 while pin 1 is off
    };
    // The two cases differ in how the plank moves while pin 1 is off: turning about pin 0, or
    // falling freely with both pins off.
    for (const Case& c : {Case{"swinging", false}, Case{"falling", true}}) {
        SCOPED_TRACE(c.name);
        engine::Engine local;
        auto& w = local.AddModule(std::make_unique<engine::PhysicsWorld>());
        Plank p = MakePlank("Plank", {3, 0.5f}, {0, 0}, 0, {{-1.2f, 0}, {1.2f, 0}});
        const Vec2 start1 = p.pins[1]->AnchorWorld();
        p.pins[1]->SetEnabled(false);
        if (c.freeBoth) p.pins[0]->SetEnabled(false);
        for (int i = 0; i < 20; ++i) local.Frame(0.02f);
        const Vec2 now1 = p.pins[1]->AnchorWorld();
        // Guards the test itself: if the anchor had hardly moved, a pin that wrongly went back to
        // its old place would pass too.
        ASSERT_GT(Vec2::Distance(now1, start1), 0.3f) << "it did not move while freed";

        p.pins[1]->SetEnabled(true);
        EXPECT_TRUE(p.pins[1]->IsPinned());
        // With no connected body the connected anchor is a world point, so it can be compared
        // directly with where the anchor was on re-enabling.
        EXPECT_NEAR(Vec2::Distance(p.pins[1]->ConnectedAnchor(), now1), 0, 1e-4);
        const Vec2 pin0 = p.pins[0]->AnchorWorld();
        for (int i = 0; i < 100; ++i) {
            local.Frame(0.02f);
            ASSERT_LT(Vec2::Distance(p.pins[1]->AnchorWorld(), now1), 0.02f) << "step " << i;
            if (!c.freeBoth) {
                // Held at both ends it no longer turns either.
                ASSERT_LT(Vec2::Distance(p.pins[0]->AnchorWorld(), pin0), 0.02f) << "step " << i;
            }
        }
        // In the falling case pin 0 is never switched on again, which leaves one joint; in the
        // swinging case both exist.
        EXPECT_EQ(w.JointCount(), c.freeBoth ? 1 : 2);
    }
}

TEST_F(JointSwitch, SwitchesInARowLeaveItPerTheirParity) {
    // With 0 the switches all happen between two frames and the world sees only their result; with
    // 1 each state is simulated for a step before the next switch.
    for (int stepsBetween : {0, 1}) {
        for (int switches = 0; switches <= 5; ++switches) {
            SCOPED_TRACE("switches " + std::to_string(switches) + ", steps between " +
                         std::to_string(stepsBetween));
            engine::Engine local;
            local.AddModule(std::make_unique<engine::PhysicsWorld>());
            Plank p = MakePlank("Plank", {3, 0.5f}, {0, 0}, 0, {{1.2f, 0}});
            for (int s = 0; s < switches; ++s) {
                p.pins[0]->SetEnabled(!p.pins[0]->Enabled());
                for (int i = 0; i < stepsBetween; ++i) local.Frame(0.02f);
            }
            // Taken after the last switch, not at the start: with steps in between the plank has
            // moved while free, and an enabled pin holds the later place.
            const Vec2 pinned = p.pins[0]->AnchorWorld();
            for (int i = 0; i < 60; ++i) local.Frame(0.02f);
            // The pin starts enabled, so an even number of switches brings it back on. Three
            // switches, for example, go off, on, off.
            const bool expectPinned = switches % 2 == 0;
            EXPECT_EQ(p.pins[0]->Enabled(), expectPinned);
            EXPECT_EQ(p.pins[0]->IsPinned(), expectPinned);
            if (expectPinned) {
                EXPECT_LT(Vec2::Distance(p.pins[0]->AnchorWorld(), pinned), 0.02f);
            } else {
                // Free fall over 60 steps covers about 7 units, so -4 is passed clearly.
                EXPECT_LT(p.body->Position().y, -4.0f) << "a freed plank falls";
            }
        }
    }
}

TEST_F(JointSwitch, ConnectedBodyHoldsUntilItGoesThenTheWorldDoes) {
    // A small box hangs from the plank's end; the plank hangs on two world pins.
    Plank plank = MakePlank("Plank", {3, 0.5f}, {0, 0}, 0, {{-1.2f, 0}, {1.2f, 0}});
    engine::SceneObject* weight = engine::CreateObject("Weight");
    weight->GetTransform().SetPosition({1.2f, -1});
    auto* wb = weight->AddComponent<engine::RigidBody2D>();
    weight->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {0.5f, 0.5f}});
    // The weight sits at (1.2, -1), so its anchor (0, 1) is the world point (1.2, 0), the plank's
    // right pin. The plank lies unturned at the origin, which makes that the same point in its own
    // frame.
    auto* hook = weight->AddComponent<engine::HingeJoint2D>(
        engine::HingeJoint2DDef{.anchor = {0, 1}, .connectedBody = plank.body});
    EXPECT_NEAR(Vec2::Distance(hook->ConnectedAnchor(), {1.2f, 0}), 0, 1e-4)
        << "the connected anchor is in the plank's frame";
    Step(50);
    EXPECT_NEAR(wb->Position().y, -1, 0.02f);
    // The plank's two world pins and the hook.
    EXPECT_EQ(world.JointCount(), 3);

    // The plank turns, taking the weight with it; then the plank goes and the world holds.
    for (auto* pin : plank.pins) pin->SetEnabled(false);
    plank.pins[0]->SetEnabled(true);
    Step(25);
    eng.Destroy(plank.object);
    Step();  // destruction comes at the end of the frame, after its step
    EXPECT_EQ(hook->ConnectedBody(), nullptr);
    EXPECT_TRUE(hook->IsPinned());
    // The plank's pins went with it; the hook is the one joint left, now attached to the world.
    EXPECT_EQ(world.JointCount(), 1);
    const Vec2 heldAt = hook->ConnectedAnchorWorld();
    // The hook is pinned where its anchor was when the plank went, not at the point (1.2, 0) where
    // it was first attached.
    EXPECT_LT(Vec2::Distance(heldAt, hook->AnchorWorld()), 1e-3f);
    EXPECT_GT(Vec2::Distance(heldAt, {1.2f, 0}), 0.3f) << "the plank had turned away";
    Step(50);
    EXPECT_LT(Vec2::Distance(hook->AnchorWorld(), heldAt), 0.02f);
}

TEST_F(JointSwitch, EnableCollisionDecidesWhetherJoinedBodiesPush) {
    for (bool enableCollision : {false, true}) {
        SCOPED_TRACE(enableCollision ? "collision on" : "collision off");
        engine::Engine local;
        local.AddModule(std::make_unique<engine::PhysicsWorld>());
        // Two overlapping boxes without gravity, joined at a shared corner.
        auto make = [](const char* name, float x) {
            engine::SceneObject* o = engine::CreateObject(name);
            o->GetTransform().SetPosition({x, 0});
            auto* rb =
                o->AddComponent<engine::RigidBody2D>(engine::RigidBody2DDef{.gravityScale = 0});
            o->AddComponent<engine::BoxCollider2D>();
            return rb;
        };
        engine::RigidBody2D* a = make("A", 0);
        engine::RigidBody2D* b = make("B", 0.5f);
        // The anchor (0, 0.5) on the box at x = 0.5 is the world point (0.5, 0.5), the upper right
        // corner of the first box.
        auto* pin = b->Owner()->AddComponent<engine::HingeJoint2D>(engine::HingeJoint2DDef{
            .anchor = {0, 0.5f}, .connectedBody = a, .enableCollision = enableCollision});
        for (int i = 0; i < 50; ++i) local.Frame(0.02f);
        // The centres start 0.5 apart. The pin lets the boxes only turn about it, so pushing out
        // of the overlap shows as a wider gap.
        const float gap = Vec2::Distance(a->Position(), b->Position());
        if (enableCollision) {
            EXPECT_GT(gap, 0.6f) << "the overlap pushed them apart about the pin";
        } else {
            EXPECT_NEAR(gap, 0.5f, 1e-3f) << "joined bodies ignore each other";
        }
        // Holds in both cases: pushing may turn the boxes but must not pull the pin apart.
        EXPECT_LT(Vec2::Distance(pin->AnchorWorld(), pin->ConnectedAnchorWorld()), 0.02f);
    }
}

}  // namespace
