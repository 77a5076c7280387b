/*
 * Turns the mini game's JSON into checked level data and gives up at the first problem it meets.
 * The helpers hand their result out through a reference and return an error text, where an empty
 * string means success. LoadMiniGameContent reads the settings, then the day files in order, and
 * passes the data of each through ParseMiniLevel, which puts the file name in front of the
 * message. Read takes holes before screws, because a screw names its hole by index, and judges the
 * board as a whole last.
 */
#include "game/scenes/minigame_scene_content.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "game/scenes/game_content.hpp"

namespace game {

namespace {

// Keeps a message short when the wrong value is large: a dump of 41 characters or more becomes its
// first 37 plus "...", so 40 in total.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Expects an object, so callers test is_object first. Keys starting with "_" pass as notes. A
// missing key is not reported here; the readers do that.
std::string OnlyKeys(const nlohmann::json& v, const std::string& at,
                     std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : v.items()) {
        bool known = key.starts_with("_");
        for (const char* k : keys) known = known || key == k;
        if (!known) return (at.empty() ? "" : at + ".") + key + ": unknown entry";
    }
    return {};
}

// With key "hole" and at "screws[2]" the message starts "screws[2].hole"; without `at` it is the
// bare key. On failure `out` keeps its old value.
std::string ReadInt(const nlohmann::json& v, const std::string& key, int low, int high, int& out,
                    const std::string& at = {}) {
    const std::string where = at.empty() ? key : at + "." + key;
    if (!v.contains(key)) return where + ": missing";
    const std::optional<std::int64_t> n = engine::JsonWholeNumber(v.at(key));
    // The test runs on the 64-bit number, before the cast to int, so a huge value is refused
    // rather than cut down into the range.
    if (!n || *n < low || *n > high) {
        return where + ": must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + Describe(v.at(key));
    }
    out = static_cast<int>(*n);
    return {};
}

std::string ReadColor(const nlohmann::json& v, const std::string& at, minigame::Color& out) {
    if (!v.contains("color")) return at + ".color: missing";
    const nlohmann::json& c = v.at("color");
    // The is_string test must come first, because get<std::string>() throws on another JSON type.
    // A non-string and an unknown name then share one message.
    const auto color = c.is_string() ? minigame::ColorFromName(c.get<std::string>()) : std::nullopt;
    if (!color) return at + ".color: must be a mini-game colour name, got " + Describe(c);
    out = *color;
    return {};
}

std::string ReadHole(const nlohmann::json& v, const std::string& at, MiniHoleContent& out) {
    if (!v.is_object()) return at + ": must be an object, got " + Describe(v);
    if (std::string e = OnlyKeys(v, at, {"at", "color"}); !e.empty()) return e;
    if (!v.contains("at")) return at + ".at: missing";
    const nlohmann::json& p = v.at("at");
    // The order matters: the size test guards p[0] and p[1], and the is_number tests guard
    // get<double>(), which throws on a non-number.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
        !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>())) {
        return at + ".at: must be [x, y] in world units, got " + Describe(p);
    }
    out.at = {p[0].get<float>(), p[1].get<float>()};
    // The edges count as on the board: x = 3.6 passes and x = 3.7 does not.
    if (std::fabs(out.at.x) > kMiniBoardHalfWidth || out.at.y < kMiniBoardBottom ||
        out.at.y > kMiniBoardTop) {
        char bounds[96];
        std::snprintf(bounds, sizeof bounds, "x from %.1f to %.1f and y from %.1f to %.1f",
                      -kMiniBoardHalfWidth, kMiniBoardHalfWidth, kMiniBoardBottom, kMiniBoardTop);
        return at + ".at: lies off the board (" + bounds + "), got " + Describe(p);
    }
    return ReadColor(v, at, out.color);
}

