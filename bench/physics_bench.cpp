// Cost of one physics step through the engine against the same world built directly on Box2D:
// a board of 30 planks on 60 hinge joints, 60 screw colliders (each ignoring its plank) and 90
// trigger areas (a hole under every pin and 30 free holes). The engine step is the fixed step
// the engine runs (PhysicsWorld::OnFixedStep): transform sync in, Box2D step, transform sync
// out, trigger dispatch.
//
// Argument 0: the board at rest (both pins of every plank on; the planks fall asleep, as on a
// board nobody touches). Argument 1: every plank swings on one pin and never sleeps; each
// iteration is 250 steps from a fresh board (compare items_per_second). Argument 2
// (engine only): the board at rest while something else (a tween, say) writes a transform
// every step, so the engine has to look at every body's transform.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 6;
constexpr float kPlankLength = 3.0f;
constexpr float kPlankWidth = 0.5f;
constexpr float kPinOffset = 1.2f;
constexpr float kHoleRadius = 0.25f;
constexpr float kScrewRadius = 0.15f;
constexpr float kStep = 0.02f;

struct PlankPlace {
    float x, y;
};

std::vector<PlankPlace> Board() {
    std::vector<PlankPlace> places;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) places.push_back({c * 4.0f, r * 1.5f});
    }
    return places;
}

/// A free hole between two planks of a row, touching nothing.
PlankPlace FreeHole(const PlankPlace& p) {
    return {p.x + 2.0f, p.y};
}

/// The board on the engine.
struct EngineBoard {
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
    engine::PhysicsWorld* world = nullptr;
    std::vector<engine::RigidBody2D*> bodies;
};

std::unique_ptr<EngineBoard> BuildEngineBoard(bool swinging) {
    auto board = std::make_unique<EngineBoard>();
    board->world = &board->eng->AddModule(std::make_unique<engine::PhysicsWorld>());
    for (const PlankPlace& p : Board()) {
        engine::SceneObject* plank = engine::CreateObject("Plank");
        plank->GetTransform().SetPosition({p.x, p.y});
        board->bodies.push_back(plank->AddComponent<engine::RigidBody2D>(
            engine::RigidBody2DDef{.allowSleep = !swinging}));
        auto* wood = plank->AddComponent<engine::BoxCollider2D>(
            engine::BoxCollider2DDef{.size = {kPlankLength, kPlankWidth}});
        for (float dx : {-kPinOffset, kPinOffset}) {
            auto* pin = plank->AddComponent<engine::HingeJoint2D>(
                engine::HingeJoint2DDef{.anchor = {dx, 0}, .enableCollision = true});
            if (swinging && dx > 0) pin->SetEnabled(false);
            engine::SceneObject* hole = engine::CreateObject("Hole");
            hole->GetTransform().SetPosition({p.x + dx, p.y});
            hole->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{
                .radius = kHoleRadius, .collider = {.isTrigger = true}});
            engine::SceneObject* screw = engine::CreateObject("Screw");
            screw->GetTransform().SetPosition({p.x + dx, p.y});
            auto* head = screw->AddComponent<engine::CircleCollider2D>(
                engine::CircleCollider2DDef{.radius = kScrewRadius});
            board->world->IgnoreCollision(*head, *wood);
        }
        engine::SceneObject* free = engine::CreateObject("FreeHole");
        free->GetTransform().SetPosition({FreeHole(p).x, FreeHole(p).y});
        free->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2DDef{.radius = kHoleRadius, .collider = {.isTrigger = true}});
    }
    return board;
}

void Report(benchmark::State& state, int bodies, int joints, int contacts, int awake) {
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
    state.counters["contacts"] = contacts;
    state.counters["awake"] = awake;
}

/// Swinging planks hit each other, so the motion depends on how many steps ran before: each
/// timed run starts from a fresh board and takes the same steps, on either side.
constexpr int kSwingSteps = 250;

