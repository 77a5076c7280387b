/*
 * Schedules callbacks with ServiceDispatch and steps the engine to see when, in what order and on
 * which thread they run. After takes a delay in real time, while the queue from Queue accepts
 * posts from other threads; the engine's frames run both kinds on the main thread. Callbacks still
 * waiting when the engine is destroyed never run.
 */
#include "engine/services/service_dispatch.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"

namespace {

TEST(ServiceDispatch, AnswersComeAfterTheirRealTimeLatencyInOrderAndAlsoAtTimeScaleZero) {
    engine::Engine eng;
    engine::Time::SetTimeScale(0);
    std::vector<std::string> ran;
    auto& dispatch = engine::ServiceDispatch::Get();
    dispatch.After(0.3f, [&] { ran.push_back("late"); });
    dispatch.After(0.1f, [&] { ran.push_back("early"); });
    dispatch.After(0.1f, [&] { ran.push_back("early-second"); });
    // Even a delay of zero waits for the next frame, so the caller finishes before its answer
    // arrives.
    dispatch.After(0.0f, [&] { ran.push_back("next-frame"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call that schedules it";
    eng.Frame(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"next-frame"}));
    eng.RunFor(0.06f);  // 0.083 s
    EXPECT_EQ(ran.size(), 1u);
    // Passes 0.1 s, where two callbacks are due together; equal delays keep the order in which
    // they were scheduled.
    eng.RunFor(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"next-frame", "early", "early-second"}));
    eng.RunFor(0.2f);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(dispatch.PendingCount(), 0u);
}

TEST(ServiceDispatch, AnAnswerMayScheduleTheNextStepWhichWaitsForItsOwnLatency) {
    engine::Engine eng;
    int steps = 0;
    engine::ServiceDispatch::Get().After(0.1f, [&] {
        ++steps;
        // Its delay counts from the moment the outer callback runs, so the second step is due
        // after about 0.2 s, not at 0.12 s.
        engine::ServiceDispatch::Get().After(0.1f, [&] { ++steps; });
    });
    eng.RunFor(0.12f);
    EXPECT_EQ(steps, 1);
    eng.RunFor(0.1f);
    EXPECT_EQ(steps, 2);
}

TEST(ServiceDispatch, PostsFromAnotherThreadRunOnTheMainThreadInTheNextFrame) {
    engine::Engine eng;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    auto queue = engine::ServiceDispatch::Get().Queue();
    std::thread worker([&] {
        EXPECT_TRUE(queue->Post([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        }));
    });
    // After the join the post has surely been made, so a count still at 0 shows that posting only
    // queues the work.
    worker.join();
    EXPECT_EQ(runs, 0);
    eng.Frame(1.0f / 60);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(ServiceDispatch, AnswersArrivingAfterTheEngineIsGoneAreDropped) {
    // Declared outside the block so that this reference keeps the queue object alive after the
    // engine is gone.
    std::shared_ptr<engine::MainThreadQueue> queue;
    int runs = 0;
    {
        engine::Engine eng;
        queue = engine::ServiceDispatch::Get().Queue();
        engine::ServiceDispatch::Get().After(0.5f, [&] { ++runs; });
        EXPECT_TRUE(queue->Post([&] { ++runs; }));
    }
    // The closed queue reports the refusal through its result; the post made inside the block was
    // accepted but is dropped all the same.
    EXPECT_FALSE(queue->Post([&] { ++runs; }));
    engine::Engine next;
    // A new engine runs for twice the 0.5 s delay to show that waiting work does not pass from one
    // engine to the next.
    next.RunFor(1.0f);
    queue->Drain();
    EXPECT_EQ(runs, 0);
}

}  // namespace
