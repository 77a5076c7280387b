// Every dated feature of the menu in the real program, under the device clock moved between two
// moments: a day back, thirty days on, across a month's end, and across both daylight-saving
// changes of a zone that has them, with the program either running on or started again in
// between. Nothing may fail or crash, nothing is paid twice, a season, race or league always
// ends once its time is reached, and a claim after a backwards jump waits for the clock to catch
// up with the claim before it.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/support/program_run.hpp"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramRun;

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

struct Jump {
    const char* name;
    /// The zone the device is in.
    const char* zone;
    /// The device's local time before and after the change.
    const char* before;
    const char* after;
    /// Real seconds from `before` to `after` (the zone's offsets taken into account).
    std::int64_t seconds;
};

const Jump kJumps[] = {
    {"BackADay", "UTC", "2027-01-10 12:00:00", "2027-01-09 12:00:00", -kDay},
    {"ThirtyDaysOn", "UTC", "2027-01-10 12:00:00", "2027-02-09 12:00:00", 30 * kDay},
    {"AcrossAMonthsEnd", "UTC", "2027-01-31 23:59:00", "2027-02-01 00:01:00", 120},
    // 02:00 CET becomes 03:00 CEST: two minutes of real time.
    {"IntoSummerTime", "Europe/Berlin", "2027-03-28 01:59:00", "2027-03-28 03:01:00", 120},
    // 03:00 CEST becomes 02:00 CET: the hour from two to three comes twice.
    {"OutOfSummerTime", "Europe/Berlin", "2027-10-31 01:59:00", "2027-10-31 03:01:00",
     2 * kHour + 120},
};

/// Seconds of slack for the frames the scripts run between their steps.
constexpr std::int64_t kSlack = 30;

std::string Clock(std::int64_t seconds) {
    return "clock +" + std::to_string(seconds) + "\n";
}

const char* const kClosePass = "click-if MasterPass/masterPassPanelCloseBtn\n";

/// One feature: what happens at the first moment, what must hold after the change, and how the
/// clock is then brought to the moment the feature's own time is up.
struct Feature {
    const char* name;
    /// The level the profile starts at.
    int level;
    std::string (*before)(const Jump&);
    std::string (*after)(const Jump&);
    /// The values a run prints (print lines) to be compared across the change.
    const char* watched;
    /// Checks on the printed values of `watched`: (its readings in order, the jump).
    void (*check)(const std::vector<std::string>&, const Jump&);
};

/// The calendar: day 1 claimed before; day 2 only once 24 hours have passed since.
std::string DailyBefore(const Jump&) {
    return "click MainMenuManager/dailyReward\n"
           "click DailyReward/claimBtn\n"
           "expect pref:DailyRewardDay1 1\n"
           "print pref:SilverCards\n"
           "click DailyReward/closeBtn\n";
}

std::string ClaimDayTwo(bool due) {
    const std::string d = due ? "true" : "false";
    return std::string("load MainMenu\nwait 0.6\n") + kClosePass +
           "expect active:MainMenuManager/dailyReward/indicator " + d +
           "\n"
           "click MainMenuManager/dailyReward\n"
           "expect interactable:DailyReward/claimBtn " +
           d +
           "\n"
           "click-if DailyReward/claimBtn\n"
           "click-if DailyReward/claimBtn\n"
           "expect pref:DailyRewardDay2 " +
           (due ? "1" : "null") +
           "\n"
           "expect pref:DailyRewardDay3 null\n"
           "print pref:SilverCards\n"
           "click DailyReward/closeBtn\n";
}

std::string DailyAfter(const Jump& j) {
    const bool due = j.seconds >= kDay;
    std::string s = ClaimDayTwo(due);
    // Not due yet: it becomes due when the clock has caught up with a day after the claim.
    if (!due)
        s += Clock(kDay - j.seconds - kSlack) + ClaimDayTwo(false) + Clock(2 * kSlack) +
             ClaimDayTwo(true);
    return s;
}

void DailyCheck(const std::vector<std::string>& silver, const Jump&) {
    // Day 2 pays silver tickets: nothing until its claim, then once.
    ASSERT_GE(silver.size(), 2u);
    for (std::size_t i = 1; i + 1 < silver.size(); ++i) {
        EXPECT_EQ(silver[i], silver[0]) << "paid while not due";
    }
    EXPECT_NE(silver.back(), silver[0]) << "day 2 never paid";
}

/// The master pass: a claim in the first season, whose end lies six days ahead.
std::string PassBefore(const Jump&) {
    return "print pref:MasterPassStartingDate\n"
           "click MainMenuManager/masterPass\n"
           "click MasterPass/MasterPassElements0/freeClaimBtn\n"
           "wait 3\n"
           "expect pref:MasterPassRewardFree0 2\n"
           "print pref:GoldenScrews\n" +
           std::string(kClosePass);
}

