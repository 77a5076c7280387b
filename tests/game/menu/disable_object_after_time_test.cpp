// DisableObjectAfterTime: its object goes away a fixed time of game time after each showing.

#include "game/menu/disable_object_after_time.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"

namespace {

// Holds one object with a time of 1.5 seconds. The tests look shortly before and shortly after
// that limit, at 1.4 and 1.6 seconds for instance.
class DisableAfterTime : public testing::Test {
  protected:
    DisableAfterTime() {
        engine::ConstructionScope scope;
        hint = engine::CreateObject("hint");
        hint->AddComponent<game::DisableObjectAfterTime>()->TimeToDisable = 1.5f;
    }
    ~DisableAfterTime() override {
        eng.Shutdown();
        // The time scale is not part of this engine object, so a test that stops time has to have
        // it put back for the next one.
        engine::Time::SetTimeScale(1);
    }
    void Seconds(float s) { eng.RunFor(s); }

    engine::Engine eng;
    engine::SceneObject* hint = nullptr;
};

TEST_F(DisableAfterTime, EachShowingLastsItsTimeFromThatShowing) {
    Seconds(1.4f);
    EXPECT_TRUE(hint->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(hint->ActiveSelf());
    hint->SetActive(true);
    Seconds(1.4f);
    EXPECT_TRUE(hint->ActiveSelf()) << "a new showing gets the whole time again";
    Seconds(0.2f);
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(DisableAfterTime, HiddenEarlyAndShownAgainItStillGetsItsWholeTime) {
    Seconds(1.0f);
    hint->SetActive(false);
    hint->SetActive(true);
    // The second showing is now 1.0 second old and 2.0 have passed since the first. A timer left
    // over from the first would have fired at 1.5 and hidden the object already.
    Seconds(1.0f);
    EXPECT_TRUE(hint->ActiveSelf()) << "the first showing's timer must not cut the second short";
    Seconds(0.6f);
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(DisableAfterTime, TheTimeIsGameTime) {
    engine::Time::SetTimeScale(0);
    // With a scale of zero these 3 seconds add no game time, so the full 1.5 seconds are still to
    // run afterwards.
    Seconds(3);
    EXPECT_TRUE(hint->ActiveSelf());
    engine::Time::SetTimeScale(1);
    Seconds(1.6f);
    EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
