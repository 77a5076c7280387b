/*
 * Checks where transforms place points when objects are chained, moved between parents and changed
 * after being read. Expected values come from tables worked out by hand: a point is scaled, turned
 * and moved by its own object, then by each parent up to the root. Besides positions, the tests
 * compare the world angle and scale read from a transform with where its points are drawn. Each
 * case builds its objects in a fresh engine, so no placement carries over from one case to the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using engine::Engine;
using engine::Quat;
using engine::Vec3;

// Taken as local values by BuildChain; for a root these are also its world placement.
struct Placement {
    Vec3 position;
    float angleDeg;
    Vec3 scale;
};

/// A chain of objects, root first; returns the last one's transform.
engine::Transform& BuildChain(const std::vector<Placement>& chain) {
    // Null for the first object, which makes it a root. The chain must hold at least one
    // placement, because the last object made is dereferenced at the end.
    engine::SceneObject* parent = nullptr;
    for (const Placement& p : chain) {
        parent = engine::CreateObject("T", parent);
        auto& t = parent->GetTransform();
        t.SetLocalPosition(p.position);
        t.SetLocalRotation(Quat::AngleZ(p.angleDeg));
        t.SetLocalScale(p.scale);
    }
    return parent->GetTransform();
}

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

struct WorldCase {
    const char* name;
    std::vector<Placement> chain;
    Vec3 localPoint;
    Vec3 worldPoint;
    // Expected in the range that AngleZDeg reports, so the mirrored case has -90 and not 270.
    float worldAngleDeg;
    Vec3 worldScale;
};

// In the second case the point (1, 0) is turned to (0, 1), offset by the child to (1, 1),
// stretched to (2, 1) and moved by the parent to (3, 2). In the sheared case the local x axis ends
// at (1.414, 0.707): its angle is atan(0.5) = 26.565 degrees and its length 1.581 is the x scale.
// The y scale is the area factor divided by that, 2 / 1.581 = 1.265.
const WorldCase kWorldCases[] = {
    // The point is turned by the child first, then stretched by the parent.
    {"turned child of an unevenly scaled parent",
     {{{0, 0}, 0, {2, 1, 1}}, {{0, 0}, 90, {1, 1, 1}}},
     {1, 0},
     {0, 1},
     90,
     {1, 2, 1}},
    {"moved parent, offset child",
     {{{1, 1}, 0, {2, 1, 1}}, {{1, 0}, 90, {1, 1, 1}}},
     {1, 0},
     {3, 2},
     90,
     {1, 2, 1}},
    {"grandchild position under a turned child of an uneven root",
     {{{0, 0}, 0, {2, 1, 1}}, {{0, 0}, 90, {1, 1, 1}}, {{1, 0}, 0, {1, 1, 1}}},
     {0, 0},
     {0, 1},
     90,
     {1, 2, 1}},
    // Sheared: the rotation follows where the local x axis is drawn.
    {"child at 45 degrees under an uneven parent",
     {{{0, 0}, 0, {2, 1, 1}}, {{0, 0}, 45, {1, 1, 1}}},
     {1, 0},
     {1.414214f, 0.707107f},
     26.565051f,
     {1.581139f, 1.264911f, 1}},
    {"turned child of a mirrored parent",
     {{{0, 0}, 0, {-1, 1, 1}}, {{0, 0}, 90, {1, 1, 1}}},
     {1, 0},
     {0, 1},
     -90,
     {-1, 1, 1}},
    {"evenly scaled turned parent",
     {{{10, 0}, 90, {2, 2, 1}}, {{1, 0}, 30, {1, 3, 1}}},
     {1, 0},
     {9, 3.732051f},
     120,
     {2, 6, 1}},
};

TEST(Transforms, WorldPlacementFollowsEveryParentsScaleTurnAndMove) {
    for (const WorldCase& c : kWorldCases) {
        Engine eng;
        engine::Transform& t = BuildChain(c.chain);
        ExpectNear(t.TransformPoint(c.localPoint), c.worldPoint, std::string(c.name) + ": point");
        // Goes back from the expected world point and not from the computed one, so an error in
        // one direction cannot cancel an error in the other.
        ExpectNear(t.InverseTransformPoint(c.worldPoint), c.localPoint,
                   std::string(c.name) + ": point back");
        // The position must be where the object's own origin is drawn.
        ExpectNear(t.Position(), t.TransformPoint({0, 0}), std::string(c.name) + ": position");
        EXPECT_NEAR(t.Rotation().AngleZDeg(), c.worldAngleDeg, 1e-3) << c.name;
        ExpectNear(t.LossyScale(), c.worldScale, std::string(c.name) + ": scale");

        // The world writers undo the readers.
        t.SetRotation(Quat::AngleZ(37));
        EXPECT_NEAR(t.Rotation().AngleZDeg(), 37, 1e-3) << c.name;
        // Comes after the rotation was changed, and is read back in world terms through whatever
        // scale, turn and offset the parents have.
        t.SetPosition({5, -3, 0});
        ExpectNear(t.Position(), {5, -3, 0}, std::string(c.name) + ": set position");
    }
}

TEST(Transforms, ReparentingUnderOrOutOfAnUnevenParentKeepsWhereEveryPointIsDrawn) {
    struct Case {
        const char* name;
        Placement parent;
        Placement child;  // world placement before the move
    };
    // The children of the uneven parents stand at 90 degrees to them, so a local turn and scale
    // can keep every point. In the first case the child gets the local position (1.5, 1) and the
    // local scale (1, 0.5), which the parent's stretch of 2 brings back to (3, 1) and 1. At 45
    // degrees a shear would be needed, which position, angle and scale cannot express.
    const Case cases[] = {
        {"uneven parent", {{0, 0}, 0, {2, 1, 1}}, {{3, 1}, 90, {1, 1, 1}}},
        {"uneven turned parent", {{1, -2}, 30, {1, 3, 1}}, {{0, 4}, 120, {2, 1, 1}}},
        {"mirrored parent", {{0, 0}, 0, {-1, 1, 1}}, {{2, 0}, 45, {1, 1, 1}}},
        {"even parent", {{10, 0}, 90, {2, 2, 1}}, {{10, 4}, 0, {1, 1, 1}}},
    };
    // Three points that are not on one line fix a flat affine placement, so the origin and the
    // ends of both axes would show any change of place, turn, scale or shear. The fourth is an
    // extra check away from the axes.
    const Vec3 probes[] = {{0, 0}, {1, 0}, {0, 1}, {2, -1}};
    for (const Case& c : cases) {
        Engine eng;
        engine::Transform& parent = BuildChain({c.parent});
        engine::Transform& child = BuildChain({c.child});
        std::vector<Vec3> before;
        // Read while the child is still a root, and used as the reference for both moves below.
        for (Vec3 p : probes) before.push_back(child.TransformPoint(p));
        child.SetParent(&parent, true);
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            ExpectNear(child.TransformPoint(probes[i]), before[i], std::string(c.name) + ": in");
        }
        // Compared with the same points as before, so errors from moving in and moving out cannot
        // build up unnoticed.
        child.SetParent(nullptr, true);
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            ExpectNear(child.TransformPoint(probes[i]), before[i], std::string(c.name) + ": out");
        }
    }
}

TEST(Transforms, AWorldPlacementReadEarlierFollowsEveryLaterWriteUpTheChain) {
    // A root at (1, 0) with a child one unit on and a grandchild one unit further: the
    // grandchild is read first, then something up the chain changes, then it is read again.
    struct Tree {
        engine::Transform* root;
        engine::Transform* middle;
        engine::Transform* leaf;
        engine::Transform* other;  // a second root at (10, 10)
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        Vec3 leafAt;
        float leafAngleDeg;
    };
    // Scaling the root at (1, 0) by 2 doubles both unit steps below it: 1 + 2 + 2 = 5. Turning the
    // middle at (2, 0) swings the leaf to (2, 1). Under the other root at (10, 10), turned by 90
    // degrees, the two steps point up and end at (10, 12). A leaf that joined that root at (3, 0)
    // follows its move by 10 to (13, 0).
    const Case cases[] = {
        {"the root moves", [](Tree& t) { t.root->SetLocalPosition({0, 5, 0}); }, {2, 5}, 0},
        {"the middle turns", [](Tree& t) { t.middle->SetLocalRotation(Quat::AngleZ(90)); }, {2, 1}, 90},
        {"the root scales", [](Tree& t) { t.root->SetLocalScale({2, 2, 1}); }, {5, 0}, 0},
        {"the root is placed in world terms",
         [](Tree& t) { t.root->SetPosition({-1, 0, 0}); }, {1, 0}, 0},
        {"the middle moves under another root keeping its local place",
         [](Tree& t) { t.middle->SetParent(t.other, false); }, {12, 10}, 0},
        {"the middle moves under another root, which then turns",
         [](Tree& t) {
             t.middle->SetParent(t.other, false);
             t.other->SetLocalRotation(Quat::AngleZ(90));
         },
         {10, 12}, 90},
        {"the leaf leaves keeping its world place, then its old root moves",
         [](Tree& t) {
             t.leaf->SetParent(nullptr, true);
             t.root->SetLocalPosition({0, 5, 0});
         },
         {3, 0}, 0},
        {"the leaf joins another root keeping its world place, then that root moves",
         [](Tree& t) {
             t.leaf->SetParent(t.other, true);
             t.other->SetLocalPosition({20, 10, 0});
         },
         {13, 0}, 0},
    };
    for (const Case& c : cases) {
        Engine eng;
        Tree t{};
        t.root = &engine::CreateObject("Root")->GetTransform();
        t.root->SetLocalPosition({1, 0, 0});
        t.middle = &engine::CreateObject("Middle", t.root->Owner())->GetTransform();
        t.middle->SetLocalPosition({1, 0, 0});
        t.leaf = &engine::CreateObject("Leaf", t.middle->Owner())->GetTransform();
        t.leaf->SetLocalPosition({1, 0, 0});
        t.other = &engine::CreateObject("Other")->GetTransform();
        t.other->SetLocalPosition({10, 10, 0});
        // Reading here is part of the test: a world placement worked out now must not be returned
        // again once something up the chain has changed. The middle is read as well, since the
        // leaf's placement depends on it.
        ExpectNear(t.leaf->Position(), {3, 0, 0}, std::string(c.name) + ": before");
        ExpectNear(t.middle->TransformPoint({1, 0, 0}), {3, 0, 0}, std::string(c.name) + ": before");
        c.change(t);
        ExpectNear(t.leaf->Position(), c.leafAt, std::string(c.name) + ": position");
        // Position, angle and scale must all be up to date together: the local x axis as drawn has
        // to match the one rebuilt from the rotation and the scale.
        ExpectNear(t.leaf->TransformPoint({1, 0, 0}) - t.leaf->Position(),
                   t.leaf->Rotation().Rotate(Vec3::Scale(t.leaf->LossyScale(), {1, 0, 0})),
                   std::string(c.name) + ": point");
        EXPECT_NEAR(t.leaf->Rotation().AngleZDeg(), c.leafAngleDeg, 1e-3) << c.name;
    }
}

}  // namespace
