/*
 * Reads the main menu's designer data into a MainMenuContent, or returns nothing with a one-line
 * error. The loader takes the JSON from disk and hands it to the parser, which checks the keys
 * first and then the values, stopping at the first problem. The helpers signal success with an
 * empty string.
 */
#include "game/scenes/main_menu_content.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/sprite_library.hpp"
#include "game/scenes/game_content.hpp"

namespace game {
namespace {

// The error text in Read spells this limit out as 5; change both together.
constexpr double kMaxSnapSeconds = 5;

// Keeps quoted values short: a dump of 41 bytes or more becomes its first 37 plus three dots, 40
// in all.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string ReadExchanges(const nlohmann::json& v, const std::string& where,
                          std::vector<TicketOffer>& out) {
    if (!v.is_array() || v.empty()) {
        return where + ": must be a list of at least one exchange, got " + Describe(v);
    }
    return ReadTicketOffers(v, where, out);
}

std::string Read(const nlohmann::json& data, MainMenuContent& out) {
    if (!data.is_object()) return "must be an object, got " + Describe(data);
    static const char* const kKeys[] = {"_comment", "scrollSnapDuration", "blueTicketExchanges",
                                        "silverTicketExchanges"};
    // Runs before the search for missing entries, so a misspelt key is reported under its own
    // spelling. _comment is accepted but not read.
    for (const auto& [key, value] : data.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) return key + ": unknown entry";
    }
    for (const char* key : {"scrollSnapDuration", "blueTicketExchanges", "silverTicketExchanges"}) {
        if (!data.contains(key)) return std::string(key) + ": missing";
    }
    const nlohmann::json& snap = data.at("scrollSnapDuration");
    // is_number() must come first, since get<double>() throws on a string or list. Zero is
    // allowed; 5.5 is refused.
    if (!snap.is_number() || !std::isfinite(snap.get<double>()) || snap.get<double>() < 0 ||
        snap.get<double>() > kMaxSnapSeconds) {
        return "scrollSnapDuration: must be seconds from 0 to 5, got " + Describe(snap);
    }
    out.scrollSnapDuration = snap.get<float>();
    if (std::string e = ReadExchanges(data.at("blueTicketExchanges"), "blueTicketExchanges",
                                      out.blueTicketExchanges);
        !e.empty()) {
        return e;
    }
    return ReadExchanges(data.at("silverTicketExchanges"), "silverTicketExchanges",
                         out.silverTicketExchanges);
}

}  // namespace

std::optional<MainMenuContent> ParseMainMenuContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    // No entry of this file names art; the parameter keeps the designer readers alike.
    const std::function<bool(const std::string&)>& /*artExists*/) {
    // A local, so values read before an error are dropped with it.
    MainMenuContent content;
    if (std::string e = Read(data, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<MainMenuContent> LoadMainMenuContent(const std::filesystem::path& contentDir,
                                                   std::string& error) {
    const std::filesystem::path path = contentDir / kMainMenuFile;
    auto data = GameContent::ReadJson(path, error);
    if (!data) return std::nullopt;
    engine::SpriteLibrary* art = engine::SpriteLibrary::Current();
    return ParseMainMenuContent(*data, path.string(), error, [art](const std::string& name) {
        return !art || art->Has(name);
    });
}

}  // namespace game
