// The built program started again on the same save folder in the middle of a race: the race goes
// on with its counts, names and clock; a device clock moved past its end while the program was
// closed ends it at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/game/live/menu_restart_support.hpp"

namespace {

namespace fs = std::filesystem;
using live_test::ProgramRun;

/// The racers are drawn from seed 11 in every run.
ProgramRun RunProgram(const fs::path& data, const fs::path& scriptFile, const std::string& script,
                      const std::string& now) {
    return live_test::RunMenuAt(data, scriptFile, now, script, "--seed 11");
}

const char* const kRacers[] = {"Ballon1", "Ballon2", "Ballon3", "Ballon4"};

/// Prints every computer racer's name and the counts, so the next run can be held to them.
std::string PrintRacers() {
    std::string script;
    for (const char* id : kRacers) {
        script += std::string("print text:RaceManager/ballonRacePanel/") + id +
                  "/nameTag/nameText\n";
    }
    return script;
}

std::string Printed(const std::string& out, const std::string& what) {
    const std::regex line(std::regex_replace(what, std::regex(R"([/:])"), R"(\$&)") +
                          R"( = (\S+))");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[1].str() : "<not printed>";
}

TEST(RaceRestart, ARaceGoesOnAfterARestartAndEndsAtTheNextStartOnceItsTimeIsUp) {
    prefs_test::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path script = folder.Path() / "script.txt";
    // First run: join at 10:00; the counts stand for a level played (the level end's own path is
    // the scenario's).
    const ProgramRun joined = RunProgram(data, script,
                                         "pref int NormalLevelNumber 5\n"
                                         "load MainMenu\n"
                                         "wait 0.6\n"
                                         "click MainMenuManager/ballonRace\n"
                                         "click RaceManager/ballonJoinPanel/startBtn\n"
                                         "pref int noOfCompletedLevelsBallon2 2\n"
                                         "pref int noOfCompletedLevelsBallonPlayer 1\n"
                                         "pref int playerStartLevel 1\n" +
                                         PrintRacers() + "quit\n",
                                         "2026-03-01 10:00:00");
    ASSERT_EQ(joined.code, 0) << joined.out;

    // Second run, 31 minutes later: the same race, names, counts and clock.
    std::string again =
        "expect pref:IsRaceStarted 1\n"
        "wait 0.6\n"
        "click MainMenuManager/ballonRace\n"
        "expect active:RaceManager/ballonRacePanel true\n"
        "expect active:RaceManager/ballonJoinPanel false\n"
        "expect text:RaceManager/ballonRacePanel/timeLeftText \"2H29m\"\n"
        "expect text:RaceManager/ballonRacePanel/Ballon2/skinParent/front/levelsCompletedText "
        "\"2\"\n"
        "expect text:RaceManager/ballonRacePanel/BallonPlayer/skinParent/front/"
        "levelsCompletedText \"1\"\n";
    for (const char* id : kRacers) {
        const std::string what =
            std::string("text:RaceManager/ballonRacePanel/") + id + "/nameTag/nameText";
        const std::string name = Printed(joined.out, what);
        ASSERT_NE(name, "\"\"") << id << " has a name";
        again += "expect " + what + " " + name + "\n";
    }
    // Headless, the clock follows the frames from the start, so a loaded machine does not move it.
    const ProgramRun second = RunProgram(data, script, again + "quit\n", "2026-03-01 10:31:00");
    EXPECT_EQ(second.code, 0) << second.out;

    // Third run, after the end: the race is over as soon as the menu is up.
    const ProgramRun third = RunProgram(data, script,
                                        "frames 2\n"
                                        "expect active:RaceManager/failPanel true\n"
                                        "expect pref:isRaceFailed 1\n"
                                        "click RaceManager/failPanel/failBtn\n"
                                        "expect pref:IsRaceStarted 0\n"
                                        "expect pref:isBallonRace 0\n"
                                        "quit\n",
                                        "2026-03-01 13:05:00");
    EXPECT_EQ(third.code, 0) << third.out;
}

TEST(RaceRestart, TheSameSeedDrawsTheSameRacers) {
    std::string join =
        "pref int NormalLevelNumber 5\n"
        "load MainMenu\n"
        "wait 0.6\n"
        "click MainMenuManager/ballonRace\n"
        "click RaceManager/ballonJoinPanel/startBtn\n" +
        PrintRacers();
    for (const char* id : kRacers) join += std::string("print pref:Skin") + id + "\n";
    join += "quit\n";
    std::string drawn[2];
    for (std::string& out : drawn) {
        prefs_test::TempFolder folder;
        const ProgramRun run =
            RunProgram(folder.Path() / "data", folder.Path() / "script.txt", join,
                       "2026-03-01 10:00:00");
        ASSERT_EQ(run.code, 0) << run.out;
        for (const char* id : kRacers) {
            out += Printed(run.out, std::string("text:RaceManager/ballonRacePanel/") + id +
                                        "/nameTag/nameText") +
                   " " + Printed(run.out, std::string("pref:Skin") + id) + "; ";
        }
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(drawn[0].find("<not printed>"), std::string::npos) << drawn[0];
}

}  // namespace
