// The program as a user runs it: flags, exit codes, and scripts from standard input.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/command_line.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace {

struct Run {
    int code;
    std::string out;
};

std::filesystem::path TestDataDir() {
    return std::filesystem::path(testing::TempDir()) /
           ("program-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

Run RunProgram(const std::string& args, const std::string& input = "", bool fresh = true) {
    const auto dir = TestDataDir();
    if (fresh) std::filesystem::remove_all(dir);
    std::string cmd = std::string("cd /tmp && ");
    if (!input.empty()) cmd += "printf '" + input + "' | ";
    cmd += std::string(PLANKFALL_BINARY) + " --headless --data-dir '" + dir.string() + "' " + args +
           " 2>&1";
    Run r{0, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, BadFlagsAndValuesNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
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
    EXPECT_EQ(*ok.options.seed, 7u);
    EXPECT_TRUE(ok.options.offline);
}

TEST(Program, ExitCodesOfTheScriptDriver) {
    struct Case {
        std::string script;
        int code;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"frames 2\\nquit\\nbogus\\n", 0, ""},
        {"frames 1\\nbogus 3\\n", 2, "script line 2: unknown command 'bogus'"},
        {"wait abc\\n", 2, "script line 1"},
        {"print nothing-like-this\\n", 2, "unknown print target"},
        {"expect log-count:x 1\\n", 1, "expected log-count:x = 1, got 0"},
    };
    for (const auto& c : cases) {
        const auto r = RunProgram("--script -", c.script);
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
    EXPECT_EQ(version.out.rfind("plankfall ", 0), 0u);
}

TEST(Program, ASecondCopyOnTheSameSaveFolderIsRefused) {
    const auto dir = TestDataDir();
    std::filesystem::remove_all(dir);
    {
        engine::PrefsStore first;
        ASSERT_EQ(first.Open(dir), engine::OpenResult::Ok);
        const auto refused = RunProgram("--script -", "quit\\n", false);
        EXPECT_EQ(refused.code, 2);
        EXPECT_NE(refused.out.find("in use by another running copy"), std::string::npos)
            << refused.out;
    }
    // Once the first copy is gone the folder is free again, and the save survives a clean exit.
    EXPECT_EQ(RunProgram("--script -", "pref int Level 4\\nquit\\n", false).code, 0);
    const auto again = RunProgram("--script -", "expect pref:Level 4\\n", false);
    EXPECT_EQ(again.code, 0) << again.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
