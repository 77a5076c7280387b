#pragma once
/// The engine: owns every scene object, runs the frame, loads scenes, keeps the clocks, schedules
/// routines and delayed calls, and hosts modules (physics, tweens, input, drawing...). One engine
/// is current at a time, the newest one alive (and, while it shuts down, the one ending); the
/// free functions below act on it.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

/// A part of the engine that takes part in the frame. Hooks run in the frame order given in
/// component.hpp; each module sees them in the order modules were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Input step, first in the frame.
    virtual void OnInput() {}
    /// One fixed physics step of `dt` game seconds, after the components' FixedUpdate.
    virtual void OnFixedStep(float /*dt*/) {}
    /// The tween step, after routines and delayed calls.
    virtual void OnTweens() {}
    /// The draw step, after LateUpdate.
    virtual void OnDraw() {}
    /// A component is about to be deleted (after its OnDestroy).
    virtual void OnComponentDestroyed(Component& /*c*/) {}
    /// A scene object is about to be deleted (after its components).
    virtual void OnObjectDestroyed(SceneObject& /*o*/) {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    /// The application went to the background (minimised, hidden) or came back.
    virtual void OnPauseChanged(bool /*paused*/) {}
    /// The engine is shutting down; everything still exists.
    virtual void OnShutdown() {}
};

/// Progress of a background scene load. Progress reaches 0.9 while loading and 1 when done.
/// Several loads asked for in a row are carried out one a frame, in the order asked.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    /// While false, a finished load waits at 0.9 before it replaces the scene.
    bool allowSceneActivation = true;
};

/// While one is alive, creation steps of new components wait until the outermost scope ends, so a
/// builder can create a whole tree and fill its fields before any Awake runs.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // --- objects ---------------------------------------------------------------------------
    /// A new active object in the active scene (or under `parent`).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Deferred to the end of the frame; children go with their parent.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Keeps the object's root (and its subtree) across scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    /// Scene objects alive now (including those whose destruction is pending this frame).
    std::size_t ObjectCount() const;
    /// Every root object, in creation order.
    std::vector<SceneObject*> RootObjects() const;
    /// The object at a path "a/b": each part matches the next descendant with that name, at any
    /// depth, among active objects.
    SceneObject* Find(std::string_view path) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (SceneObject* root : RootObjects()) {
            if (root->IsDestroyPending()) continue;
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* root : RootObjects()) {
            if (root->IsDestroyPending()) continue;
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }

    // --- scenes ----------------------------------------------------------------------------
    using SceneBuilder = std::function<void()>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces the scene at the end of this frame. An unknown name logs an error and changes
    /// nothing.
    void LoadScene(std::string_view name);
    /// Loads over the next frames; see SceneLoad.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    /// Replaces the scene at once (start-up and tests). Returns false for an unknown name.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return m_activeScene; }
    /// Rises with every scene load.
    int ActiveSceneHandle() const { return m_sceneHandle; }
    /// Raised after a scene has been built, with its name.
    Event<const std::string&> OnSceneLoaded;
    /// Raised when the old scene is gone and before the new one's builder runs, with its name.
    Event<const std::string&> OnSceneBuilding;

    // --- frame -----------------------------------------------------------------------------
    /// Runs one frame that took `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);

    struct Clock {
        double gameTime = 0;
        double realTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        /// Longest game time one frame may advance, so a stall does not run a burst of steps.
        float maximumDeltaTime = 1.0f / 3.0f;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& GetClock() { return m_clock; }
    const Clock& GetClock() const { return m_clock; }

    // --- modules ---------------------------------------------------------------------------
    template <typename T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        m_moduleIndex[std::type_index(typeid(T))] = module.get();
        m_modules.push_back(std::move(module));
        return ref;
    }
    template <typename T>
    T* GetModule() const {
        auto it = m_moduleIndex.find(std::type_index(typeid(T)));
        return it == m_moduleIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- routines and delayed calls (use the Component methods) -------------------------------
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopRoutines(Component* owner);
    std::size_t RunningRoutineCount() const;
    /// Delayed and repeating calls not yet cancelled or run out.
    std::size_t PendingInvokeCount() const;
    InvokeId AddInvoke(Component* owner, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(Component* owner, InvokeId id);
    void CancelInvokes(Component* owner);
    bool HasInvokes(const Component* owner) const;

    // --- application -----------------------------------------------------------------------
    /// The window gained or lost focus: components and modules are told.
    void SetFocus(bool focused);
    /// The application went to the background (true: minimised or hidden) or came back to the
    /// foreground: components (OnApplicationPause) and modules are told.
    void SetPaused(bool paused);
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    /// Destroys everything (OnApplicationQuit first). Called by the destructor if not before.
    void Shutdown();

    /// Applies pending destruction now, as the end of a frame would (tests).
    void FlushForTest() { FlushDestroyed(); }

    /// Every component currently attached, in attach order (for modules and tools). While
    /// destruction is being carried out, the destroyed ones read as null.
    const std::vector<Component*>& AllComponents() const { return m_components; }

    /// This engine's own services and state (see engine_local.hpp); they outlive Shutdown and go
    /// with the engine.
    EngineLocals& Locals() { return m_locals; }

  private:
    friend class SceneObject;
    friend class Component;
    friend class ConstructionScope;
    struct RoutineEntry;
    struct InvokeEntry;

    void ComponentActivated(Component* c);
    /// Puts a new component on every step's list; LeaveStep takes it off one.
    void JoinSteps(Component* c);
    void LeaveStep(Component* c, int step);
    /// Runs one step (a Component::Step) for the components on its list.
    template <typename Call>
    void RunStep(int step, Call call);
    void ComponentDeactivated(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void RunFixedSteps();
    void RunRoutines();
    void RunInvokes();
    void StepRoutine(RoutineEntry& entry, bool first);
    void KillRoutine(RoutineEntry& entry);
    void FlushDestroyed();
    /// Closes the holes the dead left in the object and component lists.
    void CompactLists();
    void DestroyNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    void ApplySceneChange();
    void EndConstruction();
    void Unregister(SceneObject* object);

    // First, so that it is destroyed last: components and modules reach these until the end.
    EngineLocals m_locals;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;
    /// For FixedUpdate, Update and LateUpdate: the components that may override it, in attach
    /// order (holes while a flush runs, as in m_components).
    std::vector<Component*> m_stepLists[3];
    bool m_stepHoles = false;
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Component>> m_pendingAwake;
    std::vector<Ref<SceneObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::vector<std::unique_ptr<InvokeEntry>> m_invokes;
    std::vector<std::unique_ptr<EngineModule>> m_modules;
    std::map<std::type_index, EngineModule*> m_moduleIndex;
    std::map<std::string, SceneBuilder, std::less<>> m_sceneBuilders;
    std::string m_activeScene;
    std::string m_pendingScene;
    std::deque<std::shared_ptr<SceneLoad>> m_asyncLoads;
    int m_sceneHandle = 1;
    int m_constructionDepth = 0;
    RoutineId m_nextRoutineId = 0;
    InvokeId m_nextInvokeId = 0;
    double m_fixedAccumulator = 0;
    Clock m_clock;
    bool m_quitRequested = false;
    bool m_shutDown = false;
    bool m_destroyingAll = false;
    int m_flushDepth = 0;
    bool m_componentHoles = false;
    bool m_objectHoles = false;
};

/// Shorthands on the current engine.
inline SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
inline void Destroy(SceneObject* o) { Engine::Current().Destroy(o); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
