/*
 * Builds animation clips out of timed keys and writes their interpolated values onto a scene
 * hierarchy. The Add methods group keys into tracks by path and property and keep them sorted by
 * time, which the binary search during sampling depends on. Sampling turns each track's path into
 * a target object, keeps those targets in a Binding for later calls, then evaluates the tracks in
 * order. Events are stored in time order too, but sampling does not run them.
 */
#include "engine/render/animation_clip.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// Walks down one path segment at a time: "Body/Arm" finds "Body" under the root, then "Arm" under
// that. An empty path gives the root itself, and a segment that is not found gives null.
SceneObject* Resolve(SceneObject& root, std::string_view path) {
    Transform* at = &root.GetTransform();
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        at = at->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at ? at->Owner() : nullptr;
}

// Needs at least one key, sorted by time. Times outside the keyed range hold the first or last
// value. Between keys at 1 and 3 with values 10 and 20, time 1.5 gives f = 0.25 and a value of
// 12.5.
void Evaluate(const std::vector<Keyframe>& keys, float time, float out[4]) {
    const Keyframe* a = &keys.front();
    const Keyframe* b = a;
    if (time >= keys.back().time) {
        a = b = &keys.back();
    } else if (time > keys.front().time) {
        // Time lies strictly between the first and last key here, so the search can return neither
        // begin nor end, and both neighbours exist.
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
        b = &*next;
        a = &*(next - 1);
    }
    const float span = b->time - a->time;
    // The span is zero when both pointers name the same key; f then stays 0 instead of dividing by
    // zero.
    const float f = span > 0 ? (time - a->time) / span : 0;
    for (int i = 0; i < 4; ++i) out[i] = a->value[i] + (b->value[i] - a->value[i]) * f;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(std::max(length, 0.0f)), m_loop(loop) {}

AnimationClip& AnimationClip::AddKey(const std::string& path, AnimatedProperty property,
                                     Keyframe key) {
    auto track = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const AnimationTrack& t) {
        return t.path == path && t.property == property;
    });
    if (track == m_tracks.end()) {
        m_tracks.push_back({path, property, {}});
        // The push may have moved the vector's storage, so the iterator is taken afresh.
        track = m_tracks.end() - 1;
    }
    // A key with the same time as an existing one goes after it, so two keys at one time between
    // others make a jump.
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    track->keys.insert(at, key);
    m_length = std::max(m_length, key.time);
    return *this;
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, Vec3 p) {
    return AddKey(path, AnimatedProperty::LocalPosition, {time, {p.x, p.y, p.z, 0}});
}

AnimationClip& AnimationClip::AddScaleKey(const std::string& path, float time, Vec3 s) {
    return AddKey(path, AnimatedProperty::LocalScale, {time, {s.x, s.y, s.z, 0}});
}

// The angle itself is interpolated, not the shortest arc: halfway from 350 to 10 is 180.
AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, float deg) {
    return AddKey(path, AnimatedProperty::RotationZ, {time, {deg, 0, 0, 0}});
}

AnimationClip& AnimationClip::AddColorKey(const std::string& path, float time, Color c) {
    return AddKey(path, AnimatedProperty::Color, {time, {c.r, c.g, c.b, c.a}});
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name,
                                       std::function<void(Animator&)> function) {
    AnimationEvent e{std::max(time, 0.0f), std::move(name), std::move(function)};
    auto at = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                               [](float t, const AnimationEvent& k) { return t < k.time; });
    m_events.insert(at, std::move(e));
    m_length = std::max(m_length, time);
    return *this;
}

// Uses a throwaway binding, so every call resolves all paths again.
void AnimationClip::Sample(SceneObject& root, float time) const {
    Binding binding;
    Sample(root, time, binding);
}

void AnimationClip::Sample(SceneObject& root, float time, Binding& binding) const {
    const std::uint64_t version = Transform::StructureVersion();
    // Adding a key to an existing track needs no new lookup, since targets are stored per track; a
    // new track changes the count and forces one.
    if (binding.clip != this || binding.root != &root || binding.version != version ||
        binding.tracks != m_tracks.size()) {
        binding.clip = this;
        binding.root = &root;
        binding.version = version;
        binding.tracks = m_tracks.size();
        binding.targets.assign(m_tracks.size(), nullptr);
        binding.renderers.assign(m_tracks.size(), nullptr);
        for (std::size_t i = 0; i < m_tracks.size(); ++i) {
            SceneObject* target = Resolve(root, m_tracks[i].path);
            binding.targets[i] = target;
            if (target && m_tracks[i].property == AnimatedProperty::Color) {
                binding.renderers[i] = target->GetComponent<SpriteRenderer>();
            }
        }
    }
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        const AnimationTrack& track = m_tracks[i];
        if (track.keys.empty()) continue;
        SceneObject* target = binding.targets[i];
        // A track whose path did not resolve is skipped, and the others still play.
        if (!target) continue;
        float v[4];
        Evaluate(track.keys, time, v);
        Transform& t = target->GetTransform();
        // A clip held on its last frame is sampled every frame; writing a value the transform
        // already has would only mark it and everything under it as moved.
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                if (const Vec3 p{v[0], v[1], v[2]}; !(t.LocalPosition() == p)) t.SetLocalPosition(p);
                break;
            case AnimatedProperty::LocalScale:
                if (const Vec3 s{v[0], v[1], v[2]}; !(t.LocalScale() == s)) t.SetLocalScale(s);
                break;
            case AnimatedProperty::RotationZ:
                if (const Quat q = Quat::AngleZ(v[0]); !(t.LocalRotation() == q)) t.SetLocalRotation(q);
                break;
            case AnimatedProperty::Color:
                if (SpriteRenderer* r = binding.renderers[i]) r->color = {v[0], v[1], v[2], v[3]};
                break;
        }
    }
}

}  // namespace engine
