#pragma once
/// Scene objects: a name, an own active flag and the derived active-in-hierarchy flag, a layer,
/// a transform and components. Create them with engine::CreateObject; destroy with
/// engine::Destroy (deferred to the end of the frame).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Component;
class Engine;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) {
        m_name = std::move(name);
        Transform::StructureChanged();
    }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Runs the enable/disable (and, the first time, creation) steps of the subtree as needed.
    void SetActive(bool active);

    /// Layer index 0..31.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    SceneObject* Parent() const;

    /// Handle of the scene the object belongs to (0 for objects that survive loads).
    int SceneHandle() const { return m_scene; }
    bool IsDestroyPending() const { return m_destroyPending; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    /// First component of type T on this object (including disabled ones), or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPendingDestroy(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPendingDestroy(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Depth first, this object first. Inactive objects are skipped unless asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.Children()) {
            if (T* t = child->Owner()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object, then its parents.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->Parent()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Descendant by path "a/b/c": each part matches the next descendant with that name at any
    /// depth, active objects only unless asked.
    SceneObject* FindDescendant(std::string_view path, bool includeInactive = false) const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    SceneObject(Engine* engine, std::string name, int scene);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : m_transform.Children()) {
            child->Owner()->CollectInChildren<T>(out, includeInactive);
        }
    }
    static bool ComponentPendingDestroy(const Component* c);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    int RootIndex() const;
    void RefreshActiveInHierarchy();
    /// Sets the pending-destruction mark of this subtree from the parent's; an object destroyed
    /// on its own keeps its mark.
    void MarkDestroyPending(bool inherited);

    Engine* m_engine;
    std::string m_name;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    /// Where the engine keeps it in its list of objects.
    std::size_t m_slot = 0;
    int m_layer = 0;
    int m_scene = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    /// Destroy() was called on this object itself.
    bool m_destroyRequested = false;
    /// This object goes at the end of the frame: it or an ancestor was destroyed.
    bool m_destroyPending = false;
};

}  // namespace engine
