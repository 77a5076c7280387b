// The program as a user runs it: flags, exit codes, and scripts from standard input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/command_line.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/core/program_run.hpp"

namespace {

using Run = program_test::ProgramRun;
using program_test::RunCommand;

// The process id keeps parallel runs apart and the test name keeps tests apart, while repeated
// calls within one test give the same folder. It works only inside a running test, since
// current_test_info() is null elsewhere.
std::filesystem::path TestDataDir() {
    return std::filesystem::path(testing::TempDir()) /
           ("program-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Runs the built program headless on this test's save folder. The input is a printf format inside
// single quotes, so it must hold no quote or percent sign, and its escapes are written with
// doubled backslashes: "\\n" reaches printf as \n and becomes a line break there, and "\\377"
// becomes one raw byte. Pass fresh as false to keep what an earlier run or the test itself put in
// the folder.
Run RunProgram(const std::string& args, const std::string& input = "", bool fresh = true) {
    const auto dir = TestDataDir();
    if (fresh) std::filesystem::remove_all(dir);
    std::string cmd = std::string("cd /tmp && ");
    if (!input.empty()) cmd += "printf '" + input + "' | ";
    // The program is the last command of the pipeline, so the exit code the shell hands back is
    // the program's and not printf's. The caller's args come after --data-dir, which lets a test
    // name another folder.
    cmd += std::string(PLANKFALL_BINARY) + " --headless --data-dir '" + dir.string() + "' " + args +
           " 2>&1";
    return RunCommand(cmd);
}

TEST(CommandLine, BadFlagsAndValuesNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // Covers an unknown flag, a malformed value, a value left out, a negative seed, a day that
    // February does not have, and two flags that exclude each other.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size", "12"}, "--size"},
        {{"--size"}, "--size needs a value"},
        {{"--seed", "-4"}, "--seed"},
        {{"--now", "2026-02-31 10:00:00"}, "--now"},
        {{"--headless", "--fullscreen"}, "--headless"},
    };
    for (const auto& c : cases) {
        const auto r = engine::ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    const auto ok = engine::ParseCommandLine(
        {"--size", "540x960", "--seed", "7", "--now", "2026-12-23 10:00:00", "--offline"});
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.width, 540);
    EXPECT_EQ(ok.options.height, 960);
    // The seed is dereferenced, so it has to have been given on the line parsed above.
    EXPECT_EQ(*ok.options.seed, 7u);
    EXPECT_TRUE(ok.options.offline);
}

// Pins three exit codes: 0 for a script that ran through, 1 for an expect that did not hold, and 2
// for a line that could not be carried out.
TEST(Program, ExitCodesOfTheScriptDriver) {
    struct Case {
        std::string script;
        int code;
        // An empty fragment is found at position 0 of any output, so it checks nothing beyond the
        // exit code.
        std::string fragment;
    };
    // In the first script quit ends the run before the bogus line is reached, hence 0. The float
    // rows sit on either side of the largest 32-bit float, about 3.4e38: 3e38 is stored and 1e39
    // refused. The print check stops after "3" so that it does not depend on how the rest of the
    // number is written.
    const std::vector<Case> cases = {
        {"frames 2\\nquit\\nbogus\\n", 0, ""},
        {"frames 1\\nbogus 3\\n", 2, "script line 2: unknown command 'bogus'"},
        {"wait abc\\n", 2, "script line 1"},
        {"print nothing-like-this\\n", 2, "unknown print target"},
        {"expect log-count:x 1\\n", 1, "expected log-count:x = 1, got 0"},
        {"wait 1e300\\n", 2, "script line 1: wait needs SECONDS from 0 to 86400"},
        {"clock +1e12\\n", 2, "would leave the times it can hold"},
        {"clock -1e12\\n", 2, "would leave the times it can hold"},
        {"clock \"2024-1-1 0:0:0\"\\n", 2, "not of the form"},
        {"clock \"9999-12-31 23:59:59\"\\n", 2, "outside the times the clock can hold"},
        {"pref float k 1e39\\n", 2, "'1e39' is not a finite 32-bit float"},
        {"pref float k 3e38\\nprint pref:k\\n", 0, "pref:k = 3"},
        // A stored hard part opens with its warning; the board takes no taps under it.
        {"load Gameplay\\nframes 1\\nsolve\\nwait 2\\nsolve\\n", 2,
         "script line 5: the board takes no taps now: a panel"},
    };
    for (const auto& c : cases) {
        // In a level: the game's own first scenes would only wait for the player.
        const auto r = RunProgram("--scene Gameplay --script -", c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.out;
        EXPECT_NE(r.out.find(c.fragment), std::string::npos) << r.out;
    }
}

TEST(Program, UnknownFlagExitsWithTwoAndHelpAndVersionWithZero) {
    EXPECT_EQ(RunProgram("--what").code, 2);
    const auto help = RunProgram("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--script FILE|-"), std::string::npos);
    const auto version = RunProgram("--version");
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the name.
    EXPECT_EQ(version.out.rfind("plankfall ", 0), 0u);
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa". The tests use it to catch a message that is printed more than once.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Program, NoScriptLineEndsTheRunUncleanlyAndThePrefsWrittenBeforeItAreKept) {
    struct Case {
        const char* name;
        std::string script;  // after "pref int Level 7", with no flush
        int code;
        std::string fragment;
    };
    // Each byte that is not UTF-8 comes out as one U+FFFD, written here as its bytes EF BF BD, so
    // \377\376 gives two of them. The literal is split before the b because a hex escape would
    // otherwise take that letter as another digit.
    const Case cases[] = {
        {"bytes that are not UTF-8 in an expect value", "expect scene \\377\\376\\n", 1,
         "expected scene = \"\xef\xbf\xbd\xef\xbf\xbd\", got \""},
        {"a stored text that is not UTF-8, printed", "pref string k a\\377b\\nprint pref:k\\n",
         0, "pref:k = \"a\xef\xbf\xbd" "b\""},
        {"bytes that are not UTF-8 in a print target", "print \\377\\n", 2,
         "unknown print target"},
        {"a bad line", "bogus\\n", 2, "unknown command"},
    };
    for (const Case& c : cases) {
        const auto r = RunProgram("--scene Gameplay --script -", "pref int Level 7\\n" + c.script);
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.fragment), std::string::npos) << c.name << "\n" << r.out;
        // A second process on the same folder, so the value can only come from what the first run
        // saved. A value that was lost would fail the expect.
        const auto again = RunProgram("--script -", "expect pref:Level 7\\n", false);
        EXPECT_EQ(again.code, 0) << c.name << ": the write before the line was lost\n" << again.out;
    }
}

