// The windowed game as a player starts it: the built game binary is run as a child process,
// windowed (under the current display when there is one, else SDL's offscreen video driver),
// on a fresh save folder, so it boots into the consent scene.
//
// BM_StartToFirstFrame: time from starting the game to its first presented frame. The manual
//   time is what this process sees (from spawning the child to reading the game's "first frame
//   presented" line); the counter first_frame_ms is the game's own figure, measured from the
//   kernel's record of its start.
// BM_MinimalWindowFirstFrame: the same for the reference program beside this one (the least an
//   SDL program does to show a frame), run the same way in the same run, so the game's start can
//   be read as a ratio to it.
// BM_StartToMenu: time from starting the game to the main menu taking input, on the player's
//   road (consent, splash, menu) with the designed waits taken out: the splash waits 0 s and
//   shows no app-open ad, and the consent stand-in answers at once that consent is obtained.
//   It is what this process sees, from spawning the child to reading the script's line that
//   the menu's Play button is interactable (the script checks once a frame).
// BM_PeakMemoryLevel1: the child's peak resident memory (its own high-water mark) over going from the
//   menu into level 1, playing both parts by their stored solutions to the completion panel, and
//   going Home to the menu again, in MB (counter peak_mb).
//
// The game binary is looked for next to this one (build/app/plankfall beside build/bench/);
// PLANKFALL_GAME_BINARY names another.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> GameBinary() {
    if (const char* named = std::getenv("PLANKFALL_GAME_BINARY"); named && *named) {
        return fs::path(named);
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const fs::path dir = self.parent_path();
    for (const fs::path& candidate :
         {dir.parent_path() / "app" / "plankfall", dir / "plankfall", dir / ".." / "plankfall"}) {
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) {
            return fs::weakly_canonical(candidate, ec);
        }
    }
    return std::nullopt;
}

/// The reference program, built beside this one.
std::optional<fs::path> MinimalWindowBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const fs::path candidate = self.parent_path() / "plankfall-minimal-window";
    if (!fs::is_regular_file(candidate, ec) || access(candidate.c_str(), X_OK) != 0) return std::nullopt;
    return candidate;
}

struct RunResult {
    bool ok = false;
    std::string error;
    /// The game's own figure from its log line, ms; negative when it printed none.
    double firstFrameMs = -1;
    /// From spawning to reading that line, ms.
    double seenMs = -1;
    /// From spawning to the child's exit, ms.
    double wallMs = 0;
    /// Peak resident memory of the child, MB.
    double maxRssMb = 0;
};

/// A save folder and a script for one run, removed afterwards.
class Scratch {
  public:
    explicit Scratch(const std::string& script) {
        char pattern[] = "/tmp/plankfall-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) m_dir = made;
        if (!m_dir.empty()) std::ofstream(m_dir / "run.txt") << script;
    }
    ~Scratch() {
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool Ok() const { return !m_dir.empty(); }
    fs::path Dir() const { return m_dir / "save"; }
    fs::path Script() const { return m_dir / "run.txt"; }

  private:
    fs::path m_dir;
};

/// How one run differs from a plain start.
struct RunOptions {
    std::vector<std::string> args;
    /// Designer files replaced for the run (name under content/ -> text); the rest of the
    /// content folder is the source tree's, linked in.
    std::vector<std::pair<std::string, std::string>> contentFiles;
    /// The line whose arrival is timed; a first group, when there is one, is the game's own
    /// figure in ms.
    std::string marker = R"(first frame presented (\d+) ms after start)";
    /// Another program than the game, given the same arguments.
    std::optional<fs::path> binary;
};

/// A content folder of links to the source tree's, with some files of its own.
bool MakeContent(const fs::path& dir, const RunOptions& options, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(PLANKFALL_BENCH_CONTENT_DIR, ec)) {
        bool replaced = false;
        for (const auto& [name, text] : options.contentFiles) replaced |= e.path().filename() == name;
        if (!replaced) fs::create_symlink(e.path(), dir / e.path().filename(), ec);
        if (ec) {
            error = "cannot link " + e.path().string() + ": " + ec.message();
            return false;
        }
    }
    for (const auto& [name, text] : options.contentFiles) std::ofstream(dir / name) << text;
    return true;
}

