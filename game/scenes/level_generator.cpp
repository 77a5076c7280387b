/*
 * Reads a JSON plan into generator profiles and level ranges, draws random board layouts from a
 * profile, and measures a layout by having the solver play it. ProposeLayout places planks on a
 * small grid first and derives holes, screws, locks and keys from them, so a proposal can turn out
 * unsolvable or dull. MeasurePart makes that judgement and puts its reason in `rejected`, which
 * stays empty for an accepted layout. Measuring works through the engine's registered gameplay
 * scene and a candidate list kept per thread, so the solver calls refer to whichever layout was
 * registered last.
 */
#include "game/scenes/level_generator.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>

#include "engine/content/json_file.hpp"
#include "engine/device/random.hpp"
#include "game/flow/level_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"
#include "game/scenes/level_solver.hpp"

namespace game {
namespace {

using nlohmann::json;

// --- the grid -----------------------------------------------------------------------------------

constexpr int kColumns = 7;
constexpr int kRows = 6;
// Columns run from x = -3.6 to 3.6 and rows from y = 5.4 down to -3.6. The seven columns are
// centred on x = 0 only because kLeft is three steps left of it, so the column count and kLeft
// have to change together.
constexpr float kLeft = -3.6f, kColumnStep = 1.2f;
constexpr float kTop = 5.4f, kRowStep = 1.8f;
/// Closer than this to a plank's centre line, a hole that is not on it would be covered.
constexpr float kClearOfPlank = 0.9f;

// A position in whole grid steps. Row 0 is the top row, so a larger row means a smaller y.
struct Cell {
    int column = 0, row = 0;
    bool operator==(const Cell&) const = default;
    // Orders by row and then by column. The sets of cells below iterate in this order, which is
    // what numbers the holes from the top left along each row.
    bool operator<(const Cell& o) const { return row != o.row ? row < o.row : column < o.column; }
};

engine::Vec2 At(Cell c) {
    return {kLeft + kColumnStep * static_cast<float>(c.column),
            kTop - kRowStep * static_cast<float>(c.row)};
}

// RandomSegment steps away from its start without looking at the edges, so its result has to pass
// this test before it is used.
bool Inside(Cell c) {
    return c.column >= 0 && c.column < kColumns && c.row >= 0 && c.row < kRows;
}

// The upper bound of the integer Range is exclusive, here and throughout: Range(0, 7) gives
// columns 0 to 6. Inclusive maxima from a profile are therefore passed with 1 added.
Cell RandomCell() {
    return {engine::Random::Range(0, kColumns), engine::Random::Range(0, kRows)};
}

struct Segment {
    Cell a, b;
};

// Projects p on the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end. With a equal to b, t stays 0 and the distance is to that single
// point, with no division by zero.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const engine::Vec2 q{a.x + ab.x * t, a.y + ab.y * t};
    return engine::Vec2::Distance(p, q);
}

/// The grid cells strictly between a plank's ends that lie on its centre line.
std::vector<Cell> Between(const Segment& s) {
    // The greatest common divisor of the two offsets is the number of equal whole-cell steps along
    // the plank. From (0,0) to (4,2) it is 2, which gives the one cell (2,1); an offset of (2,1)
    // gives 1 and no cell. A flat plank works too, since gcd(3, 0) is 3.
    std::vector<Cell> out;
    const int dc = s.b.column - s.a.column, dr = s.b.row - s.a.row;
    const int steps = std::gcd(std::abs(dc), std::abs(dr));
    for (int i = 1; i < steps; ++i) {
        out.push_back({s.a.column + dc / steps * i, s.a.row + dr / steps * i});
    }
    return out;
}

std::vector<Cell> Cells(const Segment& s) {
    std::vector<Cell> out = Between(s);
    out.push_back(s.a);
    out.push_back(s.b);
    return out;
}

bool OnSegment(Cell c, const Segment& s) {
    if (c == s.a || c == s.b) return true;
    const auto mid = Between(s);
    return std::find(mid.begin(), mid.end(), c) != mid.end();
}

/// Would a plank along `s` sit badly with the planks already placed: the same span, a run along
/// the same line, or a hole of either lying under the other's wood off its line?
bool Clashes(const Segment& s, const std::vector<Segment>& placed) {
    // True when c is no hole of t but lies under its wood. For a plank from (0,0) to (2,1), the
    // cell (1,0) is 0.72 units from the centre line, less than 0.9, so a hole there would be
    // covered. Being on the segment is tested first, because such a cell has distance 0 and is
    // allowed.
    auto covered = [](Cell c, const Segment& t) {
        return !OnSegment(c, t) && DistanceToSegment(At(c), At(t.a), At(t.b)) < kClearOfPlank;
    };
    for (const Segment& t : placed) {
        const bool same = (s.a == t.a && s.b == t.b) || (s.a == t.b && s.b == t.a);
        if (same) return true;
        // Two planks on one line overlapping: their holes would be one another's.
        int common = 0;
        for (Cell c : Cells(s)) common += OnSegment(c, t) ? 1 : 0;
        // One common cell is fine: the planks then share a hole, at an end or where they cross.
        // Two common cells can only happen on the same line.
        if (common >= 2) return true;
        // Tested both ways, because the new plank can cover a hole of an older one as well as the
        // reverse. The loops below do the same for the holes between the ends.
        if (covered(s.a, t) || covered(s.b, t) || covered(t.a, s) || covered(t.b, s)) return true;
        for (Cell c : Between(s)) {
            if (covered(c, t)) return true;
        }
        for (Cell c : Between(t)) {
            if (covered(c, s)) return true;
        }
    }
    return false;
}

// Draws one plank without judging it: the far end may be off the grid and the span may clash, and
// the caller discards such draws. With `shareChance` it starts at an end of a placed plank, so the
// two hang from the same hole; the first plank has nothing to share and starts at a random cell.
Segment RandomSegment(const GeneratorProfile& p, const std::vector<Segment>& placed) {
    Segment s;
    if (!placed.empty() && engine::Random::Value() < p.shareChance) {
        const Segment& other = placed[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(placed.size())))];
        s.a = engine::Random::Range(0, 2) == 0 ? other.a : other.b;
    } else {
        s.a = RandomCell();
    }
    int dc = 0, dr = 0;
    // A slanted plank spans 1 to 3 columns and 1 or 2 rows. Otherwise 70 percent are horizontal
    // over 2 to 4 columns and the rest vertical over 1 or 2 rows, so the offset is never (0,0).
    if (engine::Random::Value() < p.slantChance) {
        dc = engine::Random::Range(1, 4) * (engine::Random::Range(0, 2) ? 1 : -1);
        dr = engine::Random::Range(1, 3);
    } else if (engine::Random::Value() < 0.7f) {
        dc = engine::Random::Range(2, 5);
    } else {
        dr = engine::Random::Range(1, 3);
    }
    // Turns the whole offset round half the time. Without it horizontal planks would only grow to
    // the right of their start and vertical ones only downwards.
    if (engine::Random::Range(0, 2)) {
        dc = -dc;
        dr = -dr;
    }
    s.b = {s.a.column + dc, s.a.row + dr};
    return s;
}

