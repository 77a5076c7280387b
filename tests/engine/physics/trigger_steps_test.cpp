// Trigger enter and leave steps: once per pair and change, to both objects, also when a
// collider, body or object goes away, never to a destroyed component, and safe when a handler
// destroys or disables things (the suite runs under the sanitizers).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/physics/circle_collider_2d.hpp"
#include "physics_test_scene.hpp"

namespace {

using physics_test::PhysicsScene;
using physics_test::Trace;
using physics_test::TriggerLog;

// For checks where the order of delivery does not matter; works on its own copy, so the caller's
// trace keeps its order.
Trace Sorted(Trace t) {
    std::sort(t.begin(), t.end());
    return t;
}

/// An area trigger at the origin and a visitor box resting inside it (no gravity).
struct Visit {
    // Plain pointers into the scene: once an action has destroyed an object or component, the
    // matching ones here must not be used again.
    engine::BoxCollider2D* area;
    engine::SceneObject* visitor;
    engine::RigidBody2D* body;
    engine::BoxCollider2D* box;
};

struct LifecycleCase {
    const char* name;
    std::function<void(engine::Engine&, Visit&)> action;
    /// Delivered by the action itself (order aside).
    Trace leaves;
    /// Undoes the action; null when it cannot be undone. Two steps later both sides enter again.
    std::function<void(Visit&)> undo;
};

class TriggerSteps : public PhysicsScene {
  protected:
    // Builds the pair with a log on each object, so both sides of every event end up in one trace.
    // No frame runs here, which lets a caller still move the visitor before any overlap is seen.
    Visit MakeVisit(Trace& trace) {
        Visit v{};
        v.area = MakeBox("Area", {4, 4}, {0, 0}, true);
        v.area->Owner()->AddComponent<TriggerLog>(&trace);
        v.visitor = engine::CreateObject("Visitor");
        v.body =
            v.visitor->AddComponent<engine::RigidBody2D>(engine::RigidBody2DDef{.gravityScale = 0});
        v.box = v.visitor->AddComponent<engine::BoxCollider2D>();
        v.visitor->AddComponent<TriggerLog>(&trace);
        return v;
    }
};

// Each case lets the visitor enter, takes one side away, and expects the leaves before another
// frame runs. Where the action can be undone, the pair must then form anew with one enter for each
// side.
TEST_F(TriggerSteps, LeaveIsDeliveredWhenEitherSideGoesAway) {
    // An entry reads event, receiver, other: the first one here is the area hearing that the
    // visitor left.
    const Trace both{"exit:Area:Visitor", "exit:Visitor:Area"};
    const LifecycleCase cases[] = {
        {"visitor collider disabled", [](engine::Engine&, Visit& v) { v.box->SetEnabled(false); },
         both, [](Visit& v) { v.box->SetEnabled(true); }},
        {"visitor object deactivated",
         [](engine::Engine&, Visit& v) { v.visitor->SetActive(false); }, both,
         [](Visit& v) { v.visitor->SetActive(true); }},
        {"visitor body disabled", [](engine::Engine&, Visit& v) { v.body->SetEnabled(false); },
         both, [](Visit& v) { v.body->SetEnabled(true); }},
        {"area collider disabled", [](engine::Engine&, Visit& v) { v.area->SetEnabled(false); },
         both, [](Visit& v) { v.area->SetEnabled(true); }},
        {"visitor object destroyed",
         [](engine::Engine& e, Visit& v) {
             // Destroy only asks for the removal; the flush carries it out, so that the leave is
             // already in the trace when it is checked. The visitor's own log goes with the
             // object, which is why only the area reports.
             e.Destroy(v.visitor);
             e.FlushForTest();
         },
         {"exit:Area:Visitor"},
         nullptr},
        {"area object destroyed",
         [](engine::Engine& e, Visit& v) {
             e.Destroy(v.area->Owner());
             e.FlushForTest();
         },
         {"exit:Visitor:Area"},
         nullptr},
        {"visitor collider component destroyed",
         [](engine::Engine& e, Visit& v) {
             // Only the collider goes. The visitor object and its log live on, so both sides hear
             // the leave, unlike when the whole object is destroyed.
             e.Destroy(v.box);
             e.FlushForTest();
         },
         both, nullptr},
        {"visitor body component destroyed (its collider turns static: no static pairs)",
         [](engine::Engine& e, Visit& v) {
             e.Destroy(v.body);
             e.FlushForTest();
         },
         both, nullptr},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine local;
        auto& w = local.AddModule(std::make_unique<engine::PhysicsWorld>());
        Trace trace;
        Visit v = MakeVisit(trace);
        local.Frame(0.02f);
        local.Frame(0.02f);
        ASSERT_EQ(Sorted(trace), (Trace{"enter:Area:Visitor", "enter:Visitor:Area"}));
        trace.clear();

        c.action(local, v);
        EXPECT_EQ(Sorted(trace), Sorted(c.leaves)) << "delivered at once";
        // The pair must be forgotten along with the delivery; one that stayed behind could report
        // its leave a second time in a later frame.
        EXPECT_EQ(w.TriggerPairCount(), 0);
        trace.clear();
        local.Frame(0.02f);
        local.Frame(0.02f);
        EXPECT_TRUE(trace.empty()) << "nothing more while it stays away";
        // Cases without an undo have destroyed something `v` points to, so nothing may touch it
        // past this point.
        if (!c.undo) continue;
        c.undo(v);
        local.Frame(0.02f);
        local.Frame(0.02f);
        EXPECT_EQ(Sorted(trace), (Trace{"enter:Area:Visitor", "enter:Visitor:Area"}));
    }
}

// Every change keeps the visitor inside the area, so the pair has to survive a change of its
// shapes. A leave followed by a new enter would show up in the trace as two events for each side.
TEST_F(TriggerSteps, ReshapingWhileInsideIsNoChange) {
    const std::function<void(Visit&)> changes[] = {
        [](Visit& v) {
            v.box->SetSize({1.5f, 1.5f});
        },
        [](Visit& v) {
            v.box->SetOffset({0.2f, 0});
        },
        [](Visit& v) {
            v.area->SetSize({5, 5});
        },
        [](Visit& v) { v.box->SetIsTrigger(true); },
        [](Visit& v) {
            v.visitor->GetTransform().SetLocalScale({2, 2, 1});
        },
    };
    int index = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE("change " + std::to_string(index++));
        engine::Engine local;
        local.AddModule(std::make_unique<engine::PhysicsWorld>());
        Trace trace;
        Visit v = MakeVisit(trace);
        local.Frame(0.02f);
        // Drops the enters of the first frame; one that came later would count as a failure below.
        trace.clear();
        change(v);
        // Several frames, so that a leave or enter reported late is caught too.
        for (int i = 0; i < 5; ++i) local.Frame(0.02f);
        // The message is evaluated only when the check fails, that is when the trace has an entry,
        // so front() is never called on an empty one.
        EXPECT_TRUE(trace.empty()) << trace.front();
    }
}

