/*
 * Turns a layout's JSON into a LayoutData, or into one line of error text. ParseLayout reads the
 * parts in a fixed order, because planks, screws and solution moves refer to holes by index and
 * keys refer to screws by index. The small helpers check type and range and report a problem
 * through Fail, whose exception ends the parse at the first fault. ParsePlank also derives which
 * board holes each plank covers, so designers do not list them.
 */
#include "game/puzzle/layout_data.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>

#include "engine/content/json_file.hpp"

namespace game {
namespace {

using nlohmann::json;

// Thrown by Fail and caught in ParseLayout, so a helper at any depth can stop the parse without
// passing an error back through its callers.
struct Fault {
    std::string text;
};

[[noreturn]] void Fail(const std::string& entry, const std::string& what) {
    throw Fault{entry + ": " + what};
}

// Refuses unknown names because a misspelt optional field, such as 'widht', would otherwise be
// ignored and its default used unnoticed.
void OnlyFields(const json& j, const std::string& entry,
                std::initializer_list<const char*> allowed) {
    if (!j.is_object()) Fail(entry, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) Fail(entry, "unknown field '" + it.key() + "'");
    }
}

// The default covers only an absent field: one that is present with the wrong type or a non-finite
// value still fails. Without a default the field is required.
float Number(const json& j, const char* key, const std::string& entry,
             std::optional<float> def = {}) {
    if (!j.contains(key)) {
        if (def) return *def;
        Fail(entry, std::string("missing field '") + key + "'");
    }
    const json& v = j.at(key);
    if (!v.is_number()) Fail(entry, std::string("'") + key + "' must be a number");
    const std::optional<float> f = engine::JsonFloat(v);
    if (!f) Fail(entry, std::string("'") + key + "' must be finite, got " + v.dump());
    return *f;
}

// Returns an index from 0 to count - 1, so callers can subscript with it directly. With a count of
// 6, 5 passes while 6 and -1 fail; with a count of 0 every index fails.
int Index(const json& v, const std::string& entry, const char* what, std::size_t count) {
    const std::optional<std::int64_t> i = engine::JsonWholeNumber(v);
    if (!i) Fail(entry, std::string(what) + " must be a whole number, got " + v.dump());
    if (*i < 0 || static_cast<std::uint64_t>(*i) >= count) {
        Fail(entry, std::string(what) + " " + std::to_string(*i) + " does not exist (there are " +
                        std::to_string(count) + ")");
    }
    return static_cast<int>(*i);
}

/// A point on the board; far-off or non-finite points would reach the physics as they are.
engine::Vec2 Point(const json& v, const std::string& entry, const char* what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Fail(entry, std::string(what) + " must be [x, y]");
    }
    const std::optional<float> x = engine::JsonFloat(v[0]), y = engine::JsonFloat(v[1]);
    // The two empty checks come first because the values are dereferenced right after. The limit
    // itself is allowed, so 100 passes on either axis.
    if (!x || !y || std::fabs(*x) > kMaxLayoutCoordinate || std::fabs(*y) > kMaxLayoutCoordinate) {
        const int limit = static_cast<int>(kMaxLayoutCoordinate);
        Fail(entry, std::string(what) + " must lie within " + std::to_string(limit) +
                        " units of the board's centre, got " + v.dump());
    }
    return {*x, *y};
}

// Accepts a bare [x, y] as shorthand for a hole that keeps the default lock state and cover
// offset; the object form is needed to change either.
HoleData ParseHole(const json& j, const std::string& entry) {
    HoleData h;
    if (j.is_array()) {
        h.at = Point(j, entry, "a hole");
        return h;
    }
    OnlyFields(j, entry, {"at", "locked", "coverOffset"});
    if (!j.contains("at")) Fail(entry, "missing field 'at'");
    h.at = Point(j["at"], entry, "'at'");
    if (j.contains("locked")) {
        if (!j["locked"].is_boolean()) Fail(entry, "'locked' must be true or false");
        h.locked = j["locked"].get<bool>();
    }
    if (j.contains("coverOffset")) h.coverOffset = Point(j["coverOffset"], entry, "'coverOffset'");
    return h;
}