TEST(Program, NamedFilesThatCannotServeAreRefusedBeforeAnythingRuns) {
    // Removed first, so that a folder left by something else cannot make the two cases beneath it
    // pass the program's check.
    const auto missing = std::filesystem::path(testing::TempDir()) / "no-such-folder-here";
    std::filesystem::remove_all(missing);
    struct Case {
        std::string args;
        std::string fragment;
    };
    const Case cases[] = {
        {"--script /tmp", "--script '/tmp' is a folder, not a script file"},
        {"--script " + missing.string() + "/s.txt", "no such file"},
        {"--screenshot " + missing.string() + "/shot.png",
         "the folder '" + missing.string() + "' does not exist"},
    };
    for (const Case& c : cases) {
        const auto r = RunProgram(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        // Exactly one occurrence, so a refusal that is reported twice fails as well.
        EXPECT_EQ(Occurrences(r.out, c.fragment), 1u) << c.args << "\n" << r.out;
    }
}

TEST(Program, AnUnusableSaveFolderRefusesToStartWithOneMessageNamingIt) {
    namespace fs = std::filesystem;
    const auto dir = TestDataDir();
    struct Case {
        const char* name;
        // Puts the obstacle in place after the loop has emptied the folder. It holds dir by
        // reference and runs within this test only.
        std::function<void()> make;
        std::string fragment;
    };
    const Case cases[] = {
        {"the save file is a folder", [&] { fs::create_directories(dir / "prefs.db"); },
         "is a folder, not a file"},
        {"the save file links to a device",
         [&] {
             fs::create_directories(dir);
             fs::create_symlink("/dev/null", dir / "prefs.db");
         },
         "is a link to a device, not a file"},
    };
    for (const Case& c : cases) {
        // Removes a symbolic link itself and does not follow it, so /dev/null is left alone.
        fs::remove_all(dir);
        c.make();
        // Not fresh: wiping the folder here would remove the obstacle just made.
        const auto r = RunProgram("--script -", "pref int Level 4\\nquit\\n", false);
        EXPECT_EQ(r.code, 2) << c.name << "\n" << r.out;
        EXPECT_EQ(Occurrences(r.out, c.fragment), 1u) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(dir.string()), std::string::npos) << c.name << "\n" << r.out;
        // Counts errors of any wording, so a second, different message after the expected one is
        // caught too.
        EXPECT_EQ(Occurrences(r.out, "error:"), 1u) << c.name << ": one message\n" << r.out;
    }
    // A folder where a file is in the way of the save folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / "blocker") << "x"; }
    // The save path runs through a regular file, so no folder can be created there. This
    // --data-dir follows the one RunProgram adds, and the message has to name the blocker.
    const auto blocked = RunProgram("--data-dir '" + (dir / "blocker" / "save").string() + "'",
                                    "quit\\n", false);
    EXPECT_EQ(blocked.code, 2) << blocked.out;
    EXPECT_NE(blocked.out.find((dir / "blocker").string()), std::string::npos) << blocked.out;
    fs::remove_all(dir);
}

