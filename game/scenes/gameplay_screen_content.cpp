/*
 * Reads the gameplay screen's settings from a JSON file, checks them strictly and keeps one copy
 * for the whole program. GameplayScreenSettings returns that copy and loads it on first use; the
 * load goes through LoadGameplayScreenContent and ParseGameplayScreenContent to Read, which checks
 * the entries one after another. Errors travel as text, where an empty string means success, and
 * the first problem found ends the check. If loading fails on first use, the error is logged and
 * default values are kept, so callers receive a usable object.
 */
#include "game/scenes/gameplay_screen_content.hpp"

#include <cmath>
#include <fstream>

#include "engine/content/json_file.hpp"
#include "engine/core/log.hpp"
#include "game/scenes/game_content.hpp"

namespace game {
namespace {

constexpr int kMaxTickets = 1000;
// Upper limit for the golden screws an offer costs and also for those a video pays.
constexpr int kMaxPrice = 1000000;
constexpr int kMaxExtraSeconds = 3600;
constexpr double kMaxLoadingSeconds = 30;

// Shortens a value for an error message. Text over 40 bytes is cut to 37 plus three dots, so a
// large object cannot flood the log.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

/// A whole number from `low` to `high`, or an error text.
std::string ReadInt(const nlohmann::json& v, const std::string& where, int low, int high,
                    int& out) {
    const std::optional<std::int64_t> n = engine::JsonWholeNumber(v);
    // The range is checked on the 64-bit number, before the cast, so a value too large for an int
    // is reported and not wrapped. `out` is left untouched on failure.
    if (!n || *n < low || *n > high) {
        return where + ": must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + Describe(v);
    }
    out = static_cast<int>(*n);
    return {};
}


// Fills `out` step by step and returns the first error, so after a failure `out` may be partly
// filled and should be dropped.
std::string Read(const nlohmann::json& data, GameplayScreenContent& out) {
    if (!data.is_object()) return "must be an object, got " + Describe(data);
    static const char* const kKeys[] = {"_comment",
                                        "nextScene",
                                        "currentScene",
                                        "loadingTime",
                                        "hardPartExtraSeconds",
                                        "silverTicketStore",
                                        "blueTicketStore",
                                        "goldenScrewsPerVideo"};
    // Unknown names are rejected before missing ones are looked for, so a misspelt entry is
    // reported under the name that was actually written.
    for (const auto& [key, value] : data.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) return key + ": unknown entry";
    }
    // Everything but `_comment` is required. A new setting has to be added both here and to
    // `kKeys`. This check also ensures that the `at` calls below find their entries.
    for (const char* key : {"nextScene", "currentScene", "loadingTime", "hardPartExtraSeconds",
                            "silverTicketStore", "blueTicketStore", "goldenScrewsPerVideo"}) {
        if (!data.contains(key)) return std::string(key) + ": missing";
    }
    for (auto [key, field] :
         {std::pair{"nextScene", &out.nextScene}, std::pair{"currentScene", &out.currentScene}}) {
        const nlohmann::json& v = data.at(key);
        if (!v.is_string() || v.get<std::string>().empty()) {
            return std::string(key) + ": must be a scene name, got " + Describe(v);
        }
        *field = v.get<std::string>();
    }
    const nlohmann::json& loading = data.at("loadingTime");
    // The type test comes first, so the number is read only from a numeric value. Zero is
    // accepted. The message spells out the limit of 30, so it must be changed along with
    // `kMaxLoadingSeconds`.
    if (!loading.is_number() || !std::isfinite(loading.get<double>()) ||
        loading.get<double>() < 0 || loading.get<double>() > kMaxLoadingSeconds) {
        return "loadingTime: must be seconds from 0 to 30, got " + Describe(loading);
    }
    out.loadingTime = loading.get<float>();
    if (std::string e = ReadInt(data.at("hardPartExtraSeconds"), "hardPartExtraSeconds", 1,
                                kMaxExtraSeconds, out.hardPartExtraSeconds);
        !e.empty()) {
        return e;
    }
    if (std::string e =
            ReadTicketOffers(data.at("silverTicketStore"), "silverTicketStore", out.silverTicketStore);
        !e.empty()) {
        return e;
    }
    if (std::string e = ReadInt(data.at("goldenScrewsPerVideo"), "goldenScrewsPerVideo", 1,
                                kMaxPrice, out.goldenScrewsPerVideo);
        !e.empty()) {
        return e;
    }
    return ReadTicketOffers(data.at("blueTicketStore"), "blueTicketStore", out.blueTicketStore);
}

}  // namespace

