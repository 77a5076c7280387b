// The built program started again on one save folder: a league joined in one run ends at the
// menu of a run after its end time, once, and the next run finds the new league running.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code;
    std::string out;
};

ProgramRun RunAt(const fs::path& folder, const std::string& now, const std::string& script) {
    const fs::path scriptFile = folder / "script.txt";
    std::ofstream(scriptFile, std::ios::trunc) << script;
    const std::string cmd = "cd /tmp && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            std::string(PLANKFALL_BINARY) + "' --headless --data-dir '" +
                            (folder / "data").string() + "' --scene MainMenu --now '" + now +
                            "' --script '" + scriptFile.string() + "' 2>&1";
    ProgramRun r{0, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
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
