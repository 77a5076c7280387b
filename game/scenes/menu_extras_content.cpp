/*
 * Reads the two JSON files of the menu extras strictly and stops at the first problem found. Each
 * Read overload returns an empty string on success or a text naming the bad entry; Parse puts the
 * file's name in front and turns the failure into an empty optional. CheckKeys runs before the
 * entries are read, so the later at() calls cannot meet a missing key. LoadMenuExtrasContent
 * handles the notice, then the picker, then the level folder, whose size becomes totalLevels.
 */
#include "game/scenes/menu_extras_content.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/device/address_opener.hpp"
#include "game/flow/level_content.hpp"
#include "game/scenes/game_content.hpp"

namespace game {
namespace {

// Stays below the largest 32-bit int, 2147483647, so a version that passes the check fits into
// currentVersion.
constexpr int kMaxVersion = 2000000000;
constexpr int kMaxColumns = 10;
constexpr std::size_t kMaxPackageLength = 255;

// Keeps error lines short: a dump of 41 characters becomes its first 37 and three dots, 40 in all.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

/// The first key that is not allowed, or that is required and missing, as an error text.
std::string CheckKeys(const nlohmann::json& data, std::initializer_list<const char*> keys) {
    if (!data.is_object()) return "must be an object, got " + Describe(data);
    // Unknown keys are looked for before missing ones, so a misspelt "colums" is reported as an
    // unknown entry and not as a missing "columns". The key "_comment" is accepted in every object
    // checked here.
    for (const auto& item : data.items()) {
        // A named reference, not a structured binding: clang before 16 cannot capture those.
        const std::string& key = item.key();
        if (key == "_comment") continue;
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            return key + ": unknown entry";
        }
    }
    for (const char* key : keys) {
        if (!data.contains(key)) return std::string(key) + ": missing";
    }
    return {};
}

// The type test comes first, so 5.0 and "5" are refused. The limits are compared as long long
// because 3000000000 would not survive a conversion to int. On an error `out` keeps its old value.
std::string ReadInt(const nlohmann::json& v, const char* where, int low, int high, int& out) {
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high) {
        return std::string(where) + ": must be a whole number from " + std::to_string(low) +
               " to " + std::to_string(high) + ", got " + Describe(v);
    }
    out = v.get<int>();
    return {};
}

// Store identifiers are dotted names; anything else in one would change what the address means.
bool IsPackageIdentifier(const std::string& id) {
    // The empty test must stay in front, as front() and back() are undefined on an empty string.
    if (id.empty() || id.size() > kMaxPackageLength || id.front() == '.' || id.back() == '.') {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

// Fields are filled as they pass, so `out` may be half filled on an error; Parse then drops it.
std::string Read(const nlohmann::json& data, UpdateNoticeContent& out) {
    if (std::string e = CheckKeys(data, {"currentVersion", "storePageAddress", "packageIdentifier"});
        !e.empty()) {
        return e;
    }
    if (std::string e =
            ReadInt(data.at("currentVersion"), "currentVersion", 0, kMaxVersion, out.currentVersion);
        !e.empty()) {
        return e;
    }
    const nlohmann::json& page = data.at("storePageAddress");
    if (!page.is_string()) return "storePageAddress: must be a text, got " + Describe(page);
    out.storePageAddress = page.get<std::string>();
    const nlohmann::json& id = data.at("packageIdentifier");
    if (!id.is_string() || !IsPackageIdentifier(id.get<std::string>())) {
        return "packageIdentifier: must be a dotted name of letters, digits and underscores, got " +
               Describe(id);
    }
    out.packageIdentifier = id.get<std::string>();
    // The two texts are joined with nothing between them, so the page address must already end
    // with whatever has to precede the identifier.
    if (std::string problem = engine::AddressProblem(out.storePageAddress + out.packageIdentifier);
        !problem.empty()) {
        return "storePageAddress: with the package identifier it makes no address to open (" +
               problem + ")";
    }
    return {};
}

// totalLevels is not among the allowed keys: a file that sets it is refused, and the field stays 0
// here.
std::string Read(const nlohmann::json& data, LevelPickerContent& out) {
    if (std::string e = CheckKeys(data, {"debugEntry", "columns"}); !e.empty()) return e;
    const nlohmann::json& debug = data.at("debugEntry");
    if (!debug.is_boolean()) return "debugEntry: must be true or false, got " + Describe(debug);
    out.debugEntry = debug.get<bool>();
    return ReadInt(data.at("columns"), "columns", 1, kMaxColumns, out.columns);
}

// The type T selects the Read overload. `error` is written only on failure.
template <typename T>
std::optional<T> Parse(const nlohmann::json& data, const std::string& file, std::string& error) {
    T content;
    if (std::string e = Read(data, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

}  // namespace

std::optional<UpdateNoticeContent> ParseUpdateNoticeContent(const nlohmann::json& data,
                                                            const std::string& file,
                                                            std::string& error) {
    return Parse<UpdateNoticeContent>(data, file, error);
}

std::optional<LevelPickerContent> ParseLevelPickerContent(const nlohmann::json& data,
                                                          const std::string& file,
                                                          std::string& error) {
    return Parse<LevelPickerContent>(data, file, error);
}

std::optional<MenuExtrasContent> LoadMenuExtrasContent(const std::filesystem::path& contentDir,
                                                       std::string& error) {
    MenuExtrasContent content;
    const std::filesystem::path noticePath = contentDir / kUpdateNoticeFile;
    auto notice = GameContent::ReadJson(noticePath, error);
    if (!notice) return std::nullopt;
    auto parsedNotice = ParseUpdateNoticeContent(*notice, noticePath.string(), error);
    if (!parsedNotice) return std::nullopt;
    content.updateNotice = std::move(*parsedNotice);

    const std::filesystem::path pickerPath = contentDir / kLevelPickerFile;
    auto picker = GameContent::ReadJson(pickerPath, error);
    if (!picker) return std::nullopt;
    // The full path goes into the message, which then ends like "level_picker.json: columns: must
    // be a whole number from 1 to 10, got 12".
    auto parsedPicker = ParseLevelPickerContent(*picker, pickerPath.string(), error);
    if (!parsedPicker) return std::nullopt;
    content.levelPicker = *parsedPicker;

    auto levels = LoadLevelContent(contentDir / "levels", error);
    if (!levels) return std::nullopt;
    // Must come after the assignment of the parsed picker above, which replaces the whole struct
    // and would set the count back to 0.
    content.levelPicker.totalLevels = static_cast<int>(levels->size());
    return content;
}

}  // namespace game
