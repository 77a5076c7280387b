// plankfall-levels: proves the shipped layouts can be won, using the game's own puzzle code and
// physics, headless.
//
//   plankfall-levels check [LEVEL...]   play each layout's stored solution
//   plankfall-levels solve LEVEL normal|hard [--write] [--budget MOVES]
//                                       search the shortest winning moves (no power-ups)
//   plankfall-levels stats [--csv] [LEVEL...]
//                                       one line per layout: its size and its difficulty (lower
//                                       bound, shortest, dead-end first moves, time limit against
//                                       the shortest solution's simulated time)
//   plankfall-levels generate --seed N --levels A-B --out DIR [--plan FILE] [--attempts K]
//   [--verbose]
//                                       propose layouts from the plan's profiles, keep those that
//                                       meet their targets and pass the check, write level files

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/build_info.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/random.hpp"
#include "game/flow/level_content.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"
#include "game/scenes/level_generator.hpp"
#include "game/scenes/level_solver.hpp"

namespace {

// Turns a command line into a job on the game's level layouts: playing stored solutions, searching
// for shortest ones, tabulating difficulty, or generating new layouts. main boots the game into
// one engine, loads the level content, and hands both to the function for the command, since the
// simulations run inside that booted engine. Simulation and search live behind the game:: calls;
// the code here parses arguments, loops over levels and parts, and writes reports and files.
// Progress goes to stderr, so stdout carries just the results. Exit code 0 means success, 1 that a
// layout failed or a file was not written, and 2 bad arguments or a setup failure.
constexpr int kUsage = 2;

// Returns the exit code so that a caller can print and leave in one statement. It also serves
// setup errors, such as an unreadable plan. The reason is passed as a %s argument, not as the
// format, so a percent sign in a user's text prints as it is.
int Usage(const std::string& why) {
    std::fprintf(
        stderr,
        "plankfall-levels: %s (usage: plankfall-levels check [LEVEL...] | "
        "solve LEVEL normal|hard [--write] [--budget MOVES] | stats [--csv] [LEVEL...] | "
        "generate --seed N --levels A-B --out DIR [--plan FILE] [--attempts K] [--verbose])\n",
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
    "  stats [--csv] [LEVEL...]      per part: planks, screws, free holes, the lower bound, the\n"
    "                                shortest solution, dead-end first moves, the time limit and\n"
    "                                the shortest solution's simulated time, the stored solution's\n"
    "                                length (fails when a part has no solution or a stored one\n"
    "                                that is not a shortest)\n"
    "  generate --seed N --levels A-B --out DIR [--plan FILE] [--attempts K] [--verbose]\n"
    "                                propose layouts for levels A to B from the plan's profiles\n"
    "                                (content/level_plan.json), keep those that meet their\n"
    "                                targets and pass the check, and write them to DIR\n"
    "  --help                        this text\n"
    "  --version                     the version\n"
    "\n"
    "Levels are read from the game's content folder (PLANKFALL_CONTENT_DIR when it is set).\n";

// --- solve --------------------------------------------------------------------------------------

std::string MovesText(const std::vector<game::MoveData>& moves) {
    // Builds JSON text by hand: moves 3 to 7 and then 2 to 3 give "[[3, 7], [2, 3]]", and an empty
    // list gives "[]".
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
    // Parsing without exceptions: a missing or malformed file comes back discarded, and the
    // function leaves before the output stream below truncates the file. The ordered type keeps
    // the keys in file order, so a rewrite does not shuffle them.
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(in, nullptr, false);
    if (level.is_discarded()) return false;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Two integers in braces become a two-element array such as [3, 7]; the library makes an
    // object of such pairs only when the first element is a string.
    for (const auto& m : moves) list.push_back({m.from, m.to});
    level[part]["layout"]["solution"] = list;
    std::ofstream outFile(path);
    outFile << level.dump(1) << "\n";
    return static_cast<bool>(outFile);
}

/// A whole number of at least `least` from `text`, or nothing.
std::optional<int> Number(const std::string& text, int least) {
    // from_chars takes no leading space or plus sign and reports overflow as an error. Comparing p
    // with the end of the text rejects trailing characters, so "12" gives 12, while "12x", "" and
    // " 12" give nothing. "-3" parses, but falls to the check against `least`.
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || p != text.data() + text.size() || n < least) return std::nullopt;
    return n;
}

// Handles one part of one level. args[0] is the command itself, so LEVEL is args[1], the part is
// args[2], and options start at index 3. All arguments are checked before the search starts.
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
            // A --budget at the very end has no value to read and ends in the same message as a
            // bad number.
            const std::optional<int> budget =
                i + 1 < args.size() ? Number(args[i + 1], 1) : std::nullopt;
            if (!budget) return Usage("--budget needs a number of moves of at least 1");
            options.moveBudget = *budget;
            // Steps over the value just used, which would otherwise be read as an unknown option.
            ++i;
        } else {
            return Usage("unknown option '" + args[i] + "'");
        }
    }
    // The part travels in two forms: the solver takes the enum, while the words "normal" and
    // "hard" double as the keys WriteSolution looks up in the level file.
    const auto part =
        args[2] == "normal" ? game::LevelType::Normal : game::LevelType::HardChallange;
    std::fprintf(stderr, "solving level %d %s ...\n", n, args[2].c_str());
    options.progress = [](const game::SolveProgress& p) {
        std::fprintf(stderr, "  ... %d moves simulated, trying %d-move solutions, at move %d\n",
                     p.movesSimulated, p.bound, p.depth);
    };
    // Users count levels from 1 and the solver from 0, so level 7 is solved as index 6.
    const game::SolveResult r = game::SolvePart(eng, n - 1, part, options);
    if (!r.found) {
        std::printf("level_%02d.json %s: no winning sequence found in %d simulated moves\n", n,
                    args[2].c_str(), r.movesSimulated);
        return 1;
    }
    // Printed before the file is touched, so the moves can still be copied from stdout when
    // storing them fails.
    std::printf("level_%02d.json %s: %zu moves, %.1f s simulated: %s\n", n, args[2].c_str(),
                r.moves.size(), r.simulatedSeconds, MovesText(r.moves).c_str());
    // The && keeps WriteSolution from running without --write. The file name comes from the loaded
    // content and is not rebuilt from the level number.
    if (write &&
        !WriteSolution(levels[static_cast<std::size_t>(n - 1)].file, args[2].c_str(), r.moves)) {
        std::fprintf(stderr, "plankfall-levels: could not write the solution into %s\n",
                     levels[static_cast<std::size_t>(n - 1)].file.c_str());
        return 1;
    }
    return 0;
}

