#pragma once
// The built program run headless on a save folder with a script, for tests that need the whole
// program: to the script's end, or killed with SIGKILL part-way.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace program_test {

namespace fs = std::filesystem;

struct ProgramRun {
    /// The exit code; -1 when a signal ended it.
    int code = -1;
    /// Standard output and standard error, interleaved as written.
    std::string out;
    /// Real seconds from the start to the end (or to the kill).
    double seconds = 0;
};

/// The shell line that runs the program on `data` with `args` and `script` (written to a file in
/// `folder`), both output streams into one; `env` is put before it ("TZ=Europe/Berlin").
inline std::string Command(const fs::path& folder, const fs::path& data, const std::string& args,
                           const std::string& script, const std::string& env = "") {
    const fs::path file = folder / "script.txt";
    std::ofstream(file, std::ios::trunc) << script;
    return "cd /tmp && " + env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" +
           std::string(PLANKFALL_BINARY) + "' --headless --data-dir '" + data.string() + "' " +
           args + " --script '" + file.string() + "' 2>&1";
}

/// Runs the program; with `killAfter` >= 0 sends it SIGKILL once that many real seconds have
/// passed (the output written until then is kept).
inline ProgramRun Run(const fs::path& folder, const fs::path& data, const std::string& args,
                      const std::string& script, double killAfter = -1,
                      const std::string& env = "") {
    const std::string cmd = Command(folder, data, args, script, env);
    int pipeFds[2];
    ProgramRun run;
    if (::pipe(pipeFds) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    bool killed = false;
    char buffer[4096];
    for (;;) {
        int timeout = -1;
        if (killAfter >= 0 && !killed) {
            const double left = killAfter - elapsed();
            if (left <= 0) {
                ::kill(child, SIGKILL);
                killed = true;
                run.seconds = elapsed();
            } else {
                timeout = static_cast<int>(left * 1000) + 1;
            }
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready <= 0) continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!killed) run.seconds = elapsed();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace program_test
