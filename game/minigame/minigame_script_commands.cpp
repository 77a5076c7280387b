/*
 * Lets an automation script play and inspect the mini game. The commands tap at the world
 * positions of holes and screws, so a scripted move takes the same path as a player's tap.
 * CurrentLayout decides who answers: with a mini-game board showing, the shared commands act on
 * it, otherwise they pass to the puzzle's functions. Commands return an empty string on success
 * and a message on failure. Print targets return no value when there is nothing to report on.
 */
#include "game/minigame/minigame_script_commands.hpp"

#include <charconv>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "game/live/challenge_day.hpp"
#include "game/minigame/hole_handler.hpp"
#include "game/minigame/holes_references_setter.hpp"
#include "game/minigame/mini_gameplay_handler.hpp"
#include "game/minigame/screw_clicker.hpp"
#include "game/minigame/screw_handler.hpp"
#include "game/minigame/sort_solver.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"

namespace game {
namespace {

using minigame::HoleHandler;
using minigame::HolesReferencesSetter;
using minigame::ScrewHandler;

// The whole text must be one number from 0 up: "3" gives 3, while "", "3x", "-1" and a number too
// large for int give nothing.
std::optional<int> ParseIndex(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

/// The layout being played, or nullptr outside the mini game.
HolesReferencesSetter* CurrentLayout() {
    // The level object must also be active. The win sequence hides it before the complete panel
    // appears, and from then on the shared commands go to the puzzle.
    MiniGameplayHandler* h = engine::FindObjectOfType<MiniGameplayHandler>();
    if (!h || !h->currentLevelObj || !h->currentLevelObj->ActiveInHierarchy()) return nullptr;
    return h->currentLevelObj->GetComponent<HolesReferencesSetter>();
}

std::string TapAt(engine::ScriptDriver& driver, engine::Vec3 at) {
    return driver.Call("tap", {std::to_string(at.x), std::to_string(at.y)});
}

// Taps entry `index` of a layout list, or says why it can't. The index must not be negative, since
// only the upper end is checked here; ParseIndex and the checks on Lifted see to that for their
// callers.
template <typename T>
std::string TapOne(engine::ScriptDriver& driver, const std::vector<engine::Ref<T>>& list,
                   int index, const char* what) {
    if (index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)]) {
        return std::string(what) + " " + std::to_string(index) + " does not exist (the layout has " +
               std::to_string(list.size()) + ")";
    }
    return TapAt(driver, list[static_cast<std::size_t>(index)]->GetTransform().Position());
}

// Gives -1 for a hole that is not in the layout's list.
int IndexOf(const HolesReferencesSetter& layout, const HoleHandler* hole) {
    for (std::size_t i = 0; i < layout.holes.size(); ++i) {
        if (layout.holes[i].Get() == hole) return static_cast<int>(i);
    }
    return -1;
}

// Index of the first lifted screw in the layout's order, or -1 when all are seated.
int Lifted(const HolesReferencesSetter& layout) {
    for (std::size_t i = 0; i < layout.screws.size(); ++i) {
        if (layout.screws[i] && layout.screws[i]->IsLifted()) return static_cast<int>(i);
    }
    return -1;
}

// Describes the board for the solver by hole index, so the indices in its moves can be used
// directly on layout.holes. A screw linked to holes[3] fills contents[3]; holes without a screw
// stay nullopt, and a screw without a hole is left out.
minigame::SortBoard Board(const HolesReferencesSetter& layout) {
    minigame::SortBoard b;
    // A hole that is gone still gets an entry, or the indices of all later holes would shift.
    for (const auto& h : layout.holes) b.holes.push_back(h ? h->color : minigame::Color::Yellow);
    b.contents.assign(layout.holes.size(), std::nullopt);
    for (const auto& s : layout.screws) {
        const int at = s ? IndexOf(layout, s->hole.Get()) : -1;
        if (at >= 0) b.contents[static_cast<std::size_t>(at)] = s->color;
    }
    return b;
}

/// Runs frames until the screw's move into its hole is over.
void LetMoveEnd(engine::ScriptDriver& driver) {
    // The division is cut to whole frames and 4 are added: a ratio of 15.6 runs 19 frames, enough
    // to cover the cut fraction and the frame that takes the tap.
    driver.RunFrames(static_cast<long>(ScrewHandler::kPushSeconds / driver.FrameSeconds()) + 4);
}

// Seats a lifted screw, asks the solver for the shortest sort and plays it tap by tap, stopping at
// the first step that fails. An empty result means every move was played.
std::string Solve(engine::ScriptDriver& driver, HolesReferencesSetter& layout) {
    MiniGameplayHandler* handler = engine::FindObjectOfType<MiniGameplayHandler>();
    minigame::ScrewClicker* clicker = handler ? handler->screwClicker.Get() : nullptr;
    if (!clicker || !clicker->InputCheck) {
        return "the mini game takes no taps now: a panel is open over the board";
    }
    // This has to come first: with a screw in the air, the first tap on a hole would put that
    // screw down instead of lifting the one the plan needs.
    if (const int lifted = Lifted(layout); lifted >= 0) {
        // Tapping the lifted screw again seats it back.
        if (auto e = TapOne(driver, layout.screws, lifted, "screw"); !e.empty()) return e;
        driver.RunFrames(2);
    }
    // Missing moves have two causes, told apart by limitReached: the search gave up, or no order
    // of moves sorts the board.
    const minigame::SortResult r = minigame::ShortestSort(Board(layout));
    if (!r.moves) {
        return r.limitReached ? "the board is too large to search for its fewest moves"
                              : "this board cannot be sorted";
    }
    if (r.moves->empty()) return "the board is already sorted; a sorted start needs a push to win";
    for (std::size_t i = 0; i < r.moves->size(); ++i) {
        const minigame::SortMove m = (*r.moves)[i];
        const std::string which = "move " + std::to_string(i + 1) + " (hole " +
                                  std::to_string(m.from) + " -> " + std::to_string(m.to) + ")";
        // Tapping the hole lifts its screw, because the screw lies over the hole and ScrewClicker
        // prefers screws among its hits.
        if (auto e = TapOne(driver, layout.holes, m.from, "hole"); !e.empty()) return which + ": " + e;
        // ScrewClicker reads taps in its Update, so frames must pass before the lift can be
        // checked.
        driver.RunFrames(2);
        if (Lifted(layout) < 0) return which + ": no screw was lifted";
        if (auto e = TapOne(driver, layout.holes, m.to, "hole"); !e.empty()) return which + ": " + e;
        LetMoveEnd(driver);
        if (Lifted(layout) >= 0) return which + ": the screw could not go in";
    }
    return {};
}

}  // namespace

