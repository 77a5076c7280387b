// Queries: colliders under a point on a layer mask (and the zero-direction ray the tap input
// uses), shapes placed by offset, rotation and world scale, capsule and ray queries.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/physics/capsule_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "physics_test_scene.hpp"

namespace {

using engine::LayerMask;
using engine::Vec2;
using physics_test::PhysicsScene;

using Names = std::vector<std::string>;

// Keeps the order of the list it is given, so comparing names also checks the order of a query's
// results.
Names NamesOf(const std::vector<engine::Collider2D*>& cs) {
    Names n;
    for (auto* c : cs) n.push_back(c->Name());
    return n;
}

class Queries : public PhysicsScene {};

// The enabled boxes around the origin are made in the order of layers 8, 0, 7, so a result sorted
// by layer or by name would not match. Each mask is put to four forms of the query: those that
// give a list must agree on it, and the single one must return its first entry.
TEST_F(Queries, PointQueriesReturnOnlyTheMasksLayersInCreationOrder) {
    MakeBox("C8", {2, 2}, {0, 0}, false, 8);
    engine::BoxCollider2D* a0 = MakeBox("A0", {2, 2}, {0.5f, 0}, true, 0);
    MakeBox("B7", {1, 1}, {0, 0.2f}, true, 7);
    MakeBox("Elsewhere7", {1, 1}, {5, 5}, true, 7);
    // Covers the origin on a wanted layer, so only being disabled keeps it out. Elsewhere7 is
    // enabled, but spans 4.5 to 5.5 on both axes and misses the point.
    MakeBox("Disabled7", {2, 2}, {0, 0}, true, 7)->SetEnabled(false);

    struct Case {
        LayerMask mask;
        Names expected;
    };
    const Case cases[] = {
        {LayerMask::All(), {"C8", "A0", "B7"}},
        {LayerMask::Of(7), {"B7"}},
        {LayerMask::Of(7) | LayerMask::Of(8), {"C8", "B7"}},
        {LayerMask::Of(3), {}},
        {LayerMask::None(), {}},
    };
    // Not cleared between cases: the first leaves three entries and the second expects one, so the
    // query has to replace the old contents, not append to them.
    std::vector<engine::Collider2D*> reused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask.value);
        EXPECT_EQ(NamesOf(world.OverlapPointAll({0, 0}, c.mask)), c.expected);
        EXPECT_EQ(world.OverlapPointNonAlloc({0, 0}, reused, c.mask),
                  static_cast<int>(c.expected.size()));
        EXPECT_EQ(NamesOf(reused), c.expected);
        // A miss is null, which the next line turns into an empty name to match the cases that
        // expect nothing.
        engine::Collider2D* first = world.OverlapPoint({0, 0}, c.mask);
        EXPECT_EQ(first ? first->Name() : "", c.expected.empty() ? "" : c.expected.front());
        // The tap input's form: a ray of zero direction hits exactly the same colliders.
        Names rayHits;
        for (const engine::RaycastHit2D& h : world.RaycastAll({0, 0}, {0, 0}, 1e30f, c.mask)) {
            EXPECT_EQ(h.distance, 0);
            rayHits.push_back(h.collider->Name());
        }
        EXPECT_EQ(rayHits, c.expected);
    }
    // The layer is the object's, read when asked.
    a0->Owner()->SetLayer(7);
    // A0 shows up on layer 7 without a step in between, and still ahead of B7, because a change of
    // layer leaves the creation order alone.
    EXPECT_EQ(NamesOf(world.OverlapPointAll({0, 0}, LayerMask::Of(7))), (Names{"A0", "B7"}));
}

TEST_F(Queries, LayerNamesAndMasks) {
    LayerMask::SetLayerName(7, "Holes");
    LayerMask::SetLayerName(9, "Wood");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Wood"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::LayerToName(7), "Holes");
    // The unknown name adds no bit. Its layer number is -1, which cannot be used as a shift count,
    // so it has to be skipped.
    EXPECT_EQ(LayerMask::GetMask({"Holes", "Wood", "Nowhere"}),
              LayerMask::Of(7) | LayerMask::Of(9));
    engine::LogSink::SetEcho(false);
    LayerMask::SetLayerName(0, "Renamed");
    engine::LogSink::SetEcho(true);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
}

