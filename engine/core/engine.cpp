/*
 * Runs the frame and keeps the objects, routines, delayed calls and modules it works on. Frame
 * advances the clock, then goes through its phases in a fixed order. Game code called from a phase
 * may create, stop or destroy things, so the lists are walked by index, removed entries are first
 * flagged or nulled in place, and the gaps are closed later. Destroy only queues; FlushDestroyed
 * does the work near the end of the frame and around a scene's replacement. Several engines can be
 * alive, and the newest is the one that Current() returns.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

namespace {
/// Live engines in creation order; the newest is current. An engine leaves the stack wherever it
/// sits, so one ended out of creation order never leaves a freed engine current.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
/// What is set while no engine is alive; the next engine to start takes it over.
EngineLocals& OutsideAnyEngine() {
    static EngineLocals locals;
    return locals;
}
}  // namespace

// One started routine with the nested ones it waits for. `dead` asks for its removal; `running`
// says that a resume is on the call stack, so its coroutine frames must not be destroyed yet.
struct Engine::RoutineEntry {
    Component* owner;
    RoutineId id;
    /// Innermost last: a routine awaiting a nested one sits below it.
    std::vector<Routine::Handle> stack;
    bool dead = false;
    bool running = false;
};

// `due` is in game time. `createdFrame` holds the call back until a later frame than the one that
// asked for it, even with a delay of zero.
struct Engine::InvokeEntry {
    Component* owner;
    InvokeId id;
    std::function<void()> fn;
    double due;
    float rate;  // < 0: once
    std::uint64_t createdFrame;
    bool dead = false;
};

// Scopes nest by count, and only the end of the outermost runs the waiting Awakes. Both ends look
// up Current(), so the same engine must be current at each.
ConstructionScope::ConstructionScope() { ++Engine::Current().m_constructionDepth; }
ConstructionScope::~ConstructionScope() { Engine::Current().EndConstruction(); }

Engine::Engine() {
    // Only an engine started while no other is alive takes these over; a second one beside it
    // keeps its own.
    if (LiveEngines().empty()) m_locals.TakeOver(OutsideAnyEngine());
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    auto& live = LiveEngines();
    // Its components' last steps reach "the engine" through Current(): while it shuts down, that
    // must be this one even when a newer engine is alive.
    live.erase(std::find(live.begin(), live.end(), this));
    live.push_back(this);
    Shutdown();
    live.pop_back();
}

Engine& Engine::Current() {
    assert(!LiveEngines().empty() && "create an engine::Engine before using the engine");
    return *LiveEngines().back();
}
bool Engine::HasCurrent() { return !LiveEngines().empty(); }

EngineLocals& CurrentLocals() {
    if (!LiveEngines().empty()) return LiveEngines().back()->Locals();
    return OutsideAnyEngine();
}

// --- objects --------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name), m_sceneHandle));
    SceneObject* o = owned.get();
    // The slot is the object's index in the list, which lets Unregister find it without a search.
    // CompactLists renumbers it.
    o->m_slot = m_objects.size();
    m_objects.push_back(std::move(owned));
    Transform::StructureChanged();
    if (parent) {
        // A child takes its parent's scene, so one made under a kept object (scene 0) is kept too,
        // and one made under a dying object reads as dying from the start.
        o->m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&o->m_transform);
        o->m_scene = parent->m_scene;
        o->m_destroyPending = parent->m_destroyPending;
    }
    o->m_activeInHierarchy = !parent || parent->m_activeInHierarchy;
    return o;
}

void Engine::Destroy(SceneObject* object) {
    // This tests the request and not the pending flag: an object that is pending only through its
    // parent can still be asked for itself.
    if (!object || object->m_destroyRequested) return;
    // Only the object itself is asked for; its subtree reads as pending from now on, but what
    // goes with it is the subtree as it stands at the end of the frame (see OnParentChanged).
    object->m_destroyRequested = true;
    object->MarkDestroyPending(true);
    m_destroyQueue.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->m_destroyPending) return;
    component->m_destroyPending = true;
    m_componentDestroyQueue.emplace_back(component);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    // A scene load destroys whole trees from their roots, so marking only this object would not
    // keep it. The climb finds the root, and scene 0 on the whole tree is what LoadSceneNow passes
    // over.
    SceneObject* root = object;
    while (root->Parent()) root = root->Parent();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->m_scene = 0;
        for (Transform* c : o->m_transform.Children()) stack.push_back(c->Owner());
    }
}

std::size_t Engine::ObjectCount() const {
    // Counts past the holes that Unregister leaves until the lists are compacted.
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o != nullptr; }));
}

std::vector<SceneObject*> Engine::RootObjects() const {
    // The caller gets a list of its own, so it may create or destroy objects while looping over
    // it.
    std::vector<SceneObject*> roots;
    for (auto& o : m_objects) {
        if (o && !o->m_transform.Parent()) roots.push_back(o.get());
    }
    return roots;
}

SceneObject* Engine::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // "Panel/Title" splits into "Panel" and "Title". Without a slash the rest stays empty, and the
    // first object of that name is the answer.
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Depth first through the active hierarchy, roots in creation order.
    for (SceneObject* root : RootObjects()) {
        if (!root->ActiveInHierarchy() || root->IsDestroyPending()) continue;
        std::vector<SceneObject*> candidates;
        if (root->Name() == first) candidates.push_back(root);
        std::vector<SceneObject*> walk{root};
        while (!walk.empty()) {
            SceneObject* at = walk.back();
            walk.pop_back();
            const auto& kids = at->GetTransform().Children();
            // Pushed last to first, so the stack gives the children back in order: for A, B, C, A
            // is popped first and its subtree is visited before B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                SceneObject* k = (*it)->Owner();
                if (!k->ActiveInHierarchy() || k->IsDestroyPending()) continue;
                walk.push_back(k);
            }
            // The root was already added above, so it is left out here.
            if (at != root && at->Name() == first) candidates.push_back(at);
        }
        // Several objects may carry the first name. If the rest of the path is not below one, the
        // next is tried.
        for (SceneObject* c : candidates) {
            if (rest.empty()) return c;
            if (SceneObject* found = c->FindDescendant(rest)) return found;
        }
    }
    return nullptr;
}

// --- component steps -------------------------------------------------------------------------

void Engine::ComponentActivated(Component* c) {
    // Brings a component up as far as its state allows: Awake once, then OnEnable and a place in
    // the start queue. Inside a construction scope it is only noted, and EndConstruction calls
    // this again.
    if (c->m_destroyPending) return;
    if (!c->m_awoken) {
        if (m_constructionDepth > 0) {
            m_pendingAwake.emplace_back(c);
            return;
        }
        // Set before the call, so that being activated again from inside Awake does not run it
        // twice.
        c->m_awoken = true;
        c->Awake();
        // Awake may have switched its own object off; OnEnable then waits for the next activation.
        if (!c->m_owner->ActiveInHierarchy()) return;
    }
    if (c->m_enabled && !c->m_enabledCalled) {
        // Set before the hook, so a component that disables itself in OnEnable gets its OnDisable.
        // It is queued for Start all the same, and RunStarts looks at its state again.
        c->m_enabledCalled = true;
        c->OnEnable();
        QueueStart(c);
    }
}

// Routines end here but delayed calls go on. Component::SetEnabled does not pass through this, so
// disabling a component alone leaves its routines running.
void Engine::ComponentDeactivated(Component* c) {
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    StopRoutines(c);
}

void Engine::QueueStart(Component* c) {
    if (c->m_started || c->m_startQueued) return;
    c->m_startQueued = true;
    m_startQueue.emplace_back(c);
}

void Engine::EndConstruction() {
    if (--m_constructionDepth > 0) return;
    // Every object of the scope exists now: run the creation steps in creation order.
    for (std::size_t i = 0; i < m_pendingAwake.size(); ++i) {
        Component* c = m_pendingAwake[i].Get();
        // One whose object is inactive is dropped from the list still unawoken, so a later
        // ComponentActivated runs its Awake.
        if (c && c->m_owner->ActiveInHierarchy()) ComponentActivated(c);
    }
    m_pendingAwake.clear();
}

void Engine::RunStarts() {
    // Starts may enable or create further components; those start in this step too.
    while (!m_startQueue.empty()) {
        // The queue is moved out first: a Start that queues more fills a fresh list and does not
        // disturb this loop.
        auto queue = std::move(m_startQueue);
        m_startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks, so a component passed over because it is disabled can be
            // queued again at its next OnEnable.
            c->m_startQueued = false;
            if (c->m_started || c->m_destroyPending || !c->IsActiveAndEnabled()) continue;
            c->m_started = true;
            c->Start();
        }
    }
}

// --- frame -----------------------------------------------------------------------------------

void Engine::Frame(float realDeltaSeconds) {
    Clock& clk = m_clock;
    clk.unscaledDeltaTime = realDeltaSeconds;
    clk.realTime += realDeltaSeconds;
    // The cap comes before the time scale and leaves real time alone. With a maximum of 0.1 and a
    // scale of 2, a frame of 0.5 s moves game time by 0.2 s and real time by 0.5 s.
    clk.deltaTime = std::min(realDeltaSeconds, clk.maximumDeltaTime) * clk.timeScale;
    clk.gameTime += clk.deltaTime;
    ++clk.frameCount;

    // Module hooks loop by index: a hook may add a module (the first tween installs the tween
    // manager), which would invalidate iterators.
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnInput();
    // Comes before the steps because RunStep passes over components that have not started.
    RunStarts();
    RunFixedSteps();

    // Components attached during the step wait for the next frame; so do those attached
    // during Update, for LateUpdate.
    const std::size_t lateCount = m_stepLists[Component::kLateStep].size();
    RunStep(Component::kUpdateStep, [](Component* c) { c->Update(); });
    RunRoutines();
    RunInvokes();
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnTweens();
    RunStep(Component::kLateStep, [lateCount](Component* c) {
        // Joining appends to the list. If it held 10 places before Update, a component attached
        // during Update gets slot 10 and is left for the next frame.
        if (c->m_stepSlot[Component::kLateStep] < lateCount) c->LateUpdate();
    });
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnDraw();
    // Until here things destroyed during the frame were only queued, so pointers to them held
    // through the earlier phases.
    FlushDestroyed();
    ApplySceneChange();
}

// Calls one step on the components listed when it began; those that join meanwhile lie past
// `count`. The list's size is checked as well in case it shrinks during a call, and null places
// are components that left.
template <typename Call>
void Engine::RunStep(int step, Call call) {
    std::vector<Component*>& list = m_stepLists[step];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->m_started && !c->m_destroyPending && c->IsActiveAndEnabled()) call(c);
    }
}

void Engine::JoinSteps(Component* c) {
    for (int s = 0; s < Component::kStepCount; ++s) {
        c->m_stepSlot[s] = m_stepLists[s].size();
        m_stepLists[s].push_back(c);
    }
}

// The place is nulled and not erased, because RunStep may be walking this list and a shift would
// make it miss a neighbour. Leaving twice is harmless: kNotInStep is larger than any real index.
void Engine::LeaveStep(Component* c, int step) {
    std::size_t& slot = c->m_stepSlot[step];
    std::vector<Component*>& list = m_stepLists[step];
    if (slot < list.size() && list[slot] == c) {
        list[slot] = nullptr;
        m_stepHoles = true;
    }
    slot = Component::kNotInStep;
}

void Engine::RunFor(float seconds, float frameSeconds) {
    // Rounds up to whole frames: 0.25 s at 0.1 s gives 3. The small subtraction keeps a quotient
    // just above 10 from becoming 11 frames. `frameSeconds` must be above zero.
    const auto frames = static_cast<long>(std::ceil(seconds / frameSeconds - 1e-4));
    for (long i = 0; i < frames; ++i) Frame(frameSeconds);
}

void Engine::RunFixedSteps() {
    Clock& clk = m_clock;
    // What is left over carries into the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01.
    m_fixedAccumulator += clk.deltaTime;
    // A tiny tolerance so that float frame times summing to a step count as one.
    const double step = clk.fixedDeltaTime;
    int steps = 0;
    while (m_fixedAccumulator + 1e-7 >= step && steps < 16) {
        m_fixedAccumulator -= step;
        ++steps;
        clk.inFixedStep = true;
        RunStep(Component::kFixedStep, [](Component* c) { c->FixedUpdate(); });
        for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnFixedStep(clk.fixedDeltaTime);
        clk.inFixedStep = false;
    }
    // At the limit the backlog is dropped, so one long frame does not burden the next ones. With a
    // step of 0.02, 0.5 s would need 25 steps; 16 run and the remaining 0.18 s is let go.
    if (steps == 16) m_fixedAccumulator = 0;
}

// --- routines --------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    if (!owner->m_owner->ActiveInHierarchy() || owner->m_destroyPending) {
        // Starting a routine on an inactive object does nothing, as with a deactivated one.
        LogWarning("routine not started: object '" + owner->Name() + "' is inactive");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = owner;
    entry->id = ++m_nextRoutineId;
    // Release hands the coroutine over: from here the entry's stack owns it and has to destroy it.
    entry->stack.push_back(routine.Release());
    RoutineEntry* raw = entry.get();
    // Stored before its first step, so the routine can already be found and stopped while that
    // runs. Entries live on the heap, so `raw` stays good when the step starts more routines and
    // the vector grows.
    m_routines.push_back(std::move(entry));
    StepRoutine(*raw, true);
    return raw->id;
}

static bool WaitOver(const detail::RoutineWait& w, const Engine::Clock& clk) {
    using detail::WaitKind;
    if (w.kind == WaitKind::None) return true;
    // Holds even if the time or condition is already met: with afterFrame 7, the wait can end in
    // frame 8 at the earliest.
    if (clk.frameCount <= w.afterFrame) return false;
    switch (w.kind) {
        case WaitKind::GameTime: return clk.gameTime + 1e-6 >= w.until;
        case WaitKind::RealTime: return clk.realTime + 1e-6 >= w.until;
        case WaitKind::Until: return !w.condition || w.condition();
        case WaitKind::Child: return false;  // resumed by the child's end
        default: return true;
    }
}

void Engine::StepRoutine(RoutineEntry& entry, bool first) {
    // The innermost routine runs. When it ends, its parent resumes within this same call; when it
    // waits for a child, the child is pushed and starts at once; any other wait leaves the loop
    // until a later frame. The first run has no wait to check.
    bool resumeNow = first;
    entry.running = true;
    while (!entry.dead && !entry.stack.empty()) {
        Routine::Handle h = entry.stack.back();
        auto& promise = h.promise();
        if (!resumeNow && !WaitOver(promise.wait, m_clock)) break;
        resumeNow = false;
        // Cleared before the resume, so what is read afterwards is the wait set by this run and
        // not the old one.
        promise.wait = {};
        h.resume();
        if (h.done()) {
            h.destroy();
            entry.stack.pop_back();
            resumeNow = true;  // the parent waited for this one
            continue;
        }
        if (promise.wait.kind == detail::WaitKind::Child) {
            Routine::Handle child = Routine::Handle::from_address(promise.wait.child.address());
            entry.stack.push_back(child);
            resumeNow = true;
            continue;
        }
        break;
    }
    entry.running = false;
    if (entry.dead) KillRoutine(entry);
    if (entry.stack.empty()) entry.dead = true;
}

void Engine::KillRoutine(RoutineEntry& entry) {
    entry.dead = true;
    // A routine can stop itself, or destroy its component, from its own body. Its frame is then
    // still executing, so only the flag is set and StepRoutine finishes the job.
    if (entry.running) return;  // destroyed when its resume returns
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) {
        auto& w = it->promise().wait;
        // A nested routine not yet pushed is owned by the wait.
        if (w.kind == detail::WaitKind::Child && w.child &&
            std::find(entry.stack.begin(), entry.stack.end(),
                      Routine::Handle::from_address(w.child.address())) == entry.stack.end()) {
            w.child.destroy();
        }
        it->destroy();
    }
    entry.stack.clear();
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
    // The id counts only together with its owner, so a component cannot stop another's routine.
    // The entry stays in the list until RunRoutines sweeps it, which keeps a stop made during that
    // loop from shifting places.
    for (auto& e : m_routines) {
        if (e->owner == owner && e->id == id && !e->dead) KillRoutine(*e);
    }
}

void Engine::StopRoutines(Component* owner) {
    for (auto& e : m_routines) {
        if (e->owner == owner && !e->dead) KillRoutine(*e);
    }
}

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](auto& e) { return !e->dead; }));
}

void Engine::RunRoutines() {
    // Routines started during the loop lie past `count`; they already ran up to their first wait
    // in StartRoutine.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* e = m_routines[i].get();
        if (!e->dead) StepRoutine(*e, false);
    }
    std::erase_if(m_routines, [](auto& e) { return e->dead && !e->running && e->stack.empty(); });
}

// --- delayed calls ---------------------------------------------------------------------------

InvokeId Engine::AddInvoke(Component* owner, std::function<void()> fn, float delay, float rate) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->id = ++m_nextInvokeId;
    e->fn = std::move(fn);
    // A negative delay counts as none.
    e->due = m_clock.gameTime + std::max(0.0f, delay);
    e->rate = rate;
    e->createdFrame = m_clock.frameCount;
    const InvokeId id = e->id;
    m_invokes.push_back(std::move(e));
    return id;
}

void Engine::CancelInvoke(Component* owner, InvokeId id) {
    // Only flagged, since the cancel may come from a call that RunInvokes is making; the sweep at
    // its end removes the entry.
    for (auto& e : m_invokes) {
        if (e->owner == owner && e->id == id) e->dead = true;
    }
}

void Engine::CancelInvokes(Component* owner) {
    for (auto& e : m_invokes) {
        if (e->owner == owner) e->dead = true;
    }
}

std::size_t Engine::PendingInvokeCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_invokes.begin(), m_invokes.end(), [](auto& e) { return !e->dead; }));
}

bool Engine::HasInvokes(const Component* owner) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [owner](auto& e) { return e->owner == owner && !e->dead; });
}

void Engine::RunInvokes() {
    const std::size_t count = m_invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        InvokeEntry* e = m_invokes[i].get();
        // `dead` has to be tested first: the calls of a destroyed component are dead, and their
        // owner pointer must not be followed.
        if (e->dead || e->owner->m_destroyPending) continue;
        if (m_clock.frameCount <= e->createdFrame || m_clock.gameTime + 1e-6 < e->due) continue;
        // The next time is counted from the last due time, not from now, so lateness does not add
        // up: due at 1.0 with rate 0.5 and reached at 1.02, it is next due at 1.5. A call runs at
        // most once a frame, and a rate of zero runs once only. This is settled before the call,
        // so a cancel from inside it stands.
        if (e->rate > 0) e->due += e->rate;
        else e->dead = true;
        auto fn = e->fn;  // the call may cancel (and so free) its own entry's function
        fn();
    }
    std::erase_if(m_invokes, [](auto& e) { return e->dead; });
}

// --- destruction -----------------------------------------------------------------------------

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    ++m_flushDepth;
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        auto comps = std::move(m_componentDestroyQueue);
        m_componentDestroyQueue.clear();
        for (auto& ref : comps) {
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        }
        auto objects = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        // The refs are checked again because an earlier object in the queue may have taken this
        // one along as its child.
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(o);
        }
    }
    // A hook may start a flush inside this one; only the outermost closes the holes, so slots do
    // not move under the others.
    if (--m_flushDepth == 0) CompactLists();
}

void Engine::CompactLists() {
    // The dead leave holes in both lists while a flush runs, so each goes in constant time and
    // the survivors keep their order; one pass here closes the holes.
    if (m_componentHoles) {
        std::erase(m_components, nullptr);
        // Closing a hole shifts what follows, so slots are renumbered: with slot 1 empty, the
        // component at 2 moves to 1.
        for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_slot = i;
        m_componentHoles = false;
    }
    if (m_stepHoles) {
        for (int s = 0; s < Component::kStepCount; ++s) {
            std::vector<Component*>& list = m_stepLists[s];
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->m_stepSlot[s] = i;
        }
        m_stepHoles = false;
    }
    if (m_objectHoles) {
        std::erase_if(m_objects, [](const auto& o) { return !o; });
        for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = i;
        m_objectHoles = false;
    }
}

void Engine::DestroyComponentNow(Component* c) {
    // The hooks run while the component is still listed and owned; it is then taken out of the
    // engine's lists, and its owner lets go of it last. `c` must not be used after that.
    c->m_destroyPending = true;
    Transform::StructureChanged();
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    StopRoutines(c);
    // Comes after OnDestroy, so a delayed call added there is cancelled too.
    CancelInvokes(c);
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnComponentDestroyed(*c);
    if (c->m_slot < m_components.size() && m_components[c->m_slot] == c) {
        m_components[c->m_slot] = nullptr;
        m_componentHoles = true;
    }
    for (int s = 0; s < Component::kStepCount; ++s) LeaveStep(c, s);
    // A routine that is running right now keeps its entry for a while. Without an owner it cannot
    // match a new component that happens to get the same address.
    for (auto& e : m_routines) {
        if (e->owner == c) e->owner = nullptr;
    }
    for (auto& e : m_invokes) {
        if (e->owner == c) e->dead = true;
    }
    auto& list = c->m_owner->m_components;
    // Objects go from their last component back, so look from the end.
    auto it = std::find_if(list.rbegin(), list.rend(), [c](auto& p) { return p.get() == c; });
    // A reverse iterator's base() lies one past its element, hence the step on before converting.
    if (it != list.rend()) list.erase(std::next(it).base());
}

void Engine::DestroyNow(SceneObject* o) {
    o->m_destroyPending = true;
    Transform::StructureChanged();
    // A copy, because each child takes itself out of the parent's list as it goes. Children are
    // destroyed before this object's own components, which go from last to first.
    const std::vector<Transform*> children = o->m_transform.Children();
    for (Transform* child : children) DestroyNow(child->Owner());
    while (!o->m_components.empty()) DestroyComponentNow(o->m_components.back().get());
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnObjectDestroyed(*o);
    if (Transform* p = o->m_transform.Parent()) {
        auto& s = p->m_children;
        s.erase(std::find(s.begin(), s.end(), &o->m_transform));
    }
    Unregister(o);
}

void Engine::Unregister(SceneObject* o) {
    // An object no longer at its slot is left alone.
    if (o->m_slot >= m_objects.size() || m_objects[o->m_slot].get() != o) return;
    // Out of the list before it is deleted, so nothing finds it half gone.
    std::unique_ptr<SceneObject> dying = std::move(m_objects[o->m_slot]);
    m_objectHoles = true;
}

// --- scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    m_sceneBuilders[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return m_sceneBuilders.find(name) != m_sceneBuilders.end();
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return;
    }
    // Only noted here and carried out at the end of the frame; of several requests before then,
    // the last wins.
    m_pendingScene = std::string(name);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->name = std::string(name);
    // Loads queue up: each one asked for is carried out and its handle finishes, in order.
    m_asyncLoads.push_back(load);
    return load;
}

void Engine::ApplySceneChange() {
    if (!m_asyncLoads.empty()) {
        // The first load in line takes one frame, then waits for activation at 0.9; those
        // behind it wait their turn. One scene change a frame.
        const std::shared_ptr<SceneLoad> load = m_asyncLoads.front();
        load->progress = 0.9f;
        if (load->allowSceneActivation) {
            m_asyncLoads.pop_front();
            LoadSceneNow(load->name);
            load->progress = 1.0f;
            load->isDone = true;
            return;
        }
    }
    if (!m_pendingScene.empty()) {
        // Emptied before the load, so a LoadScene made while the new scene is built is kept for a
        // later frame.
        const std::string name = std::move(m_pendingScene);
        m_pendingScene.clear();
        LoadSceneNow(name);
    }
}

bool Engine::LoadSceneNow(std::string_view name) {
    auto it = m_sceneBuilders.find(name);
    if (it == m_sceneBuilders.end()) {
        LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    // Three stages: finish what was already queued, queue every root not marked as kept, and flush
    // again. The old scene's objects are thus gone before the builder creates any new one.
    FlushDestroyed();
    for (SceneObject* root : RootObjects()) {
        if (root->m_scene != 0) Destroy(root);
    }
    FlushDestroyed();
    ++m_sceneHandle;
    m_activeScene = it->first;
    OnSceneBuilding.Raise(m_activeScene);
    {
        // The braces matter: the scope ends, and the Awakes run, before OnSceneLoaded is raised.
        ConstructionScope scope;
        it->second();
    }
    OnSceneLoaded.Raise(m_activeScene);
    return true;
}

// --- application -----------------------------------------------------------------------------

void Engine::SetFocus(bool focused) {
    // Works on a copy, because a handler may attach components and make the real list move in
    // memory.
    const std::vector<Component*> comps = m_components;
    for (Component* c : comps) {
        if (c && !c->m_destroyPending && c->m_awoken) c->OnApplicationFocus(focused);
    }
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnFocusChanged(focused);
}

void Engine::SetPaused(bool paused) {
    const std::vector<Component*> comps = m_components;
    for (Component* c : comps) {
        if (c && !c->m_destroyPending && c->m_awoken) c->OnApplicationPause(paused);
    }
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnPauseChanged(paused);
}

void Engine::Shutdown() {
    // The destructor calls this too, so an earlier call by hand makes that one do nothing.
    if (m_shutDown) return;
    m_shutDown = true;
    const std::vector<Component*> comps = m_components;
    for (Component* c : comps) {
        if (c && !c->m_destroyPending && c->m_awoken) c->OnApplicationQuit();
    }
    for (std::size_t mi = 0; mi < m_modules.size(); ++mi) m_modules[mi]->OnShutdown();
    // Unlike a scene load, this takes the kept objects as well.
    for (SceneObject* root : RootObjects()) Destroy(root);
    FlushDestroyed();
    for (auto& e : m_routines) KillRoutine(*e);
    m_routines.clear();
    m_invokes.clear();
    // Modules go after the flush, because destroying components and objects still calls their
    // hooks.
    m_modules.clear();
    m_moduleIndex.clear();
}

}  // namespace engine
