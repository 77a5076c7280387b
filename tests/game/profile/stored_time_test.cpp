// Stored dates of the live features: one fixed form, and a damaged entry is absent with one warning.

#include <gtest/gtest.h>

#include "engine/core/local_time.hpp"
#include "engine/core/log.hpp"
#include "game/profile/extended_prefs.hpp"
#include "game/profile/stored_time.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace {

using game::ExtendedPrefs;

// Each test begins on an empty built-in store, so a key the test has not written itself counts as
// absent.
class StoredTimeTest : public profile_test::CleanPrefs {
  protected:
    // Copies the text of every warning the sink holds at that moment, so a count is per step only
    // if the sink was cleared before it.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& line : engine::LogSink::Lines()) {
            if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
        }
        return out;
    }
};

TEST_F(StoredTimeTest, RoundTripsInTheFixedForm) {
    // 02:30 on this date is skipped by the spring clock change in Central European Time, so the
    // round trip also shows that no zone rule shifts the value.
    const auto t = *engine::ParseLocalTime("2026-03-29 02:30:00");
    game::SaveStoredTime("LastTimeClaim", t);
    EXPECT_EQ(ExtendedPrefs::GetString("LastTimeClaim"), "2026-03-29 02:30:00");
    EXPECT_EQ(game::LoadStoredTime("LastTimeClaim"), t);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(StoredTimeTest, AbsentIsSilentAndUnreadableWarnsOnceNamingTheKey) {
    EXPECT_FALSE(game::LoadStoredTime("raceEndTime").has_value());
    EXPECT_TRUE(Warnings().empty());

    // A date in another form, no date at all, and the right form with a day that February does not
    // have.
    for (const char* stored : {"12/24/2026 7:05:00 PM", "garbage", "2026-02-30 10:00:00"}) {
        engine::LogSink::Clear();
        ExtendedPrefs::SetString("raceEndTime", stored);
        EXPECT_FALSE(game::LoadStoredTime("raceEndTime").has_value()) << stored;
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << stored;
        EXPECT_NE(warnings[0].find("raceEndTime"), std::string::npos) << warnings[0];
        // The damaged entry stays for the caller to replace.
        EXPECT_EQ(ExtendedPrefs::GetString("raceEndTime"), stored);
    }
}

}  // namespace
