// Bodies, joints, pairs and contacts go with their objects and scenes; removing a body alone
// leaves its colliders on static bodies of their own and its joints loose.

#include <gtest/gtest.h>

#include "engine/physics/circle_collider_2d.hpp"
#include "physics_test_scene.hpp"

namespace {

using physics_test::PhysicsScene;
using physics_test::Trace;
using physics_test::TriggerLog;

class PhysicsCleanup : public PhysicsScene {
  protected:
    /// A board: planks on pins over holes, a screw that ignores its plank, a trigger below.
    void BuildBoard(Trace* trace) {
        // Planks 3 wide stand 4 apart, at x = 0, 4 and 8, so a gap of 1 keeps each one clear of
        // its neighbours' holes and screws.
        for (int i = 0; i < 3; ++i) {
            const float x = static_cast<float>(i) * 4;
            Plank p = MakePlank("Plank" + std::to_string(i), {3, 0.5f}, {x, 0}, 0,
                                {{-1.2f, 0}, {1.2f, 0}});
            p.object->AddComponent<TriggerLog>(trace);
            for (float dx : {-1.2f, 1.2f}) {
                engine::SceneObject* hole = engine::CreateObject("Hole");
                hole->GetTransform().SetPosition({x + dx, 0});
                hole->AddComponent<engine::CircleCollider2D>(
                    engine::CircleCollider2DDef{.radius = 0.2f, .collider = {.isTrigger = true}});
                hole->AddComponent<TriggerLog>(trace);
                engine::SceneObject* screw = engine::CreateObject("Screw");
                screw->GetTransform().SetPosition({x + dx, 0});
                auto* sc = screw->AddComponent<engine::CircleCollider2D>(
                    engine::CircleCollider2DDef{.radius = 0.15f});
                // The screw is a solid collider lying inside the plank, so without the ignored
                // pair the two would push against each other.
                engine::PhysicsWorld::Get().IgnoreCollision(*sc, *p.collider);
            }
        }
        // Covers x from -6 to 14 but reaches up only to y = -5.5, out of reach of the pinned
        // planks. It adds a body and no trigger pair.
        MakeBox("Complete", {20, 1}, {4, -6}, true);
    }
};

TEST_F(PhysicsCleanup, LoadingAnotherSceneRemovesEverything) {
    Trace trace;
    eng.RegisterScene("Board", [&] { BuildBoard(&trace); });
    eng.RegisterScene("Empty", [] {});
    eng.LoadSceneNow("Board");
    engine::SceneObject* keeper = engine::CreateObject("Keeper");
    // Marks the object to outlive the next scene load, so the counts afterwards show that only the
    // board's own bodies are removed.
    eng.DontDestroyOnLoad(keeper);
    keeper->AddComponent<engine::RigidBody2D>();
    keeper->AddComponent<engine::BoxCollider2D>();
    Step(5);
    // Three planks, six holes, six screws, the trigger below and the kept object make 17. A
    // collider without a rigid body counts too, as it has a static body of its own.
    EXPECT_EQ(world.BodyCount(), 3 + 6 + 6 + 1 + 1);
    EXPECT_EQ(world.JointCount(), 6);
    // Holes and screws overlap as well, but both are static, and such pairs are not counted.
    EXPECT_EQ(world.TriggerPairCount(), 6) << "each plank lies over its two holes";
    EXPECT_EQ(world.IgnoredPairCount(), 6);

    eng.LoadSceneNow("Empty");
    EXPECT_EQ(world.BodyCount(), 1) << "only the object kept across loads";
    EXPECT_EQ(world.JointCount(), 0);
    EXPECT_EQ(world.TriggerPairCount(), 0);
    EXPECT_EQ(world.IgnoredPairCount(), 0);
    EXPECT_EQ(world.ContactCount(), 0);
    Step(5);

    // And the board can come back as good as new.
    trace.clear();
    eng.LoadSceneNow("Board");
    Step(5);
    // The same counts as the first time show that nothing of the old board was left to be counted
    // twice.
    EXPECT_EQ(world.JointCount(), 6);
    EXPECT_EQ(world.TriggerPairCount(), 6);
}

TEST_F(PhysicsCleanup, RemovingTheBodyAloneLeavesStaticCollidersAndLooseJoints) {
    Plank p = MakePlank("Plank", {3, 0.5f}, {0, 0}, 0, {{-1.2f, 0}, {1.2f, 0}});
    Step(2);
    EXPECT_EQ(world.BodyCount(), 1);
    // Destroys the component, not its object, so the collider and the pins stay. The step after it
    // lets the destruction take effect.
    eng.Destroy(p.body);
    Step();
    EXPECT_EQ(world.JointCount(), 0);
    // The pin components still exist but hold nothing, as a joint cannot outlast the body it was
    // attached to.
    for (auto* pin : p.pins) EXPECT_FALSE(pin->IsPinned());
    EXPECT_EQ(p.collider->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(p.collider->IsSimulated());
    EXPECT_EQ(world.BodyCount(), 1) << "the collider's own static body";
    EXPECT_EQ(world.OverlapPoint({1, 0}), p.collider);

    // A body added later takes the collider back; re-enabled pins hold again.
    auto* rb = p.object->AddComponent<engine::RigidBody2D>();
    EXPECT_EQ(p.collider->AttachedRigidbody(), rb);
    // The mass comes from the collider again: 3 * 0.5 at the default density of 1.
    EXPECT_NEAR(rb->Mass(), 1.5f, 1e-4);
    // Switching off and on makes the joint anew on the added body.
    p.pins[0]->SetEnabled(false);
    p.pins[0]->SetEnabled(true);
    EXPECT_TRUE(p.pins[0]->IsPinned());
    Step(30);
    EXPECT_NEAR(p.pins[0]->AnchorWorld().y, 0, 0.02f);
    // Still one: the collider's own static body went when the new body took it over.
    EXPECT_EQ(world.BodyCount(), 1);
}

TEST_F(PhysicsCleanup, JointWithoutABodyGivesItsObjectOne) {
    engine::SceneObject* o = engine::CreateObject("Door");
    o->AddComponent<engine::BoxCollider2D>();
    auto* pin =
        o->AddComponent<engine::HingeJoint2D>(engine::HingeJoint2DDef{.anchor = {0.5f, 0.5f}});
    ASSERT_NE(pin->AttachedRigidbody(), nullptr);
    // The body made for the joint is an ordinary component of the object, found like one added by
    // hand.
    EXPECT_EQ(o->GetComponent<engine::RigidBody2D>(), pin->AttachedRigidbody());
    EXPECT_TRUE(pin->IsPinned());
    Step(20);
    EXPECT_NEAR(engine::Vec2::Distance(pin->AnchorWorld(), {0.5f, 0.5f}), 0, 0.02f);
    // The pin is at the upper right corner, so the centre of mass lies to its left and gravity
    // turns the box counter-clockwise, which counts as a positive angle.
    EXPECT_GT(pin->JointAngle(), 5) << "it swings down about its corner, counter-clockwise";
}

}  // namespace