void RegisterMiniGameScriptCommands(engine::ScriptDriver& driver) {
    driver.AddCommand("tap-hole", [&driver](const engine::ScriptDriver::Args& a) -> std::string {
        auto i = a.size() == 1 ? ParseIndex(a[0]) : std::nullopt;
        if (!i) return "tap-hole needs a hole index I >= 0";
        if (HolesReferencesSetter* layout = CurrentLayout()) {
            return TapOne(driver, layout->holes, *i, "hole");
        }
        // No mini-game board is showing, so the index means a hole of the puzzle.
        return TapPuzzleHole(driver, *i);
    });
    driver.AddCommand("tap-screw", [&driver](const engine::ScriptDriver::Args& a) -> std::string {
        auto i = a.size() == 1 ? ParseIndex(a[0]) : std::nullopt;
        if (!i) return "tap-screw needs a screw index I >= 0";
        if (HolesReferencesSetter* layout = CurrentLayout()) {
            return TapOne(driver, layout->screws, *i, "screw");
        }
        return TapPuzzleScrew(driver, *i);
    });
    driver.AddCommand("solve", [&driver](const engine::ScriptDriver::Args& a) -> std::string {
        if (!a.empty()) return "solve takes no arguments";
        if (HolesReferencesSetter* layout = CurrentLayout()) return Solve(driver, *layout);
        return PlayStoredSolution(driver);
    });
    driver.AddCommand("mini-day", [](const engine::ScriptDriver::Args& a) -> std::string {
        auto d = a.size() == 1 ? ParseIndex(a[0]) : std::nullopt;
        if (!d || *d < 1 || *d > 31) return "mini-day needs a day of the month D from 1 to 31";
        // Turns the calendar day into an index: day 1 is stored as 0 and day 31 as 30. Set it
        // before the mini game starts, as the running handler also reads it for the record key and
        // the analytics events.
        ChallengeDay::selectedDay = *d - 1;
        return {};
    });
    driver.AddPrintTarget("mini-lifted", []() -> std::optional<nlohmann::json> {
        HolesReferencesSetter* layout = CurrentLayout();
        if (!layout) return std::nullopt;
        return Lifted(*layout);
    });
    driver.AddPrintTarget("mini-matched", []() -> std::optional<nlohmann::json> {
        HolesReferencesSetter* layout = CurrentLayout();
        if (!layout) return std::nullopt;
        int n = 0;
        for (const auto& s : layout->screws) {
            // Screws that are gone or have no hole count as not matched, so the number can stay
            // below the size of the list.
            n += s && s->hole && s->hole->IsMatched(s->color) ? 1 : 0;
        }
        return n;
    });
    // This target and `mini-level` ask the handler, not the layout, so they still answer after the
    // board is hidden by a win.
    driver.AddPrintTarget("mini-state", []() -> std::optional<nlohmann::json> {
        MiniGameplayHandler* h = engine::FindObjectOfType<MiniGameplayHandler>();
        if (!h) return std::nullopt;
        return std::string(GameStateName(h->gameState));
    });
    driver.AddPrintTarget("mini-level", []() -> std::optional<nlohmann::json> {
        MiniGameplayHandler* h = engine::FindObjectOfType<MiniGameplayHandler>();
        if (!h) return std::nullopt;
        return h->currentLevel;
    });
}

}  // namespace game