// Expects 0-based level indexes and adds 1 for display. A failure does not stop the run, and parts
// are counted separately, so a level whose normal and hard parts both fail adds 2 to the total.
int Check(engine::Engine& eng, const std::vector<int>& levels) {
    int failures = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
            const char* name = part == game::LevelType::Normal ? "normal" : "hard";
            std::fprintf(stderr, "[%zu/%zu] level %d %s ...\n", i + 1, levels.size(), levels[i] + 1,
                         name);
            const game::PartResult r = game::PlayStoredPart(eng, levels[i], part);
            // An empty problem text is the only sign of a win; the remaining time is reported just
            // in that case.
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

// Counts the holes that could take a screw at the start: no screw in them, no plank listing them
// among its holes, and not locked. With 10 holes, 4 holding screws, 2 others under planks and 1
// other locked, the result is 3.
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
int Stats(engine::Engine& eng, const std::vector<game::LevelContent>& content,
          const std::vector<int>& levels, bool csv) {
    // The column order here must match the row formats further down. The two forms differ in the
    // first column: CSV has the level number, the table the file name.
    if (csv) {
        std::printf(
            "level,part,planks,screws,free_holes,lower_bound,shortest,"
            "dead_end_first_moves,time_limit,simulated_time,stored\n");
    } else {
        std::printf("%-16s %-6s %6s %6s %5s %5s %8s %8s %6s %9s %6s\n", "level", "part", "planks",
                    "screws", "free", "bound", "shortest", "dead-end", "limit", "simulated",
                    "stored");
    }
    int unsolved = 0, longer = 0;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto i = static_cast<std::size_t>(levels[k]);
        for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
            const bool normal = part == game::LevelType::Normal;
            const game::LayoutData& d = normal ? content[i].normalLayout : content[i].hardLayout;
            const int limit = normal ? content[i].normal.time : content[i].hard.time;
            std::fprintf(stderr, "[%zu/%zu] solving %s %s ...\n", k + 1, levels.size(),
                         content[i].file.c_str(), normal ? "normal" : "hard");
            // The main search runs with the default options; the smaller job of probing first
            // moves gets its own budget below, so changing one does not affect the other.
            const game::SolveResult r = game::SolvePart(eng, static_cast<int>(i), part, {});
            game::SolveOptions probe;
            probe.moveBudget = game::kDeadEndProbeBudget;
            // Probed only for a part that was won. A 0 next to a shortest of "none" therefore
            // means not measured, not free of dead ends.
            const int deadEnds =
                r.found ? game::DeadEndFirstMoves(eng, static_cast<int>(i), part, probe) : 0;
            unsolved += r.found ? 0 : 1;
            // The stored solution is what the level check plays; it should be a shortest one.
            const std::size_t stored = d.solution.size();
            // Compares lengths only, so a different solution of equal length passes; whether the
            // stored moves win is for Check to show. Any difference counts, including a part with
            // no stored solution: 0 stored against a shortest of 7 is reported.
            if (r.found && stored != r.moves.size()) {
                ++longer;
                std::fprintf(stderr, "%s %s: the stored solution has %zu moves, the shortest %zu\n",
                             content[i].file.c_str(), normal ? "normal" : "hard", stored,
                             r.moves.size());
            }
            const std::string shortest = r.found ? std::to_string(r.moves.size()) : "none";
            // Stays "-" for an unsolved part, which has no solution time to show.
            char simulated[32] = "-";
            if (r.found) std::snprintf(simulated, sizeof simulated, "%.1f", r.simulatedSeconds);
            if (csv) {
                std::printf("%zu,%s,%zu,%zu,%d,%d,%s,%d,%d,%s,%zu\n", i + 1,
                            normal ? "normal" : "hard", d.planks.size(), d.screws.size(),
                            FreeHoles(d), r.lowerBound, shortest.c_str(), deadEnds, limit,
                            simulated, stored);
            } else {
                std::printf("%-16s %-6s %6zu %6zu %5d %5d %8s %8d %5ds %8ss %6zu\n",
                            content[i].file.c_str(), normal ? "normal" : "hard", d.planks.size(),
                            d.screws.size(), FreeHoles(d), r.lowerBound, shortest.c_str(), deadEnds,
                            limit, simulated, stored);
            }
            // Each row can take a long search, and stdout is buffered in blocks when redirected,
            // so flushing lets finished rows be read while the rest is being solved.
            std::fflush(stdout);
        }
    }
    return unsolved == 0 && longer == 0 ? 0 : 1;
}

