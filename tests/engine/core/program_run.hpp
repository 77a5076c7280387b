#pragma once
// Running a command line (the built program, usually) and collecting what it printed, for the
// tests that need a process of its own: a restart on one save folder, the command line itself,
// an environment switch.

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace program_test {

struct ProgramRun {
    /// The exit code, or -1 when the process did not exit normally.
    int code;
    /// Standard output (and standard error, when the command sends it there).
    std::string out;
};

/// Runs `command` through the shell and waits for it.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun r{0, {}};
    FILE* p = ::popen(command.c_str(), "r");
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace program_test
