// plankfall-levels: proves the shipped layouts can be won, using the game's own puzzle code and
// physics, headless.
//
//   plankfall-levels check [LEVEL...]   play each layout's stored solution
//   plankfall-levels solve LEVEL normal|hard [--write]
//                                       search the shortest winning moves (no power-ups)
//   plankfall-levels stats              one line per layout: planks, screws, free holes, moves

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/automation/engine_commands.hpp"
#include "engine/automation/script_driver.hpp"
#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_content.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"

namespace {

constexpr int kUsage = 2;

int Usage(const std::string& why) {
    std::fprintf(stderr, "plankfall-levels: %s\n", why.c_str());
    std::fprintf(stderr, "usage: plankfall-levels check [LEVEL...] | solve LEVEL normal|hard [--write] | stats\n");
    return kUsage;
}


// --- solve --------------------------------------------------------------------------------------

/// What the board looks like once the planks rest: where every screw is, which planks are still
/// on the board and, roughly, how each one lies. Two move lists that reach the same key lead to
/// the same puzzle, so the search visits it once.
std::string BoardKey(const game::PuzzleView& v) {
    std::string key;
    for (game::ScrewHandler* s : v.screws) {
        int at = -1;
        for (std::size_t h = 0; h < v.holes.size(); ++h) {
            if (s && s->hole.Get() == v.holes[h]) at = static_cast<int>(h);
        }
        if (s && s->GetTransform().LocalScale().x == 0) at = -2;
        key += std::to_string(at) + ",";
    }
    key += "|";
    for (game::BlockHandler* b : v.planks) {
        if (!b || b->isDroped || !b->Owner()->ActiveInHierarchy() ||
            b->GetTransform().Position().y < -11.0f) {
            key += "x;";
            continue;
        }
        const engine::Vec3 p = b->GetTransform().Position();
        const float angle = b->GetTransform().Rotation().AngleZDeg();
        key += std::to_string(static_cast<int>(std::lround(p.x * 2))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y * 2))) + "," +
               std::to_string(static_cast<int>(std::lround(angle / 20.0f))) + ";";
    }
    return key;
}

/// Moves that can be tried from here: every screw that can be lifted, into every free hole.
std::vector<game::MoveData> CandidateMoves(const game::PuzzleView& v) {
    std::vector<game::MoveData> moves;
    for (std::size_t from = 0; from < v.holes.size(); ++from) {
        game::ScrewHandler* s = v.holes[from]->screw.Get();
        if (!s || s->isLocked) continue;
        for (std::size_t to = 0; to < v.holes.size(); ++to) {
            if (to == from || !v.holes[to]->isEmpty || v.holes[to]->isLocked) continue;
            moves.push_back({static_cast<int>(from), static_cast<int>(to)});
        }
    }
    return moves;
}

struct SolveOutcome {
    bool found = false;
    std::vector<game::MoveData> moves;
    double simulatedSeconds = 0;
    int states = 0;
};

/// Breadth-first over move lists, each replayed from a fresh load, so the shortest list that
/// wins comes first. `budget` caps the board states visited.
SolveOutcome Solve(engine::Engine& eng, int level, game::LevelType part, int budget, bool progress) {
    SolveOutcome out;
    std::set<std::string> seen;
    std::deque<std::vector<game::MoveData>> frontier{{}};
    while (!frontier.empty() && out.states < budget) {
        std::vector<game::MoveData> path = std::move(frontier.front());
        frontier.pop_front();
        game::LoadPart(eng, level, part);
        engine::HeadlessBackend backend(eng);
        engine::ScriptDriver driver(eng, [&backend] { backend.StepFrame(); });
        engine::RegisterEngineScriptCommands(driver);
        bool won = false;
        const game::GameState winning = part == game::LevelType::Normal ? game::GameState::SubComplete
                                                                         : game::GameState::Complete;
        game::GameController::changeGameState.Subscribe([&](game::GameState st) { won = won || st == winning; });
        driver.RunFrames(3);
        game::BeginPlay(driver);
        const double start = engine::Time::RealTime();
        if (!game::PlayMoves(driver, path).empty()) continue;
        for (int f = 0; f < 180 && !won; ++f) driver.StepFrame();
        if (won) {
            out.found = true;
            out.moves = path;
            out.simulatedSeconds = engine::Time::RealTime() - start;
            return out;
        }
        const game::PuzzleView v = game::CurrentPuzzle();
        if (!seen.insert(BoardKey(v)).second) continue;
        ++out.states;
        if (progress && out.states % 25 == 0) {
            std::fprintf(stderr, "  ... %d states, depth %zu, %zu waiting\n", out.states, path.size(),
                         frontier.size());
        }
        for (const game::MoveData& m : CandidateMoves(v)) {
            auto next = path;
            next.push_back(m);
            frontier.push_back(std::move(next));
        }
    }
    return out;
}