// --- generate -----------------------------------------------------------------------------------

struct GenerateArgs {
    std::uint32_t seed = 0;
    // Level numbers counted from 1, with both ends included.
    int first = 0, last = 0;
    std::filesystem::path out;
    std::filesystem::path plan;
    // The limit applies to each part separately, so a level may use it twice.
    int attempts = 300;
    /// Also print each turned-down layout, for tuning a profile.
    bool verbose = false;
};

// Returns nothing on the first bad option and leaves the reason in `why`. The `return why = ...,
// std::nullopt` form uses the comma operator: it stores the message, then returns the empty
// result. When an option is repeated, the last value wins.
std::optional<GenerateArgs> ParseGenerateArgs(const std::vector<std::string>& args,
                                              std::string& why) {
    GenerateArgs g;
    g.plan = game::GameContent::Folder() / "level_plan.json";
    // Separate flags record that the option was given, because 0 is a valid seed and can't stand
    // for "not set".
    bool seed = false, range = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : "";
        if (a == "--seed") {
            // Number parses into an int, so seeds run from 0 to 2147483647 even though the field
            // is unsigned.
            const auto n = hasValue ? Number(value, 0) : std::nullopt;
            if (!n) return why = "--seed needs a whole number", std::nullopt;
            g.seed = static_cast<std::uint32_t>(*n);
            seed = true;
        } else if (a == "--levels") {
            const auto dash = value.find('-');
            // Without a dash, substr takes the whole text and the upper end copies the lower: "12"
            // means level 12 alone, and "3-7" means 3 to 7. "-5" has an empty lower end and is
            // refused.
            const auto lo = Number(value.substr(0, dash), 1);
            const auto hi = dash == std::string::npos ? lo : Number(value.substr(dash + 1), 1);
            if (!hasValue || !lo || !hi || *hi < *lo || *hi > 999) {
                return why = "--levels needs A-B with 1 <= A <= B <= 999", std::nullopt;
            }
            g.first = *lo;
            g.last = *hi;
            range = true;
        } else if (a == "--out") {
            if (!hasValue) return why = "--out needs a folder", std::nullopt;
            g.out = value;
        } else if (a == "--plan") {
            if (!hasValue) return why = "--plan needs a file", std::nullopt;
            g.plan = value;
        } else if (a == "--attempts") {
            const auto n = hasValue ? Number(value, 1) : std::nullopt;
            if (!n) return why = "--attempts needs a number of at least 1", std::nullopt;
            g.attempts = *n;
        } else if (a == "--verbose") {
            g.verbose = true;
            // A flag without a value, so it must skip the extra step at the loop's end that passes
            // over an option's value.
            continue;
        } else {
            return why = "unknown option '" + a + "'", std::nullopt;
        }
        ++i;
    }
    if (!seed) return why = "generate needs --seed N", std::nullopt;
    if (!range) return why = "generate needs --levels A-B", std::nullopt;
    if (g.out.empty()) return why = "generate needs --out DIR", std::nullopt;
    return g;
}

