#pragma once
/// Proposes level layouts from a seed and a difficulty profile, and measures them with the level
/// solver, so a designer gets boards that already meet a difficulty target and come with their
/// shortest solution and a fair time limit.
///
/// A layout is drawn on a grid of board holes: planks span two holes (across, up or at a slant),
/// every plank end holds a screw, some holes along a plank stay open (a screw driven there pins
/// that plank again, so it has to move twice), planks may share a hole or cross one another, and
/// a profile adds spare holes, keys, a locked hole and a tilt.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/flow/level_type.hpp"
#include "game/puzzle/layout_data.hpp"

namespace engine {
class Engine;
}

namespace game {

/// What to draw and what the solver must find, for one kind of part.
struct GeneratorProfile {
    std::string name;
    // --- what a proposal holds ------------------------------------------------------------
    int planksMin = 2, planksMax = 3;
    /// Chance that a plank starts at a hole another plank already uses (a shared screw).
    float shareChance = 0.2f;
    /// Chance that a plank runs at a slant.
    float slantChance = 0.2f;
    /// Holes along a plank (between its ends) left without a screw, at least / at most.
    int openPlankHolesMin = 0, openPlankHolesMax = 1;
    /// Plank ends left without a screw (each still holds its plank until a screw is driven in).
    int openEndsMin = 0, openEndsMax = 0;
    /// Screws in holes of their own that pin nothing.
    int looseScrewsMin = 0, looseScrewsMax = 0;
    /// Free board holes that no plank covers.
    int spareHolesMin = 1, spareHolesMax = 2;
    /// Chance that a spare hole lies under a plank, where a screw parked in it stops the plank
    /// from falling.
    float spareUnderPlanks = 0.3f;
    int keys = 0;
    bool lockedHole = false;
    /// Largest tilt either way, whole degrees; 0 keeps the board upright.
    int tiltMax = 0;
    // --- what the solver must find --------------------------------------------------------
    int shortestMin = 2, shortestMax = 30;
    /// Moves above the lower bound (screws parked or moved twice) the shortest solution needs.
    int extraMovesMin = 0;
    /// First moves after which the part can no longer be won.
    int deadEndsMin = 0;
    /// Pairs of planks that cross one another (one lies over the other), at least.
    int overlapsMin = 0;
    double simulatedMaxSeconds = 90;
};

/// The profiles of a level range: levels `first` to `last` (1-based) use these two.
struct LevelPlan {
    int first = 0, last = 0;
    std::string normal, hard;
};

struct GeneratorPlan {
    std::vector<GeneratorProfile> profiles;
    std::vector<LevelPlan> levels;
    const GeneratorProfile* Profile(const std::string& name) const;
    /// The plan entry covering `level`, or nullptr.
    const LevelPlan* ForLevel(int level) const;
};

/// Reads a plan ({"profiles": {NAME: {...}}, "levels": [{"from", "to", "normal", "hard"}]}).
/// On a fault returns nullopt and sets `error` to one line naming the entry.
std::optional<GeneratorPlan> ParseGeneratorPlan(const nlohmann::json& j, std::string& error);

/// One proposal for `profile`, drawn from the game's random source (reseed it first for a
/// repeatable run). The layout JSON has no solution yet.
nlohmann::json ProposeLayout(const GeneratorProfile& profile);

/// What the solver found on one part.
struct PartMeasure {
    bool solved = false;
    int lowerBound = 0;
    int shortest = 0;
    int deadEndFirstMoves = 0;
    double simulatedSeconds = 0;
    int timeLimit = 0;
    std::vector<MoveData> solution;
    /// Why the part was turned down; empty when it meets its profile and passes the check.
    std::string rejected;
};

/// The move budget of each dead-end probe: a first move whose board is not won within it counts
/// as a dead end.
extern const int kDeadEndProbeBudget;

/// The time limit every generated part gets: the shortest solution's simulated time and a few
/// seconds of thought per move, rounded up to five seconds. Playing the solution at once leaves
/// well over a third of it, so the level check passes with a margin.
int TimeLimitFor(int shortestMoves, double simulatedSeconds);

/// Loads `layout` as part `part` of level `level` (1-based) in `eng` (booted with game::Boot),
/// solves it, counts dead-end first moves, derives the time limit, plays the solution under that
/// limit as the level check does, and judges it against `profile`. Leaves the engine's gameplay
/// scene registered with the candidate.
PartMeasure MeasurePart(engine::Engine& eng, const nlohmann::json& layout, int level,
                        LevelType part, const GeneratorProfile& profile);

/// How many pairs of the layout's planks cross one another: their centre lines meet at a point
/// that is an end of neither, so one plank lies over the other there.
int PlankCrossings(const nlohmann::json& layout);

/// A layout's look, for telling two parts apart: its planks' ends, rounded, sorted.
std::string LayoutSignature(const nlohmann::json& layout);

}  // namespace game