/// Runs the game windowed with `script`; its output is read for the marker line.
RunResult RunGame(const std::string& script, const RunOptions& options = {}) {
    RunResult r;
    const std::optional<fs::path> binary = options.binary ? options.binary : GameBinary();
    if (!binary) {
        r.error = "the game binary was not found beside the benchmark (set PLANKFALL_GAME_BINARY)";
        return r;
    }
    Scratch scratch(script);
    if (!scratch.Ok()) {
        r.error = "cannot make a scratch folder";
        return r;
    }
    std::error_code ec;
    fs::create_directories(scratch.Dir(), ec);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (!options.contentFiles.empty()) {
        const fs::path content = scratch.Dir().parent_path() / "content";
        if (!MakeContent(content, options, r.error)) return r;
        env.push_back("PLANKFALL_CONTENT_DIR=" + content.string());
    }
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !std::getenv("SDL_VIDEODRIVER")) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{binary->string(),       "--windowed", "--data-dir",
                                  scratch.Dir().string(), "--script",   scratch.Script().string()};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        r.error = std::string("pipe: ") + std::strerror(errno);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        r.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return r;
    }

    const std::regex line(options.marker);
    const auto since = [&start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::string text;
    char buffer[4096];
    constexpr double kLimitMs = 120000;
    // The kernel's maximum resident size of a child counts the memory of the process it was
    // started from (this one, grown by earlier benchmarks), so the child's own high-water mark is
    // read while it runs; it only rises, so the last reading is the peak up to then.
    const std::string statusFile = "/proc/" + std::to_string(child) + "/status";
    double ownPeakKb = 0;
    const auto readOwnPeak = [&] {
        std::ifstream in(statusFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("VmHWM:", 0) == 0) ownPeakKb = std::max(ownPeakKb, std::atof(line.c_str() + 6));
        }
    };
    for (;;) {
        readOwnPeak();
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, 50);
        if (since() > kLimitMs) {
            kill(child, SIGKILL);
            r.error = "the game did not finish in time";
            break;
        }
        if (ready <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (r.seenMs < 0) {
            std::smatch m;
            if (std::regex_search(text, m, line)) {
                r.seenMs = since();
                if (m.size() > 1) r.firstFrameMs = std::stod(m[1].str());
            }
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    r.wallMs = since();
    // ru_maxrss (kilobytes on Linux) only when the child's own figure could not be read.
    r.maxRssMb = (ownPeakKb > 0 ? ownPeakKb : static_cast<double>(usage.ru_maxrss)) / 1024.0;
    if (!r.error.empty()) return r;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        r.error = "the game failed: " + text.substr(text.size() > 600 ? text.size() - 600 : 0);
        return r;
    }
    r.ok = true;
    return r;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void FirstFrame(benchmark::State& state, const RunOptions& options) {
    std::vector<double> reported, seen, rss;
    for (auto _ : state) {
        const RunResult r = RunGame("frames 2\nquit\n", options);
        if (!r.ok || r.seenMs < 0) {
            state.SkipWithError(r.ok ? "the game printed no first-frame line" : r.error.c_str());
            break;
        }
        state.SetIterationTime(r.seenMs / 1000.0);
        reported.push_back(r.firstFrameMs);
        seen.push_back(r.seenMs);
        rss.push_back(r.maxRssMb);
    }
    state.counters["first_frame_ms"] = Median(reported);
    state.counters["first_frame_ms_max"] =
        reported.empty() ? 0 : *std::max_element(reported.begin(), reported.end());
    state.counters["seen_ms"] = Median(seen);
    state.counters["max_rss_mb"] = Median(rss);
}

void BM_StartToFirstFrame(benchmark::State& state) { FirstFrame(state, {}); }
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MinimalWindowFirstFrame(benchmark::State& state) {
    RunOptions options;
    options.binary = MinimalWindowBinary();
    if (!options.binary) {
        state.SkipWithError("plankfall-minimal-window was not found beside the benchmark");
        return;
    }
    FirstFrame(state, options);
}
BENCHMARK(BM_MinimalWindowFirstFrame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The shipped ad settings with the splash's own waits taken out.
std::string AdSettingsWithoutWaits() {
    std::ifstream in(fs::path(PLANKFALL_BENCH_CONTENT_DIR) / "ad_settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex(R"("waitTime": *[0-9.]+)"), R"("waitTime": 0)");
    return std::regex_replace(text, std::regex(R"("showAppOpenOnStart": *true)"),
                              R"("showAppOpenOnStart": false)");
}

void BM_StartToMenu(benchmark::State& state) {
    RunOptions options;
    options.contentFiles = {{"ad_settings.json", AdSettingsWithoutWaits()},
                            {"consent_service.json", R"({"storedStatus": "Obtained", "latency": 0})"}};
    options.marker = R"(interactable:MainMenuManager/play = true)";
    std::string script;
    // Once a frame for two seconds: is the menu up and its Play button taking presses?
    for (int i = 0; i < 120; ++i) script += "print interactable:MainMenuManager/play\nframes 1\n";
    script += "expect scene \"MainMenu\"\nquit\n";
    std::vector<double> seen;
    for (auto _ : state) {
        const RunResult r = RunGame(script, options);
        if (!r.ok || r.seenMs < 0) {
            state.SkipWithError(r.ok ? "the menu never took input" : r.error.c_str());
            break;
        }
        state.SetIterationTime(r.seenMs / 1000.0);
        seen.push_back(r.seenMs);
    }
    state.counters["menu_ms"] = Median(seen);
    state.counters["menu_ms_max"] = seen.empty() ? 0 : *std::max_element(seen.begin(), seen.end());
}
BENCHMARK(BM_StartToMenu)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PeakMemoryLevel1(benchmark::State& state) {
    std::vector<double> rss;
    for (auto _ : state) {
        // From the menu's Play into level 1, played by its stored solutions, its normal part and
        // then its hard part (which opens with a warning), to the completion panel; on into
        // level 2 and Home from its pause menu.
        RunOptions menu;
        menu.args = {"--scene", "MainMenu"};
        const RunResult r = RunGame(
            "frames 1\nclick MainMenuManager/play\nwait 1\nexpect scene \"Gameplay\"\n"
            "frames 1\nsolve\nwait 2\nwait 2\nsolve\nwait 2.5\nexpect completed true\n"
            "click completePanel/continueBtn\nwait 2.5\nclick UIManager/PauseBtn\n"
            "click UIManager/homebtn\nwait 3\nexpect scene \"MainMenu\"\nframes 2\nquit\n",
            menu);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        rss.push_back(r.maxRssMb);
    }
    state.counters["peak_mb"] = Median(rss);
    state.counters["peak_mb_max"] = rss.empty() ? 0 : *std::max_element(rss.begin(), rss.end());
}
BENCHMARK(BM_PeakMemoryLevel1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
