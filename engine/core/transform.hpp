#pragma once
/// The placement of a scene object: parent, ordered children, local position / rotation / scale,
/// and conversions between local and world frames. Positions in world units; angles in degrees.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : m_owner(owner) {}

    SceneObject* Owner() const { return m_owner; }

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg.x, deg.y, deg.z)); }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg.x, deg.y, deg.z)); }
    /// World scale along this object's own axes. Under a parent scaled unevenly a turned child
    /// is sheared, which no scale and rotation can express: the rotation then follows where the
    /// local x axis is drawn and the scale drops the shear, so the pair is "lossy".
    Vec3 LossyScale() const;

    /// Local point of this transform to world: each transform up the chain scales, turns, then
    /// moves, so shear from an uneven parent scale is kept exactly.
    Vec3 TransformPoint(Vec3 local) const;
    /// World point to this transform's local frame (a zero scale maps its axis to 0).
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Local vector to world, scaled and turned but not moved.
    Vec3 TransformVector(Vec3 local) const;
    /// World vector to this transform's local frame.
    Vec3 InverseTransformVector(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation().Rotate(local); }

    Transform* Parent() const { return m_parent; }
    /// Re-parents. With worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(std::size_t index) const { return m_children.at(index); }
    const std::vector<Transform*>& Children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// The direct child with this name, or nullptr.
    Transform* Find(std::string_view name) const;
    /// Rises whenever what Find() would answer anywhere may have changed: an object made,
    /// destroyed, renamed, moved to another parent or among its siblings, or a component
    /// attached or destroyed. What was looked up by name under the same number still holds.
    static std::uint64_t StructureVersion() { return s_structureVersion; }
    static void StructureChanged() { ++s_structureVersion; }
    bool IsChildOf(const Transform* ancestor) const;

    /// Rises on every write of this transform or of one of its parents' placement; physics uses
    /// it to tell a teleport from its own writes.
    std::uint64_t Version() const;
    /// Rises on every write of any transform; physics skips looking for moved transforms
    /// while it has not changed.
    static std::uint64_t WriteCount() { return s_writeCount; }

private:
    friend class SceneObject;
    /// The world placement worked out in one walk from the root.
    struct WorldFrame {
        // Columns of the world linear map: the images of the local x, y and z unit vectors.
        Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
        // Every rotation so far turns about z only, so the map keeps z apart from x and y.
        bool turnsAboutZOnly = true;

        Vec3 Apply(Vec3 v) const { return ax * v.x + ay * v.y + az * v.z; }
    };
    /// The world placement, from the cache when nothing up the chain was written since it was
    /// worked out.
    const WorldFrame& World() const;
    WorldFrame ComputeWorld() const;
    /// Marks this transform's cached world placement, and its subtree's, as out of date. A
    /// valid cache implies valid caches all the way up, so the walk stops at the first stale one.
    void InvalidateWorld();
    /// The local linear map (scale, then turn) applied to a vector, and its inverse.
    Vec3 LocalLinear(Vec3 v) const;
    Vec3 InverseLocalLinear(Vec3 v) const;
    friend class Engine;
    void Touch() {
        ++m_version;
        ++s_writeCount;
        InvalidateWorld();
    }
    static inline std::uint64_t s_writeCount = 0;

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    static inline std::uint64_t s_structureVersion = 0;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
    std::uint64_t m_version = 0;
    /// Read far more often than written (every hole test, every drawn sprite), and a read walks
    /// to the root, so the last result is kept until a write up the chain.
    mutable WorldFrame m_world;
    mutable bool m_worldValid = false;
};

}  // namespace engine
