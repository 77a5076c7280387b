/*
 * Runs small object trees through an engine and checks which steps their components receive, and
 * in what order. A Tracer component writes each step it gets to a list reached through a global
 * pointer, which the fixture sets before a test and clears after it. Tests build objects, advance
 * the engine a frame at a time and compare the list, emptying it between stages so that each
 * comparison covers one stage. The later tests look at destruction, scene changes, lookup by path
 * and placement under a parent instead, mostly without the trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace {

using engine::Component;
using engine::Engine;

// Components are created and called by the engine, so they reach the running test's list through
// this pointer. It is null outside a fixture test, and Note then records nothing.
std::vector<std::string>* g_trace = nullptr;

/// Records every step it goes through as "name:step".
struct Tracer : Component {
    std::string tag;
    explicit Tracer(std::string t) : tag(std::move(t)) {}
    void Note(const char* step) {
        if (g_trace) g_trace->push_back(tag + ":" + step);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // Runs before the fixture's members are destroyed, so any steps sent while the engine ends are
    // dropped rather than written to the list.
    void TearDown() override { g_trace = nullptr; }
    // A fixed step of a sixtieth of a second, so results do not depend on real time.
    void Frame() { eng.Frame(1.0f / 60); }
    std::vector<std::string> trace;
    Engine eng;
};

using Trace = std::vector<std::string>;

TEST_F(CoreTest, SceneLoadRunsEveryCreationStepBeforeAnyStart) {
    eng.RegisterScene("S", [] {
        auto* a = engine::CreateObject("A");
        a->AddComponent<Tracer>("a");
        auto* b = engine::CreateObject("B", a);
        b->AddComponent<Tracer>("b");
        // Inactive objects get no steps until activated.
        engine::CreateObject("C")->SetActive(false);
    });
    // The builder has run by the time this returns: the four creation steps are in the trace
    // before any frame. Each component gets Awake and OnEnable together, ahead of the next
    // object's component.
    eng.LoadSceneNow("S");
    EXPECT_EQ(trace, (Trace{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    trace.clear();
    Frame();
    // A frame goes phase by phase, not object by object: both Starts, then both Updates, then both
    // LateUpdates, with the parent ahead of its child. The second frame shows that Start is not
    // repeated.
    EXPECT_EQ(trace, (Trace{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                            "b:LateUpdate"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

/// A component that creates another object during its Update.
struct Spawner : Component {
    // Limits the spawner to one object, since otherwise each further frame would add another
    // "Late" and more steps to the trace.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        engine::CreateObject("Late")->AddComponent<Tracer>("late");
    }
};

TEST_F(CoreTest, ObjectCreatedMidFrameStartsNextFrameBeforeItsFirstUpdate) {
    engine::CreateObject("S")->AddComponent<Spawner>();
    Frame();
    // Awake and OnEnable come at once, inside the spawner's Update. The new object gets no
    // LateUpdate in this frame, although that phase is still to come when it is created.
    EXPECT_EQ(trace, (Trace{"late:Awake", "late:OnEnable"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(CoreTest, ActivationStepsTable) {
    struct Case {
        const char* name;
        // Receives the object and the Tracer on it. The parent is reached through the object, as
        // in the "parent off" row.
        std::function<void(engine::SceneObject*, Tracer*)> act;
        Trace expected;
    };
    // A second SetActive(false) changes nothing and so sends no second step. Switching off the
    // parent reaches the child's component, and destroying an active object disables it first.
    const std::vector<Case> cases = {
        {"deactivate", [](auto* o, auto*) { o->SetActive(false); }, {"t:OnDisable"}},
        {"deactivate twice", [](auto* o, auto*) { o->SetActive(false); o->SetActive(false); },
         {"t:OnDisable"}},
        {"off and on", [](auto* o, auto*) { o->SetActive(false); o->SetActive(true); },
         {"t:OnDisable", "t:OnEnable"}},
        {"disable component", [](auto*, auto* t) { t->SetEnabled(false); }, {"t:OnDisable"}},
        {"parent off", [](auto* o, auto*) { o->Parent()->SetActive(false); }, {"t:OnDisable"}},
        {"destroy", [](auto* o, auto*) { engine::Destroy(o); }, {"t:OnDisable", "t:OnDestroy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The newest engine is the current one, so the free CreateObject calls below build in this
        // engine and not in the fixture's. Each row therefore starts with an empty world.
        Engine local;
        auto* parent = engine::CreateObject("P");
        auto* o = engine::CreateObject("O", parent);
        auto* t = o->AddComponent<Tracer>("t");
        // Takes the component past its Start before the action. Clearing the trace next leaves
        // only what the action causes, and also removes any steps the previous row's engine sent
        // while ending.
        local.Frame(1.0f / 60);
        trace.clear();
        c.act(o, t);
        // Destruction is put off rather than done at the call, so the flush is needed before the
        // "destroy" row can be compared.
        local.FlushForTest();
        // Drops the per-frame steps, which the table does not list. The ending "Update" also
        // matches "LateUpdate".
        std::erase_if(trace, [](const std::string& s) {
            return s.ends_with("Update") || s.ends_with("LateUpdate");
        });
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(CoreTest, AwakeOfAnInactiveObjectWaitsForActivationAndStartRunsOnce) {
    auto* o = engine::CreateObject("O");
    o->SetActive(false);
    o->AddComponent<Tracer>("t");
    Frame();
    // Even Awake is held back while the object is inactive, although the component has been added
    // and a frame has run.
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    Frame();
    o->SetActive(false);
    o->SetActive(true);
    Frame();
    // The first activation brings Awake, OnEnable and Start. Switching off and on again adds only
    // a second OnEnable, hence the counts 1, 1 and 2.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "t:Awake"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "t:Start"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "t:OnEnable"), 2);
}

// Only the parent is destroyed here. The second reference points at a component on its child, so
// it also shows that destruction takes the whole subtree.
TEST_F(CoreTest, RefReadsNoneOnlyAfterTheEndOfTheFrameOfDestruction) {
    auto* o = engine::CreateObject("O");
    auto* child = engine::CreateObject("Child", o);
    auto* t = child->AddComponent<Tracer>("t");
    engine::Ref<engine::SceneObject> ro(o);
    engine::Ref<Tracer> rt(t);
    engine::Destroy(o);
    EXPECT_TRUE(ro);  // deferred
    Frame();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rt);
    EXPECT_EQ(rt.Get(), nullptr);
    EXPECT_TRUE(eng.RootObjects().empty());
}

TEST_F(CoreTest, SceneLoadKeepsOnlySurvivingObjects) {
    eng.RegisterScene("One", [] {
        engine::CreateObject("Doomed");
        auto* keep = engine::CreateObject("Keeper");
        engine::CreateObject("KeeperChild", keep);
        Engine::Current().DontDestroyOnLoad(keep);
    });
    eng.RegisterScene("Two", [] { engine::CreateObject("Fresh"); });
    eng.LoadSceneNow("One");
    // Unlike LoadSceneNow, this only asks for the scene, and the change happens during the next
    // Frame.
    eng.LoadScene("Two");
    Frame();
    std::vector<std::string> names;
    for (auto* r : eng.RootObjects()) names.push_back(r->Name());
    // The survivor keeps its place ahead of what the new scene creates. KeeperChild was not marked
    // itself and lives on through its parent.
    EXPECT_EQ(names, (std::vector<std::string>{"Keeper", "Fresh"}));
    EXPECT_NE(eng.Find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(eng.ActiveSceneName(), "Two");
}

TEST_F(CoreTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
    engine::LogSink::SetEcho(false);
    // Empties the log so that the count of 1 below can come only from this test. Echo is off
    // because the error is expected and would clutter the output.
    engine::LogSink::Clear();
    eng.RegisterScene("One", [] { engine::CreateObject("Stays"); });
    eng.LoadSceneNow("One");
    eng.LoadScene("Nowhere");
    Frame();
    engine::LogSink::SetEcho(true);
    EXPECT_EQ(eng.ActiveSceneName(), "One");
    EXPECT_NE(eng.Find("Stays"), nullptr);
    EXPECT_EQ(engine::LogSink::CountContaining("Nowhere", engine::LogLevel::Error), 1u);
}

TEST_F(CoreTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    eng.RegisterScene("Next", [] { engine::CreateObject("N"); });
    auto load = eng.LoadSceneAsync("Next");
    load->allowSceneActivation = false;
    Frame();
    Frame();
    // A load that may not activate stops at 0.9 and stays not done, however far its loading has
    // come. Once activation is allowed, the next frame completes it and makes the scene active.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(eng.ActiveSceneName(), "Next");
}

// A path need not name every level: "UIManager/PauseBtn" is found although Panel and Deep lie
// between. The order still matters, so a child named before its ancestor finds nothing. Switching
// off Panel hides the button below it, which was never switched off itself.
TEST_F(CoreTest, FindByPathMatchesDescendantsAtAnyDepthAmongActiveObjects) {
    auto* ui = engine::CreateObject("UIManager");
    auto* panel = engine::CreateObject("Panel", ui);
    auto* deep = engine::CreateObject("Deep", panel);
    engine::CreateObject("PauseBtn", deep);
    EXPECT_NE(eng.Find("UIManager/PauseBtn"), nullptr);
    EXPECT_NE(eng.Find("Panel/PauseBtn"), nullptr);
    EXPECT_EQ(eng.Find("PauseBtn/Panel"), nullptr);
    panel->SetActive(false);
    EXPECT_EQ(eng.Find("UIManager/PauseBtn"), nullptr);
}

// The second argument of SetParent chooses what stays fixed: true keeps the world placement and
// works out a new local one, false keeps the local numbers and lets the object move.
TEST(Transforms, ReparentingKeepsWorldPlacementOrLocal) {
    Engine eng;
    auto* a = engine::CreateObject("A");
    a->GetTransform().SetPosition({10, 0, 0});
    a->GetTransform().SetLocalRotation(engine::Quat::AngleZ(90));
    a->GetTransform().SetLocalScale({2, 2, 1});
    auto* b = engine::CreateObject("B");
    b->GetTransform().SetPosition({10, 4, 0});
    b->GetTransform().SetParent(&a->GetTransform(), true);
    const auto w = b->GetTransform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 4, 1e-4);
    const auto l = b->GetTransform().LocalPosition();
    EXPECT_NEAR(l.x, 2, 1e-4);  // (0,4) rotated back by 90 and halved
    EXPECT_NEAR(l.y, 0, 1e-4);
    auto* c = engine::CreateObject("C");
    c->GetTransform().SetLocalPosition({1, 0, 0});
    c->GetTransform().SetParent(&a->GetTransform(), false);
    const auto cw = c->GetTransform().Position();
    // The local point (1,0) is scaled to (2,0), turned by 90 degrees to (0,2) and moved by the
    // parent's (10,0), which gives (10,2).
    EXPECT_NEAR(cw.x, 10, 1e-4);
    EXPECT_NEAR(cw.y, 2, 1e-4);
    // Undoes the same steps in reverse: (10,2) less (10,0) is (0,2), turned back it is (2,0), and
    // halved it is (1,0) again.
    const auto back = a->GetTransform().InverseTransformPoint(cw);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // C has no rotation of its own, so the 90 degrees come wholly from the parent.
    EXPECT_NEAR(c->GetTransform().EulerAngles().z, 90, 1e-3);
}

TEST(Transforms, EulerRoundTripsThroughTheQuaternion) {
    // The angles past 180 matter most: 200 must come back as 200 and not as the equal turn of
    // -160.
    for (float z : {0.0f, 15.0f, 90.0f, 179.0f, 200.0f, 359.0f}) {
        const auto e = engine::Quat::Euler(0, 0, z).EulerAngles();
        EXPECT_NEAR(e.z, z, 1e-3) << z;
    }
}

}  // namespace
