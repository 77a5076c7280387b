// plankfall-levels: proves the shipped layouts can be won, using the game's own puzzle code and
// physics, headless.
//
//   plankfall-levels check [LEVEL...]   play each layout's stored solution
//   plankfall-levels solve LEVEL normal|hard [--write] [--budget MOVES]
//                                       search the shortest winning moves (no power-ups)
//   plankfall-levels stats              one line per layout: planks, screws, free holes, and the
//                                       shortest solution's length and simulated time

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/build_info.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/flow/level_content.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"
#include "game/scenes/level_solver.hpp"

namespace {

constexpr int kUsage = 2;

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "plankfall-levels: %s (usage: plankfall-levels check [LEVEL...] | "
                 "solve LEVEL normal|hard [--write] [--budget MOVES] | stats)\n",
                 why.c_str());
    return kUsage;
}

constexpr const char* kHelp =
    "Usage: plankfall-levels COMMAND [ARGUMENTS]\n"
    "\n"
    "Proves Plankfall's shipped levels can be won, with the game's own puzzle code and physics.\n"
    "\n"
    "  check [LEVEL...]              play each stored solution; fails on a part not won in time\n"
    "  solve LEVEL normal|hard [--write] [--budget MOVES]\n"
    "                                search the shortest winning moves; --write stores them\n"
    "  stats                         per part: planks, screws, free holes, and the shortest\n"
    "                                solution's length and simulated time\n"
    "  --help                        this text\n"
    "  --version                     the version\n"
    "\n"
    "Levels are read from the game's content folder (PLANKFALL_CONTENT_DIR when it is set).\n";

// --- solve --------------------------------------------------------------------------------------

std::string MovesText(const std::vector<game::MoveData>& moves) {
    std::string t = "[";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        t += (i ? ", [" : "[") + std::to_string(moves[i].from) + ", " +
             std::to_string(moves[i].to) + "]";
    }
    return t + "]";
}

/// Stores `moves` as the part's solution in its level file, keeping everything else.
bool WriteSolution(const std::string& file, const char* part,
                   const std::vector<game::MoveData>& moves) {
    const std::filesystem::path path = game::GameContent::Folder() / "levels" / file;
    std::ifstream in(path);
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(in, nullptr, false);
    if (level.is_discarded()) return false;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& m : moves) list.push_back({m.from, m.to});
    level[part]["layout"]["solution"] = list;
    std::ofstream outFile(path);
    outFile << level.dump(1) << "\n";
    return static_cast<bool>(outFile);
}

/// A whole number of at least `least` from `text`, or nothing.
std::optional<int> Number(const std::string& text, int least) {
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || p != text.data() + text.size() || n < least) return std::nullopt;
    return n;
}

int SolveCommand(engine::Engine& eng, const std::vector<game::LevelContent>& levels,
                 const std::vector<std::string>& args) {
    if (args.size() < 3) return Usage("solve needs LEVEL normal|hard [--write] [--budget MOVES]");
    const std::optional<int> level = Number(args[1], 1);
    if (!level || *level > static_cast<int>(levels.size())) {
        return Usage("no level '" + args[1] + "' (levels are 1 to " +
                     std::to_string(levels.size()) + ")");
    }
    const int n = *level;
    if (args[2] != "normal" && args[2] != "hard")
        return Usage("part must be normal or hard, not '" + args[2] + "'");
    bool write = false;
    game::SolveOptions options;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--write") {
            write = true;
        } else if (args[i] == "--budget") {
            const std::optional<int> budget =
                i + 1 < args.size() ? Number(args[i + 1], 1) : std::nullopt;
            if (!budget) return Usage("--budget needs a number of moves of at least 1");
            options.moveBudget = *budget;
            ++i;
        } else {
            return Usage("unknown option '" + args[i] + "'");
        }
    }
    const auto part =
        args[2] == "normal" ? game::LevelType::Normal : game::LevelType::HardChallange;
    std::fprintf(stderr, "solving level %d %s ...\n", n, args[2].c_str());
    options.progress = [](const game::SolveProgress& p) {
        std::fprintf(stderr, "  ... %d moves simulated, trying %d-move solutions, at move %d\n",
                     p.movesSimulated, p.bound, p.depth);
    };
    const game::SolveResult r = game::SolvePart(eng, n - 1, part, options);
    if (!r.found) {
        std::printf("level_%02d.json %s: no winning sequence found in %d simulated moves\n", n,
                    args[2].c_str(), r.movesSimulated);
        return 1;
    }
    std::printf("level_%02d.json %s: %zu moves, %.1f s simulated: %s\n", n, args[2].c_str(),
                r.moves.size(), r.simulatedSeconds, MovesText(r.moves).c_str());
    if (write &&
        !WriteSolution(levels[static_cast<std::size_t>(n - 1)].file, args[2].c_str(), r.moves)) {
        std::fprintf(stderr, "plankfall-levels: could not write the solution into %s\n",
                     levels[static_cast<std::size_t>(n - 1)].file.c_str());
        return 1;
    }
    return 0;
}

