// The built program started twice on one save folder, as a player starts it on a phone: the
// consent given on the first run is remembered by the second, online or not.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/core/program_run.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

namespace fs = std::filesystem;

using program_test::ProgramRun;

ProgramRun RunProgram(const fs::path& data, const fs::path& scriptFile, const std::string& script,
               const std::string& options = {}) {
    std::ofstream(scriptFile, std::ios::trunc) << script;
    const std::string cmd = "cd /tmp && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            std::string(PLANKFALL_BINARY) + "' --headless --data-dir '" +
                            data.string() + "' " + options + " --script '" +
                            scriptFile.string() + "' 2>&1";
    return program_test::RunCommand(cmd);
}

TEST(StartupRuns, ASecondStartSkipsTheConsentPanelOnlineAndOffline) {
    for (const std::string second : {"", "--offline"}) {
        SCOPED_TRACE("second run: " + second);
        prefs_test::TempFolder folder;
        const fs::path data = folder.Path() / "data";
        const fs::path script = folder.Path() / "script.txt";
        const ProgramRun first = RunProgram(data, script,
                                     "expect scene \"Consent\"\n"
                                     "wait 0.5\n"
                                     "expect active:localConsent true\n"
                                     "click localConsent/acceptBtn\n"
                                     "frames 2\n"
                                     "expect scene \"Splash\"\n");
        ASSERT_EQ(first.code, 0) << first.out;
        // Frame by frame until the splash: the panel must never have come up on the way.
        std::string watch = "expect scene \"Consent\"\n";
        for (int i = 0; i < 20; ++i) watch += "expect active:localConsent false\nframes 1\n";
        watch += "expect scene \"Splash\"\nexpect pref:Consent 1\n";
        const ProgramRun again = RunProgram(data, script, watch, second);
        EXPECT_EQ(again.code, 0) << again.out;
    }
}

}  // namespace
