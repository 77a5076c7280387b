#pragma once
// Small helpers shared by the physics tests: a fresh engine with a physics world, a plank on
// pins, and a component that writes down every trigger step it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace physics_test {

/// "enter:<receiver>:<other>" / "exit:<receiver>:<other>", in delivery order.
using Trace = std::vector<std::string>;

/// Writes down the trigger steps of its object.
struct TriggerLog : engine::Component {
    explicit TriggerLog(Trace* t) : trace(t) {}
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        trace->push_back("enter:" + Name() + ":" + other.Name());
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        trace->push_back("exit:" + Name() + ":" + other.Name());
    }
    Trace* trace;
};

class PhysicsScene : public ::testing::Test {
  protected:
    PhysicsScene() : world(eng.AddModule(std::make_unique<engine::PhysicsWorld>())) {}

    /// One frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) eng.Frame(0.02f);
    }

    struct Plank {
        engine::SceneObject* object;
        engine::RigidBody2D* body;
        engine::BoxCollider2D* collider;
        std::vector<engine::HingeJoint2D*> pins;
    };

    /// A plank of `size` at `position`, turned by `angleDeg`, with a world pin at each anchor
    /// (in the plank's frame). No damping, so that it swings as a pendulum would.
    Plank MakePlank(const std::string& name, engine::Vec2 size, engine::Vec2 position,
                    float angleDeg, const std::vector<engine::Vec2>& anchors) {
        Plank p{};
        p.object = engine::CreateObject(name);
        p.object->GetTransform().SetPosition(position);
        p.object->GetTransform().SetEulerAngles({0, 0, angleDeg});
        p.body = p.object->AddComponent<engine::RigidBody2D>(
            engine::RigidBody2DDef{.angularDamping = 0.0f});
        p.collider =
            p.object->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size});
        for (engine::Vec2 a : anchors) {
            p.pins.push_back(p.object->AddComponent<engine::HingeJoint2D>(
                engine::HingeJoint2DDef{.anchor = a, .enableCollision = true}));
        }
        return p;
    }

    /// A static box (a collider without a body of its own).
    engine::BoxCollider2D* MakeBox(const std::string& name, engine::Vec2 size,
                                   engine::Vec2 position, bool trigger, int layer = 0) {
        engine::SceneObject* o = engine::CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<engine::BoxCollider2D>(
            engine::BoxCollider2DDef{.size = size, .collider = {.isTrigger = trigger}});
    }

    engine::Engine eng;
    engine::PhysicsWorld& world;
};

}  // namespace physics_test
