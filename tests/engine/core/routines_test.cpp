/*
 * Checks when coroutines, delayed calls and fixed steps run as an engine is stepped by hand, and
 * what event listeners hear when the listener list changes. The fixture makes one object with a
 * counting component before each of its tests. A test then starts loops or delayed calls on that
 * component, advances the engine by seconds or by single frames, and compares the counters with
 * the number of waits that fit into the time run. Setting the time scale to zero separates what
 * follows game time from what follows real time. The event tests at the end need no engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/core/time.hpp"

namespace {

using engine::Engine;

struct Counter : engine::Component {
    int gameTicks = 0, realTicks = 0, frames = 0, nestedDone = 0, delayed = 0;
    engine::Routine GameLoop() {
        for (;;) {
            // The wait comes before the count, so a tick stands for a finished wait: after 0.4 s
            // the counter is still 0.
            co_await engine::WaitForSeconds(0.5f);
            ++gameTicks;
        }
    }
    engine::Routine RealLoop() {
        for (;;) {
            co_await engine::WaitForSecondsRealtime(0.5f);
            ++realTicks;
        }
    }
    engine::Routine FrameLoop() {
        for (;;) {
            // Counts before it waits, so the pass that begins the loop is counted too.
            ++frames;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine Inner() {
        co_await engine::WaitForSeconds(0.1f);
        ++nestedDone;
    }
    // Leaves nestedDone at 3 when it has run through: one from each of the two Inner calls and one
    // of its own.
    engine::Routine Outer() {
        co_await Inner();
        co_await Inner();
        ++nestedDone;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        obj = engine::CreateObject("O");
        c = obj->AddComponent<Counter>();
    }
    void Run(float seconds) { eng.RunFor(seconds); }
    Engine eng;
    // Plain pointers to what SetUp made. They dangle once a destroyed object has been freed, so a
    // test that destroys obj must not use either one afterwards.
    engine::SceneObject* obj = nullptr;
    Counter* c = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
    c->StartCoroutine(c->GameLoop());
    c->StartCoroutine(c->RealLoop());
    // Waits end at 0.5 s and 1.0 s; the extra 0.01 s keeps the second one clear of rounding at the
    // edge.
    Run(1.01f);
    EXPECT_EQ(c->gameTicks, 2);
    EXPECT_EQ(c->realTicks, 2);
    engine::Time::SetTimeScale(0);
    // Real time goes from 1.01 s to 3.01 s, which ends four more waits of 0.5 s: 2 + 4 = 6. Game
    // time stays at 1.01 s.
    Run(2.0f);
    EXPECT_EQ(c->gameTicks, 2);
    EXPECT_EQ(c->realTicks, 6);
    engine::Time::SetTimeScale(1);
    // Game time goes on from 1.01 s to 1.51 s, just past the third tick due at 1.5 s, so the wait
    // that was frozen resumes instead of starting over.
    Run(0.5f);
    EXPECT_EQ(c->gameTicks, 3);
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectIsDeactivatedAndDoNotComeBack) {
    c->StartCoroutine(c->FrameLoop());
    eng.Frame(1.0f / 60);
    // Taken after a frame with the loop running, so any later pass, whether inactive or active
    // again, would make the count differ.
    const int before = c->frames;
    obj->SetActive(false);
    eng.RunFor(0.2f);
    obj->SetActive(true);
    eng.RunFor(0.2f);
    EXPECT_EQ(c->frames, before);
    EXPECT_EQ(eng.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    const auto a = c->StartCoroutine(c->FrameLoop());
    c->StartCoroutine(c->GameLoop());
    c->StopCoroutine(a);
    EXPECT_EQ(eng.RunningRoutineCount(), 1u);
    c->StopAllCoroutines();
    EXPECT_EQ(eng.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineResumesTheCallerWhenItEnds) {
    c->StartCoroutine(c->Outer());
    // The first Inner ends at about 0.1 s and the second is halfway through its wait.
    Run(0.15f);
    EXPECT_EQ(c->nestedDone, 1);
    // At about 0.25 s the second Inner has ended and Outer has gone on in the same stretch: 1 + 1
    // + 1 = 3.
    Run(0.1f);
    EXPECT_EQ(c->nestedDone, 3);
    EXPECT_EQ(eng.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingANestedRoutineMidwayFreesIt) {
    c->StartCoroutine(c->Outer());
    // Stops inside the first 0.1 s wait, so both Outer and the Inner it awaits are suspended when
    // the object goes.
    Run(0.05f);
    engine::Destroy(obj);  // the sanitizers check that both frames are freed
    eng.Frame(1.0f / 60);
    EXPECT_EQ(eng.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesOnceTheConditionHolds) {
    bool flag = false;
    int after = 0;
    struct Waiter : engine::Component {
        engine::Routine Wait(bool* flag, int* after) {
            // The lambda holds the pointer and not the value, so each check reads the flag as it
            // is at that moment.
            co_await engine::WaitUntil([flag] { return *flag; });
            ++*after;
        }
    };
    auto* w = obj->AddComponent<Waiter>();
    w->StartCoroutine(w->Wait(&flag, &after));
    Run(0.5f);
    EXPECT_EQ(after, 0);
    flag = true;
    eng.Frame(1.0f / 60);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, DelayedCallSurvivesDeactivationAndEndsAtDestruction) {
    c->Invoke([this] { ++c->delayed; }, 0.3f);
    obj->SetActive(false);
    Run(0.4f);
    EXPECT_EQ(c->delayed, 1);
    // Calls fall due at 0.1, 0.2 and 0.3 s within the 0.35 s run, on top of the single call
    // before: 1 + 3 = 4. The object is still inactive.
    c->InvokeRepeating([this] { ++c->delayed; }, 0.1f, 0.1f);
    Run(0.35f);
    EXPECT_EQ(c->delayed, 4);
    engine::Destroy(obj);
    Run(0.5f);  // must not touch the freed component
    EXPECT_EQ(eng.RootObjects().size(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunInGameTimeAndCanBeCancelled) {
    int hits = 0;
    const auto id = c->Invoke([&] { ++hits; }, 0.2f);
    // Both calls are due at the same moment; adding 10 here and 1 above lets the total tell which
    // of them ran.
    c->Invoke([&] { hits += 10; }, 0.2f);
    c->CancelInvoke(id);
    engine::Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(hits, 0);
    engine::Time::SetTimeScale(1);
    // Passes the 0.2 s delay only if the second spent at time scale zero did not count towards it.
    // A total of 11 would mean the cancelled call ran as well.
    Run(0.25f);
    EXPECT_EQ(hits, 10);
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(RoutineTest, FixedStepsFollowGameTime) {
    struct Stepper : engine::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* s = obj->AddComponent<Stepper>();
    eng.Frame(1.0f / 60);  // start step
    // Steps taken during the starting frame are subtracted, so the comparison covers the next
    // second alone.
    const int base = s->steps;
    Run(1.0f);
    // Fifty steps in a second is one every 0.02 s; the margin of one allows for a step that falls
    // on the edge of the run.
    EXPECT_NEAR(s->steps - base, 50, 1);
    engine::Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_NEAR(s->steps - base, 50, 1);
}

TEST(Events, AHandlerMayUnsubscribeItselfAndOthersWhileRaised) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    // Both ids are declared ahead of the lambda that captures them by reference, and are filled in
    // when Subscribe returns, before the first Raise reads them.
    engine::ListenerId second = 0;
    engine::ListenerId first = 0;
    first = ev.Subscribe([&](int) {
        calls.push_back("first");
        ev.Unsubscribe(first);
        ev.Unsubscribe(second);
    });
    second = ev.Subscribe([&](int) { calls.push_back("second"); });
    ev.Subscribe([&](int v) { calls.push_back("third" + std::to_string(v)); });
    // The first handler removes itself and the second while this raise is under way: the second is
    // skipped although its turn had not come, and the third is still reached.
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third1", "third2"}));
    engine::Event<> none;
    none.Raise();  // nothing subscribed: nothing happens
}

TEST(Events, ClearingASceneEventKeepsTheSceneWiredListeners) {
    engine::SceneEvent<> click;
    int wired = 0, runtime = 0;
    click.AddSceneListener([&] { ++wired; });
    click.AddListener([&] { ++runtime; });
    click.RemoveAllListeners();
    // Adds 10 where the removed listener added 1, so a total of 11 would show that the removed one
    // was still called.
    click.AddListener([&] { runtime += 10; });
    click.Invoke();
    EXPECT_EQ(wired, 1);
    EXPECT_EQ(runtime, 10);
}

}  // namespace