TEST(Program, AFullDiskDuringPlayTellsThePlayerOnceAndEndsNonZero) {
    namespace fs = std::filesystem;
    const auto dir = TestDataDir();
    fs::remove_all(dir);
    // A script file instead of piped input: the long value below is more than Linux takes in a
    // single command argument. It lies outside the save folder and holds real line breaks, as no
    // printf reads it.
    const auto script = fs::path(testing::TempDir()) / ("full-disk-" + std::to_string(::getpid()));
    {
        std::ofstream out(script);
        // Early is flushed while the save is still small. Big then takes it past the limit, 512
        // blocks of 512 bytes or 262144 bytes against 400000 characters. The last flush is there
        // to fail again without a second message.
        out << "pref int Early 1\npref flush\n"
            << "pref string Big " << std::string(400000, 'x') << "\n"
            << "pref flush\npref flush\nquit\n";
    }
    // A file-size limit fails every write past 256 KB, as a full disk does (and binds root too);
    // the signal the kernel sends with it is ignored, as a full disk sends none.
    const std::string cmd = "cd /tmp && (trap '' XFSZ; ulimit -f 512; exec " +
                            std::string(PLANKFALL_BINARY) + " --headless --data-dir '" +
                            dir.string() + "' --script '" + script.string() + "') 2>&1";
    // Goes past RunProgram, which has no place for the limit. The limit holds only in the
    // subshell, and exec lets the program replace that shell, so its exit code comes straight
    // back.
    const auto r = RunCommand(cmd);
    fs::remove(script);

    // A code of its own, apart from 1 for a failed expect and 2 for a refused line.
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_EQ(Occurrences(r.out, "Your progress could not be saved"), 1u) << r.out;
    EXPECT_EQ(Occurrences(r.out, "are lost"), 1u) << r.out;
    // What was written before the disk filled is there.
    const auto again =
        RunProgram("--script -", "expect pref:Early 1\\nexpect pref:Big null\\n", false);
    // Big has to be absent altogether, not cut short, and the earlier value must still be
    // readable.
    EXPECT_EQ(again.code, 0) << again.out;
    fs::remove_all(dir);
}

TEST(Program, ASecondCopyOnTheSameSaveFolderIsRefused) {
    const auto dir = TestDataDir();
    std::filesystem::remove_all(dir);
    {
        // Holds the folder from the test's own process until the block ends, standing for the
        // first running copy.
        engine::PrefsStore first;
        ASSERT_EQ(first.Open(dir), engine::OpenResult::Ok);
        // Not fresh, as that would delete the folder from under the open store.
        const auto refused = RunProgram("--script -", "quit\\n", false);
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(Occurrences(refused.out, "in use by another running copy"), 1u) << refused.out;
    }
    // Once the first copy is gone the folder is free again, and the save survives a clean exit.
    EXPECT_EQ(RunProgram("--script -", "pref int Level 4\\nquit\\n", false).code, 0);
    const auto again = RunProgram("--script -", "expect pref:Level 4\\n", false);
    EXPECT_EQ(again.code, 0) << again.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