// Needs the complete hole list, both to resolve 'from' and 'to' and to find the holes under the
// plank. Both ways of giving a plank end in the same centre, angle and length, and the code after
// them relies on just those.
PlankData ParsePlank(const json& j, const std::string& entry, const std::vector<HoleData>& holes) {
    OnlyFields(j, entry, {"from", "to", "at", "angle", "length", "width", "order", "color"});
    PlankData p;
    p.width = Number(j, "width", entry, 0.62f);
    if (p.width <= 0.1f || p.width > 3.0f) Fail(entry, "'width' must lie in (0.1, 3]");
    const bool bySpan = j.contains("from") || j.contains("to");
    if (bySpan) {
        if (!j.contains("from") || !j.contains("to")) Fail(entry, "'from' and 'to' go together");
        if (j.contains("at") || j.contains("angle") || j.contains("length")) {
            Fail(entry, "give either 'from'/'to' or 'at'/'angle'/'length', not both");
        }
        const int a = Index(j["from"], entry, "hole", holes.size());
        const int b = Index(j["to"], entry, "hole", holes.size());
        // One hole gives no direction to take an angle from.
        if (a == b) Fail(entry, "'from' and 'to' are the same hole");
        const engine::Vec2 pa = holes[a].at, pb = holes[b].at;
        // The width is added to the length so that each end reaches half a width past its hole.
        // Holes at (0, 0) and (3, 4) with width 0.62 give centre (1.5, 2), an angle of about 53.13
        // degrees and length 5.62.
        p.center = (pa + pb) * 0.5f;
        p.angleDeg = std::atan2(pb.y - pa.y, pb.x - pa.x) * engine::kRad2Deg;
        p.length = engine::Vec2::Distance(pa, pb) + p.width;
    } else {
        if (!j.contains("at")) Fail(entry, "needs 'from'/'to' or 'at'/'angle'/'length'");
        p.center = Point(j["at"], entry, "'at'");
        p.angleDeg = Number(j, "angle", entry, 0.0f);
        p.length = Number(j, "length", entry);
        // Keeps the straight part, length minus width, from going negative; when the two are equal
        // it shrinks to a point.
        if (p.length < p.width) Fail(entry, "'length' must be at least its width");
        if (p.length > 2 * kMaxLayoutCoordinate) {
            Fail(entry, "'length' must be at most " +
                            std::to_string(static_cast<int>(2 * kMaxLayoutCoordinate)));
        }
    }
    if (j.contains("order")) {
        // The range is tested on the 64-bit value, before the cast to int could change it.
        const std::optional<std::int64_t> order = engine::JsonWholeNumber(j["order"]);
        if (!order || *order < std::numeric_limits<int>::min() ||
            *order > std::numeric_limits<int>::max()) {
            Fail(entry, "'order' must be a whole number of 32 bits, got " + j["order"].dump());
        }
        p.order = static_cast<int>(*order);
    }
    // A color that is not a string makes value() throw a json exception, which ParseLayout turns
    // into an error as well.
    const std::string colorText = j.value("color", std::string("oak"));
    auto color = ParsePlankColor(colorText);
    if (!color) Fail(entry, "unknown color '" + colorText + "'");
    p.color = *color;

    // Plank holes: board holes on the centre line, within the straight part of the plank.
    const float rad = p.angleDeg * engine::kDeg2Rad;
    const engine::Vec2 axis{std::cos(rad), std::sin(rad)};
    const engine::Vec2 normal{-axis.y, axis.x};
    // Half the straight part plus the tolerance. For length 5.62 and width 0.62 this is 2.5 + 0.05
    // = 2.55, so the two end holes, 2.5 from the centre, are taken despite rounding.
    const float half = (p.length - p.width) * 0.5f + kPlankHoleTolerance;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const engine::Vec2 d = holes[i].at - p.center;
        // Projecting the offset on the plank's axis and normal gives the hole's position in the
        // plank's own frame, which serves both for the test and as the stored local hole. The two
        // lists are filled together, so equal positions in them mean the same hole.
        const float along = engine::Vec2::Dot(d, axis);
        const float across = engine::Vec2::Dot(d, normal);
        if (std::fabs(across) <= kPlankHoleTolerance && std::fabs(along) <= half) {
            p.holes.push_back(static_cast<int>(i));
            p.localHoles.push_back({along, across});
        }
    }
    if (p.holes.empty()) Fail(entry, "has no plank hole (no board hole lies on its centre line)");
    return p;
}

}  // namespace