// Probes points just inside and just outside the expected edges of each shape. The transform is
// set before the collider is added and no frame runs, so the shape must be in place without
// waiting for a step.
TEST_F(Queries, ShapesFollowOffsetRotationAndWorldScale) {
    struct Probe {
        Vec2 point;
        bool inside;
    };
    struct Case {
        const char* name;
        Vec2 position;
        float angle;
        engine::Vec3 scale;
        std::function<engine::Collider2D*(engine::SceneObject*)> make;
        std::vector<Probe> probes;
    };
    // Under (2, 1) scale and a quarter turn, the object's x runs along world y.
    const Case cases[] = {
        {"box: offset and size scaled, then turned",
         {2, 1},
         90,
         {2, 1, 1},
         [](engine::SceneObject* o) {
             // Local x 0 to 1 becomes 0 to 2 by the scale and then runs up from y = 1, so the box
             // covers x 1.75 to 2.25 and y 1 to 3.
             return o->AddComponent<engine::BoxCollider2D>(
                 engine::BoxCollider2DDef{.size = {1, 0.5f}, .collider = {.offset = {0.5f, 0}}});
         },
         {{{2, 2.9f}, true}, {{1.8f, 1.2f}, true}, {{2.4f, 2}, false}, {{2, 0.9f}, false}}},
        {"circle: radius takes the larger scale",
         {2, 1},
         90,
         {2, 1, 1},
         [](engine::SceneObject* o) {
             // The offset scales to 1 and turns upwards, putting the centre at (2, 2); the radius
             // becomes 0.5 * 2 = 1.
             return o->AddComponent<engine::CircleCollider2D>(
                 engine::CircleCollider2DDef{.radius = 0.5f, .collider = {.offset = {0.5f, 0}}});
         },
         {{{2, 2.95f}, true}, {{1.05f, 2}, true}, {{2, 3.05f}, false}, {{2, 1.4f}, true}}},
        {"capsule: round ends on its long axis",
         {2, 1},
         90,
         {2, 1, 1},
         [](engine::SceneObject* o) {
             // Scaled to 1 by 2 and turned, it covers x 1 to 3 and y 0.5 to 1.5, with end circles
             // of radius 0.5 around x = 1.5 and 2.5. The probe (1.1, 1.45) is within those bounds
             // but about 0.6 from the end's centre, so only the rounding excludes it.
             return o->AddComponent<engine::CapsuleCollider2D>(
                 engine::CapsuleCollider2DDef{.size = {0.5f, 2}});
         },
         {{{1.05f, 1}, true},
          {{0.95f, 1}, false},
          {{2, 1.45f}, true},
          {{2, 1.55f}, false},
          {{1.2f, 1.3f}, true},
          {{1.1f, 1.45f}, false}}},
        {"concave polygon: the notch is outside",
         {0, 0},
         0,
         {1, 1, 1},
         [](engine::SceneObject* o) {
             return o->AddComponent<engine::PolygonCollider2D>(engine::PolygonCollider2DDef{
                 .points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}});
         },
         {{{0.5f, 1.5f}, true}, {{1.5f, 0.5f}, true}, {{1.5f, 1.5f}, false}, {{-0.1f, 1}, false}}},
        {"mirrored polygon (negative scale)",
         {0, 0},
         0,
         {-1, 1, 1},
         [](engine::SceneObject* o) {
             // The negative scale moves the corner (1, 0) to (-1, 0) and reverses the winding of
             // the points; the shape must still be solid, on the left side only.
             return o->AddComponent<engine::PolygonCollider2D>(
                 engine::PolygonCollider2DDef{.points = {{0, 0}, {1, 0}, {0, 1}}});
         },
         {{{-0.2f, 0.2f}, true}, {{0.2f, 0.2f}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps the shapes of earlier cases from answering a probe.
        // The questions go to its own world `w`, not to the fixture's `world`.
        engine::Engine local;
        auto& w = local.AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::SceneObject* o = engine::CreateObject("Shape");
        o->GetTransform().SetPosition(c.position);
        o->GetTransform().SetEulerAngles({0, 0, c.angle});
        o->GetTransform().SetLocalScale(c.scale);
        engine::Collider2D* collider = c.make(o);
        // A collider without shapes would pass every probe that expects a miss.
        EXPECT_GT(collider->ShapeCount(), 0);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(w.OverlapPoint(p.point) == collider, p.inside)
                << "at (" << p.point.x << ", " << p.point.y << ")";
            EXPECT_EQ(collider->OverlapPoint(p.point), p.inside);
        }
    }
}

TEST_F(Queries, CapsuleCoversTheHolesUnderIt) {
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* hole = engine::CreateObject("Hole" + std::to_string(i));
        hole->SetLayer(7);
        hole->GetTransform().SetPosition({static_cast<float>(i), 0});
        hole->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2DDef{.radius = 0.1f, .collider = {.isTrigger = true}});
    }
    // Lies under both capsules but on layer 0, so only the mask keeps it out of the results.
    MakeBox("Board", {10, 10}, {0, 0}, false, 0);
    // Reaches from x = -0.1 to 2.1, so it covers the holes at 0, 1 and 2; the one at 3 begins at
    // 2.9.
    const auto along = world.OverlapCapsuleAll(
        {1, 0}, {2.2f, 0.4f}, engine::CapsuleDirection2D::Horizontal, 0, LayerMask::Of(7));
    EXPECT_EQ(NamesOf(along), (Names{"Hole0", "Hole1", "Hole2"}));
    // Turned upright it spans only x 0.8 to 1.2, between the right edge of Hole0 at 0.1 and the
    // left edge of Hole2 at 1.9.
    const auto across = world.OverlapCapsuleAll(
        {1, 0}, {2.2f, 0.4f}, engine::CapsuleDirection2D::Horizontal, 90, LayerMask::Of(7));
    EXPECT_EQ(NamesOf(across), (Names{"Hole1"}));
}

// The boxes are made farthest first, so creation order would give the wrong sequence here: ray
// hits are ordered by distance, unlike point queries.
TEST_F(Queries, RayHitsNearestFirstAndStartsInsideAtZero) {
    MakeBox("Far", {1, 1}, {6, 0}, false);
    MakeBox("Near", {1, 1}, {3, 0}, true);
    MakeBox("Start", {1, 1}, {0, 0}, false);
    MakeBox("Aside", {1, 1}, {3, 3}, false);
    // The direction has length 2 on purpose: distances stay in world units, so Near is hit at 3 -
    // 0.5 = 2.5 whatever the length of the vector.
    const auto hits = world.RaycastAll({0, 0}, {2, 0}, 10);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "Start");
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider->Name(), "Near");
    EXPECT_NEAR(hits[1].distance, 2.5f, 0.02f);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-4);
    EXPECT_EQ(hits[2].collider->Name(), "Far");
    EXPECT_NEAR(hits[2].point.x, 5.5f, 0.02f);
    // Start at 0 and Near at 2.5 are within 4 units; Far begins at 5.5.
    EXPECT_EQ(world.RaycastAll({0, 0}, {1, 0}, 4).size(), 2u) << "the length limits the ray";
}

}  // namespace
