/*
 * Runs the countdown timer and its on-screen text through simulated frames and checks the values,
 * events, colours and sounds that come out. The fixture builds a timer whose two events feed
 * shared counters, and a presenter that reads that timer. Time moves only when a test runs frames
 * or seconds, so a check placed directly after a call sees what that call did at once. The later
 * tests join timer, presenter and sound, and the last one reads the timer of a loaded gameplay
 * scene.
 */
#include "game/flow/time_handler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/time_presenter.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/sound_manager_builder.hpp"
#include "tests/game/flow/flow_test_support.hpp"
#include "tests/game/menu/menu_test_support.hpp"

namespace {

using game::TimeHandler;

class TimeHandlerTest : public flow_test::FlowTest {
  protected:
    /// A stand-alone timer holding `limit` seconds as its scene value, past its start step.
    TimeHandler* MakeTimer(int limit) {
        TimeHandler* t = nullptr;
        {
            // The limit and both listeners are set before the scope closes, and the frame runs
            // only afterwards. By the time the timer is returned, startTime equals the limit.
            engine::ConstructionScope scope;
            t = engine::CreateObject("TimeHandler")->AddComponent<TimeHandler>();
            t->timer = limit;
            t->OnTimerValueChange.AddSceneListener([this] { ++ticks; });
            t->onTimerOver.AddSceneListener([this] { ++overs; });
        }
        Frame();
        return t;
    }
    /// A presenter of `t` with its text, as the gameplay scene makes them.
    game::TimePresenter* MakePresenter(TimeHandler* t) {
        engine::ConstructionScope scope;
        engine::SceneObject* o = engine::CreateObject("TimePresenter");
        auto* presenter = o->AddComponent<game::TimePresenter>();
        engine::SceneObject* textObject = engine::CreateObject("TimerText", o);
        textObject->AddComponent<engine::RectTransform>();
        presenter->timeHandler = t;
        presenter->TimerText = textObject->AddComponent<engine::Text>();
        return presenter;
    }
    // The listeners of every timer made by MakeTimer add to these same two counters, and MakeTimer
    // does not reset them.
    int ticks = 0;
    int overs = 0;
};

TEST_F(TimeHandlerTest, TheCountdownTicksAtOnceThenEverySecondAndStopsAtZero) {
    struct Case {
        int limit;
        float secondsAfterStart;
        int left;
        int ticks;
        int overs;
    };
    // The first tick comes with the start itself, so n whole seconds give n + 1 ticks: 60 after 10
    // seconds has ticked 11 times and stands at 49. A limit of 3 is used up after 2 seconds.
    const std::vector<Case> cases = {
        {1, 0, 0, 1, 1},  // a 1-second limit runs out at the first tick
        {60, 0, 59, 1, 0},   {60, 0.5f, 59, 1, 0}, {60, 1, 58, 2, 0},
        {60, 10, 49, 11, 0}, {3, 2, 0, 3, 1},      {3, 10, 0, 3, 1},  // stops, never below
    };
    for (const auto& c : cases) {
        ticks = overs = 0;
        TimeHandler* t = MakeTimer(c.limit);
        EXPECT_EQ(t->startTime, c.limit);
        t->StartTimmer();
        RunSeconds(c.secondsAfterStart);
        const std::string label =
            std::to_string(c.limit) + " s after " + std::to_string(c.secondsAfterStart);
        EXPECT_EQ(t->timer, c.left) << label;
        EXPECT_EQ(ticks, c.ticks) << label;
        EXPECT_EQ(overs, c.overs) << label;
        // The repeating call stays pending exactly as long as time-up has not been told.
        EXPECT_EQ(t->IsInvoking(), c.overs == 0) << label;
        // A timer that has not run out would go on ticking into the counters of the next case, so
        // it is destroyed and flushed before the next one is made.
        engine::Destroy(t->Owner());
        eng.FlushForTest();
    }
}

TEST_F(TimeHandlerTest, APauseCancelsEveryPendingTickAndAResumeTicksAtOnce) {
    TimeHandler* t = MakeTimer(100);
    t->StartTimmer();
    t->StartTimmer();  // started twice without a pause: two ticks a second
    // Both starts tick at once, 100 to 98, and the two repeats then take 2 more in the next
    // second, giving 96.
    EXPECT_EQ(t->timer, 98);
    RunSeconds(1);
    EXPECT_EQ(t->timer, 96);
    t->PauseTimer();
    RunSeconds(5);
    EXPECT_EQ(t->timer, 96);
    EXPECT_FALSE(t->IsInvoking());
    t->ResumeTimer();
    // One resume brings back a single repeat: 96 to 95 at once, then 93 after two seconds. Had
    // both earlier repeats survived the pause, the value would be lower.
    EXPECT_EQ(t->timer, 95);
    RunSeconds(2);
    EXPECT_EQ(t->timer, 93);
}

TEST_F(TimeHandlerTest, TicksStopWhileGameTimeIsFrozen) {
    TimeHandler* t = MakeTimer(30);
    t->StartTimmer();
    engine::Time::SetTimeScale(0);
    RunSeconds(5);
    EXPECT_EQ(t->timer, 29);
    // The pending tick outlives the freeze: without a new start, one second of running time takes
    // 29 to 28.
    engine::Time::SetTimeScale(1);
    RunSeconds(1);
    EXPECT_EQ(t->timer, 28);
}

TEST_F(TimeHandlerTest, ATopUpAfterTimeUpContinuesAndCountsInTheTimeSpent) {
    TimeHandler* t = MakeTimer(60);
    t->StartTimmer();
    RunSeconds(59);
    EXPECT_EQ(t->timer, 0);
    EXPECT_EQ(overs, 1);
    RunSeconds(3);
    EXPECT_EQ(overs, 1) << "time-up is told once";

    t->AddTime(30);
    EXPECT_EQ(t->timer, 30);
    // The top-up raises startTime along with the time left, 60 + 30, because the time spent is the
    // difference between the two.
    EXPECT_EQ(t->startTime, 90);
    EXPECT_EQ(engine::LogSink::CountOf("time before0"), 1u);
    EXPECT_EQ(engine::LogSink::CountOf("time after30"), 1u);
    RunSeconds(2);
    EXPECT_EQ(t->timer, 30) << "a top-up does not start the timer";

    t->StartTimmer();
    EXPECT_EQ(t->timer, 29);
    RunSeconds(19);
    EXPECT_EQ(t->timer, 10);
    t->PauseTimer();
    // 90 in total less 10 left is 80 seconds, across both runs of the timer.
    EXPECT_EQ(t->GetSpendTime(), "01:20");
    EXPECT_EQ(t->GetTimerValue(), 10.0f);
}

TEST_F(TimeHandlerTest, TimeTextsHaveTwoDigitMinutesAndSeconds) {
    struct Case {
        int start;
        int left;
        std::string spent;
    };
    // The text is made from start less left: 100 - 41 gives 59 seconds. Minutes may grow past two
    // digits, and a negative difference keeps its sign in front of the padded seconds.
    const std::vector<Case> cases = {
        {65, 0, "01:05"},    {70, 70, "00:00"},  {100, 41, "00:59"},
        {6000, 0, "100:00"}, {10, 15, "00:-05"},  // more left than at the start: only a debug
                                                  // change does that
    };
    for (const auto& c : cases) {
        TimeHandler t;
        t.startTime = c.start;
        t.timer = c.left;
        EXPECT_EQ(t.GetSpendTime(), c.spent) << c.start << " " << c.left;
    }
}

TEST_F(TimeHandlerTest, ThePresenterShowsMinutesAndSecondsLeft) {
    TimeHandler* t = MakeTimer(61);
    game::TimePresenter* presenter = MakePresenter(t);
    engine::Text* text = presenter->TimerText.Get();
    struct Case {
        int timer;
        std::string text;
    };
    // 125 splits into 2 minutes and 5 seconds, while a value below zero is shown as zero.
    const std::vector<Case> cases = {
        {60, "01:00"}, {0, "00:00"}, {59, "00:59"}, {125, "02:05"}, {-3, "00:00"},
    };
    for (const auto& c : cases) {
        t->timer = c.timer;
        presenter->UpdateTimerText();
        EXPECT_EQ(text->text, c.text) << c.timer;
    }
    // Without its text the presenter does nothing.
    engine::Destroy(text->Owner());
    eng.FlushForTest();
    presenter->UpdateTimerText();
}

TEST_F(TimeHandlerTest, TheLastTenSecondsTurnRedPulseAndTickOncePerSecond) {
    menu_test::MixerScope audio;
    game::CreateSoundManager(eng, &menu_test::GameClips());
    TimeHandler* t = MakeTimer(14);
    game::TimePresenter* presenter = MakePresenter(t);
    engine::Text* text = presenter->TimerText.Get();
    // White is the normal look here; the check after the top-up that green is back at 1.0 relies
    // on it.
    text->color = {1, 1, 1, 1};
    // Wired as the gameplay scene wires its timer.
    t->OnTimerValueChange.AddSceneListener([presenter] { presenter->UpdateTimerText(); });
    // This hides the fixture's counter of the same name. It returns a running total of clip
    // starts, so the loop below subtracts to get the share of one value.
    auto ticks = [&] { return menu_test::Starts(audio.mixer, "Gameplay/CountdownTick", "Sfxs"); };
    auto isRed = [&] { return text->color.r > 0.9f && text->color.g < 0.6f && text->color.b < 0.6f; };

    t->StartTimmer();  // 13 left
    // Frame by frame, for each value the digits show: whether they were red and pulsed while it
    // showed, and the ticks heard from the moment it appeared.
    struct Shown {
        // Red starts true and is lost by a single frame that is not red, whereas one enlarged
        // frame is enough for pulsed.
        bool red = true;
        bool pulsed = false;
        int ticks = 0;
    };
    std::map<int, Shown> shown;
    int last = t->timer, heard = 0;
    shown[last].ticks = ticks();
    // The frames must outlast the 13 ticks from 13 down to 0, which the check of the timer after
    // the loop confirms.
    for (int f = 0; f < 15 * 60; ++f) {
        Shown& now = shown[t->timer];
        if (t->timer != last) {
            // The total was last read before the frame that changed the value, so a sound started
            // in that frame counts for the new value. Sounds in its later frames show up only in
            // the overall total of 10.
            now.ticks = ticks() - heard;
            last = t->timer;
        }
        heard = ticks();
        now.red = now.red && isRed();
        const float scale = text->GetTransform().LocalScale().x;
        now.pulsed = now.pulsed || scale > 1.05f;
        // The pulse stays small enough for the digits to stay inside the timer's art.
        EXPECT_LE(scale, presenter->pulseScale + 1e-3f) << t->timer;
        Frame();
    }
    ASSERT_EQ(t->timer, 0);
    ASSERT_EQ(shown.size(), 14u);
    for (const auto& [left, s] : shown) {
        // Zero stays red but neither pulses nor ticks, so it is left out of the counting range.
        // The 14 values are 13 down to 0.
        const bool counting = left <= 10 && left > 0;
        EXPECT_EQ(s.red, left <= 10) << left;
        EXPECT_EQ(s.pulsed, counting) << left;
        EXPECT_EQ(s.ticks, counting ? 1 : 0) << left;
    }
    // One tick for each of 10, 9, ... 1; none at 00:00.
    EXPECT_EQ(ticks(), 10);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_TRUE(isRed());

    // Bought time: the normal look comes back at the purchase, before the timer runs again,
    // and the ticks stop.
    t->AddTime(30);
    // No frame runs between the top-up and these checks, so text and colour must already be right
    // when AddTime returns.
    EXPECT_EQ(text->text, "00:30");
    EXPECT_FALSE(isRed());
    EXPECT_FALSE(presenter->IsWarning());
    t->StartTimmer();
    EXPECT_EQ(text->text, "00:29");
    EXPECT_FALSE(isRed());
    EXPECT_EQ(text->color.g, 1.0f);
    RunSeconds(2);
    // The scale must be back at exactly 1, with nothing left over from the last pulse.
    EXPECT_EQ(text->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(ticks(), 10);
    EXPECT_FALSE(presenter->IsWarning());
}

TEST_F(TimeHandlerTest, TheMainGameTimerTakesItsTimeFromTheLevelManager) {
    LoadGameplay(flow_test::MakeLevels({{60, 80}}));
    Frame();
    auto* t = eng.FindObjectOfType<TimeHandler>();
    ASSERT_NE(t, nullptr);
    // The level is made with 60 and 80, and the timer comes out at 70, midway between them. It
    // equals startTime, so no tick has been taken yet.
    EXPECT_EQ(t->timer, 70);
    EXPECT_EQ(t->startTime, 70);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