std::string Read(const nlohmann::json& data, MiniLevelContent& out) {
    if (!data.is_object()) return "must be an object, got " + Describe(data);
    if (std::string e = OnlyKeys(data, "", {"levelTime", "reward", "holes", "screws"}); !e.empty()) {
        return e;
    }
    if (std::string e = ReadInt(data, "levelTime", 1, 3600, out.levelTime); !e.empty()) return e;
    if (std::string e = ReadInt(data, "reward", 0, 1000000, out.reward); !e.empty()) return e;
    if (!data.contains("holes")) return "holes: missing";
    const nlohmann::json& holes = data.at("holes");
    if (!holes.is_array() || holes.empty()) {
        return "holes: must be a list of at least one hole, got " + Describe(holes);
    }
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const std::string at = "holes[" + std::to_string(i) + "]";
        MiniHoleContent hole;
        if (std::string e = ReadHole(holes[i], at, hole); !e.empty()) return e;
        // Compares with the holes accepted so far, so a pair is tested once and the message names
        // the earlier hole. Holes at (0, 0) and (1, 0) are 1.0 apart and fail; (0, 0) and (1.2, 0)
        // pass.
        for (std::size_t j = 0; j < out.holes.size(); ++j) {
            if (engine::Vec2::Distance(out.holes[j].at, hole.at) < kMiniHoleSpacing) {
                // std::to_string gives "1.100000"; the first three characters leave "1.1". A
                // spacing of 10 or more would need a longer cut.
                return at + ".at: overlaps holes[" + std::to_string(j) + "] (holes need " +
                       std::to_string(kMiniHoleSpacing).substr(0, 3) + " units between centres)";
            }
        }
        out.holes.push_back(hole);
    }
    if (!data.contains("screws")) return "screws: missing";
    const nlohmann::json& screws = data.at("screws");
    if (!screws.is_array() || screws.empty()) {
        return "screws: must be a list of at least one screw, got " + Describe(screws);
    }
    std::vector<bool> taken(out.holes.size(), false);
    for (std::size_t i = 0; i < screws.size(); ++i) {
        const std::string at = "screws[" + std::to_string(i) + "]";
        const nlohmann::json& s = screws[i];
        if (!s.is_object()) return at + ": must be an object, got " + Describe(s);
        if (std::string e = OnlyKeys(s, at, {"hole", "color"}); !e.empty()) return e;
        MiniScrewContent screw;
        // With five holes the index runs from 0 to 4. The hole list is known not to be empty here,
        // so the upper limit is at least 0, and the indexing of `taken` below relies on this
        // range.
        if (std::string e = ReadInt(s, "hole", 0, static_cast<int>(out.holes.size()) - 1,
                                    screw.hole, at);
            !e.empty()) {
            return e;
        }
        if (taken[static_cast<std::size_t>(screw.hole)]) {
            return at + ".hole: hole " + std::to_string(screw.hole) + " already holds a screw";
        }
        taken[static_cast<std::size_t>(screw.hole)] = true;
        if (std::string e = ReadColor(s, at, screw.color); !e.empty()) return e;
        out.screws.push_back(screw);
    }
    // Screws sit in distinct holes by now, so equal counts mean a full board with no move left.
    if (out.screws.size() >= out.holes.size()) {
        return "screws: a board needs at least one empty hole to move a screw into";
    }
    // Counts holes by colour, then takes one off for each screw. With two yellow holes and three
    // yellow screws the count goes 2, 1, 0, -1, and the third screw fails.
    std::array<int, minigame::kColorCount> spare{};
    for (const MiniHoleContent& h : out.holes) ++spare[static_cast<std::size_t>(h.color)];
    for (const MiniScrewContent& s : out.screws) {
        if (--spare[static_cast<std::size_t>(s.color)] < 0) {
            return "screws: more " + std::string(minigame::ColorName(s.color)) +
                   " screws than " + std::string(minigame::ColorName(s.color)) +
                   " holes, so the board can never be sorted";
        }
    }
    // Must follow the screw loop, since Board() uses the screws' hole indices unchecked.
    if (out.Board().Sorted()) {
        return "screws: every screw already sits in a hole of its colour; the level would be won "
               "by any first move";
    }
    return {};
}

}  // namespace

// `contents` runs parallel to `holes`, with nullopt for an empty hole. Three holes and one yellow
// screw in hole 2 give {empty, empty, Yellow}. The screw indices must already be in range.
minigame::SortBoard MiniLevelContent::Board() const {
    minigame::SortBoard b;
    for (const MiniHoleContent& h : holes) b.holes.push_back(h.color);
    b.contents.assign(holes.size(), std::nullopt);
    for (const MiniScrewContent& s : screws) b.contents[static_cast<std::size_t>(s.hole)] = s.color;
    return b;
}

std::optional<MiniLevelContent> ParseMiniLevel(const nlohmann::json& data, const std::string& file,
                                               std::string& error) {
    // Filled locally, so a level that fails halfway is dropped and the caller sees nullopt.
    MiniLevelContent level;
    level.file = file;
    if (std::string e = Read(data, level); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return level;
}

std::optional<MiniGameContent> LoadMiniGameContent(const std::filesystem::path& contentDir,
                                                   std::string& error) {
    const std::filesystem::path folder = contentDir / "minigame";
    MiniGameContent content;
    const std::filesystem::path settingsPath = folder / "minigame.json";
    auto settings = GameContent::ReadJson(settingsPath, error);
    if (!settings) return std::nullopt;
    const std::string settingsFile = settingsPath.string();
    if (!settings->is_object()) {
        error = settingsFile + ": must be an object, got " + Describe(*settings);
        return std::nullopt;
    }
    if (std::string e = OnlyKeys(*settings, "", {"completeDelay"}); !e.empty()) {
        error = settingsFile + ": " + e;
        return std::nullopt;
    }
    // A missing entry becomes JSON null, which fails is_number below and is reported as "got
    // null". Both 0 and 10 seconds are accepted.
    const nlohmann::json delay = settings->value("completeDelay", nlohmann::json());
    if (!delay.is_number() || !std::isfinite(delay.get<double>()) || delay.get<double>() < 0 ||
        delay.get<double>() > 10) {
        error = settingsFile + ": completeDelay: must be seconds from 0 to 10, got " +
                Describe(delay);
        return std::nullopt;
    }
    content.completeDelay = delay.get<float>();
    // Loading in day order puts a day at index day - 1: day 7 comes from day_07.json and lands in
    // levels[6]. One bad or unreadable file fails the whole load.
    for (int day = 1; day <= kMiniGameDays; ++day) {
        char name[32];
        std::snprintf(name, sizeof name, "day_%02d.json", day);
        const std::filesystem::path path = folder / name;
        auto data = GameContent::ReadJson(path, error);
        if (!data) return std::nullopt;
        auto level = ParseMiniLevel(*data, path.string(), error);
        if (!level) return std::nullopt;
        content.levels.push_back(std::move(*level));
    }
    return content;
}

}  // namespace game
