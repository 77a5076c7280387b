/*
 * Checks which engine counts as current when several are alive and end in either order. The newest
 * live engine must be current, and none once the last has gone. While an older engine shuts down
 * it must be current itself, so that its components' OnDestroy reaches their own engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"

namespace {

using engine::Component;
using engine::Engine;

/// Notes which engine was current while it was destroyed.
struct CurrentAtDestroy : Component {
    // Points at a variable in the test, because the component is gone by the time the result is
    // read.
    Engine** seen = nullptr;
    void OnDestroy() override { *seen = &Engine::Current(); }
};

TEST(EngineStack, TheNewestLiveEngineIsCurrentWhateverOrderEnginesEndIn) {
    struct Case {
        const char* name;
        bool firstEndsFirst;
    };
    for (const Case c : {Case{"newest ends first", false}, Case{"oldest ends first", true}}) {
        SCOPED_TRACE(c.name);
        auto first = std::make_unique<Engine>();
        auto second = std::make_unique<Engine>();
        ASSERT_EQ(&Engine::Current(), second.get());
        Engine* survivor = c.firstEndsFirst ? second.get() : first.get();
        (c.firstEndsFirst ? first : second).reset();
        ASSERT_TRUE(Engine::HasCurrent());
        EXPECT_EQ(&Engine::Current(), survivor);
        (c.firstEndsFirst ? second : first).reset();
        EXPECT_FALSE(Engine::HasCurrent()) << "a freed engine is still current";
    }
}

TEST(EngineStack, AnOlderEngineShutsDownAsTheCurrentOne) {
    Engine* seen = nullptr;
    auto older = std::make_unique<Engine>();
    older->CreateObject("watcher")->AddComponent<CurrentAtDestroy>()->seen = &seen;
    Engine newer;
    // Taken before the reset, after which the pointer would be null.
    Engine* const olderAddress = older.get();
    older.reset();
    EXPECT_EQ(seen, olderAddress) << "its components were destroyed while another engine was current";
    EXPECT_EQ(&Engine::Current(), &newer);
}

}  // namespace