std::string PassReadings() {
    return "wait 2\n"
           "print pref:MasterPassStartingDate\n"
           "wait 2\n"
           "print pref:MasterPassStartingDate\n"
           "print pref:GoldenScrews\n";
}

std::string PassAfter(const Jump& j) {
    std::string s = PassReadings();
    if (j.seconds < 6 * kDay) s += Clock(6 * kDay - j.seconds + kSlack) + PassReadings();
    // A new season's rewards are locked again until its sticks reach them.
    return s + "expect pref:MasterPassRewardFree0 0\n";
}

void PassCheck(const std::vector<std::string>& r, const Jump& j) {
    // Readings: end, screws | end, end, screws [| end, end, screws]
    ASSERT_GE(r.size(), 5u);
    const std::string& firstEnd = r[0];
    if (j.seconds < 6 * kDay) {
        EXPECT_EQ(r[2], firstEnd) << "the season ended early";
        EXPECT_EQ(r[3], firstEnd);
        ASSERT_EQ(r.size(), 8u);
    }
    // Over once: a new end, the same a little later (not started again and again).
    const std::string& newEnd = r[r.size() - 3];
    EXPECT_NE(newEnd, firstEnd) << "the season never ended";
    EXPECT_EQ(r[r.size() - 2], newEnd) << "the season ended twice";
    EXPECT_GT(newEnd, std::string("\"") + j.after) << "the new season ends in the past";
    EXPECT_EQ(r.back(), r[1]) << "the claim was paid again";
}

/// A race of three hours, joined before.
std::string RaceBefore(const Jump&) {
    return "click MainMenuManager/ballonRace\n"
           "click RaceManager/ballonJoinPanel/startBtn\n"
           "expect pref:IsRaceStarted 1\n"
           "print pref:raceEndTime\n";
}

std::string RaceOver() {
    return "wait 1.5\n"
           "expect pref:isRaceFailed 1\n"
           "expect active:RaceManager/failPanel true\n"
           "click RaceManager/failPanel/failBtn\n"
           "expect pref:IsRaceStarted 0\n"
           "wait 2\n"
           "expect active:RaceManager/failPanel false\n"
           "expect pref:isRaceFailed 0\n";
}

std::string RaceAfter(const Jump& j) {
    const std::int64_t length = 3 * kHour;
    if (j.seconds >= length) return RaceOver();
    return "wait 1.5\n"
           "expect pref:IsRaceStarted 1\n"
           "expect active:RaceManager/failPanel false\n"
           "print pref:raceEndTime\n" +
           Clock(length - j.seconds + kSlack) + RaceOver();
}

void RaceCheck(const std::vector<std::string>& ends, const Jump& j) {
    if (j.seconds >= 3 * kHour) return;
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], ends[0]) << "the race's end moved with the clock";
}

/// A two-day league, joined before.
std::string LeagueBefore(const Jump&) {
    return "click trophyLeagueBtn\n"
           "click joinLeaguePanel/joinBtn\n"
           "expect pref:IsLeagueStarted 1\n"
           "print pref:LeagueStartTime\n"
           "click leaguePanel/closeBtn\n";
}

std::string LeagueOver() {
    return "wait 1.5\n"
           "expect pref:isLeagueResultAvailable 1\n"
           "expect pref:IsLeagueStarted 0\n"
           "wait 2.5\n"
           "expect active:TrophyLeague/leagueFailPanel true\n"
           "click leagueFailPanel/closeBtn\n"
           "wait 1.5\n"
           // The next league runs, and the result does not come back.
           "expect pref:isLeagueResultAvailable 0\n"
           "expect pref:IsLeagueStarted 1\n"
           "expect active:TrophyLeague/leagueFailPanel false\n";
}

std::string LeagueAfter(const Jump& j) {
    const std::int64_t length = 2 * kDay;
    std::string s = "load MainMenu\nwait 0.6\n" + std::string(kClosePass) +
                    // The result may already be up over the button, from the start.
                    "click-if trophyLeagueBtn\n";
    if (j.seconds >= length) return s + LeagueOver();
    return s +
           "wait 1.5\n"
           "expect pref:IsLeagueStarted 1\n"
           "expect pref:isLeagueResultAvailable 0\n"
           "print pref:LeagueStartTime\n" +
           Clock(length - j.seconds + kSlack) + LeagueOver();
}

void LeagueCheck(const std::vector<std::string>& starts, const Jump& j) {
    if (j.seconds >= 2 * kDay) return;
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], starts[0]) << "the league's start moved with the clock";
}

/// The month's day key of a local "yyyy-MM-dd ..." date ("2027_1_30" for the 31st of January).
std::string DayKey(const char* date) {
    const int y = std::stoi(std::string(date, 4));
    const int m = std::stoi(std::string(date + 5, 2));
    const int d = std::stoi(std::string(date + 8, 2));
    return std::to_string(y) + "_" + std::to_string(m) + "_" + std::to_string(d - 1);
}

