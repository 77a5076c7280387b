#pragma once
/// A clip: key-framed tracks that move, scale, turn or tint objects of a small hierarchy, plus
/// events that call a function at a time of the clip. Clips are shared between animators (all
/// screws use one "Pull" clip), so events receive the animator that plays them.
///
/// A track's path names the animated object relative to the animator's object: "" is the
/// object itself, "Head" its direct child named Head, "Arm/Hand" a grandchild.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Animator;
class SpriteRenderer;
class SceneObject;

enum class AnimatedProperty {
    /// Transform local position (x, y, z), world units.
    LocalPosition,
    /// Transform local scale (x, y, z).
    LocalScale,
    /// Transform local rotation about z, degrees (keys may pass 360 to spin).
    RotationZ,
    /// Colour (r, g, b, a) of the target's SpriteRenderer.
    Color,
};

struct Keyframe {
    /// Seconds from the clip's start.
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    /// Sorted by time; values are interpolated linearly and held before the first and after
    /// the last key.
    std::vector<Keyframe> keys;
};

struct AnimationEvent {
    /// Seconds from the clip's start.
    float time = 0;
    /// For logs and tools, e.g. "OnHit".
    std::string name;
    std::function<void(Animator&)> function;
};

class AnimationClip {
  public:
    explicit AnimationClip(std::string name, float length = 0, bool loop = false);

    const std::string& Name() const { return m_name; }
    /// Seconds; grows to cover the last key or event added.
    float Length() const { return m_length; }
    bool Loops() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    AnimationClip& AddPositionKey(const std::string& path, float time, Vec3 localPosition);
    AnimationClip& AddScaleKey(const std::string& path, float time, Vec3 localScale);
    AnimationClip& AddRotationKey(const std::string& path, float time, float degreesZ);
    AnimationClip& AddColorKey(const std::string& path, float time, Color color);
    /// `function` is called once each time a play of the clip passes `time`.
    AnimationClip& AddEvent(float time, std::string name, std::function<void(Animator&)> function);

    const std::vector<AnimationTrack>& Tracks() const { return m_tracks; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    /// Sets every track's property on the objects under `root` to its value at `time` seconds.
    /// Missing objects (or a colour track on an object without a sprite renderer) are skipped.
    void Sample(SceneObject& root, float time) const;
    /// What the tracks' paths lead to under one root, kept between samples while the scene's
    /// structure stands (Transform::StructureVersion()).
    struct Binding {
        const AnimationClip* clip = nullptr;
        const SceneObject* root = nullptr;
        std::uint64_t version = 0;
        std::size_t tracks = 0;
        std::vector<SceneObject*> targets;
        std::vector<SpriteRenderer*> renderers;
    };
    /// The same, looking the objects up again only when `binding` no longer holds.
    void Sample(SceneObject& root, float time, Binding& binding) const;

  private:
    AnimationClip& AddKey(const std::string& path, AnimatedProperty property, Keyframe key);

    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<AnimationTrack> m_tracks;
    std::vector<AnimationEvent> m_events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
