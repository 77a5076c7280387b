/*
 * Checks three ways of keeping one current object of a type: a registry looked up or made on
 * demand, a keeper that outlives scene loads, and a holder that the newest object takes over. Each
 * test builds its own engine first, because the objects it creates live there, and then compares
 * the pointers that the lookups return.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/singleton_internal.hpp"
#include "game/flow/singleton_persistent.hpp"

namespace {

using game::ReferenceManager;

class Keeper : public game::SingletonPersistent<Keeper> {};
class Latest : public game::SingletonInternal<Latest> {
  public:
    // Reads the inherited holder, which gives the test a plain pointer to compare.
    static Latest* Current() { return instance.Get(); }
};

TEST(SingletonLocal, InstanceInASceneWithoutARegistryMakesAnEmptyOne) {
    engine::Engine eng;
    ReferenceManager* registry = ReferenceManager::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->Owner()->Name(), "ReferenceManager");
    // A registry made on demand has nothing wired to it, so each getter must answer null.
    EXPECT_EQ(registry->Camera(), nullptr);
    EXPECT_EQ(registry->GameController(), nullptr);
    EXPECT_EQ(registry->LevelManager(), nullptr);
    EXPECT_EQ(registry->UiManager(), nullptr);
    EXPECT_EQ(registry->TimeHandler(), nullptr);
    EXPECT_EQ(registry->GameConfigSheet(), nullptr);
    EXPECT_EQ(registry->LevelCompleteTrigger(), nullptr);
    EXPECT_EQ(registry->CompleteChest(), nullptr);
    EXPECT_EQ(registry->levelReferencesSetter(), nullptr);
    EXPECT_EQ(ReferenceManager::Instance(), registry);
    EXPECT_EQ(eng.FindObjectsOfType<ReferenceManager>().size(), 1u);
}

TEST(SingletonLocal, ASecondObjectStaysAliveButUnregistered) {
    engine::Engine eng;
    auto* first = engine::CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
    auto* second = engine::CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
    // A frame gives a pending destruction time to happen, so a duplicate that removed itself would
    // show below.
    eng.Frame(1.0f / 60);
    EXPECT_EQ(ReferenceManager::Instance(), first);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_FALSE(second->Owner()->IsDestroyPending());
}

TEST(SingletonLocal, AfterTheRegistryIsDestroyedTheNextLookupFindsAnother) {
    engine::Engine eng;
    auto* first = engine::CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
    EXPECT_EQ(ReferenceManager::Instance(), first);
    // An object that never registered is found by the lookup once the first has gone.
    engine::SceneObject* other = engine::CreateObject("Other");
    // Switched off before the component is added, which keeps it from registering while the first
    // one holds the place.
    other->SetActive(false);
    auto* second = other->AddComponent<ReferenceManager>();
    engine::Destroy(first->Owner());
    // Completes the destruction now, before the second object is switched on and looked up.
    eng.FlushForTest();
    other->SetActive(true);
    EXPECT_EQ(ReferenceManager::Instance(), second);
}

TEST(SingletonPersistent, TheFirstSurvivesSceneLoadsAndADuplicateDestroysItself) {
    engine::Engine eng;
    eng.RegisterScene("WithKeeper", [] {
        engine::CreateObject("Keeper")->AddComponent<Keeper>();
        engine::CreateObject("Plain");
    });
    ASSERT_TRUE(eng.LoadSceneNow("WithKeeper"));
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    const engine::Ref<Keeper> firstRef(first);

    // Loading the scene again builds a second Keeper: it destroys its own object.
    ASSERT_TRUE(eng.LoadSceneNow("WithKeeper"));
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(eng.FindObjectsOfType<Keeper>().size(), 1u);
    // The scene's ordinary object is there after the reload; only the extra Keeper was removed.
    EXPECT_NE(eng.Find("Plain"), nullptr);
}

TEST(SingletonInternal, EveryNewObjectTakesOver) {
    engine::Engine eng;
    auto* a = engine::CreateObject("Latest")->AddComponent<Latest>();
    EXPECT_EQ(Latest::Current(), a);
    // The test leaves the first object alive, yet the holder moves on, unlike the persistent kind
    // above.
    auto* b = engine::CreateObject("Latest")->AddComponent<Latest>();
    EXPECT_EQ(Latest::Current(), b);
}

}  // namespace