/// One seed per level, part and attempt, so a level comes out the same whichever range it was
/// generated in.
std::uint32_t AttemptSeed(std::uint32_t seed, int level, int part, int attempt) {
    // The seed fills the upper 32 bits and only the lower 32 are returned. The shifts below bring
    // the upper bits down; without them the seed would not influence the result. Changing any
    // constant here changes which layouts a given seed produces.
    std::uint64_t x =
        (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(level) * 1000003u) ^
        (static_cast<std::uint64_t>(part) * 7919u) ^ static_cast<std::uint64_t>(attempt);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::uint32_t>(x);
}

// Checks the arguments, the plan and the plan's coverage of the whole range before making the
// folder or starting a search, so a bad plan does not surface after a long run.
int Generate(engine::Engine& eng, const std::vector<game::LevelContent>& shipped,
             const std::vector<std::string>& args) {
    std::string why;
    const auto g = ParseGenerateArgs(args, why);
    if (!g) return Usage(why);
    std::string error;
    const auto planJson = game::GameContent::ReadJson(g->plan, error);
    if (!planJson) return Usage(error);
    const auto plan = game::ParseGeneratorPlan(*planJson, error);
    if (!plan) return Usage(g->plan.string() + ": " + error);
    for (int level = g->first; level <= g->last; ++level) {
        // This test is what allows ForLevel's result to be dereferenced in the main loop below.
        if (!plan->ForLevel(level)) {
            return Usage(g->plan.string() + " has no profiles for level " + std::to_string(level));
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(g->out, ec);
    if (ec) return Usage("cannot make " + g->out.string() + ": " + ec.message());

    // Shipped parts count as taken: a new part must not look like one of them.
    std::set<std::string> seen;
    // Signatures are taken from the raw layout JSON, the same form ProposeLayout returns, so
    // shipped and proposed layouts compare directly. Levels inside the requested range are
    // included too: a layout already shipped is skipped even when its own seed proposes it again.
    for (const auto& l : shipped) {
        seen.insert(game::LayoutSignature(l.normal.layout));
        seen.insert(game::LayoutSignature(l.hard.layout));
    }
    int missing = 0;
    for (int level = g->first; level <= g->last; ++level) {
        const game::LevelPlan& lp = *plan->ForLevel(level);
        // Collects both parts in memory; the file is written only once normal and hard have each
        // been kept.
        nlohmann::ordered_json file = nlohmann::ordered_json::object();
        bool complete = true;
        for (int partIndex = 0; partIndex < 2; ++partIndex) {
            const auto part =
                partIndex == 0 ? game::LevelType::Normal : game::LevelType::HardChallange;
            const char* name = partIndex == 0 ? "normal" : "hard";
            const game::GeneratorProfile& profile =
                *plan->Profile(partIndex == 0 ? lp.normal : lp.hard);
            bool kept = false;
            for (int attempt = 0; attempt < g->attempts && !kept; ++attempt) {
                // ProposeLayout is given no seed, so the shared generator is reset right before
                // it. That way, random numbers used up by earlier attempts or measurements do not
                // carry over.
                engine::Random::Reseed(AttemptSeed(g->seed, level, partIndex, attempt));
                const nlohmann::json layout = game::ProposeLayout(profile);
                const std::string sig = game::LayoutSignature(layout);
                // Filters out duplicates before the costly measurement. A duplicate still uses up
                // one attempt and prints nothing.
                if (seen.count(sig)) continue;
                // Takes the level number counted from 1, unlike SolvePart and PlayStoredPart,
                // which are given an index from 0.
                const game::PartMeasure m = game::MeasurePart(eng, layout, level, part, profile);
                if (!m.rejected.empty()) {
                    std::fprintf(stderr, "level %d %s (%s) attempt %d: %s\n", level, name,
                                 profile.name.c_str(), attempt + 1, m.rejected.c_str());
                    if (g->verbose) std::fprintf(stderr, "  %s\n", layout.dump().c_str());
                    continue;
                }
                // Goes through text to change JSON types: the ordered type appends new keys, so
                // "solution" lands after the layout's own keys instead of being sorted among them.
                nlohmann::ordered_json out = nlohmann::ordered_json::parse(layout.dump());
                nlohmann::ordered_json list = nlohmann::ordered_json::array();
                for (const auto& mv : m.solution) list.push_back({mv.from, mv.to});
                out["solution"] = list;
                file[name] = {{"time", m.timeLimit}, {"layout", out}};
                // Marks the layout as taken for all later parts and levels of this run, even if
                // this level ends up unwritten because its other part fails.
                seen.insert(sig);
                kept = true;
                std::fprintf(
                    stderr,
                    "level %d %s (%s) attempt %d: kept: bound %d, shortest %d, %d dead-end "
                    "first moves, %.1f s simulated, limit %d s\n",
                    level, name, profile.name.c_str(), attempt + 1, m.lowerBound, m.shortest,
                    m.deadEndFirstMoves, m.simulatedSeconds, m.timeLimit);
            }
            // Does not break off the level: after a failed normal part the hard part is still
            // tried, so one run shows every profile that could not be met.
            if (!kept) {
                std::fprintf(stderr, "level %d %s: no layout met profile '%s' in %d attempts\n",
                             level, name, profile.name.c_str(), g->attempts);
                complete = false;
            }
        }
        // A level lacking a part is counted once and skipped without opening its file, so one left
        // in the folder by an earlier run stays as it was.
        if (!complete) {
            ++missing;
            continue;
        }
        char fileName[32];
        // Pads to at least two digits: level 7 gives level_07.json and level 123 gives
        // level_123.json.
        std::snprintf(fileName, sizeof fileName, "level_%02d.json", level);
        std::ofstream outFile(g->out / fileName);
        outFile << file.dump(1) << "\n";
        if (!outFile) {
            std::fprintf(stderr, "plankfall-levels: could not write %s\n",
                         (g->out / fileName).string().c_str());
            // An unwritable file ends the whole run, while a level without a fitting layout only
            // skips to the next.
            return 1;
        }
        std::printf("wrote %s\n", (g->out / fileName).string().c_str());
        std::fflush(stdout);
    }
    if (missing > 0) std::printf("%d level(s) not written\n", missing);
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("missing command");
    // Help and version are answered before the engine exists, so they work even when the game's
    // content can't be loaded.
    if (args[0] == "--help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("plankfall-levels %s\n", engine::build::kVersion);
        return 0;
    }
    engine::Engine eng;
    // Keeps log lines from mixing with the reports. LogSink still holds them, and the failure
    // branch below prints the errors among them.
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
    if (args[0] == "stats" || args[0] == "check") {
        // The level numbers given (every level when none is), 0-based; --csv only for stats.
        bool csv = false;
        std::vector<int> levels;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // With check, --csv is not recognised here and falls through to Number, which refuses
            // it as a level.
            if (args[0] == "stats" && args[i] == "--csv") {
                csv = true;
                continue;
            }
            const std::optional<int> n = Number(args[i], 1);
            if (!n || *n > count) {
                return Usage("no level '" + args[i] + "' (levels are 1 to " +
                             std::to_string(count) + ")");
            }
            levels.push_back(*n - 1);
        }
        // Also covers "stats --csv" with no numbers, since the flag adds nothing to the list.
        if (levels.empty()) {
            for (int i = 0; i < count; ++i) levels.push_back(i);
        }
        return args[0] == "stats" ? Stats(eng, *content, levels, csv) : Check(eng, levels);
    }
    if (args[0] == "generate") return Generate(eng, *content, args);
    if (args[0] == "solve") return SolveCommand(eng, *content, args);
    // Reached only after booting and loading, so a setup failure is reported ahead of an unknown
    // command.
    return Usage("unknown command '" + args[0] + "'");
}