constexpr std::array<const char*, 10> kColours = {"oak",   "teal", "cherry", "sun",  "walnut",
                                                  "maple", "sky",  "plum",   "lime", "rose"};

// Rounds to hundredths in double, so that a float such as -1.2f is written as -1.2 and not with
// its long binary tail.
json Point(engine::Vec2 p) {
    auto round = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return json::array({round(p.x), round(p.y)});
}

// --- plan reading -------------------------------------------------------------------------------

struct PlanFault {
    // One line of the form "entry: what is wrong". The readers below throw it from any depth, and
    // ParseGeneratorPlan catches it and hands the text to its caller.
    std::string text;
};

// A missing key keeps the default, while a key that is present but negative, fractional or above
// 1000 is an error. Callers that need a tighter range check it afterwards.
int IntField(const json& j, const char* key, int def, const std::string& entry) {
    if (!j.contains(key)) return def;
    const auto v = engine::JsonWholeNumber(j[key]);
    if (!v || *v < 0 || *v > 1000) {
        throw PlanFault{entry + ": '" + key + "' must be a whole number from 0 to 1000"};
    }
    return static_cast<int>(*v);
}

float ChanceField(const json& j, const char* key, float def, const std::string& entry) {
    if (!j.contains(key)) return def;
    const auto v = j[key].is_number() ? engine::JsonFloat(j[key]) : std::nullopt;
    if (!v || *v < 0 || *v > 1) throw PlanFault{entry + ": '" + key + "' must lie in [0, 1]"};
    return *v;
}

