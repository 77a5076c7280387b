// plankfall-levels: proves the shipped layouts can be won, using the game's own puzzle code and
// physics, headless.
//
//   plankfall-levels check [LEVEL...]   play each layout's stored solution
//   plankfall-levels stats              one line per layout: planks, screws, free holes, moves

#include <algorithm>
#include <charconv>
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
#include "game/puzzle/level_complete_trigger.hpp"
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
    std::fprintf(stderr, "usage: plankfall-levels check [LEVEL...] | stats\n");
    return kUsage;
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
