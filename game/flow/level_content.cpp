/*
 * Loads the level folder in two passes, names first and contents second. LoadLevelContent sorts
 * the paths, files each one under its level number, then walks the numbers in order and has
 * ReadLevel and ReadPart check each document. These two return an error text, empty for success:
 * ReadPart names the entry and ReadLevel puts the file in front. The first error ends the load, so
 * the caller gets no partial list.
 */
#include "game/flow/level_content.hpp"

#include <algorithm>
#include <map>

#include "engine/content/json_file.hpp"

namespace game {

namespace fs = std::filesystem;

namespace {

/// The level number of a file named level_NN.json, or nothing.
std::optional<int> LevelNumberOf(const std::string& name) {
    const std::string prefix = "level_";
    const std::string suffix = ".json";
    // Demands at least one character between prefix and suffix: "level_.json" is exactly 6 + 5 =
    // 11 long and is refused.
    if (name.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // At most six digits, so the value stays at or below 999999 and std::stoi cannot overflow.
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // Leading zeros vanish here: level_1.json and level_01.json both give 1, which the loader
    // reports as a duplicate.
    return std::stoi(digits);
}

std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    // A longer dump becomes its first 37 bytes plus three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

/// Checks one part; returns an error text (without the file) or empty.
std::string ReadPart(const nlohmann::json& file, const char* name, LevelPartContent& out) {
    const std::string where = std::string(name);
    if (!file.contains(name)) return where + ": missing";
    const nlohmann::json& part = file.at(name);
    if (!part.is_object()) return where + ": must be an object, got " + Describe(part);
    // Runs before the search for required entries, so a misspelt "tme" is reported as unknown, not
    // as a missing time.
    for (const auto& [key, value] : part.items()) {
        if (key != "time" && key != "layout") return where + "." + key + ": unknown entry";
    }
    if (!part.contains("time")) return where + ".time: missing";
    const nlohmann::json& time = part.at("time");
    const auto seconds = engine::JsonWholeNumber(time);
    // The empty result is tested first, so the dereferences are valid. The upper bound also lets
    // the later cast to int keep the value.
    if (!seconds || *seconds < 1 || *seconds > kMaxPartSeconds) {
        return where + ".time: must be a whole number of seconds from 1 to " +
               std::to_string(kMaxPartSeconds) + ", got " + Describe(time);
    }
    if (!part.contains("layout")) return where + ".layout: missing";
    const nlohmann::json& layout = part.at("layout");
    if (!layout.is_object()) return where + ".layout: must be an object, got " + Describe(layout);
    // Written only after both entries have passed, so a refused part leaves `out` as it was.
    out.time = static_cast<int>(*seconds);
    out.layout = layout;
    return {};
}

/// Reads one level file; returns the whole message (file included) or empty.
std::string ReadLevel(const fs::path& file, LevelContent& out) {
    std::string error;
    const std::optional<nlohmann::json> read = engine::ReadJsonFile(file, error);
    if (!read) return error;
    const nlohmann::json& doc = *read;
    const std::string name = file.string() + ": ";
    if (!doc.is_object()) return name + "must hold a JSON object, got " + Describe(doc);
    for (const auto& [key, value] : doc.items()) {
        if (key != "normal" && key != "hard") return name + key + ": unknown entry";
    }
    out.file = file.filename().string();
    if (std::string e = ReadPart(doc, "normal", out.normal); !e.empty()) return name + e;
    if (std::string e = ReadPart(doc, "hard", out.hard); !e.empty()) return name + e;
    return {};
}

}  // namespace

std::optional<std::vector<LevelContent>> LoadLevelContent(const fs::path& levelsDir,
                                                          std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(levelsDir, ec)) {
        error = levelsDir.string() + ": the level folder is missing";
        return std::nullopt;
    }
    // Ordered by number, not by text: sorted paths put level_10.json before level_9.json, the map
    // puts 9 first.
    std::map<int, fs::path> byNumber;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(levelsDir, ec)) entries.push_back(entry.path());
    if (ec) {
        error = levelsDir.string() + ": cannot be listed: " + ec.message();
        return std::nullopt;
    }
    // Sorted so that the first complaint is the same on every machine.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
        const auto number = LevelNumberOf(p.filename().string());
        // A name such as level_00.json parses to 0 and is refused here, since numbering starts at
        // 1.
        if (!number || *number < 1) {
            error = p.string() +
                    ": not a level file (level files are named level_01.json, "
                    "level_02.json...)";
            return std::nullopt;
        }
        // emplace keeps an existing entry, so on a duplicate `it` points to the file that took the
        // number first.
        if (auto [it, added] = byNumber.emplace(*number, p); !added) {
            error = p.string() + ": level " + std::to_string(*number) + " is already given by " +
                    it->second.filename().string();
            return std::nullopt;
        }
    }
    if (byNumber.empty()) {
        error = levelsDir.string() + ": holds no level file";
        return std::nullopt;
    }
    std::vector<LevelContent> levels;
    int expected = 1;
    for (const auto& [number, file] : byNumber) {
        // With files 1, 2 and 4, number is 4 while expected is 3, so level 3 is named as missing.
        // Passing this test for each file means levels[i] holds level i + 1.
        if (number != expected) {
            error = file.string() + ": levels must be numbered from 1 without gaps; level " +
                    std::to_string(expected) + " is missing";
            return std::nullopt;
        }
        LevelContent level;
        if (std::string e = ReadLevel(file, level); !e.empty()) {
            error = std::move(e);
            return std::nullopt;
        }
        levels.push_back(std::move(level));
        ++expected;
    }
    return levels;
}

}  // namespace game