/// Destroys the object of whatever enters its trigger.
struct Destroyer : engine::Component {
    // The visitor hears nothing from this moment on, not even the second half of the enter being
    // delivered, while the other objects still get their leaves.
    void OnTriggerEnter2D(engine::Collider2D& other) override { engine::Destroy(other.Owner()); }
};
/// Destroys its own object when anything enters.
struct SelfDestroyer : engine::Component {
    // The visitor still gets its enter for this pair, and then the leave; the destroyed side gets
    // no leave.
    void OnTriggerEnter2D(engine::Collider2D&) override { engine::Destroy(Owner()); }
};
/// Disables whatever collider enters its trigger.
struct Disabler : engine::Component {
    // Nothing is destroyed, so both sides of each pair still hear the leave, but only after the
    // enter in progress has reached them both.
    void OnTriggerEnter2D(engine::Collider2D& other) override { other.SetEnabled(false); }
};

// The traces are compared unsorted, since the order is what matters here: who still hears an event
// after a handler has removed one of the parties.
TEST_F(TriggerSteps, HandlersMayDestroyOrDisableDuringTheStep) {
    // Two overlapping areas, so that one step has two pairs to deliver: "Second" (made first)
    // and "Area". Pairs are delivered in the colliders' creation order.
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject* area)> arm;
        Trace expected;
    };
    const Case cases[] = {
        {"area destroys the visitor: nothing more reaches the visitor",
         [](engine::SceneObject* a) { a->AddComponent<Destroyer>(); },
         {"enter:Second:Visitor", "enter:Visitor:Second", "enter:Area:Visitor",
          "exit:Second:Visitor", "exit:Area:Visitor"}},
        {"area destroys itself: the visitor hears it leave",
         [](engine::SceneObject* a) { a->AddComponent<SelfDestroyer>(); },
         {"enter:Second:Visitor", "enter:Visitor:Second", "enter:Area:Visitor",
          "enter:Visitor:Area", "exit:Visitor:Area", "exit:Second:Visitor", "exit:Visitor:Second"}},
        {"area disables the visitor's collider: the enter reaches everyone before the leaves",
         [](engine::SceneObject* a) { a->AddComponent<Disabler>(); },
         {"enter:Second:Visitor", "enter:Visitor:Second", "enter:Area:Visitor",
          "enter:Visitor:Area", "exit:Second:Visitor", "exit:Visitor:Second", "exit:Area:Visitor",
          "exit:Visitor:Area"}},
        {"area destroys both",
         [](engine::SceneObject* a) {
             // With both parties gone, Second is the only one left to hear a leave.
             a->AddComponent<Destroyer>();
             a->AddComponent<SelfDestroyer>();
         },
         {"enter:Second:Visitor", "enter:Visitor:Second", "enter:Area:Visitor",
          "exit:Second:Visitor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine local;
        auto& w = local.AddModule(std::make_unique<engine::PhysicsWorld>());
        Trace trace;
        // Spans x -1 to 3 and the same heights as the area, -2 to 2, so a visitor coming down at x
        // = 0 reaches both in the same step.
        engine::BoxCollider2D* second = MakeBox("Second", {4, 4}, {1, 0}, true);
        second->Owner()->AddComponent<TriggerLog>(&trace);
        Visit v = MakeVisit(trace);
        // Added after the area's log, and the log still has its enter entry in every expected
        // trace.
        c.arm(v.area->Owner());
        // The visitor was made at the origin, inside both areas; it has to be moved out before the
        // first frame, or it would enter without falling in.
        v.visitor->GetTransform().SetPosition({0, 6});
        v.body->SetVelocity({0, -20});
        // Without gravity the speed stays at 20, or 0.4 a frame: 40 frames take an undisturbed
        // visitor from y = 6 to about -10, well below both areas. That is where the leaves from
        // Second come from when only the area destroys itself.
        for (int i = 0; i < 40; ++i) local.Frame(0.02f);
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(w.TriggerPairCount(), 0);
    }
}

}  // namespace
