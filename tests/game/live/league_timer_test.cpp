// The league's countdown in the real program, read every frame from the join on: each second
// is shown for a second, one after another, none skipped, under the frame-driven device clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/support/program_run.hpp"

namespace {

constexpr int kFrames = 5 * 60;

/// "dd:hh:mm:ss" as seconds; -1 for anything else.
long long Seconds(const std::string& shown) {
    int d = 0, h = 0, m = 0, s = 0;
    char tail = 0;
    if (std::sscanf(shown.c_str(), "\"%d:%d:%d:%d\"%c", &d, &h, &m, &s, &tail) != 4) return -1;
    return ((d * 24LL + h) * 60 + m) * 60 + s;
}

TEST(LeagueTimer, CountsDownOneSecondAtATimeFromTheJoin) {
    prefs_test::TempFolder folder;
    std::string script =
        "pref int NormalLevelNumber 8\n"
        "frames 40\n"
        "click trophyLeagueBtn\n"
        "click joinLeaguePanel/joinBtn\n";
    for (int i = 0; i < kFrames; ++i) script += "print text:leaguePanel/timerText\nframes 1\n";
    const program_test::ProgramRun run =
        program_test::Run(folder.Path(), folder.Path() / "data",
                          "--scene MainMenu --now '2026-12-24 10:00:00'", script);
    ASSERT_EQ(run.code, 0) << run.out;

    // Runs of equal readings: the value and for how many frames it was shown.
    std::vector<std::pair<long long, int>> shown;
    std::istringstream lines(run.out);
    std::string line;
    const std::string prefix = "text:leaguePanel/timerText = ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        const long long s = Seconds(line.substr(prefix.size()));
        ASSERT_GE(s, 0) << line;
        if (shown.empty() || shown.back().first != s) {
            shown.push_back({s, 1});
        } else {
            ++shown.back().second;
        }
    }
    ASSERT_GE(shown.size(), 4u) << run.out;
    // A two-day league: the full two days at most at the very moment of the join.
    const long long twoDays = 2 * 86400;
    std::size_t first = 0;
    if (shown[0].first == twoDays) {
        EXPECT_LE(shown[0].second, 1) << "02:00:00:00 stayed past the join's frame";
        first = 1;
    }
    EXPECT_EQ(shown[first].first, twoDays - 1);
    for (std::size_t i = first + 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, shown[i - 1].first - 1) << "a second skipped or repeated";
    }
    // Every second but the last one read is shown for a second of frames.
    for (std::size_t i = first; i + 1 < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].second, 60, 1) << "second " << shown[i].first;
    }
}

}  // namespace
