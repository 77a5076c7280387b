/*
 * Checks the settable device clock: reading and writing its one text form, running on after being
 * set, and moving by a number of seconds. The clock is shared by the whole process and not owned
 * by an engine, so the fixture resets it after each test, together with the time zone that the
 * text form depends on. Without a backend it runs on with real time, so those tests allow for a
 * little drift. With the headless backend it moves by frames alone and can be compared exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/device/device_clock.hpp"

namespace {

using engine::DeviceClock;

/// Runs the test in UTC, where 1969-12-31 23:59:59 is the time_t -1, and puts the zone and the
/// clock back afterwards.
class DeviceClockTest : public testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer. Staying empty
        // records that TZ was not set at all, so TearDown removes it instead of setting it to
        // empty text.
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (m_oldTz) ::setenv("TZ", m_oldTz->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        DeviceClock::Reset();
    }

  private:
    std::optional<std::string> m_oldTz;
};

// Signed: negative when b is earlier than a, as it is after the clock is moved back.
double SecondsBetween(DeviceClock::TimePoint a, DeviceClock::TimePoint b) {
    return std::chrono::duration<double>(b - a).count();
}

TEST_F(DeviceClockTest, ParseTakesExactlyTheOneFormAndTimesTheClockCanHold) {
    struct Case {
        const char* text;
        const char* why;  // nullptr: accepted, and formats back to the same text
    };
    // The accepted extremes fit a signed 64-bit count of nanoseconds from 1970, which ends on
    // 2262-04-11; the day after is refused. The last second of 1969 is the time_t -1, the value
    // mktime also returns for failure, yet it must parse. The form with a plus sign has the same
    // 19 characters as a good one, so its length alone does not give it away.
    const Case cases[] = {
        {"2024-01-01 00:00:00", nullptr},
        {"2024-02-29 23:59:59", nullptr},
        {"1969-12-31 23:59:59", nullptr},
        {"1970-01-01 00:00:00", nullptr},
        {"1678-01-01 00:00:00", nullptr},
        {"2262-04-10 12:00:00", nullptr},
        {"2024-1-1 0:0:0", "not of the form"},
        {"2024-01-0100:00:00", "not of the form"},
        {"2024-01-01  00:00:00", "not of the form"},
        {"2024-01-01T00:00:00", "not of the form"},
        {"2024-01-01 00:00:00 ", "not of the form"},
        {"+2024-01-01 00:00:0", "not of the form"},
        {"", "not of the form"},
        {"2024-13-01 00:00:00", "month 13"},
        {"2023-02-29 00:00:00", "day 29"},
        {"2024-04-31 00:00:00", "day 31"},
        {"2024-01-01 24:00:00", "time of day"},
        {"2024-01-01 23:59:60", "time of day"},
        {"9999-12-31 23:59:59", "outside the times the clock can hold"},
        {"1600-01-01 00:00:00", "outside the times the clock can hold"},
        {"2262-04-12 00:00:00", "outside the times the clock can hold"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto t = DeviceClock::Parse(c.text, &why);
        if (!c.why) {
            // Ends the test on failure, because the next line dereferences the result.
            ASSERT_TRUE(t) << c.text << ": " << why;
            EXPECT_EQ(DeviceClock::Format(*t), c.text);
        } else {
            EXPECT_FALSE(t) << c.text;
            // Looks for a part of the message only, so its wording may change around that part.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
        }
    }
}

TEST_F(DeviceClockTest, TheClockSetFarFromTodayRunsOnWithoutWrapping) {
    for (const char* text : {"1700-06-01 12:00:00", "2262-04-01 00:00:00", "1969-12-31 23:58:00"}) {
        DeviceClock::Set(*DeviceClock::Parse(text));
        // The first 16 characters reach to the minutes. Each time starts on a full minute, so the
        // seconds may run on without changing what is compared.
        EXPECT_EQ(DeviceClock::Format(DeviceClock::Now()).substr(0, 16),
                  std::string(text).substr(0, 16));
    }
}

TEST_F(DeviceClockTest, AdvanceMovesExactlyOrRefusesAndLeavesTheClock) {
    struct Case {
        double seconds;
        bool moves;
    };
    // The 0.5 s step would be lost by a clock that moved in whole seconds. 1e12 seconds is about
    // 31,700 years, beyond the range either way, and infinity and NaN stand for no length of time
    // at all.
    const Case cases[] = {
        {86400, true},
        {-86400 * 365.0, true},
        {0.5, true},
        {1e12, false},
        {-1e12, false},
        {1e300, false},
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        // Each case starts from the same time, so an earlier move does not bring a later one
        // nearer to the limits.
        DeviceClock::Set(*DeviceClock::Parse("2026-01-01 00:00:00"));
        const auto before = DeviceClock::Now();
        std::string why;
        EXPECT_EQ(DeviceClock::Advance(c.seconds, &why), c.moves) << c.seconds;
        const double moved = SecondsBetween(before, DeviceClock::Now());
        // A refused move must leave the clock where it was, apart from the real time that passes.
        // The margin of 0.25 is half the smallest step, so a step of 0.5 that did nothing would
        // still fail.
        const double want = c.moves ? c.seconds : 0.0;
        // Real time runs on meanwhile; a test step takes far less than this.
        EXPECT_NEAR(moved, want, 0.25) << c.seconds;
        if (!c.moves) {
            EXPECT_NE(why, "") << c.seconds;
        }
    }
}

}  // namespace

namespace {

// Headless, a set clock runs on with the frames, not with the wall clock: a claim a test makes
// lands at the same second however long the loaded machine took to get there.
TEST_F(DeviceClockTest, HeadlessTheSetClockRunsOnWithTheFramesOnly) {
    engine::Engine eng;
    // Made before the clock is set and declared after the engine it refers to, so it is destroyed
    // first.
    engine::HeadlessBackend backend(eng);
    const auto start = *DeviceClock::Parse("2026-03-10 23:59:59");
    DeviceClock::Set(start);
    // Long enough to show up if real time still drove the clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(DeviceClock::Now(), start) << "no frame ran, so no time passed";
    // Sixty frames of 1/60 s make one second, which takes the clock from 23:59:59 over midnight
    // into the next day.
    for (int i = 0; i < 60; ++i) backend.StepFrame();
    EXPECT_NEAR(SecondsBetween(start, DeviceClock::Now()), 1.0, 1e-3);
    EXPECT_EQ(DeviceClock::Format(DeviceClock::Now()), "2026-03-11 00:00:00");
    // Moving the clock still moves it, from where the frames had taken it.
    ASSERT_TRUE(DeviceClock::Advance(-3600));
    // An hour back from midnight, with the second gained by the frames kept; counted from the time
    // first set it would be 22:59:59.
    EXPECT_EQ(DeviceClock::Format(DeviceClock::Now()), "2026-03-10 23:00:00");
}

}  // namespace