// Appends to `out` without clearing it, and offers read before a bad one stay there. An empty list
// is valid and adds nothing.
std::string ReadTicketOffers(const nlohmann::json& v, const std::string& where,
                             std::vector<TicketOffer>& out) {
    if (!v.is_array()) return where + ": must be a list of offers, got " + Describe(v);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Gives errors an exact place: a zero in the second silver offer is reported as
        // "silverTicketStore[1].tickets: must be a whole number from 1 to 1000, got 0".
        const std::string at = where + "[" + std::to_string(i) + "]";
        const nlohmann::json& offer = v[i];
        if (!offer.is_object()) return at + ": must be an object, got " + Describe(offer);
        for (const auto& [key, value] : offer.items()) {
            if (key != "tickets" && key != "goldenScrews")
                return at + "." + key + ": unknown entry";
        }
        TicketOffer o;
        for (const char* key : {"tickets", "goldenScrews"}) {
            if (!offer.contains(key)) return at + "." + key + ": missing";
        }
        if (std::string e =
                ReadInt(offer.at("tickets"), at + ".tickets", 1, kMaxTickets, o.tickets);
            !e.empty()) {
            return e;
        }
        if (std::string e = ReadInt(offer.at("goldenScrews"), at + ".goldenScrews", 1, kMaxPrice,
                                    o.goldenScrews);
            !e.empty()) {
            return e;
        }
        out.push_back(o);
    }
    return {};
}

std::optional<GameplayScreenContent> ParseGameplayScreenContent(const nlohmann::json& data,
                                                                const std::string& file,
                                                                std::string& error) {
    // Parsing goes into a local object, so a half-read result is dropped on error and callers get
    // either complete content or nothing.
    GameplayScreenContent content;
    if (std::string e = Read(data, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<GameplayScreenContent> LoadGameplayScreenContent(
    const std::filesystem::path& contentDir, std::string& error) {
    const std::filesystem::path path = contentDir / kGameplayScreenFile;
    auto data = GameContent::ReadJson(path, error);
    // The error text is left to ReadJson. It must not be empty here, because
    // LoadGameplayScreenSettings passes it on and its callers take empty text for success.
    if (!data) return std::nullopt;
    return ParseGameplayScreenContent(*data, path.string(), error);
}

namespace {
std::optional<GameplayScreenContent>& KeptSettings() {
    // Created on the first call, so it is ready even if another static object asks for the
    // settings during start-up.
    static std::optional<GameplayScreenContent> kept;
    return kept;
}
}  // namespace

std::string LoadGameplayScreenSettings(const std::filesystem::path& contentDir) {
    std::string error;
    auto loaded = LoadGameplayScreenContent(contentDir, error);
    if (!loaded) return error;
    // Reached only after a successful load, so a broken file leaves the earlier settings in force.
    // The kept object is assigned in place, which means references handed out before now show the
    // new values.
    KeptSettings() = std::move(*loaded);
    return {};
}

const GameplayScreenContent& GameplayScreenSettings() {
    std::optional<GameplayScreenContent>& kept = KeptSettings();
    if (!kept) {
        if (std::string error = LoadGameplayScreenSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
            // Keeping defaults also stops further attempts: later calls find a value and neither
            // read the file nor log again. An explicit LoadGameplayScreenSettings can still
            // replace them.
            kept.emplace();
        }
    }
    return *kept;
}

}  // namespace game