GeneratorProfile ReadProfile(const std::string& name, const json& j) {
    const std::string entry = "profiles." + name;
    if (!j.is_object()) throw PlanFault{entry + ": must be an object"};
    static const std::set<std::string> kKnown = {
        "planks",           "share",        "slant",
        "open_plank_holes", "spare_holes",  "spare_under_planks",
        "open_ends",        "loose_screws", "keys",
        "locked_hole",      "tilt",         "shortest",
        "extra_moves",      "dead_ends",    "simulated_max",
        "overlaps"};
    // An unknown name stops the plan, since a misspelt field would otherwise silently leave its
    // default in force. A new field has to be added to kKnown as well as read below.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "_comment") continue;
        if (!kKnown.count(it.key())) throw PlanFault{entry + ": unknown field '" + it.key() + "'"};
    }
    GeneratorProfile p;
    p.name = name;
    // Reads a [min, max] pair, both ends inclusive, leaving the defaults when the key is absent.
    // The two numbers are wrapped in small objects so that IntField's type and range checks serve
    // for them too.
    auto range = [&](const char* key, int& lo, int& hi) {
        if (!j.contains(key)) return;
        const json& r = j[key];
        if (!r.is_array() || r.size() != 2)
            throw PlanFault{entry + ": '" + key + "' must be [min, max]"};
        lo = IntField(json{{"v", r[0]}}, "v", lo, entry + "." + key);
        hi = IntField(json{{"v", r[1]}}, "v", hi, entry + "." + key);
        if (lo > hi) throw PlanFault{entry + ": '" + key + "' has min above max"};
    };
    range("planks", p.planksMin, p.planksMax);
    if (p.planksMin < 1 || p.planksMax > 12)
        throw PlanFault{entry + ": 'planks' must lie in 1 to 12"};
    range("open_plank_holes", p.openPlankHolesMin, p.openPlankHolesMax);
    range("spare_holes", p.spareHolesMin, p.spareHolesMax);
    range("open_ends", p.openEndsMin, p.openEndsMax);
    range("loose_screws", p.looseScrewsMin, p.looseScrewsMax);
    range("shortest", p.shortestMin, p.shortestMax);
    p.shareChance = ChanceField(j, "share", p.shareChance, entry);
    p.slantChance = ChanceField(j, "slant", p.slantChance, entry);
    p.spareUnderPlanks = ChanceField(j, "spare_under_planks", p.spareUnderPlanks, entry);
    p.keys = IntField(j, "keys", p.keys, entry);
    if (j.contains("locked_hole")) {
        if (!j["locked_hole"].is_boolean())
            throw PlanFault{entry + ": 'locked_hole' must be true or false"};
        p.lockedHole = j["locked_hole"].get<bool>();
    }
    p.tiltMax = IntField(j, "tilt", p.tiltMax, entry);
    // Checked here so that a tilt above the layout's own limit fails when the plan is read, not
    // later in proposals drawn from it.
    if (p.tiltMax > static_cast<int>(kMaxLayoutTilt)) {
        throw PlanFault{entry + ": 'tilt' may be at most " +
                        std::to_string(static_cast<int>(kMaxLayoutTilt))};
    }
    p.extraMovesMin = IntField(j, "extra_moves", p.extraMovesMin, entry);
    p.deadEndsMin = IntField(j, "dead_ends", p.deadEndsMin, entry);
    p.overlapsMin = IntField(j, "overlaps", p.overlapsMin, entry);
    p.simulatedMaxSeconds =
        IntField(j, "simulated_max", static_cast<int>(p.simulatedMaxSeconds), entry);
    return p;
}

}  // namespace

// --- plan ---------------------------------------------------------------------------------------

