/*
 * Runs an Animator through real engine frames and compares the resulting state, pose and events
 * with worked-out values. The fixture builds a hammer with a child called "Head", and
 * SwingController supplies the states, parameters and a clip whose tracks reach that child by
 * name. A test installs the controller, sets parameters, steps frames and then reads the state
 * name, the child's transform and tint, or the calls that the clip's events recorded in
 * SwingHandler. A new parameter value shows in the state name only after a frame has run, so
 * frames are stepped between setting and checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::Vec3;

// One step is 1/60 s, so 15 frames make 0.25 s and 30 frames make the whole 0.5 s clip.
constexpr float kFrame = 1.0f / 60;

// Receives the swing's events, as a hammer's handler would.
struct SwingHandler : engine::Component {
    std::vector<std::string> calls;
};

// Looks the handler up on the animator's own object, so a SwingHandler has to sit beside the
// Animator, as SetUp arranges.
void Record(engine::Animator& a, const char* what) {
    a.GetComponent<SwingHandler>()->calls.push_back(what);
}

// A 0.5 s swing: the hammer's head moves down and turns, with a strike event half-way and an
// end event at the clip's end. "Idle" holds still; "Pull" swings, clearing it goes back.
std::shared_ptr<AnimatorController> SwingController(bool loop = false) {
    auto swing = std::make_shared<AnimationClip>("Swing", 0, loop);
    swing->AddPositionKey("Head", 0, {0, 2, 0})
        .AddPositionKey("Head", 0.5f, {0, 0, 0})
        .AddRotationKey("Head", 0, 0)
        .AddRotationKey("Head", 0.5f, -90)
        .AddColorKey("Head", 0, engine::Color::White())
        .AddColorKey("Head", 0.5f, engine::Color::Red())
        .AddEvent(0.25f, "OnHit", [](engine::Animator& a) { Record(a, "hit"); })
        .AddEvent(0.5f, "OnComplete", [](engine::Animator& a) { Record(a, "end"); });
    auto c = std::make_shared<AnimatorController>();
    // Idle has no clip, and it is the state the animator is found in after its first frames.
    c->AddState("Idle", nullptr).AddState("Swing", swing).AddBool("Pull").AddTrigger("Push");
    c->AddTransition(
        {.from = "Idle", .to = "Swing", .conditions = {{"Pull", AnimatorCondition::If}}});
    c->AddTransition(
        {.from = "Swing", .to = "Idle", .conditions = {{"Pull", AnimatorCondition::IfNot}}});
    // An empty source name ties this transition to no single state: the trigger test takes it out
    // of Swing while "Pull" is still true.
    c->AddTransition(
        {.from = "", .to = "Idle", .conditions = {{"Push", AnimatorCondition::Trigger}}});
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hammer = engine::CreateObject("Hammer");
        head = engine::CreateObject("Head", hammer);
        headRenderer = head->AddComponent<engine::SpriteRenderer>();
        handler = hammer->AddComponent<SwingHandler>();
        animator = hammer->AddComponent<engine::Animator>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(kFrame);
    }
    int Count(const char* what) const {
        return static_cast<int>(std::count(handler->calls.begin(), handler->calls.end(), what));
    }

    // A member, so every test gets a fresh engine, and it exists before SetUp creates objects. The
    // raw pointers below are only for looking at those objects; the tests never delete them.
    engine::Engine eng;
    engine::SceneObject* hammer = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SpriteRenderer* headRenderer = nullptr;
    SwingHandler* handler = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsFireOncePerPlayOfTheClip) {
    animator->SetController(SwingController());
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetBool("Pull", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Swing");
    // 10 / 60 = 0.167 s, short of the strike at 0.25 s.
    Frames(10);  // 10 frames into the swing: before the strike
    EXPECT_EQ(Count("hit"), 0);
    Frames(120);  // long past the end: the state holds its last pose
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"hit", "end"}));
    EXPECT_EQ(animator->CurrentStateName(), "Swing");

    // Back to Idle and swing again: a second play, a second pair of events.
    animator->SetBool("Pull", false);
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetBool("Pull", true);
    // One second leaves room for the transition frame as well as the 0.5 s clip, so both events
    // are reached.
    Frames(60);
    EXPECT_EQ(Count("hit"), 2);
    EXPECT_EQ(Count("end"), 2);

    // Play() restarts the state that is playing.
    animator->Play("Swing");
    Frames(60);
    EXPECT_EQ(Count("hit"), 3);

    // Disabling and enabling the animator starts over at the default state.
    animator->SetEnabled(false);
    Frames(5);
    animator->SetEnabled(true);
    // "Pull" was never cleared, so the restart passes through the default state and is back in
    // Swing within these two frames.
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Swing") << "Pull is still true: Idle goes to Swing";
    Frames(60);
    EXPECT_EQ(Count("hit"), 4);
    EXPECT_EQ(Count("end"), 4);
}

TEST_F(AnimatorTest, TracksMoveTurnAndTintTheChild) {
    animator->SetController(SwingController());
    animator->SetBool("Pull", true);
    Frames(2);  // start step, then the transition into Swing at time 0
    ASSERT_EQ(animator->CurrentStateName(), "Swing");
    EXPECT_NEAR(head->GetTransform().LocalPosition().y, 2, 1e-5f);
    // Half of the 0.5 s clip: y is halfway from 2 to 0, the angle halfway from 0 to -90, and green
    // halfway from white's 1 to red's 0.
    Frames(15);  // 0.25 s into the clip
    EXPECT_NEAR(animator->StateTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(head->GetTransform().LocalPosition().y, 1, 1e-3f);
    EXPECT_NEAR(head->GetTransform().LocalRotation().AngleZDeg(), -45, 1e-2f);
    EXPECT_NEAR(headRenderer->color.g, 0.5f, 1e-3f);
    // 45 frames in all, 0.75 s: past the last keys, so the pose must stay at them instead of
    // running on.
    Frames(30);
    EXPECT_NEAR(head->GetTransform().LocalPosition().y, 0, 1e-5f);
    EXPECT_EQ(headRenderer->color, engine::Color::Red());
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEachCycle) {
    animator->SetController(SwingController(/*loop=*/true));
    animator->SetBool("Pull", true);
    Frames(2);
    // The count stops well clear of the next strike at 1.75 s and the next end at 2.0 s, so small
    // rounding in the summed frame times cannot change the totals.
    Frames(96);  // 1.6 s: strikes at 0.25, 0.75, 1.25; ends at 0.5, 1.0, 1.5
    EXPECT_EQ(Count("hit"), 3);
    EXPECT_EQ(Count("end"), 3);
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransitionAndGameTimeStopsTheClip) {
    animator->SetController(SwingController());
    animator->SetBool("Pull", true);
    Frames(5);
    animator->SetTrigger("Push");
    // A single frame takes a single transition. Idle can therefore be seen here, although "Pull"
    // sends the animator back to Swing one frame later.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Push"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Swing") << "Pull still holds";

    const float before = animator->StateTime();
    engine::Time::SetTimeScale(0);
    Frames(30);
    // Exact equality is meant: at scale 0 the state time must not move at all.
    EXPECT_EQ(animator->StateTime(), before) << "game-time animator waits at time scale 0";
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    Frames(30);
    // 30 unscaled frames add about 0.5 s, and the bound of 0.4 leaves some slack.
    EXPECT_GT(animator->StateTime(), before + 0.4f);
    // The scale was changed through a static call and not on this test's engine, so it is put
    // back.
    engine::Time::SetTimeScale(1);

    // Emptied first so that the count below covers just the two calls that follow; the same
    // missing name set twice must warn once.
    engine::LogSink::Clear();
    engine::LogSink::SetEcho(false);
    animator->SetBool("Missing", true);
    animator->SetBool("Missing", true);
    engine::LogSink::SetEcho(true);
    EXPECT_EQ(engine::LogSink::CountContaining("parameter 'Missing' does not exist",
                                               engine::LogLevel::Warning),
              1u);
}

}  // namespace
