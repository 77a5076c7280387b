/*
 * Builds one holder with three inactive children and steps the engine by hand, checking that the
 * children come on one per frame in list order and that the holder can then no longer be found.
 */
#include "game/ads/sdks_activator.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace {

TEST(SDKsActivator, SwitchesItsObjectsOnOneAFrameInOrderThenRemovesItself) {
    engine::Engine eng;
    engine::SceneObject* holder = nullptr;
    engine::SceneObject* objects[3] = {};
    {
        // The creation step waits for this scope to close, so the activator starts with its list
        // already filled.
        engine::ConstructionScope scope;
        holder = eng.CreateObject("SDKsActivator");
        auto* activator = holder->AddComponent<game::SDKsActivator>();
        for (int i = 0; i < 3; ++i) {
            objects[i] = eng.CreateObject("service" + std::to_string(i), holder);
            objects[i]->SetActive(false);
            activator->Objects.emplace_back(objects[i]);
        }
    }
    // The first at once, at the top of the scene, so that it can outlive the activator.
    EXPECT_TRUE(objects[0]->ActiveInHierarchy());
    EXPECT_EQ(objects[0]->Parent(), nullptr);
    EXPECT_FALSE(objects[1]->ActiveSelf());
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(objects[1]->ActiveInHierarchy());
    EXPECT_FALSE(objects[2]->ActiveSelf());
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(objects[2]->ActiveInHierarchy());
    // About six more frames, ample time for the holder to go while its former children stay
    // active.
    eng.RunFor(0.1f);
    EXPECT_EQ(eng.Find("SDKsActivator"), nullptr);
    for (engine::SceneObject* o : objects) EXPECT_TRUE(o->ActiveInHierarchy());
}

}  // namespace
