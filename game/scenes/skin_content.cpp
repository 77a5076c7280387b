/*
 * Turns the skin store's JSON into four checked lists of entries and keeps one copy for the scene
 * builders. A load goes from the file through ParseSkinContent to Read, then ReadPage for each row
 * of kPages, then ReadArt for each art name. These helpers return an error line or an empty
 * string, and the first fault ends the read, so a half-read file is not handed out.
 * LoadSkinSettings moves a good result into the static behind Kept(), where SkinSettings() finds
 * it.
 */
#include "game/scenes/skin_content.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/sprite_library.hpp"
#include "game/scenes/game_content.hpp"

namespace game {
namespace {

// Keeps error lines short: a dump over 40 bytes is cut to 37 plus three dots, so 41 bytes become
// 40.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// `entries` is a pointer to member, which lets one ReadPage fill whichever list the row names.
struct PageRule {
    const char* name;
    std::vector<SkinEntryContent> SkinContent::*entries;
    bool needsThread;
    bool needsLockedPicture;
};

constexpr PageRule kPages[] = {
    {"characters", &SkinContent::characters, false, true},
    {"boards", &SkinContent::boards, false, false},
    {"nuts", &SkinContent::nuts, true, true},
    {"backgrounds", &SkinContent::backgrounds, false, false},
};

// The key must be present, because at() throws otherwise; ReadPage checks that first. `out` is
// already written when the art is found not to exist, and ReadPage then drops the entry.
std::string ReadArt(const nlohmann::json& entry, const char* key, const std::string& at,
                    const std::function<bool(const std::string&)>& artExists, std::string& out) {
    const nlohmann::json& v = entry.at(key);
    if (!v.is_string() || v.get<std::string>().empty()) {
        return at + "." + key + ": must be an art name, got " + Describe(v);
    }
    out = v.get<std::string>();
    if (artExists && !artExists(out)) return at + "." + key + ": no art named '" + out + "'";
    return {};
}

std::string ReadPage(const nlohmann::json& v, const PageRule& rule,
                     const std::function<bool(const std::string&)>& artExists,
                     std::vector<SkinEntryContent>& out) {
    if (!v.is_array() || v.empty()) {
        return std::string(rule.name) + ": must be a list of at least one entry, got " +
               Describe(v);
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = std::string(rule.name) + "[" + std::to_string(i) + "]";
        const nlohmann::json& entry = v[i];
        if (!entry.is_object()) return at + ": must be an object, got " + Describe(entry);
        // Runs before the check for missing keys, so a misspelt "lok" is reported by that name and
        // not as a missing look. A "thread" outside the nuts page is unknown too.
        for (const auto& [key, value] : entry.items()) {
            const bool known = key == "look" || key == "picture" || key == "lockedPicture" ||
                               (key == "thread" && rule.needsThread);
            if (!known) return at + "." + key + ": unknown entry";
        }
        std::vector<const char*> required = {"look"};
        if (rule.needsThread) required.push_back("thread");
        if (rule.needsLockedPicture) required.push_back("lockedPicture");
        for (const char* key : required) {
            if (!entry.contains(key)) return at + "." + key + ": missing";
        }
        SkinEntryContent e;
        if (std::string err = ReadArt(entry, "look", at, artExists, e.look); !err.empty()) return err;
        // Set before the optional keys are read, so that "picture" can replace it: look "a" alone
        // gives picture "a", and with picture "b" it gives "b".
        e.picture = e.look;
        const std::pair<const char*, std::string*> optional[] = {
            {"thread", &e.thread}, {"picture", &e.picture}, {"lockedPicture", &e.lockedPicture}};
        for (const auto& [key, field] : optional) {
            if (!entry.contains(key)) continue;
            if (std::string err = ReadArt(entry, key, at, artExists, *field); !err.empty()) {
                return err;
            }
        }
        out.push_back(std::move(e));
    }
    return {};
}

std::string Read(const nlohmann::json& data, SkinContent& out,
                 const std::function<bool(const std::string&)>& artExists) {
    if (!data.is_object()) return "must be an object, got " + Describe(data);
    for (const auto& [key, value] : data.items()) {
        // Notes are allowed at the top level only; inside an entry "_comment" is an unknown key.
        bool known = key == "_comment";
        for (const PageRule& p : kPages) known = known || key == p.name;
        if (!known) return key + ": unknown entry";
    }
    for (const PageRule& p : kPages) {
        if (!data.contains(p.name)) return std::string(p.name) + ": missing";
        if (std::string e = ReadPage(data.at(p.name), p, artExists, out.*p.entries); !e.empty()) {
            return e;
        }
    }
    return {};
}

std::optional<SkinContent>& Kept() {
    static std::optional<SkinContent> kept;
    return kept;
}

}  // namespace

std::optional<SkinContent> ParseSkinContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists) {
    SkinContent content;
    if (std::string e = Read(data, content, artExists); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<SkinContent> LoadSkinContent(const std::filesystem::path& contentDir,
                                           std::string& error) {
    const std::filesystem::path path = contentDir / kSkinsFile;
    auto data = GameContent::ReadJson(path, error);
    if (!data) return std::nullopt;
    engine::SpriteLibrary* art = engine::SpriteLibrary::Current();
    // With no sprite library every name passes, so the data can load without art.
    return ParseSkinContent(*data, path.string(), error, [art](const std::string& name) {
        return !art || art->Has(name);
    });
}

std::string LoadSkinSettings(const std::filesystem::path& contentDir) {
    std::string error;
    auto loaded = LoadSkinContent(contentDir, error);
    if (!loaded) return error;
    // Reached only by a good file, so a failed reload leaves the earlier data in place. A
    // successful one replaces the lists, and references to their old entries must not be kept
    // across it.
    Kept() = std::move(*loaded);
    return {};
}

const SkinContent& SkinSettings() {
    std::optional<SkinContent>& kept = Kept();
    if (!kept) {
        if (std::string error = LoadSkinSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
            // Storing empty pages stops later calls from reading the file and logging the error
            // again; a later LoadSkinSettings can still replace them.
            kept.emplace();
        }
    }
    return *kept;
}

std::vector<std::string> SkinNamesByNumber(const std::vector<SkinEntryContent>& page,
                                           std::string SkinEntryContent::*art) {
    std::vector<std::string> names;
    // An empty page gives an empty list, without even an element 0, since front() needs an entry.
    // Looks a, b, c give a, a, b, c, so number 2 picks b.
    if (page.empty()) return names;
    // Before the page is first shown the player has the first entry's look.
    names.push_back(page.front().*art);
    for (const SkinEntryContent& e : page) names.push_back(e.*art);
    return names;
}

}  // namespace game
