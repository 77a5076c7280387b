/*
 * Checks what is gone, what remains and in which order things run when objects are destroyed and
 * scenes are loaded. Destroy only marks its target, and the next frame carries it out, so the
 * tests make their changes between frames, step the engine and then look at the result. Ref
 * handles turn false when their target is gone, which lets a test ask about an object whose plain
 * pointer may no longer be used. Order is read from a log that components write to, and for scenes
 * from the names reported by the loaded event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using engine::Engine;
using engine::Ref;
using engine::SceneObject;

// Has no behaviour; it is there to show that a component goes or stays together with its object.
struct Marker : engine::Component {};

// A doomed parent, its child and a bystander, rearranged within one frame before the frame ends.
struct Family {
    SceneObject* parent;
    SceneObject* child;
    SceneObject* other;
};

TEST(SceneLifetime, TheHierarchyAtTheEndOfTheFrameDecidesWhatGoesWithADestroyedParent) {
    struct Case {
        const char* name;
        // Runs between building the family and the frame that carries out the destruction, so its
        // calls work on objects that are marked but still exist.
        std::function<void(Family&)> act;
        bool childSurvives;
        bool otherSurvives;
    };
    // In the first two cases the child leaves after its parent was marked and survives, so the
    // mark on a parent does not settle the fate of its children. In the third the child carries a
    // mark of its own, which moving out does not lift. The last goes the other way: an unmarked
    // object is lost by joining a marked parent, and the child that stayed goes too.
    const Case cases[] = {
        {"child moved out of the doomed parent stays",
         [](Family& f) {
             engine::Destroy(f.parent);
             f.child->GetTransform().SetParent(nullptr);
         },
         true, true},
        {"child moved out under a living object stays",
         [](Family& f) {
             engine::Destroy(f.parent);
             f.child->GetTransform().SetParent(&f.other->GetTransform());
         },
         true, true},
        {"child destroyed itself goes even when moved out",
         [](Family& f) {
             engine::Destroy(f.child);
             engine::Destroy(f.parent);
             f.child->GetTransform().SetParent(nullptr);
         },
         false, true},
        {"object moved under the doomed parent goes with it",
         [](Family& f) {
             engine::Destroy(f.parent);
             f.other->GetTransform().SetParent(&f.parent->GetTransform());
         },
         false, false},
    };
    for (const Case& c : cases) {
        Engine eng;
        Family f;
        f.parent = engine::CreateObject("Parent");
        f.child = engine::CreateObject("Child", f.parent);
        f.other = engine::CreateObject("Other");
        // Handles are taken before the case acts, because the pointers in the family may dangle
        // after the frame.
        Ref<SceneObject> child(f.child);
        Ref<Marker> childMarker(f.child->AddComponent<Marker>());
        Ref<SceneObject> other(f.other);
        Ref<SceneObject> parent(f.parent);
        c.act(f);
        // Carries out the destruction the case asked for, using the hierarchy as the case left it.
        eng.Frame(1.0f / 60);
        EXPECT_FALSE(parent) << c.name;
        EXPECT_EQ(bool(child), c.childSurvives) << c.name;
        EXPECT_EQ(bool(childMarker), c.childSurvives) << c.name;
        EXPECT_EQ(bool(other), c.otherSurvives) << c.name;
        if (child) {
            // Surviving must leave no trace of the doomed parent: a mark left behind here would
            // take the child in a later frame.
            EXPECT_FALSE(child->IsDestroyPending()) << c.name;
            EXPECT_EQ(eng.Find("Child"), child.Get()) << c.name;
            // A survivor can still be destroyed later.
            engine::Destroy(child.Get());
            eng.Frame(1.0f / 60);
            EXPECT_FALSE(child) << c.name;
            EXPECT_FALSE(childMarker) << c.name;
        }
    }
}

/// Writes its object's name to a shared log on each Update and at OnDestroy; on its OnDestroy it
/// may destroy another object and make a new one.
struct Logger : engine::Component {
    // Not owned. It must be set before the first Update, which writes through it unchecked, and
    // the log must outlive the component because OnDestroy writes to it too.
    std::vector<std::string>* log = nullptr;
    SceneObject* alsoDestroy = nullptr;
    std::string makeOnDestroy;
    void Update() override { log->push_back("update:" + Name()); }
    void OnDestroy() override {
        log->push_back("destroy:" + Name());
        // Asks for another destruction while one is being carried out.
        if (alsoDestroy) engine::Destroy(alsoDestroy);
        if (!makeOnDestroy.empty()) {
            // The new Logger gets the log but no object to destroy and no name to make, so the
            // chain ends with it.
            engine::CreateObject(makeOnDestroy)->AddComponent<Logger>()->log = log;
        }
    }
};

TEST(SceneLifetime, DestroyingManyAtOnceKeepsTheOrderOfSteps) {
    // Objects A..F each log; B and D go in one frame, D's OnDestroy takes E with it and makes G;
    // C loses one of its two loggers. Whoever stays keeps the order it was made in.
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
    Engine eng;
    std::vector<SceneObject*> o;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        o.push_back(engine::CreateObject(name));
        o.back()->AddComponent<Logger>()->log = &log;
    }
    // Added after the loggers of all six objects, so it comes last in the update order although C
    // is the third object.
    Logger* secondOfC = o[2]->AddComponent<Logger>();
    secondOfC->log = &log;
    o[3]->GetComponent<Logger>()->alsoDestroy = o[4];
    o[3]->GetComponent<Logger>()->makeOnDestroy = "G";
    Ref<SceneObject> b(o[1]), d(o[3]), e(o[4]);
    Ref<Logger> firstOfC(o[2]->GetComponent<Logger>()), second(secondOfC);
    // Gives the new components their first frame; what they log in it is dropped by the clear
    // below.
    eng.Frame(1.0f / 60);

    log.clear();
    // Asked for in the order D, B, then one component of C. The log expects the component's end
    // first, then the objects in the order asked, and E last because it is only marked while D is
    // being destroyed. E is unmarked during the updates, so it still logs one.
    engine::Destroy(o[3]);
    engine::Destroy(o[1]);
    engine::Destroy(firstOfC.Get());
    eng.Frame(1.0f / 60);
    // A destroyed component sits the frame out; a destroyed object's components still run it.
    // C's second logger came after F's, and updates after it.
    EXPECT_EQ(log, (std::vector<std::string>{"update:A", "update:B", "update:D", "update:E",
                                             "update:F", "update:C", "destroy:C", "destroy:D",
                                             "destroy:B", "destroy:E"}));
    EXPECT_FALSE(b);
    EXPECT_FALSE(d);
    EXPECT_FALSE(e);
    EXPECT_FALSE(firstOfC);
    // An assertion that ends the test, as the next check is of no use if the second logger has
    // gone.
    ASSERT_TRUE(second);
    EXPECT_EQ(o[2]->GetComponent<Logger>(), second.Get());

    std::vector<std::string> roots;
    // Collected as names to compare the order: the survivors keep theirs, and G, made during the
    // destruction, is at the end.
    for (SceneObject* r : eng.RootObjects()) roots.push_back(r->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"A", "C", "F", "G"}));
    // Removed components must leave no empty slots in the list.
    for (engine::Component* c : eng.AllComponents()) EXPECT_NE(c, nullptr);

    log.clear();
    eng.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"update:A", "update:F", "update:C", "update:G"}));
    // Made after the lists were closed up, and still found and destroyed in its turn.
    engine::SceneObject* h = engine::CreateObject("H");
    h->AddComponent<Logger>()->log = &log;
    // A gets one more update before it goes, so it is in the first of the next two frames and
    // missing from the second.
    engine::Destroy(o[0]);
    log.clear();
    eng.Frame(1.0f / 60);
    eng.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"update:A", "update:F", "update:C", "update:G",
                                             "update:H", "destroy:A", "update:F", "update:C",
                                             "update:G", "update:H"}));
}

TEST(SceneLoads, EveryBackgroundLoadFinishesInTheOrderAsked) {
    struct Case {
        const char* name;
        // Names in the order they are asked for, all before the first frame runs.
        std::vector<std::string> loads;
        // Keeps the first load from activating for framesHeld frames, then lets it go on.
        bool holdFirst;
        int framesHeld;
        std::vector<std::string> built;
    };
    const Case cases[] = {
        {"one load", {"A"}, false, 0, {"A"}},
        {"two loads in one frame", {"A", "B"}, false, 0, {"A", "B"}},
        {"a held first load holds the second", {"A", "B"}, true, 3, {"A", "B"}},
    };
    for (const Case& c : cases) {
        Engine eng;
        std::vector<std::string> built;
        for (const char* name : {"A", "B"}) {
            // The name is captured by value, since the loop variable is gone by the time the scene
            // is built. Each scene makes one object called InA or InB, by which the test can find
            // it.
            eng.RegisterScene(name, [name] { engine::CreateObject(std::string("In") + name); });
        }
        eng.OnSceneLoaded.Subscribe([&](const std::string& n) { built.push_back(n); });
        std::vector<std::shared_ptr<engine::SceneLoad>> handles;
        for (const std::string& n : c.loads) handles.push_back(eng.LoadSceneAsync(n));
        // Set before any frame runs, so the load has no chance to activate first.
        if (c.holdFirst) handles.front()->allowSceneActivation = false;
        for (int i = 0; i < c.framesHeld; ++i) eng.Frame(1.0f / 60);
        if (c.holdFirst) {
            EXPECT_TRUE(built.empty()) << c.name;
            // A load that is ready but not allowed to activate stands at 0.9; it reaches 1 when it
            // is done.
            EXPECT_FLOAT_EQ(handles.front()->progress, 0.9f) << c.name;
            // The later loads were not held themselves, yet they must wait for the one ahead of
            // them.
            for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_FALSE(handles[i]->isDone);
            handles.front()->allowSceneActivation = true;
        }
        // Runs one frame more than there are loads, for example three frames for A and B.
        for (std::size_t i = 0; i < c.loads.size() + 1; ++i) eng.Frame(1.0f / 60);
        EXPECT_EQ(built, c.built) << c.name;
        for (const auto& h : handles) {
            EXPECT_TRUE(h->isDone) << c.name << ": " << h->name;
            EXPECT_FLOAT_EQ(h->progress, 1.0f) << c.name << ": " << h->name;
        }
        // Each finished load becomes the active scene, so the last one asked for is active at the
        // end.
        EXPECT_EQ(eng.ActiveSceneName(), c.loads.back()) << c.name;
        EXPECT_NE(eng.Find("In" + c.loads.back()), nullptr) << c.name;
    }
}

}  // namespace
