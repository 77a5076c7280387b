#pragma once
/// Components: the game's behaviour, attached to scene objects.
///
/// The steps, in the order the engine runs them for one component:
///  - Awake()        creation: once, when its object is first active in hierarchy (for objects
///                   built by a scene builder or inside a ConstructionScope: when the scope ends,
///                   after every object of it exists).
///  - OnEnable()     each time it becomes enabled and its object active in hierarchy (after Awake).
///  - Start()        once, in the frame's start step before its first Update, after the creation
///                   steps of everything active at that time. Only while enabled.
///  - FixedUpdate()  before each fixed physics step (0.02 s of game time).
///  - OnTriggerEnter2D / OnTriggerExit2D  after each physics step, once per pair and change.
///  - Update()       every frame, while enabled and active.
///  - LateUpdate()   every frame after routines, delayed calls and tweens.
///  - OnDisable()    when it stops being enabled-and-active, and before destruction.
///  - OnDestroy()    at the end of the frame in which it (or its object) was destroyed, if its
///                   Awake ran.
/// Frame order: input, start steps, fixed steps, Update, routines and delayed calls, tweens,
/// LateUpdate, draw, deferred destruction, scene change.

#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class Collider2D;
class Engine;

/// Identifies a delayed or repeating call, for CancelInvoke. Zero is none.
using InvokeId = std::uint64_t;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject* Owner() const { return m_owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return m_awoken; }
    bool HasStarted() const { return m_started; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Runs the routine at once until its first wait. Returns its id.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    /// Calls `fn` after `delay` seconds of game time. Survives deactivation; ends at destruction.
    InvokeId Invoke(std::function<void()> fn, float delay);
    /// Calls `fn` after `delay` and then every `rate` seconds of game time.
    InvokeId InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke(InvokeId id);
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The engine visits, in each of these three steps, only components that may have something
    /// to do in it: these empty versions take the component off the step's list when first
    /// reached. An override must therefore not call Component's own.
    virtual void FixedUpdate() { LeaveStep(kFixedStep); }
    virtual void Update() { LeaveStep(kUpdateStep); }
    virtual void LateUpdate() { LeaveStep(kLateStep); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    /// The window gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Engine;
    enum Step { kFixedStep, kUpdateStep, kLateStep, kStepCount };
    void LeaveStep(Step step);
    SceneObject* m_owner = nullptr;
    /// Where the engine keeps it in its list of components.
    std::size_t m_slot = 0;
    /// Where it is in the engine's list for each step (kNotInStep once it left it).
    static constexpr std::size_t kNotInStep = static_cast<std::size_t>(-1);
    std::size_t m_stepSlot[kStepCount] = {kNotInStep, kNotInStep, kNotInStep};
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool m_destroyPending = false;
};

}  // namespace engine

#include "engine/core/scene_object.hpp"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_owner->GetComponentInChildren<T>(includeInactive);
}
}  // namespace engine
