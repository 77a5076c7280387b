#include <gtest/gtest.h>

#include <memory>

#include "engine/core/event.hpp"

namespace {

// The soak reads the count of live subscriptions to find listeners that outlive what they listen
// for, so every way a subscription ends must take it off: unsubscribing (also from inside a
// raise, twice, or with a stale id), clearing, and the event itself going away with listeners.
TEST(LiveListenerCount, EveryWayASubscriptionEndsTakesItOff) {
    const std::int64_t start = engine::LiveListenerCount();
    {
        auto event = std::make_unique<engine::Event<int>>();
        const engine::ListenerId a = event->Subscribe([](int) {});
        engine::ListenerId b = 0;
        b = event->Subscribe([&](int) { event->Unsubscribe(b); });
        event->Subscribe([](int) {});
        EXPECT_EQ(engine::LiveListenerCount(), start + 3);

        event->Raise(1);  // b takes itself off during the raise
        EXPECT_EQ(engine::LiveListenerCount(), start + 2);
        event->Unsubscribe(b);
        event->Unsubscribe(12345);
        EXPECT_EQ(engine::LiveListenerCount(), start + 2);
        event->Unsubscribe(a);
        EXPECT_EQ(engine::LiveListenerCount(), start + 1);

        engine::SceneEvent<> click;
        click.AddSceneListener([] {});
        click.AddListener([] {});
        EXPECT_EQ(engine::LiveListenerCount(), start + 3);
        click.RemoveAllListeners();
        EXPECT_EQ(engine::LiveListenerCount(), start + 2) << "the scene-wired one stays";
        event.reset();  // one live subscriber left in it
        EXPECT_EQ(engine::LiveListenerCount(), start + 1);
    }
    EXPECT_EQ(engine::LiveListenerCount(), start) << "the scene event went with its listener";

    engine::Event<> cleared;
    cleared.Subscribe([] {});
    cleared.Subscribe([&] { cleared.Clear(); });
    cleared.Raise();
    EXPECT_EQ(engine::LiveListenerCount(), start);
}

}  // namespace