int LayoutData::ScrewAt(int hole) const {
    for (std::size_t i = 0; i < screws.size(); ++i) {
        if (screws[i].hole == hole) return static_cast<int>(i);
    }
    return -1;
}

// Returning the first match is enough for a parsed layout, since ParseLayout admits at most one
// locked hole.
int LayoutData::LockedHole() const {
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (holes[i].locked) return static_cast<int>(i);
    }
    return -1;
}

// Names are matched exactly, in lower case, while hex digits may be of either case. An unknown
// name, a wrong length or a bad digit gives nullopt.
std::optional<engine::Color> ParsePlankColor(const std::string& text) {
    struct Named {
        const char* name;
        engine::Color color;
    };
    // Tints over the neutral light wood of the plank art.
    static const Named kNamed[] = {
        {"oak", {1.00f, 0.86f, 0.62f, 1}},    {"walnut", {0.78f, 0.55f, 0.38f, 1}},
        {"cherry", {0.96f, 0.56f, 0.45f, 1}}, {"maple", {1.00f, 0.93f, 0.78f, 1}},
        {"teal", {0.52f, 0.84f, 0.82f, 1}},   {"sky", {0.60f, 0.78f, 1.00f, 1}},
        {"plum", {0.80f, 0.62f, 0.92f, 1}},   {"lime", {0.74f, 0.92f, 0.52f, 1}},
        {"rose", {1.00f, 0.66f, 0.78f, 1}},   {"sun", {1.00f, 0.84f, 0.36f, 1}},
    };
    for (const auto& n : kNamed) {
        if (text == n.name) return n.color;
    }
    if (text.size() == 7 && text[0] == '#') {
        unsigned v = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const char c = text[i];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            // Each digit shifts the value by four bits, leaving red in the top byte, then green,
            // then blue. '#ff8000' becomes 0xff8000, which gives 1, 128/255 (about 0.502) and 0.
            v = v * 16 + static_cast<unsigned>(d);
        }
        return engine::Color{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                             (v & 255) / 255.0f, 1};
    }
    return std::nullopt;
}