int Check(engine::Engine& eng, const std::vector<int>& levels) {
    int failures = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
            const char* name = part == game::LevelType::Normal ? "normal" : "hard";
            std::fprintf(stderr, "[%zu/%zu] level %d %s ...\n", i + 1, levels.size(), levels[i] + 1,
                         name);
            const game::PartResult r = game::PlayStoredPart(eng, levels[i], part);
            if (!r.problem.empty()) {
                ++failures;
                std::printf("FAIL level_%02d.json %s: %s\n", levels[i] + 1, name,
                            r.problem.c_str());
            } else {
                std::printf("ok   level_%02d.json %s: won with %d of %d s left\n", levels[i] + 1,
                            name, r.timeLeft, r.timeLimit);
            }
        }
    }
    std::printf("%d layout(s) failed\n", failures);
    return failures == 0 ? 0 : 1;
}

int FreeHoles(const game::LayoutData& d) {
    int free = 0;
    for (std::size_t h = 0; h < d.holes.size(); ++h) {
        bool covered = false;
        for (const auto& pl : d.planks) {
            for (int ph : pl.holes) covered = covered || ph == static_cast<int>(h);
        }
        free += (d.ScrewAt(static_cast<int>(h)) < 0 && !covered && !d.holes[h].locked) ? 1 : 0;
    }
    return free;
}

/// Searches every layout, so the table shows what the shortest solution takes, not what a
/// designer happened to store.
int Stats(engine::Engine& eng, const std::vector<game::LevelContent>& levels) {
    std::printf("%-16s %-6s %6s %6s %10s %8s %10s\n", "level", "part", "planks", "screws",
                "free holes", "shortest", "simulated");
    int unsolved = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
            const bool normal = part == game::LevelType::Normal;
            const game::LayoutData& d = normal ? levels[i].normalLayout : levels[i].hardLayout;
            std::fprintf(stderr, "[%zu/%zu] solving %s %s ...\n", i + 1, levels.size(),
                         levels[i].file.c_str(), normal ? "normal" : "hard");
            const game::SolveResult r = game::SolvePart(eng, static_cast<int>(i), part, {});
            std::printf("%-16s %-6s %6zu %6zu %10d ", levels[i].file.c_str(),
                        normal ? "normal" : "hard", d.planks.size(), d.screws.size(), FreeHoles(d));
            if (r.found) {
                std::printf("%8zu %9.1fs\n", r.moves.size(), r.simulatedSeconds);
            } else {
                ++unsolved;
                std::printf("%8s %10s\n", "none", "-");
            }
            std::fflush(stdout);
        }
    }
    return unsolved == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("missing command");
    if (args[0] == "--help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("plankfall-levels %s\n", engine::build::kVersion);
        return 0;
    }
    engine::Engine eng;
    engine::LogSink::SetEcho(false);
    const game::BootResult boot = game::Boot(eng);
    if (!boot.ok) {
        for (const auto& line : engine::LogSink::Lines()) {
            if (line.level == engine::LogLevel::Error)
                std::fprintf(stderr, "%s\n", line.text.c_str());
        }
        return kUsage;
    }
    std::string error;
    auto content = game::LoadGameplayContent(game::GameContent::Folder(), error);
    if (!content) {
        std::fprintf(stderr, "plankfall-levels: %s\n", error.c_str());
        return kUsage;
    }
    const int count = static_cast<int>(content->size());
    if (args[0] == "stats") {
        if (args.size() != 1) return Usage("stats takes no arguments");
        return Stats(eng, *content);
    }
    if (args[0] == "solve") return SolveCommand(eng, *content, args);
    if (args[0] == "check") {
        std::vector<int> levels;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::optional<int> n = Number(args[i], 1);
            if (!n || *n > count) {
                return Usage("no level '" + args[i] + "' (levels are 1 to " +
                             std::to_string(count) + ")");
            }
            levels.push_back(*n - 1);
        }
        if (levels.empty()) {
            for (int i = 0; i < count; ++i) levels.push_back(i);
        }
        return Check(eng, levels);
    }
    return Usage("unknown command '" + args[0] + "'");
}
