// Bodies and transforms in step: the transform follows the body, a written transform moves the
// body (velocities kept), static colliders follow their transforms and scale; impulses and mass;
// the simulation mode switch.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "physics_test_scene.hpp"

namespace {

using engine::Vec2;
using physics_test::PhysicsScene;
using physics_test::Trace;
using physics_test::TriggerLog;

class BodySync : public PhysicsScene {
  protected:
    // Body and collider keep their default settings. The default box is one unit high, so it comes
    // to rest with its centre 0.5 above a surface.
    engine::RigidBody2D* MakeFallingBox(const std::string& name, Vec2 at) {
        engine::SceneObject* o = engine::CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* rb = o->AddComponent<engine::RigidBody2D>();
        o->AddComponent<engine::BoxCollider2D>();
        return rb;
    }
};

TEST_F(BodySync, TransformFollowsTheBodyAndAWriteTeleportsIt) {
    engine::RigidBody2D* rb = MakeFallingBox("Box", {0, 10});
    engine::Transform& t = rb->GetTransform();
    t.SetPosition({0, 10, 3});  // z is the object's own
    Step(10);
    // Ten steps of 0.02 s make 0.2 s, a fall of about 0.196 by the closed formula. Stepping gives
    // about 0.216, because each step moves with the already increased speed; the tolerance of 0.03
    // covers that difference.
    EXPECT_NEAR(t.Position().y, 10 - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    EXPECT_EQ(t.Position().z, 3);
    const Vec2 v = rb->Velocity();
    EXPECT_NEAR(v.y, -9.81f * 0.2f, 0.01f);

    t.SetPosition({5, 20, 3});
    t.SetEulerAngles({0, 0, 30});
    Step();
    EXPECT_NEAR(rb->Position().x, 5, 1e-4);
    // Gravity changes the velocity first, and the new velocity then moves the body. With v.y near
    // -1.962, the step runs at about -2.158 and takes y from 20 to about 19.957.
    EXPECT_NEAR(rb->Position().y, 20 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3);
    EXPECT_NEAR(rb->Rotation(), 30, 1e-3);
    EXPECT_NEAR(rb->Velocity().y, v.y - 9.81f * 0.02f, 1e-3) << "a teleport keeps velocities";
    EXPECT_NEAR(t.Rotation().AngleZDeg(), 30, 1e-3);
}

TEST_F(BodySync, ChildBodyFollowsAWrittenParent) {
    // The puzzle tilts a whole layout at start: bodies and static colliders below it follow.
    engine::SceneObject* layout = engine::CreateObject("Layout");
    engine::SceneObject* plank = engine::CreateObject("Plank", layout);
    plank->GetTransform().SetLocalPosition({2, 0});
    // Without gravity only the parent's turn can move the plank, so its expected position is
    // exact.
    auto* rb = plank->AddComponent<engine::RigidBody2D>(engine::RigidBody2DDef{.gravityScale = 0});
    plank->AddComponent<engine::BoxCollider2D>();
    engine::SceneObject* hole = engine::CreateObject("Hole", layout);
    hole->GetTransform().SetLocalPosition({4, 0});
    hole->AddComponent<engine::CircleCollider2D>(
        engine::CircleCollider2DDef{.radius = 0.2f, .collider = {.isTrigger = true}});
    Step();
    layout->GetTransform().SetEulerAngles({0, 0, 90});
    // No step has run since the turn, so the query itself must bring the collider up to date. A
    // turn of 90 degrees takes the hole from (4, 0) to (0, 4).
    EXPECT_NE(world.OverlapPoint({0, 4}), nullptr) << "queries see the hole where it is now";
    EXPECT_EQ(world.OverlapPoint({4, 0}), nullptr);
    Step();
    // The same turn takes the plank's local (2, 0) to the world point (0, 2).
    EXPECT_NEAR(rb->Position().x, 0, 1e-4);
    EXPECT_NEAR(rb->Position().y, 2, 1e-4);
    EXPECT_NEAR(rb->Rotation(), 90, 1e-3);
    EXPECT_NEAR(plank->GetTransform().LocalPosition().x, 2, 1e-4) << "its local place is kept";
}

TEST_F(BodySync, BodyOnAChildOfAMovingBodyGoesWithIt) {
    // Nothing but the parent's own step moves the child's transform; its body must follow.
    engine::RigidBody2D* parent = MakeFallingBox("Parent", {0, 0});
    engine::SceneObject* child = engine::CreateObject("Child", parent->Owner());
    child->GetTransform().SetLocalPosition({3, 0});
    child->AddComponent<engine::RigidBody2D>(
        engine::RigidBody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
    auto* probe = child->AddComponent<engine::CircleCollider2D>(
        engine::CircleCollider2DDef{.radius = 0.1f, .collider = {.isTrigger = true}});
    Step(30);
    const Vec2 at = child->GetTransform().Position().xy();
    // Makes sure the parent really fell, about 1.8 in 0.6 s; otherwise the checks below would pass
    // with nothing moving.
    ASSERT_LT(at.y, -1.0f);
    // Its body is placed before each step, so it trails by the parent's last step (~0.12 m).
    EXPECT_NEAR(probe->AttachedRigidbody()->Position().y, at.y, 0.2f);
    // This query comes after the body's position was read, since placing the collider for the
    // query would hide the lag checked above.
    EXPECT_EQ(world.OverlapPoint(at), probe) << "queries place it first";
}

TEST_F(BodySync, StaticCollidersFollowTheirTransformAndScale) {
    engine::BoxCollider2D* floor = MakeBox("Floor", {10, 1}, {0, -0.5f}, false);
    floor->GetTransform().SetPosition({0, -5.5f});
    engine::RigidBody2D* rb = MakeFallingBox("Box", {0, 0});
    Step(150);
    // The floor is 1 high and centred at -5.5, so its top is at -5 and the box rests half its
    // height above that.
    EXPECT_NEAR(rb->Position().y, -4.5f, 0.05f) << "it landed on the floor where it was moved";

    engine::BoxCollider2D* pad = MakeBox("Pad", {1, 1}, {20, 0}, true);
    // The pad reaches from 19.5 to 20.5 at first and from 18.5 to 21.5 at three times the width,
    // so x = 21.2 is inside only after scaling.
    EXPECT_EQ(world.OverlapPoint({21.2f, 0}), nullptr);
    pad->GetTransform().SetLocalScale({3, 1, 1});
    EXPECT_EQ(world.OverlapPoint({21.2f, 0}), pad) << "the shape grows with its scale";
    EXPECT_EQ(pad->Size(), (Vec2{1, 1})) << "its own size is unchanged";
}

TEST_F(BodySync, MovingAStaticColliderAwayWakesWhatRestsOnIt) {
    // A box comes to rest (and falls asleep) on a post; the post is then moved aside, as a screw
    // is taken from under a plank lying on it. The box must fall, not float where it slept.
    engine::BoxCollider2D* post = MakeBox("Post", {1, 1}, {0, 0}, false);
    engine::RigidBody2D* rb = MakeFallingBox("Box", {0, 2});
    // Four seconds, far longer than the fall of 1 unit takes, leave the box time to settle and
    // fall asleep. The post's top is at 0.5, so the box rests at 1.
    Step(200);
    ASSERT_NEAR(rb->Position().y, 1.0f, 0.05f) << "it rests on the post";
    post->GetTransform().SetPosition({30, 0});
    Step(50);
    EXPECT_LT(rb->Position().y, -2.0f) << "it fell once the post went";
}

TEST_F(BodySync, ImpulsesAndMass) {
    engine::SceneObject* o = engine::CreateObject("Plank");
    auto* rb = o->AddComponent<engine::RigidBody2D>(
        engine::RigidBody2DDef{.gravityScale = 0, .angularDamping = 0});
    o->AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = {2, 0.5f}, .collider = {.density = 2}});
    // Mass is area times density: 2 * 0.5 * 2 = 2.
    ASSERT_NEAR(rb->Mass(), 2.0f, 1e-5);
    // Inertia of a solid rectangle about its centre, m * (w² + h²) / 12, here about 0.708.
    const float inertia = 2.0f * (4 + 0.25f) / 12;
    ASSERT_NEAR(rb->Inertia(), inertia, 1e-5);

    rb->AddTorque(1.5f, engine::ForceMode2D::Impulse);
    // The impulse divided by the inertia gives about 2.118 radians per second, but the body
    // reports degrees, about 121.3 per second.
    EXPECT_NEAR(rb->AngularVelocity(), 1.5f / inertia * engine::kRad2Deg, 1e-3);
    rb->AddForce({4, 0}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-5);
    Step(10);
    // With no angular damping the spin stays constant, so 0.2 s turn the plank by about 24.3
    // degrees.
    EXPECT_NEAR(rb->Rotation(), 1.5f / inertia * engine::kRad2Deg * 0.2f, 0.01f);

    rb->SetMass(8);
    EXPECT_NEAR(rb->Mass(), 8, 1e-5);
    // Mass goes from 2 to 8, so the inertia grows by the same factor of 4, to about 2.83.
    EXPECT_NEAR(rb->Inertia(), inertia * 4, 1e-4) << "the mass spread keeps its shape";
    // Zero does not make the body weightless; it drops the mass set by hand.
    rb->SetMass(0);
    EXPECT_NEAR(rb->Mass(), 2, 1e-5) << "back to the colliders' density";
}

TEST_F(BodySync, ScriptModeStepsOnlyWhenAsked) {
    Trace trace;
    world.SetSimulationMode(engine::SimulationMode2D::Script);
    engine::RigidBody2D* rb = MakeFallingBox("Box", {0, 0.4f});
    engine::BoxCollider2D* area = MakeBox("Area", {2, 2}, {0, 0}, true);
    area->Owner()->AddComponent<TriggerLog>(&trace);
    // The box overlaps the area from the start, so an unwanted step would show up in the trace as
    // well as in the position.
    Step(30);
    EXPECT_EQ(rb->Position().y, 0.4f) << "nothing steps by itself";
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(world.Simulate(0.3f));
    // The whole 0.3 s is taken as a single step: the speed becomes 2.943 and the box moves 0.883,
    // to about -0.483. It still overlaps the area, so no exit follows.
    EXPECT_NEAR(rb->Position().y, 0.4f - 9.81f * 0.3f * 0.3f, 1e-3);
    EXPECT_EQ(trace, (Trace{"enter:Area:Box"})) << "a script step delivers its trigger steps";

    world.SetSimulationMode(engine::SimulationMode2D::FixedUpdate);
    // The echo is switched off just for the call that is refused in this mode, and must be
    // switched on again afterwards.
    engine::LogSink::SetEcho(false);
    EXPECT_FALSE(world.Simulate(0.02f));
    engine::LogSink::SetEcho(true);
    const float y = rb->Position().y;
    Step(5);
    EXPECT_LT(rb->Position().y, y) << "stepping again once switched back";
    EXPECT_EQ(world.Gravity(), (Vec2{0, -9.81f}));
}

TEST_F(BodySync, TimeScaleZeroFreezesPhysics) {
    engine::RigidBody2D* rb = MakeFallingBox("Box", {0, 0});
    eng.GetClock().timeScale = 0;
    Step(20);
    // Exact equality is meant: frames still run, but not a single physics step may happen.
    EXPECT_EQ(rb->Position().y, 0);
    eng.GetClock().timeScale = 1;
    Step(2);
    EXPECT_LT(rb->Position().y, 0);
}

}  // namespace