const GeneratorProfile* GeneratorPlan::Profile(const std::string& name) const {
    // The pointer leads into `profiles`, so it is valid only until that vector changes. Null means
    // that no profile has the name.
    for (const auto& p : profiles) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const LevelPlan* GeneratorPlan::ForLevel(int level) const {
    // The first matching entry wins, so where ranges overlap the earlier one in the list decides.
    // A level outside all ranges gives null.
    for (const auto& l : levels) {
        if (level >= l.first && level <= l.last) return &l;
    }
    return nullptr;
}

std::optional<GeneratorPlan> ParseGeneratorPlan(const json& j, std::string& error) {
    try {
        if (!j.is_object() || !j.contains("profiles") || !j["profiles"].is_object()) {
            throw PlanFault{"'profiles' must be an object of named profiles"};
        }
        GeneratorPlan plan;
        // Profiles are read before the levels because the level entries are checked against them
        // by name.
        for (auto it = j["profiles"].begin(); it != j["profiles"].end(); ++it) {
            plan.profiles.push_back(ReadProfile(it.key(), it.value()));
        }
        if (!j.contains("levels") || !j["levels"].is_array())
            throw PlanFault{"'levels' must be a list"};
        for (std::size_t i = 0; i < j["levels"].size(); ++i) {
            const json& e = j["levels"][i];
            const std::string entry = "levels[" + std::to_string(i) + "]";
            if (!e.is_object()) throw PlanFault{entry + ": must be an object"};
            LevelPlan l;
            // The default 0 makes a missing bound fail the check below: without 'from' the first
            // level is 0, and without 'to' the last is below the first.
            l.first = IntField(e, "from", 0, entry);
            l.last = IntField(e, "to", 0, entry);
            if (l.first < 1 || l.last < l.first)
                throw PlanFault{entry + ": needs 1 <= 'from' <= 'to'"};
            for (auto [key, out] : {std::pair{"normal", &l.normal}, std::pair{"hard", &l.hard}}) {
                if (!e.contains(key) || !e[key].is_string()) {
                    throw PlanFault{entry + ": '" + key + "' must name a profile"};
                }
                *out = e[key].get<std::string>();
                if (!plan.Profile(*out)) throw PlanFault{entry + ": no profile '" + *out + "'"};
            }
            plan.levels.push_back(l);
        }
        return plan;
    } catch (const PlanFault& f) {
        error = f.text;
        return std::nullopt;
    }
}

// --- proposals ----------------------------------------------------------------------------------

json ProposeLayout(const GeneratorProfile& p) {
    // `wanted` is a target and not a promise. After 400 draws the board goes on with the planks
    // that found room, which may be fewer than the profile's minimum.
    const int wanted = engine::Random::Range(p.planksMin, p.planksMax + 1);
    std::vector<Segment> planks;
    for (int tries = 0; tries < 400 && static_cast<int>(planks.size()) < wanted; ++tries) {
        const Segment s = RandomSegment(p, planks);
        if (!Inside(s.a) || !Inside(s.b) || Clashes(s, planks)) continue;
        planks.push_back(s);
    }

    // Board holes: every cell a plank runs through, in board order.
    std::set<Cell> plankCells;
    for (const Segment& s : planks) {
        plankCells.insert(s.a);
        plankCells.insert(s.b);
        for (Cell c : Between(s)) plankCells.insert(c);
    }
    // The set removes duplicates, so planks that share a cell share one hole and one index. The
    // position in this vector is the hole's index in the layout.
    std::vector<Cell> holes(plankCells.begin(), plankCells.end());
    auto holeIndex = [&holes](Cell c) {
        return static_cast<int>(std::find(holes.begin(), holes.end(), c) - holes.begin());
    };

    // Screws: every plank end; a hole along a plank is screwed or left open.
    std::set<Cell> ends;
    for (const Segment& s : planks) {
        ends.insert(s.a);
        ends.insert(s.b);
    }
    std::vector<Cell> middles;
    for (Cell c : holes) {
        if (!ends.count(c)) middles.push_back(c);
    }
    // A shuffle from the back, so that taking the first `open` entries below is a fair draw
    // without repeats.
    for (std::size_t i = middles.size(); i > 1; --i) {
        std::swap(middles[i - 1],
                  middles[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    }
    const int open = std::min(static_cast<int>(middles.size()),
                              engine::Random::Range(p.openPlankHolesMin, p.openPlankHolesMax + 1));
    std::set<Cell> screwed(ends);
    // The first `open` cells stay without a screw for certain, and the others get one on a coin
    // toss. The number of open holes can therefore exceed the drawn figure, but not fall below it.
    for (std::size_t i = static_cast<std::size_t>(open); i < middles.size(); ++i) {
        if (engine::Random::Range(0, 2)) screwed.insert(middles[i]);
    }
    // An open plank end holds its plank as a screw would, until a screw is driven into it: a
    // board with more open holes than pinning screws needs screws brought from elsewhere.
    std::vector<Cell> endList(ends.begin(), ends.end());
    for (std::size_t i = endList.size(); i > 1; --i) {
        std::swap(endList[i - 1],
                  endList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    }
    // Capped at one less than the number of ends, so that at least one plank end keeps its screw
    // whatever the profile asks.
    const int openEnds = std::min(static_cast<int>(endList.size()) - 1,
                                  engine::Random::Range(p.openEndsMin, p.openEndsMax + 1));
    for (int i = 0; i < openEnds; ++i) screwed.erase(endList[static_cast<std::size_t>(i)]);

    // Spare holes and the locked hole, clear of every plank.
    auto clear = [&](Cell c) {
        if (plankCells.count(c)) return false;
        for (const Segment& s : planks) {
            if (DistanceToSegment(At(c), At(s.a), At(s.b)) < kClearOfPlank) return false;
        }
        return true;
    };
    std::vector<Cell> spare;
    // The locked hole is drawn along with the spare ones and comes on top of their number.
    const int spareWanted =
        engine::Random::Range(p.spareHolesMin, p.spareHolesMax + 1) + (p.lockedHole ? 1 : 0);
    // A spare hole under a plank is a trap: a screw parked there catches the plank when it
    // falls, and has to move again.
    auto underAPlank = [&](Cell c) {
        for (const Segment& s : planks) {
            const engine::Vec2 a = At(s.a), b = At(s.b), p = At(c);
            const float lo = std::min(a.x, b.x) - 0.3f, hi = std::max(a.x, b.x) + 0.3f;
            // Looks at a band from 0.5 to 4 units below the plank's lower end, widened by 0.3 at
            // the sides. With rows 1.8 apart that takes in the next two rows (1.8 and 3.6 below)
            // but not the third (5.4).
            if (p.x >= lo && p.x <= hi && p.y < std::min(a.y, b.y) - 0.5f &&
                p.y > std::min(a.y, b.y) - 4.0f) {
                return true;
            }
        }
        return false;
    };
    for (int tries = 0; tries < 400 && static_cast<int>(spare.size()) < spareWanted; ++tries) {
        const Cell c = RandomCell();
        const bool trap = engine::Random::Value() < p.spareUnderPlanks;
        // The toss decides which kind of cell is wanted, and a cell of the other kind is dropped.
        // At a chance of 0 only cells outside the bands pass, at 1 only cells inside them.
        if (trap != underAPlank(c)) continue;
        if (clear(c) && std::find(spare.begin(), spare.end(), c) == spare.end()) spare.push_back(c);
    }

    // Loose screws sit in holes of their own, clear of the planks: they pin nothing, and each
    // move that fetches one is a move above the lower bound.
    std::vector<Cell> loose;
    const int looseWanted = engine::Random::Range(p.looseScrewsMin, p.looseScrewsMax + 1);
    for (int tries = 0; tries < 400 && static_cast<int>(loose.size()) < looseWanted; ++tries) {
        const Cell c = RandomCell();
        if (clear(c) && std::find(spare.begin(), spare.end(), c) == spare.end() &&
            std::find(loose.begin(), loose.end(), c) == loose.end()) {
            loose.push_back(c);
        }
    }

    // Holes are written as plank holes, then spare holes, then loose-screw holes. Planks and
    // screws refer to them by index, so this order has to match the arithmetic that fills
    // `screwHoles`.
    json layout = json::object();
    json jholes = json::array();
    for (Cell c : holes) jholes.push_back(Point(At(c)));
    for (std::size_t i = 0; i < spare.size(); ++i) {
        // The last spare hole that was found becomes the locked one, even when fewer were found
        // than wanted.
        const bool locked = p.lockedHole && i + 1 == spare.size();
        if (locked) {
            jholes.push_back({{"at", Point(At(spare[i]))}, {"locked", true}});
        } else {
            jholes.push_back(Point(At(spare[i])));
        }
    }
    for (Cell c : loose) jholes.push_back(Point(At(c)));
    layout["holes"] = jholes;

    // A random permutation of 0 to n-1, so no two planks get the same order.
    std::vector<int> orders(planks.size());
    for (std::size_t i = 0; i < orders.size(); ++i) orders[i] = static_cast<int>(i);
    for (std::size_t i = orders.size(); i > 1; --i) {
        std::swap(orders[i - 1],
                  orders[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    }
    // Colours run on from a random start and wrap round: from 8 the planks are lime, rose, oak and
    // so on. Up to ten planks thus all differ.
    const int colourStart = engine::Random::Range(0, static_cast<int>(kColours.size()));
    json jplanks = json::array();
    for (std::size_t i = 0; i < planks.size(); ++i) {
        jplanks.push_back(
            {{"from", holeIndex(planks[i].a)},
             {"to", holeIndex(planks[i].b)},
             {"order", orders[i]},
             {"color", kColours[(static_cast<std::size_t>(colourStart) + i) % kColours.size()]}});
    }
    layout["planks"] = jplanks;

    // Keys: a screw at a plank's end is locked, and its key hangs under another plank, which
    // touches it on its way down.
    std::vector<int> screwHoles;
    for (Cell c : holes) {
        if (screwed.count(c)) screwHoles.push_back(holeIndex(c));
    }
    // Loose holes follow the plank and spare holes: with 8 plank holes and 2 spare ones, the first
    // loose screw sits in hole 10.
    for (std::size_t i = 0; i < loose.size(); ++i) {
        screwHoles.push_back(static_cast<int>(holes.size() + spare.size() + i));
    }
    std::set<int> lockedScrews;
    json jkeys = json::array();
    // Two planks are needed, one to hold the lock and another to bring the key. A key that finds
    // no place in 40 tries is left out, so a board can have fewer keys than the profile names.
    for (int k = 0; k < p.keys && planks.size() >= 2; ++k) {
        for (int tries = 0; tries < 40; ++tries) {
            const auto keyPlank =
                static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(planks.size())));
            const auto lockPlank =
                static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(planks.size())));
            if (keyPlank == lockPlank) continue;
            const Cell lockAt =
                engine::Random::Range(0, 2) ? planks[lockPlank].a : planks[lockPlank].b;
            // The locked screw must not sit in the key's own plank, or it would hold up the very
            // plank whose fall is to touch the key.
            if (OnSegment(lockAt, planks[keyPlank])) continue;
            const int screwIndex = static_cast<int>(
                std::find(screwHoles.begin(), screwHoles.end(), holeIndex(lockAt)) -
                screwHoles.begin());
            // An open end has no screw to lock.
            if (screwIndex >= static_cast<int>(screwHoles.size())) continue;
            // A screw takes one lock at most. Planks that share an end lead to the same screw, so
            // two different lock planks can arrive here with one index.
            if (lockedScrews.count(screwIndex)) continue;
            const engine::Vec2 a = At(planks[keyPlank].a), b = At(planks[keyPlank].b);
            const engine::Vec2 key{(a.x + b.x) * 0.5f, std::min(a.y, b.y) - 1.0f};
            if (key.y < kTop - kRowStep * static_cast<float>(kRows) + 0.4f) continue;
            bool nearHole = false;
            for (Cell c : holes) nearHole = nearHole || engine::Vec2::Distance(At(c), key) < 0.8f;
            for (Cell c : spare) nearHole = nearHole || engine::Vec2::Distance(At(c), key) < 0.8f;
            if (nearHole) continue;
            lockedScrews.insert(screwIndex);
            // 'screw' is a position in the screw list, not a hole index. The list written below
            // therefore has to keep the order of `screwHoles`.
            jkeys.push_back({{"at", Point(key)}, {"screw", screwIndex}});
            break;
        }
    }
    json jscrews = json::array();
    for (std::size_t i = 0; i < screwHoles.size(); ++i) {
        if (lockedScrews.count(static_cast<int>(i))) {
            jscrews.push_back({{"hole", screwHoles[i]}, {"locked", true}});
        } else {
            jscrews.push_back(screwHoles[i]);
        }
    }
    layout["screws"] = jscrews;
    if (!jkeys.empty()) layout["keys"] = jkeys;
    // Drawn evenly from -tiltMax to tiltMax. A tilt of 0 is not written, and LayoutSignature reads
    // the missing field as 0.
    if (p.tiltMax > 0) {
        const int tilt = engine::Random::Range(-p.tiltMax, p.tiltMax + 1);
        if (tilt != 0) layout["tilt"] = tilt;
    }
    return layout;
}

// Counts pairs of planks whose centre lines cross, from the layout's JSON alone. A plank from
// (0,0) to (2.4,0) and one from (1.2,1.8) to (1.2,-1.8) give sides of 4.32 and -4.32 both ways, so
// both products are about -18.7 and the pair counts. Planks that merely meet at an end give a
// product near 0 and do not.
int PlankCrossings(const json& layout) {
    const json& holes = layout.at("holes");
    auto at = [&holes](const json& index) {
        const json& h = holes.at(index.get<std::size_t>());
        const json& p = h.is_object() ? h.at("at") : h;
        return engine::Vec2{p[0].get<float>(), p[1].get<float>()};
    };
    struct Line {
        engine::Vec2 a, b;
    };
    std::vector<Line> lines;
    for (const json& pl : layout.at("planks")) lines.push_back({at(pl.at("from")), at(pl.at("to"))});
    // Which side of the line through a and b the point c lies on; near zero is on it.
    auto side = [](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    constexpr float kOnLine = 1e-3f;
    int crossings = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t k = i + 1; k < lines.size(); ++k) {
            const Line& p = lines[i];
            const Line& q = lines[k];
            // Strictly on both sides both ways: the lines meet inside both planks, at no end.
            if (side(q.a, q.b, p.a) * side(q.a, q.b, p.b) < -kOnLine &&
                side(p.a, p.b, q.a) * side(p.a, p.b, q.b) < -kOnLine) {
                ++crossings;
            }
        }
    }
    return crossings;
}

// Names a board by its tilt and plank positions only, so layouts that differ just in screws, keys,
// colours or plank order get the same text. Coordinates are in tenths: a plank from (0, 5.4) to
// (-3.6, 5.4) with tilt 5 gives "t5:-36,54-0,54;".
std::string LayoutSignature(const json& layout) {
    std::vector<std::string> ends;
    const json& holes = layout.at("holes");
    auto at = [&holes](int i) {
        const json& h = holes.at(static_cast<std::size_t>(i));
        const json& p = h.is_object() ? h.at("at") : h;
        return std::to_string(std::lround(p[0].get<double>() * 10)) + "," +
               std::to_string(std::lround(p[1].get<double>() * 10));
    };
    for (const json& pl : layout.at("planks")) {
        std::string a = at(pl.at("from").get<int>()), b = at(pl.at("to").get<int>());
        // A plank drawn from either end must read the same, so its ends are put in text order.
        // Sorting the list afterwards does the same for the order of the planks.
        if (b < a) std::swap(a, b);
        ends.push_back(a + "-" + b);
    }
    std::sort(ends.begin(), ends.end());
    std::string sig = "t" + std::to_string(layout.value("tilt", 0)) + ":";
    for (const auto& e : ends) sig += e + ";";
    return sig;
}

// --- measuring ----------------------------------------------------------------------------------

const int kDeadEndProbeBudget = 120;

// Rounds up to whole steps of 5 seconds. For 8 moves and 20 simulated seconds it is 10 + 30 + 24 =
// 64, which becomes 65.
int TimeLimitFor(int shortestMoves, double simulatedSeconds) {
    const double wanted = 10.0 + 1.5 * simulatedSeconds + 3.0 * shortestMoves;
    return static_cast<int>(std::ceil(wanted / 5.0)) * 5;
}

namespace {

/// Registers a gameplay scene whose level `level` (1-based) holds `layout` in both parts. The
/// levels before it are empty boards, so the level number the game shows stays right without
/// building other boards on every load. A search measures hundreds of proposals for one level
/// number in a row, so the list is made once per level number and only its last entry changes.
std::string RegisterCandidate(engine::Engine& eng, const json& layout, int level, int time) {
    std::string error;
    // Parsed before anything is touched, so a bad layout returns its error and leaves the list and
    // the earlier registration as they were.
    auto parsed = ParseLayout(layout, "generated layout", error);
    if (!parsed) return error;
    // The scene reads the list only while it loads (it copies each board into its objects), so
    // the entry can be replaced under an earlier registration: each proposal registers again.
    struct CandidateList {
        int level = 0;
        std::shared_ptr<std::vector<LevelContent>> levels;
    };
    static thread_local CandidateList list;
    // `level` has to be at least 1, since the candidate is the last of exactly `level` entries and
    // an empty list has no last one.
    if (list.level != level || !list.levels) {
        LevelContent filler;
        filler.file = "empty";
        filler.normal.time = filler.hard.time = kMaxPartSeconds;
        list.levels =
            std::make_shared<std::vector<LevelContent>>(static_cast<std::size_t>(level), filler);
        list.level = level;
    }
    LevelContent& content = list.levels->back();
    content.file = "generated";
    content.normal.time = content.hard.time = time;
    content.normal.layout = content.hard.layout = layout;
    content.normalLayout = content.hardLayout = std::move(*parsed);
    RegisterGameplayScene(eng, list.levels);
    return {};
}

}  // namespace

// Fills in the measures as it goes and returns at the first test that fails, so later fields keep
// their defaults after an early rejection. `solved` only says that a solution was found: a layout
// can be solved and still be rejected. `level` counts from 1, while the solver calls take an index
// from 0.
PartMeasure MeasurePart(engine::Engine& eng, const json& layout, int level, LevelType part,
                        const GeneratorProfile& profile) {
    PartMeasure m;
    // Counted on the drawing, before the costly search.
    if (const int crossings = PlankCrossings(layout); crossings < profile.overlapsMin) {
        m.rejected = "only " + std::to_string(crossings) + " plank crossings";
        return m;
    }
    // The search runs under the longest time a part may have, because the real limit is worked out
    // from the solution it finds.
    constexpr int kSearchTime = kMaxPartSeconds;
    if (std::string e = RegisterCandidate(eng, layout, level, kSearchTime); !e.empty()) {
        m.rejected = e;
        return m;
    }
    SolveOptions options;
    options.moveBudget = 1200;
    const SolveResult r = SolvePart(eng, level - 1, part, options);
    m.lowerBound = r.lowerBound;
    if (!r.found) {
        m.rejected =
            "no solution within " + std::to_string(options.moveBudget) + " simulated moves";
        return m;
    }
    m.solved = true;
    m.shortest = static_cast<int>(r.moves.size());
    m.simulatedSeconds = r.simulatedSeconds;
    m.solution = r.moves;
    m.timeLimit = TimeLimitFor(m.shortest, m.simulatedSeconds);
    if (m.shortest < profile.shortestMin || m.shortest > profile.shortestMax) {
        m.rejected = "shortest " + std::to_string(m.shortest) + " outside " +
                     std::to_string(profile.shortestMin) + "-" +
                     std::to_string(profile.shortestMax);
        return m;
    }
    // With a shortest solution of 9 moves, a lower bound of 7 and a minimum of 3 extra moves, the
    // difference of 2 rejects the layout.
    if (m.shortest - m.lowerBound < profile.extraMovesMin) {
        m.rejected = "needs no moves above its lower bound";
        return m;
    }
    if (m.simulatedSeconds > profile.simulatedMaxSeconds) {
        m.rejected = "simulated time too long";
        return m;
    }
    // Left until the cheaper comparisons have passed, with a much smaller move budget than the
    // main search. It has to run before the second registration, while the candidate still has the
    // long search time.
    SolveOptions probe;
    probe.moveBudget = kDeadEndProbeBudget;
    m.deadEndFirstMoves = DeadEndFirstMoves(eng, level - 1, part, probe);
    if (m.deadEndFirstMoves < profile.deadEndsMin) {
        m.rejected = "only " + std::to_string(m.deadEndFirstMoves) + " dead-end first moves";
        return m;
    }
    // The level check, under the limit the part will ship with.
    json withSolution = layout;
    // The moves go in as [from, to] pairs on a copy, so the caller's layout is not changed.
    json list = json::array();
    for (const MoveData& mv : m.solution) list.push_back({mv.from, mv.to});
    withSolution["solution"] = list;
    // Registers again because both the layout and the time limit have changed. The check then runs
    // on index level - 1, which is this new last entry.
    if (std::string e = RegisterCandidate(eng, withSolution, level, m.timeLimit); !e.empty()) {
        m.rejected = e;
        return m;
    }
    const PartResult check = PlayStoredPart(eng, level - 1, part);
    if (!check.problem.empty()) m.rejected = "check: " + check.problem;
    return m;
}

}  // namespace game