/// The monthly challenge: today's day won before, and its first milestone paid.
std::string MonthBefore(const Jump& j) {
    const std::string month = DayKey(j.before).substr(0, DayKey(j.before).rfind('_'));
    return "pref int " + DayKey(j.before) +
           " 1\n"
           "pref int MonthRewardAvailable 1\n"
           "load MainMenu\n"
           "frames 2\n" +
           kClosePass +
           "click MainMenuManager/dailyQuest\n"
           "wait 1.5\n"
           "expect pref:rewardStatusOf" +
           month +
           "_1 1\n"
           "print pref:GoldenScrews\n"
           "click MonthlyChallenge/rewardPanelClaimBtn\n"
           "wait 1\n"
           "click MonthlyChallenge/questCloseBtn\n";
}

std::string MonthAfter(const Jump&) {
    return "load MainMenu\n"
           "frames 2\n" +
           std::string(kClosePass) +
           "click MainMenuManager/dailyQuest\n"
           "wait 1.5\n"
           "expect active:MonthlyChallenge/RewardPanel false\n"
           "print pref:GoldenScrews\n"
           "click MonthlyChallenge/questCloseBtn\n";
}

void MonthCheck(const std::vector<std::string>& screws, const Jump&) {
    ASSERT_EQ(screws.size(), 2u);
    EXPECT_EQ(screws[1], screws[0]) << "a milestone paid again";
}

const Feature kFeatures[] = {
    {"DailyReward", 20, DailyBefore, DailyAfter, "pref:SilverCards", DailyCheck},
    {"MasterPass", 20, PassBefore, PassAfter, "pref:(MasterPassStartingDate|GoldenScrews)",
     PassCheck},
    {"Race", 20, RaceBefore, RaceAfter, "pref:raceEndTime", RaceCheck},
    {"TrophyLeague", 20, LeagueBefore, LeagueAfter, "pref:LeagueStartTime", LeagueCheck},
    {"MonthlyChallenge", 20, MonthBefore, MonthAfter, "pref:GoldenScrews", MonthCheck},
};

struct Case {
    const Feature* feature;
    const Jump* jump;
    bool restart;
};

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Feature& f : kFeatures) {
        for (const Jump& j : kJumps) {
            for (bool restart : {false, true}) cases.push_back({&f, &j, restart});
        }
    }
    return cases;
}

std::vector<std::string> Readings(const std::string& out, const std::string& watched) {
    const std::regex line("^(" + watched + ") = (.*)$");
    std::vector<std::string> values;
    std::istringstream lines(out);
    std::string text;
    std::smatch m;
    while (std::getline(lines, text)) {
        if (std::regex_match(text, m, line)) values.push_back(m[m.size() - 1].str());
    }
    return values;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.feature->name << " " << c.jump->name << (c.restart ? " restarted" : " running on");
}

class ClockJump : public testing::TestWithParam<Case> {};

TEST_P(ClockJump, TheFeatureGoesOnAndPaysOnce) {
    const Case c = GetParam();
    const Jump& j = *c.jump;
    prefs_test::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const std::string env = std::string("TZ=") + j.zone;
    const auto args = [](const char* now) {
        return std::string("--scene MainMenu --offline --seed 3 --now '") + now + "'";
    };
    // The profile is set up and the program started again on it, so the features start on it.
    const ProgramRun setup = program_test::Run(
        folder.Path(), data, args(j.before),
        "pref int NormalLevelNumber " + std::to_string(c.feature->level) + "\npref flush\nquit\n",
        -1, env);
    ASSERT_EQ(setup.code, 0) << setup.out;

    std::string first = "wait 0.6\n" + std::string(kClosePass) + c.feature->before(j);
    std::string out;
    if (c.restart) {
        const ProgramRun one =
            program_test::Run(folder.Path(), data, args(j.before), first + "quit\n", -1, env);
        ASSERT_EQ(one.code, 0) << one.out;
        const ProgramRun two = program_test::Run(folder.Path(), data, args(j.after),
                                                 c.feature->after(j) + "quit\n", -1, env);
        out = one.out + two.out;
        ASSERT_EQ(two.code, 0) << two.out;
    } else {
        const ProgramRun one = program_test::Run(
            folder.Path(), data, args(j.before),
            first + "clock \"" + j.after + "\"\n" + c.feature->after(j) + "quit\n", -1, env);
        out = one.out;
        ASSERT_EQ(one.code, 0) << one.out;
    }
    c.feature->check(Readings(out, c.feature->watched), j);
}

INSTANTIATE_TEST_SUITE_P(Matrix, ClockJump, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.feature->name) + "_" +
                                    info.param.jump->name +
                                    (info.param.restart ? "_Restarted" : "_RunningOn");
                         });

}  // namespace
