/*
 * Lets scripts play the puzzle through the same taps a player makes. Hole and screw indices are
 * turned into world positions and passed to the driver's "tap" command, so the game's own tap rule
 * decides what happens. PlayMoves builds on this: it taps, runs a few frames, then checks the
 * lifted screw to learn whether the tap worked. The board is looked up again after frames have
 * run, because a PuzzleView holds plain pointers and values from one moment. Actions return an
 * error text, empty on success.
 */
#include <charconv>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/layout_data.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/puzzle/screw_handler.hpp"

namespace game {
namespace {

// The whole text must be a non-negative int: "12" passes, while "12a", "-1", "+3", an empty text
// and a number too large for int all give nullopt.
std::optional<int> ParseIndex(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

std::string TapWorld(engine::ScriptDriver& driver, engine::Vec3 at) {
    return driver.Call("tap", {std::to_string(at.x), std::to_string(at.y)});
}

// An entry whose hole object is gone is reported like an index past the end.
std::string TapHole(engine::ScriptDriver& driver, int index) {
    const PuzzleView v = CurrentPuzzle();
    if (!v.Valid()) return "no level layout is being played";
    if (index >= static_cast<int>(v.holes.size()) || !v.holes[static_cast<std::size_t>(index)]) {
        return "hole " + std::to_string(index) + " does not exist (the layout has " +
               std::to_string(v.holes.size()) + ")";
    }
    return TapWorld(driver, v.holes[static_cast<std::size_t>(index)]->GetTransform().Position());
}

/// Runs frames until the planks rest, at least `minSeconds` and at most `maxSeconds`.
void Settle(engine::ScriptDriver& driver, float minSeconds, float maxSeconds) {
    // With frames of 0.025 s, limits of 0.3 s and 6 s become about 12 and 240 frames. The minimum
    // gives planks time to start moving, since they may still look at rest just after a screw is
    // lifted. Reaching the maximum is not an error: the caller simply goes on.
    const long minFrames = static_cast<long>(minSeconds / driver.FrameSeconds());
    const long maxFrames = static_cast<long>(maxSeconds / driver.FrameSeconds());
    for (long f = 0; f < maxFrames; ++f) {
        driver.StepFrame();
        if (f >= minFrames && CurrentPuzzle().Settled()) return;
    }
}

// Returns nullopt when no layout is wired, so "not playing" stays distinct from a true 0. The
// reader is a plain function pointer, so the lambdas passed in cannot capture anything.
std::optional<nlohmann::json> WhenPlaying(int (*read)(const PuzzleView&)) {
    const PuzzleView v = CurrentPuzzle();
    if (!v.Valid()) return std::nullopt;
    return nlohmann::json(read(v));
}

}  // namespace

std::string TapPuzzleHole(engine::ScriptDriver& driver, int index) { return TapHole(driver, index); }

std::string TapPuzzleScrew(engine::ScriptDriver& driver, int index) {
    const PuzzleView v = CurrentPuzzle();
    if (!v.Valid()) return "no level layout is being played";
    if (index >= static_cast<int>(v.screws.size())) {
        return "screw " + std::to_string(index) + " does not exist (the layout has " +
               std::to_string(v.screws.size()) + ")";
    }
    ScrewHandler* s = v.screws[static_cast<std::size_t>(index)];
    // The tap goes to the screw's hole, because ScrewClicker looks for holes, not screws. A screw
    // without a hole is tapped at its own position.
    HoleHandler* h = s ? s->hole.Get() : nullptr;
    return TapWorld(driver, h ? h->GetTransform().Position() : s->GetTransform().Position());
}

std::string PlayStoredSolution(engine::ScriptDriver& driver) {
    const PuzzleView v = CurrentPuzzle();
    if (!v.Valid()) return "no level layout is being played";
    if (!v.solution || v.solution->empty()) return "this layout has no stored solution";
    // The moves are read in place from the layout's component, so the layout must stay alive for
    // the whole run.
    return PlayMoves(driver, *v.solution);
}

std::string PlayMoves(engine::ScriptDriver& driver, const std::vector<MoveData>& moves) {
    const PuzzleView v = CurrentPuzzle();
    if (!v.Valid()) return "no level layout is being played";
    // Otherwise the first tap goes nowhere and the run reports a move that never started.
    if (v.clicker && !v.clicker->inputCheck) {
        return "the board takes no taps now: a panel is open over it (the hard-part warning "
               "opens at the start of a hard part; close it first)";
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Moves are numbered from 1 in messages: the first move, from hole 2 to hole 5, reads
        // "move 1 (2 -> 5)".
        const std::string which = "move " + std::to_string(i + 1) + " (" +
                                  std::to_string(moves[i].from) + " -> " +
                                  std::to_string(moves[i].to) + ")";
        if (auto e = TapHole(driver, moves[i].from); !e.empty()) return which + ": " + e;
        driver.RunFrames(3);
        // A blinking screw also ends up here, since ScrewClicker removes it instead of keeping it
        // as lifted.
        if (CurrentPuzzle().LiftedScrew() < 0) return which + ": no screw was lifted";
        if (auto e = TapHole(driver, moves[i].to); !e.empty()) return which + ": " + e;
        driver.RunFrames(3);
        // If the target hole holds an unlocked screw, the tap sends the lifted one home and lifts
        // the other. A screw is then still lifted, and the move counts as failed.
        if (CurrentPuzzle().LiftedScrew() >= 0) return which + ": the screw could not go in";
        Settle(driver, 0.3f, 6.0f);
    }
    return {};
}

void RegisterPuzzleScriptCommands(engine::ScriptDriver& driver) {
    driver.AddCommand("tap-hole", [&driver](const engine::ScriptDriver::Args& a) -> std::string {
        auto i = a.size() == 1 ? ParseIndex(a[0]) : std::nullopt;
        if (!i) return "tap-hole needs a hole index I >= 0";
        return TapHole(driver, *i);
    });
    driver.AddCommand("tap-screw", [&driver](const engine::ScriptDriver::Args& a) -> std::string {
        auto i = a.size() == 1 ? ParseIndex(a[0]) : std::nullopt;
        if (!i) return "tap-screw needs a screw index I >= 0";
        return TapPuzzleScrew(driver, *i);
    });
    driver.AddCommand("solve", [&driver](const engine::ScriptDriver::Args& a) -> std::string {
        if (!a.empty()) return "solve takes no arguments";
        return PlayStoredSolution(driver);
    });
    driver.AddPrintTarget("fallen", [] {
        return WhenPlaying([](const PuzzleView& v) { return v.trigger ? v.trigger->currentBlocks : 0; });
    });
    driver.AddPrintTarget("planks", [] {
        // Counts the layout's full plank list, fallen ones included, so it does not drop as planks
        // fall.
        return WhenPlaying([](const PuzzleView& v) { return static_cast<int>(v.planks.size()); });
    });
    driver.AddPrintTarget("screws-left",
                          [] { return WhenPlaying([](const PuzzleView& v) { return v.ScrewsLeft(); }); });
    driver.AddPrintTarget("lifted",
                          [] { return WhenPlaying([](const PuzzleView& v) { return v.LiftedScrew(); }); });
    // Asks the ScrewDestroyer directly, so it depends on that object being in the scene and not on
    // a wired layout.
    driver.AddPrintTarget("blinking", []() -> std::optional<nlohmann::json> {
        ScrewDestroyer* d = engine::FindObjectOfType<ScrewDestroyer>();
        if (!d) return std::nullopt;
        return nlohmann::json(d->BlinkingCount());
    });
}

}  // namespace game
