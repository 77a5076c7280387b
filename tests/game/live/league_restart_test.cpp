// The built program started again on one save folder: a league joined in one run ends at the
// menu of a run after its end time, once, and the next run finds the new league running.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/game/live/menu_restart_support.hpp"

namespace {

using live_test::ProgramRun;

ProgramRun RunAt(const std::filesystem::path& folder, const std::string& now,
                 const std::string& script) {
    return live_test::RunMenuAt(folder / "data", folder / "script.txt", now, script);
}

TEST(LeagueRestart, ALeagueOverWhileTheGameWasClosedEndsOnceAtTheNextStart) {
    prefs_test::TempFolder folder;
    const ProgramRun join = RunAt(folder.Path(), "2026-12-24 10:00:00",
                                  "pref int NormalLevelNumber 8\n"
                                  "frames 40\n"
                                  "click trophyLeagueBtn\n"
                                  "click joinLeaguePanel/joinBtn\n"
                                  "expect pref:IsLeagueStarted 1\n"
                                  "frames 5\n");
    ASSERT_EQ(join.code, 0) << join.out;

    // Still running a day later: the standings come back closed, the clock goes on.
    const ProgramRun later = RunAt(folder.Path(), "2026-12-25 10:00:00",
                                   "frames 40\n"
                                   "expect active:TrophyLeague/leaguePanel false\n"
                                   "expect pref:IsLeagueStarted 1\n"
                                   "expect pref:isLeagueResultAvailable 0\n");
    ASSERT_EQ(later.code, 0) << later.out;

    // Past the two days: the end runs as the league comes up, the result 2 s later.
    const ProgramRun over = RunAt(folder.Path(), "2026-12-26 10:05:00",
                                  "frames 5\n"
                                  "expect active:TrophyLeague/leaguePanel true\n"
                                  "expect text:leaguePanel/timerText \"League Over!\"\n"
                                  "expect pref:IsLeagueStarted 0\n"
                                  "expect pref:isLeagueResultAvailable 1\n"
                                  "expect pref:LeagueStartTime null\n"
                                  "expect active:TrophyLeague/leagueFailPanel false\n"
                                  "wait 2.2\n"
                                  "expect active:TrophyLeague/leagueFailPanel true\n"
                                  "click leagueFailPanel/closeBtn\n"
                                  "wait 1.5\n"
                                  "expect pref:IsLeagueStarted 1\n");
    ASSERT_EQ(over.code, 0) << over.out;

    // The new league started at the third run's clock; no second result comes up.
    const ProgramRun next = RunAt(folder.Path(), "2026-12-26 11:00:00",
                                  "frames 5\n"
                                  "wait 2.5\n"
                                  "expect active:TrophyLeague/leagueFailPanel false\n"
                                  "expect active:TrophyLeague/leaguePanel false\n"
                                  "expect pref:IsLeagueStarted 1\n"
                                  "expect pref:isLeagueResultAvailable 0\n");
    EXPECT_EQ(next.code, 0) << next.out;
}

}  // namespace
