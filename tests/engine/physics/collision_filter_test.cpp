// Collisions switched off and on by pair (IgnoreCollision), by layer and by collision group: a
// box dropped on a floor lands on it or falls through it.

#include <gtest/gtest.h>

#include <functional>

#include "physics_test_scene.hpp"

namespace {

using physics_test::PhysicsScene;
using physics_test::Trace;
using physics_test::TriggerLog;

// What a case's steps act on. The pointers own nothing: they lead into the engine built for that
// case and end with it.
struct Drop {
    engine::PhysicsWorld* world;
    engine::BoxCollider2D* floor;
    engine::BoxCollider2D* box;
    engine::RigidBody2D* body;
};

// One drop: what is switched before it, what is switched during it, and where the box should end
// up.
struct FilterCase {
    const char* name;
    /// Before the drop.
    std::function<void(Drop&)> atStart;
    /// After `laterStep` steps (the box lands after about 28).
    int laterStep;
    // Called once, just before step number laterStep is run. With 0 that is right after atStart,
    // before anything has moved.
    std::function<void(Drop&)> later;
    bool lands;
};

class CollisionFilter : public PhysicsScene {};

TEST_F(CollisionFilter, BoxLandsOrPassesThroughAsTheFiltersSay) {
    auto ignore = [](Drop& d) { d.world->IgnoreCollision(*d.floor, *d.box); };
    auto restore = [](Drop& d) { d.world->IgnoreCollision(*d.floor, *d.box, false); };
    auto noop = [](Drop&) {};
    // Gives back a step that puts the floor and the box in these groups. The numbers are captured
    // by value because the step runs long after this call has returned.
    auto groups = [](int floor, int box) {
        return [floor, box](Drop& d) {
            d.world->SetCollisionGroup(*d.floor, floor);
            d.world->SetCollisionGroup(*d.box, box);
            // Groups part two colliders only when both have one and they differ: 1 and 2 pass
            // through each other, while 3 and 3, or none and 2, still collide.
            const bool apart = floor != box && floor != engine::PhysicsWorld::kNoCollisionGroup &&
                               box != engine::PhysicsWorld::kNoCollisionGroup;
            // Asked with the box first although the pair is switched off floor first: the order of
            // the two must not matter.
            EXPECT_EQ(d.world->GetIgnoreCollision(*d.box, *d.floor), apart);
            // Groups are a filter of their own and must not show up as ignored pairs.
            EXPECT_EQ(d.world->IgnoredPairCount(), 0);
        };
    };
    // The step numbers choose the moment: at 5 or 10 the box is still in the air, at 60 it has
    // long been resting, so the change has to act on a contact that already exists. The box is on
    // layer 8 and the floor on 9, which is why switching off 8 against 8 changes nothing. Some
    // rows capture the lambdas above by reference, so the table must not outlive them.
    const FilterCase cases[] = {
        {"nothing switched off", noop, 0, noop, true},
        {"pair off", ignore, 0, noop, false},
        {"pair off, then on again before landing", ignore, 10, restore, true},
        {"pair off and on again before any step", [&](Drop& d) { ignore(d); restore(d); }, 0, noop,
         true},
        {"pair off and on again while resting", noop, 60, [&](Drop& d) { ignore(d); restore(d); },
         true},
        {"pair off while resting on the floor", noop, 60, ignore, false},
        {"pair off survives the floor disabled and enabled", ignore, 5,
         [](Drop& d) {
             d.floor->SetEnabled(false);
             d.floor->SetEnabled(true);
         },
         false},
        {"pair off survives the box's object deactivated and activated", ignore, 5,
         [](Drop& d) {
             d.box->Owner()->SetActive(false);
             d.box->Owner()->SetActive(true);
         },
         false},
        {"layers off", [](Drop& d) { d.world->IgnoreLayerCollision(8, 9); }, 0, noop, false},
        {"layers off while resting", noop, 60, [](Drop& d) { d.world->IgnoreLayerCollision(9, 8); },
         false},
        {"layers off, then on again", [](Drop& d) { d.world->IgnoreLayerCollision(8, 9); }, 10,
         [](Drop& d) { d.world->IgnoreLayerCollision(8, 9, false); }, true},
        {"other layers off", [](Drop& d) { d.world->IgnoreLayerCollision(8, 8); }, 0, noop, true},
        {"different groups", groups(1, 2), 0, noop, false},
        {"one group", groups(3, 3), 0, noop, true},
        {"only the box in a group", groups(engine::PhysicsWorld::kNoCollisionGroup, 2), 0, noop,
         true},
        {"different groups while resting", noop, 60, groups(0, 1), false},
        {"different groups, then one again", groups(1, 2), 10, groups(2, 2), true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and world for each case, so that layers, groups or pairs switched off in
        // one row cannot reach the next.
        engine::Engine local;
        Drop d{};
        d.world = &local.AddModule(std::make_unique<engine::PhysicsWorld>());
        // One unit high and centred at -0.5, so its top lies at y = 0 and its underside at -1.
        d.floor = MakeBox("Floor", {10, 1}, {0, -0.5f}, false, 9);
        engine::SceneObject* o = engine::CreateObject("Box");
        o->SetLayer(8);
        o->GetTransform().SetPosition({0, 1.5f});
        d.body = o->AddComponent<engine::RigidBody2D>();
        d.box = o->AddComponent<engine::BoxCollider2D>();
        c.atStart(d);
        // 120 frames of 0.02 make 2.4 seconds. A change at step 60 leaves 1.2 seconds for the box
        // to drop out of the floor.
        for (int i = 0; i < 120; ++i) {
            if (i == c.laterStep) c.later(d);
            local.Frame(0.02f);
        }
        const float y = d.body->Position().y;
        if (c.lands) {
            // Half the box's height above the floor's top at 0.
            EXPECT_NEAR(y, 0.5f, 0.05f);
        } else {
            // Far below the underside at -1, so a box that only sank into the floor or stuck in it
            // does not pass for one that fell through.
            EXPECT_LT(y, -3.0f);
        }
    }
}

// An ignored pair must be silent for triggers as well as for contacts, and must not outlive its
// colliders.
TEST_F(CollisionFilter, IgnoredPairGetsNoTriggerStepsAndForgetsOnDestroy) {
    Trace trace;
    // Covers y from -2 to 2, so both boxes, starting at y = 5, fall into it.
    engine::BoxCollider2D* area = MakeBox("Area", {4, 4}, {0, 0}, true);
    area->Owner()->AddComponent<TriggerLog>(&trace);
    engine::BoxCollider2D* a = MakeBox("A", {1, 1}, {0, 5}, false);
    engine::BoxCollider2D* b = MakeBox("B", {1, 1}, {0.5f, 5}, false);
    a->Owner()->AddComponent<engine::RigidBody2D>();
    b->Owner()->AddComponent<engine::RigidBody2D>();
    world.IgnoreCollision(*area, *a);
    EXPECT_TRUE(world.GetIgnoreCollision(*a, *area));
    EXPECT_FALSE(world.GetIgnoreCollision(*b, *area));
    Step(40);
    EXPECT_EQ(trace, (Trace{"enter:Area:B"})) << "only the pair that was not switched off";

    // The pair stays on the books after use. It goes only with the collider, and the count is read
    // again after a step, when the destruction has been carried out.
    EXPECT_EQ(world.IgnoredPairCount(), 1);
    eng.Destroy(a->Owner());
    Step();
    EXPECT_EQ(world.IgnoredPairCount(), 0) << "a destroyed collider leaves no pair behind";
}

TEST_F(CollisionFilter, AColliderDestroyedBeforeTheNextStepLeavesTheFiltersSound) {
    // Switched off and destroyed in one frame: the floor's filters are still renewed at the
    // step, and nothing is asked of the box that went.
    engine::BoxCollider2D* floor = MakeBox("Floor", {10, 1}, {0, -0.5f}, false);
    engine::BoxCollider2D* gone = MakeBox("Gone", {1, 1}, {3, 1.5f}, false);
    gone->Owner()->AddComponent<engine::RigidBody2D>();
    world.IgnoreCollision(*floor, *gone);
    eng.Destroy(gone->Owner());
    // Carries out the destruction without a physics step, so the pair has to be forgotten at once
    // and not at the next step.
    eng.FlushForTest();
    EXPECT_EQ(world.IgnoredPairCount(), 0);

    // Made only after the other box is gone, and dropped on the same floor whose filters were
    // touched. The steps below are the first ones since the pair was switched off.
    engine::BoxCollider2D* box = MakeBox("Box", {1, 1}, {0, 1.5f}, false);
    auto* body = box->Owner()->AddComponent<engine::RigidBody2D>();
    Step(120);
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f) << "the floor still stops what it should";
}

}  // namespace
