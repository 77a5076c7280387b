/*
 * Keeps the flags a scene object derives from its ancestors, active in hierarchy and pending
 * destruction, in step with the tree, and looks up descendants by name path. SetActive and
 * OnParentChanged both lead to RefreshActiveInHierarchy, which tells the engine about each
 * component whose state flips and then descends. Those engine calls may re-enter this code, so
 * flags are stored before the calls and lists are copied before being walked.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

SceneObject::SceneObject(Engine* engine, std::string name, int scene)
    : m_engine(engine), m_name(std::move(name)), m_transform(this), m_scene(scene) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
    Transform* p = m_transform.Parent();
    return p ? p->Owner() : nullptr;
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    // With asserts compiled out, an out-of-range layer is clamped: 40 becomes 31.
    m_layer = std::clamp(layer, 0, 31);
}

bool SceneObject::ComponentPendingDestroy(const Component* c) { return c->m_destroyPending; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_owner = this;
    Transform::StructureChanged();
    m_components.push_back(std::move(component));
    // Taken before the push, so the slot equals the component's index in the engine's list.
    c->m_slot = m_engine->m_components.size();
    m_engine->m_components.push_back(c);
    m_engine->JoinSteps(c);
    // Comes last, so activation steps find the component owned, listed and registered.
    if (m_activeInHierarchy) m_engine->ComponentActivated(c);
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const SceneObject* parent = Parent();
    const bool should = m_activeSelf && (parent ? parent->m_activeInHierarchy : true);
    // An unchanged result ends the descent: switching a parent on leaves a child whose own flag is
    // off, and everything below it, untouched.
    if (should == m_activeInHierarchy) return;
    m_activeInHierarchy = should;
    // Walk copies: a step may add components or children.
    std::vector<Component*> comps;
    for (auto& c : m_components) comps.push_back(c.get());
    for (Component* c : comps) {
        // A step of an earlier component may have turned the object off again.
        if (m_activeInHierarchy != should) break;
        if (should) m_engine->ComponentActivated(c);
        else m_engine->ComponentDeactivated(c);
    }
    const std::vector<Transform*> children = m_transform.Children();
    // Each child reads this object's current flag, so it follows a change made by the steps above.
    for (Transform* child : children) child->Owner()->RefreshActiveInHierarchy();
}

void SceneObject::OnParentChanged() {
    const SceneObject* parent = Parent();
    if (parent) m_scene = parent->m_scene;
    // Moved out from under a destroyed parent, the subtree stays unless destroyed itself; moved
    // under one, it goes with it.
    MarkDestroyPending(m_destroyRequested || (parent && parent->m_destroyPending));
    RefreshActiveInHierarchy();
}

void SceneObject::MarkDestroyPending(bool inherited) {
    // The object's own request outlasts a move to a live parent.
    m_destroyPending = inherited || m_destroyRequested;
    for (Transform* c : m_transform.Children()) c->Owner()->MarkDestroyPending(m_destroyPending);
}

int SceneObject::RootIndex() const {
    int i = 0;
    for (SceneObject* root : m_engine->RootObjects()) {
        if (root == this) return i;
        ++i;
    }
    // Not a root: the object has a parent.
    return -1;
}

static SceneObject* FindNamedBelow(const SceneObject& from, std::string_view name,
                                   bool includeInactive) {
    for (Transform* child : from.GetTransform().Children()) {
        SceneObject* o = child->Owner();
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        // Skipping an object skips its whole subtree too.
        if (o->IsDestroyPending()) continue;
        if (o->Name() == name) return o;
        if (SceneObject* deeper = FindNamedBelow(*o, name, includeInactive)) return deeper;
    }
    return nullptr;
}

// For "a/b", finds the first "a" depth first, then "b" below it. There is no backtracking: if that
// "a" has no "b", the result is null even when a later "a" has one. An empty path returns this
// object.
SceneObject* SceneObject::FindDescendant(std::string_view path, bool includeInactive) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        SceneObject* next = FindNamedBelow(*at, part, includeInactive);
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

}  // namespace engine
