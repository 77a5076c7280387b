#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using engine::Engine;
using engine::Quat;
using engine::Vec3;

struct Placement {
    Vec3 position;
    float angleDeg;
    Vec3 scale;
};

/// A chain of objects, root first; returns the last one's transform.
engine::Transform& BuildChain(const std::vector<Placement>& chain) {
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
    float worldAngleDeg;
    Vec3 worldScale;
};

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
        ExpectNear(t.InverseTransformPoint(c.worldPoint), c.localPoint,
                   std::string(c.name) + ": point back");
        ExpectNear(t.Position(), t.TransformPoint({0, 0}), std::string(c.name) + ": position");
        EXPECT_NEAR(t.Rotation().AngleZDeg(), c.worldAngleDeg, 1e-3) << c.name;
        ExpectNear(t.LossyScale(), c.worldScale, std::string(c.name) + ": scale");

        // The world writers undo the readers.
        t.SetRotation(Quat::AngleZ(37));
        EXPECT_NEAR(t.Rotation().AngleZDeg(), 37, 1e-3) << c.name;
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
    const Case cases[] = {
        {"uneven parent", {{0, 0}, 0, {2, 1, 1}}, {{3, 1}, 90, {1, 1, 1}}},
        {"uneven turned parent", {{1, -2}, 30, {1, 3, 1}}, {{0, 4}, 120, {2, 1, 1}}},
        {"mirrored parent", {{0, 0}, 0, {-1, 1, 1}}, {{2, 0}, 45, {1, 1, 1}}},
        {"even parent", {{10, 0}, 90, {2, 2, 1}}, {{10, 4}, 0, {1, 1, 1}}},
    };
    const Vec3 probes[] = {{0, 0}, {1, 0}, {0, 1}, {2, -1}};
    for (const Case& c : cases) {
        Engine eng;
        engine::Transform& parent = BuildChain({c.parent});
        engine::Transform& child = BuildChain({c.child});
        std::vector<Vec3> before;
        for (Vec3 p : probes) before.push_back(child.TransformPoint(p));
        child.SetParent(&parent, true);
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            ExpectNear(child.TransformPoint(probes[i]), before[i], std::string(c.name) + ": in");
        }
        child.SetParent(nullptr, true);
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            ExpectNear(child.TransformPoint(probes[i]), before[i], std::string(c.name) + ": out");
        }
    }
}

}  // namespace