std::string MovesText(const std::vector<game::MoveData>& moves) {
    std::string t = "[";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        t += (i ? ", [" : "[") + std::to_string(moves[i].from) + ", " + std::to_string(moves[i].to) + "]";
    }
    return t + "]";
}

/// Stores `moves` as the part's solution in its level file, keeping everything else.
bool WriteSolution(const std::string& file, const char* part, const std::vector<game::MoveData>& moves) {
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

int SolveCommand(engine::Engine& eng, const std::vector<game::LevelContent>& levels,
                 const std::vector<std::string>& args) {
    if (args.size() < 3 || args.size() > 4) return Usage("solve needs LEVEL normal|hard [--write]");
    int n = 0;
    auto [p, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), n);
    if (ec != std::errc{} || p != args[1].data() + args[1].size() || n < 1 ||
        n > static_cast<int>(levels.size())) {
        return Usage("no level '" + args[1] + "' (levels are 1 to " + std::to_string(levels.size()) + ")");
    }
    if (args[2] != "normal" && args[2] != "hard") return Usage("part must be normal or hard, not '" + args[2] + "'");
    const bool write = args.size() == 4;
    if (write && args[3] != "--write") return Usage("unknown option '" + args[3] + "'");
    const auto part = args[2] == "normal" ? game::LevelType::Normal : game::LevelType::HardChallange;
    std::fprintf(stderr, "solving level %d %s ...\n", n, args[2].c_str());
    const SolveOutcome r = Solve(eng, n - 1, part, 600, true);
    if (!r.found) {
        std::printf("level_%02d.json %s: no winning sequence within %d board states\n", n,
                    args[2].c_str(), r.states);
        return 1;
    }
    std::printf("level_%02d.json %s: %zu moves, %.1f s simulated: %s\n", n, args[2].c_str(),
                r.moves.size(), r.simulatedSeconds, MovesText(r.moves).c_str());
    if (write && !WriteSolution(levels[static_cast<std::size_t>(n - 1)].file, args[2].c_str(), r.moves)) {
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
            std::fprintf(stderr, "[%zu/%zu] level %d %s ...\n", i + 1, levels.size(), levels[i] + 1, name);
            const game::PartResult r = game::PlayStoredPart(eng, levels[i], part);
            if (!r.problem.empty()) {
                ++failures;
                std::printf("FAIL level_%02d.json %s: %s\n", levels[i] + 1, name, r.problem.c_str());
            } else {
                std::printf("ok   level_%02d.json %s: won with %d of %d s left\n", levels[i] + 1,
                            name, r.timeLeft, r.timeLimit);
            }
        }
    }
    std::printf("%d layout(s) failed\n", failures);
    return failures == 0 ? 0 : 1;
}

int Stats(const std::vector<game::LevelContent>& levels) {
    std::printf("%-16s %-6s %6s %6s %10s %8s\n", "level", "part", "planks", "screws", "free holes", "moves");
    for (const auto& l : levels) {
        for (int p = 0; p < 2; ++p) {
            const game::LayoutData& d = p == 0 ? l.normalLayout : l.hardLayout;
            int free = 0;
            for (std::size_t h = 0; h < d.holes.size(); ++h) {
                bool covered = false;
                for (const auto& pl : d.planks) {
                    for (int ph : pl.holes) covered = covered || ph == static_cast<int>(h);
                }
                free += (d.ScrewAt(static_cast<int>(h)) < 0 && !covered && !d.holes[h].locked) ? 1 : 0;
            }
            std::printf("%-16s %-6s %6zu %6zu %10d %8zu\n", l.file.c_str(), p == 0 ? "normal" : "hard",
                        d.planks.size(), d.screws.size(), free, d.solution.size());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("missing command");
    engine::LogSink::SetEcho(false);
    engine::Engine eng;
    const game::BootResult boot = game::Boot(eng);
    if (!boot.ok) {
        for (const auto& line : engine::LogSink::Lines()) {
            if (line.level == engine::LogLevel::Error) std::fprintf(stderr, "%s\n", line.text.c_str());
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
        return Stats(*content);
    }
    if (args[0] == "solve") return SolveCommand(eng, *content, args);
    if (args[0] == "check") {
        std::vector<int> levels;
        for (std::size_t i = 1; i < args.size(); ++i) {
            int n = 0;
            auto [p, ec] = std::from_chars(args[i].data(), args[i].data() + args[i].size(), n);
            if (ec != std::errc{} || p != args[i].data() + args[i].size() || n < 1 || n > count) {
                return Usage("no level '" + args[i] + "' (levels are 1 to " + std::to_string(count) + ")");
            }
            levels.push_back(n - 1);
        }
        if (levels.empty()) {
            for (int i = 0; i < count; ++i) levels.push_back(i);
        }
        return Check(eng, levels);
    }
    return Usage("unknown command '" + args[0] + "'");
}
