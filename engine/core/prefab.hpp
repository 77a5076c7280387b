#pragma once
/// A template object: a function that builds a fresh copy of a small object tree. Scene builders
/// make them; components copy them with Instantiate, as a designer's template would be copied.

#include <functional>

#include "engine/core/engine.hpp"

namespace engine {

struct Prefab {
    /// Builds the copy's root (and its children) under `parent` (may be null).
    std::function<SceneObject*(SceneObject* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// A copy of `prefab` at world `position` and `rotation`, under `parent` when given. Its
/// creation steps run once the whole copy exists. Returns null for an empty template.
inline SceneObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                                SceneObject* parent = nullptr) {
    if (!prefab) return nullptr;
    SceneObject* copy = nullptr;
    {
        ConstructionScope scope;
        copy = prefab.build(parent);
        copy->GetTransform().SetPosition(position);
        copy->GetTransform().SetRotation(rotation);
    }
    return copy;
}

}  // namespace engine