void BM_PhysicsStepEngine(benchmark::State& state) {
    const bool swinging = state.range(0) == 1;
    const bool busyScene = state.range(0) == 2;
    engine::LogSink::SetEcho(false);
    std::unique_ptr<EngineBoard> board;
    if (swinging) {
        for (auto _ : state) {
            state.PauseTiming();
            board.reset();
            board = BuildEngineBoard(true);
            state.ResumeTiming();
            for (int i = 0; i < kSwingSteps; ++i) board->world->OnFixedStep(kStep);
        }
        state.SetItemsProcessed(state.iterations() * kSwingSteps);
    } else {
        board = BuildEngineBoard(false);
        engine::Transform& other = engine::CreateObject("Tweened")->GetTransform();
        for (int i = 0; i < 100; ++i) board->world->OnFixedStep(kStep);  // settle, pairs found
        float x = 0;
        for (auto _ : state) {
            if (busyScene) other.SetLocalPosition({x += 0.001f, 0});
            board->world->OnFixedStep(kStep);
        }
        state.SetItemsProcessed(state.iterations());
    }
    const auto& b = board->bodies;
    Report(
        state, board->world->BodyCount(), board->world->JointCount(), board->world->ContactCount(),
        static_cast<int>(std::count_if(b.begin(), b.end(), [](auto* r) { return r->IsAwake(); })));
}
BENCHMARK(BM_PhysicsStepEngine)->Arg(0)->Arg(1)->Arg(2);

/// Each screw ignores the plank it pins (fixture user data: plank number + 1, negative for
/// screws), as the puzzle switches those pairs off.
class ScrewFilter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const auto ta = static_cast<std::intptr_t>(a->GetUserData().pointer);
        const auto tb = static_cast<std::intptr_t>(b->GetUserData().pointer);
        if (ta != 0 && ta == -tb) return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }
};

/// The same board straight on Box2D.
struct RawBoard {
    ScrewFilter filter;
    b2World world{b2Vec2(0, -9.81f)};
};

std::unique_ptr<RawBoard> BuildRawBoard(bool swinging) {
    auto board = std::make_unique<RawBoard>();
    b2World& world = board->world;
    world.SetContactFilter(&board->filter);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    auto makeStatic = [&world](float x, float y, float radius, bool sensor, std::intptr_t tag) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = sensor;
        fd.friction = 0.4f;
        fd.userData.pointer = static_cast<std::uintptr_t>(tag);
        body->CreateFixture(&fd);
    };
    std::intptr_t number = 0;
    for (const PlankPlace& p : Board()) {
        ++number;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;
        def.allowSleep = !swinging;
        b2Body* plank = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kPlankLength / 2, kPlankWidth / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.userData.pointer = static_cast<std::uintptr_t>(number);
        plank->CreateFixture(&fd);
        for (float dx : {-kPinOffset, kPinOffset}) {
            if (!(swinging && dx > 0)) {
                b2RevoluteJointDef jd;
                jd.Initialize(ground, plank, b2Vec2(p.x + dx, p.y));
                jd.collideConnected = true;
                world.CreateJoint(&jd);
            }
            makeStatic(p.x + dx, p.y, kHoleRadius, true, 0);
            makeStatic(p.x + dx, p.y, kScrewRadius, false, -number);
        }
        makeStatic(FreeHole(p).x, FreeHole(p).y, kHoleRadius, true, 0);
    }
    return board;
}

void BM_PhysicsStepRaw(benchmark::State& state) {
    const bool swinging = state.range(0) == 1;
    std::unique_ptr<RawBoard> board;
    if (swinging) {
        for (auto _ : state) {
            state.PauseTiming();
            board.reset();
            board = BuildRawBoard(true);
            state.ResumeTiming();
            for (int i = 0; i < kSwingSteps; ++i) board->world.Step(kStep, 8, 3);
        }
        state.SetItemsProcessed(state.iterations() * kSwingSteps);
    } else {
        board = BuildRawBoard(false);
        for (int i = 0; i < 100; ++i) board->world.Step(kStep, 8, 3);
        for (auto _ : state) board->world.Step(kStep, 8, 3);
        state.SetItemsProcessed(state.iterations());
    }
    int awake = 0;
    for (b2Body* b = board->world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
    }
    Report(state, board->world.GetBodyCount() - 1, board->world.GetJointCount(),
           board->world.GetContactCount(), awake);
}
BENCHMARK(BM_PhysicsStepRaw)->Arg(0)->Arg(1);

}  // namespace