// The layout is built in a local and returned only when every part has passed, so a caller never
// receives a half-read one. On success the error text is left untouched.
std::optional<LayoutData> ParseLayout(const json& j, const std::string& where, std::string& error) {
    try {
        OnlyFields(j, where, {"holes", "planks", "screws", "keys", "solution", "tilt"});
        LayoutData L;
        if (j.contains("tilt")) {
            const json& t = j["tilt"];
            // Written as a negated <= so that NaN, which fails every comparison, is refused too.
            if (!t.is_number() || !(std::fabs(t.get<double>()) <= kMaxLayoutTilt)) {
                Fail(where + " tilt", "must be a number of degrees from -30 to 30");
            }
            L.tiltDeg = t.get<float>();
        }
        if (!j.contains("holes") || !j["holes"].is_array() || j["holes"].empty()) {
            Fail(where, "'holes' must be a non-empty list");
        }
        for (std::size_t i = 0; i < j["holes"].size(); ++i) {
            L.holes.push_back(
                ParseHole(j["holes"][i], where + " holes[" + std::to_string(i) + "]"));
        }
        int locked = 0;
        for (const auto& h : L.holes) locked += h.locked ? 1 : 0;
        if (locked > 1)
            Fail(where + " holes", "has " + std::to_string(locked) + " locked holes (at most one)");

        if (!j.contains("planks") || !j["planks"].is_array() || j["planks"].empty()) {
            Fail(where, "'planks' must be a non-empty list");
        }
        // Checked before the loop, so an oversized list is turned down without parsing its planks.
        if (j["planks"].size() > kMaxPlanksPerLayout) {
            Fail(where + " planks", "has " + std::to_string(j["planks"].size()) +
                                        " planks; a layout holds at most " +
                                        std::to_string(kMaxPlanksPerLayout) +
                                        ", since every plank is simulated against every other "
                                        "each frame");
        }
        for (std::size_t i = 0; i < j["planks"].size(); ++i) {
            L.planks.push_back(
                ParsePlank(j["planks"][i], where + " planks[" + std::to_string(i) + "]", L.holes));
        }

        // The list must be present but may be empty, unlike holes and planks.
        if (!j.contains("screws") || !j["screws"].is_array())
            Fail(where, "'screws' must be a list");
        // Holes already used by a screw. Refusing a repeat keeps at most one screw per hole, so
        // ScrewAt has a single answer.
        std::set<int> taken;
        for (std::size_t i = 0; i < j["screws"].size(); ++i) {
            const std::string entry = where + " screws[" + std::to_string(i) + "]";
            const json& s = j["screws"][i];
            ScrewData sd;
            // An object can also lock the screw; a bare number is only the hole and leaves it
            // unlocked.
            if (s.is_object()) {
                OnlyFields(s, entry, {"hole", "locked"});
                if (!s.contains("hole")) Fail(entry, "sits on no hole (missing 'hole')");
                sd.hole = Index(s["hole"], entry, "hole", L.holes.size());
                if (s.contains("locked")) {
                    if (!s["locked"].is_boolean()) Fail(entry, "'locked' must be true or false");
                    sd.locked = s["locked"].get<bool>();
                }
            } else {
                sd.hole = Index(s, entry, "hole", L.holes.size());
            }
            if (!taken.insert(sd.hole).second) {
                Fail(entry, "hole " + std::to_string(sd.hole) + " already has a screw");
            }
            if (L.holes[sd.hole].locked) Fail(entry, "sits in the locked hole");
            L.screws.push_back(sd);
        }

        if (j.contains("keys")) {
            if (!j["keys"].is_array()) Fail(where, "'keys' must be a list");
            for (std::size_t i = 0; i < j["keys"].size(); ++i) {
                const std::string entry = where + " keys[" + std::to_string(i) + "]";
                const json& k = j["keys"][i];
                OnlyFields(k, entry, {"at", "screw"});
                if (!k.contains("at") || !k.contains("screw"))
                    Fail(entry, "needs 'at' and 'screw'");
                KeyData kd;
                kd.at = Point(k["at"], entry, "'at'");
                // This is a position in the screws list, not a hole number: with screws [4, 7],
                // screw 1 is the one on hole 7. The screws must therefore be read before the keys.
                kd.screw = Index(k["screw"], entry, "screw", L.screws.size());
                if (!L.screws[kd.screw].locked) {
                    Fail(entry,
                         "opens screw " + std::to_string(kd.screw) + ", which is not locked");
                }
                L.keys.push_back(kd);
            }
        }

        // Moves are checked only for holes that exist; whether they can be played in this order is
        // not tested here.
        if (j.contains("solution")) {
            if (!j["solution"].is_array()) Fail(where, "'solution' must be a list of [from, to]");
            for (std::size_t i = 0; i < j["solution"].size(); ++i) {
                const std::string entry = where + " solution[" + std::to_string(i) + "]";
                const json& m = j["solution"][i];
                if (!m.is_array() || m.size() != 2) Fail(entry, "must be [fromHole, toHole]");
                MoveData md;
                md.from = Index(m[0], entry, "hole", L.holes.size());
                md.to = Index(m[1], entry, "hole", L.holes.size());
                L.solution.push_back(md);
            }
        }
        return L;
    } catch (const Fault& f) {
        error = f.text;
    } catch (const json::exception& e) {
        // Library exceptions know nothing of the entry being read, so the message names just the
        // layout.
        error = where + ": " + e.what();
    }
    return std::nullopt;
}

}  // namespace game
