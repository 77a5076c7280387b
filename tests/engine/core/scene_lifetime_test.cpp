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
        std::function<void(Family&)> act;
        bool childSurvives;
        bool otherSurvives;
    };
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
        Ref<SceneObject> child(f.child);
        Ref<Marker> childMarker(f.child->AddComponent<Marker>());
        Ref<SceneObject> other(f.other);
        Ref<SceneObject> parent(f.parent);
        c.act(f);
        eng.Frame(1.0f / 60);
        EXPECT_FALSE(parent) << c.name;
        EXPECT_EQ(bool(child), c.childSurvives) << c.name;
        EXPECT_EQ(bool(childMarker), c.childSurvives) << c.name;
        EXPECT_EQ(bool(other), c.otherSurvives) << c.name;
        if (child) {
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

TEST(SceneLoads, EveryBackgroundLoadFinishesInTheOrderAsked) {
    struct Case {
        const char* name;
        std::vector<std::string> loads;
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
            eng.RegisterScene(name, [name] { engine::CreateObject(std::string("In") + name); });
        }
        eng.OnSceneLoaded.Subscribe([&](const std::string& n) { built.push_back(n); });
        std::vector<std::shared_ptr<engine::SceneLoad>> handles;
        for (const std::string& n : c.loads) handles.push_back(eng.LoadSceneAsync(n));
        if (c.holdFirst) handles.front()->allowSceneActivation = false;
        for (int i = 0; i < c.framesHeld; ++i) eng.Frame(1.0f / 60);
        if (c.holdFirst) {
            EXPECT_TRUE(built.empty()) << c.name;
            EXPECT_FLOAT_EQ(handles.front()->progress, 0.9f) << c.name;
            for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_FALSE(handles[i]->isDone);
            handles.front()->allowSceneActivation = true;
        }
        for (std::size_t i = 0; i < c.loads.size() + 1; ++i) eng.Frame(1.0f / 60);
        EXPECT_EQ(built, c.built) << c.name;
        for (const auto& h : handles) {
            EXPECT_TRUE(h->isDone) << c.name << ": " << h->name;
            EXPECT_FLOAT_EQ(h->progress, 1.0f) << c.name << ": " << h->name;
        }
        EXPECT_EQ(eng.ActiveSceneName(), c.loads.back()) << c.name;
        EXPECT_NE(eng.Find("In" + c.loads.back()), nullptr) << c.name;
    }
}

}  // namespace
