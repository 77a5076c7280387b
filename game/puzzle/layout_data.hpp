#pragma once
/// A level layout as a designer writes it in content/levels: board holes, planks, screws, keys and
/// the stored solution. Parsed and checked once at start; scene builders turn it into objects.
///
/// A plank is given either as "from"/"to" (two board holes it spans, with a "width"), or by
/// "at", "angle" and "length". Its plank holes are the board holes that lie on its centre line
/// within its span, so a plank hole always sits over a board hole.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"

namespace game {

struct HoleData {
    engine::Vec2 at;
    /// The locked extra hole, opened by the add-hole power-up.
    bool locked = false;
    /// Where the cover sits, relative to the hole.
    engine::Vec2 coverOffset;
};

struct PlankData {
    engine::Vec2 center;
    float angleDeg = 0;
    /// End to end, rounded ends included.
    float length = 0;
    float width = 0;
    /// Draw order; planks of different orders pass through each other.
    int order = 0;
    engine::Color color;
    /// Board holes under the plank's holes, and the plank holes in the plank's own frame.
    std::vector<int> holes;
    std::vector<engine::Vec2> localHoles;
};

struct ScrewData {
    int hole = 0;
    bool locked = false;
};

struct KeyData {
    engine::Vec2 at;
    /// Index into the screws; that screw must be locked.
    int screw = 0;
};

/// One move: lift the screw of hole `from` and drive it into hole `to`.
struct MoveData {
    int from = 0;
    int to = 0;
};

struct LayoutData {
    std::vector<HoleData> holes;
    std::vector<PlankData> planks;
    std::vector<ScrewData> screws;
    std::vector<KeyData> keys;
    std::vector<MoveData> solution;
    /// The holes, planks, screws and keys turned together by this many degrees
    /// (counter-clockwise) about the board's centre; gravity still pulls straight down, so the
    /// planks hang and swing differently. The board picture itself stays upright.
    float tiltDeg = 0;
    /// The screw index seated in each hole, or -1.
    int ScrewAt(int hole) const;
    int LockedHole() const;
};

/// How far a plank's centre line may pass from a board hole and still take it as a plank hole.
inline constexpr float kPlankHoleTolerance = 0.05f;

/// The steepest tilt a layout may have, degrees either way.
inline constexpr float kMaxLayoutTilt = 30.0f;

/// How far from the board's centre a hole, plank or key may be given, in world units. A board
/// spans a few units; anything beyond this is a typing slip that the physics would choke on.
inline constexpr float kMaxLayoutCoordinate = 100.0f;

/// The most planks one layout may hold. Overlapping planks are tested against each other every
/// physics step, so a few hundred make a single frame take minutes; shipped layouts use a dozen.
inline constexpr std::size_t kMaxPlanksPerLayout = 40;

/// Parses one layout. On a fault returns nullopt and sets `error` to one line naming `where`
/// (file and part) and the entry.
std::optional<LayoutData> ParseLayout(const nlohmann::json& j, const std::string& where,
                                      std::string& error);

/// Plank tints a designer can name ("oak", "walnut", ...); "#rrggbb" works too.
std::optional<engine::Color> ParsePlankColor(const std::string& text);

}  // namespace game
