/*
 * Reads the start-up screen's addresses, next scene and translated texts from JSON and keeps them
 * for the game. LoadStartupContent reads the file, ParseStartupContent checks its sections and
 * passes the texts to ParseTexts, and the first fault comes back as a line of text, empty meaning
 * success. Each stage fills a local StartupContent, so the stored one changes only after the whole
 * file has passed. CurrentStartupContent does not load anything itself, so the load has to come
 * first.
 */
#include "game/scenes/startup_content.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/device/address_opener.hpp"
#include "game/scenes/game_content.hpp"

namespace game {
namespace {

// Until a load succeeds this is a default-constructed StartupContent.
StartupContent& Stored() {
    static StartupContent content;
    return content;
}

// Writes into `s` as it goes, so after an error `s` may be partly filled; the caller discards it.
std::string ParseTexts(const nlohmann::json& json, StartupContent& s) {
    if (!json.is_object()) return "texts: must be an object of texts by name";
    const std::pair<const char*, LocalisedText*> texts[] = {
        {"consentTitle", &s.consentTitle},   {"consentMessage", &s.consentMessage},
        {"acceptLabel", &s.acceptLabel},     {"privacyLabel", &s.privacyLabel},
        {"termsLabel", &s.termsLabel},       {"loadingLabel", &s.loadingLabel},
        {"versionLabel", &s.versionLabel},   {"noInternetTitle", &s.noInternetTitle},
        {"noInternetMessage", &s.noInternetMessage},
    };
    for (auto it = json.begin(); it != json.end(); ++it) {
        LocalisedText* field = nullptr;
        for (auto [name, f] : texts)
            if (it.key() == name) field = f;
        const std::string where = "texts." + it.key();
        if (!field) return where + ": unknown entry";
        if (!it->is_object()) return where + ": must be an object of texts by language code";
        // Any language code is accepted as a key; only its text is checked.
        for (auto lang = it->begin(); lang != it->end(); ++lang) {
            if (!lang->is_string() || lang->get<std::string>().empty())
                return where + "." + lang.key() + ": must be a text that is not empty";
            (*field)[lang.key()] = lang->get<std::string>();
        }
    }
    // Waits until all entries are read, so languages may come in any order. A label whose map
    // holds only "de" is refused here.
    for (auto [name, f] : texts)
        if (!f->count("en")) return std::string("texts.") + name + ": the English (\"en\") text is missing";
    return {};
}

}  // namespace

std::string ParseStartupContent(const nlohmann::json& json, StartupContent& out) {
    if (!json.is_object()) return "must hold one object with \"consent\" and \"texts\"";
    StartupContent s;
    bool haveConsent = false, haveTexts = false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "consent") {
            haveConsent = true;
            if (!it->is_object()) return "consent: must be an object";
            const std::pair<const char*, std::string*> fields[] = {
                {"privacyUrl", &s.privacyUrl},
                {"termsAndConditionsUrl", &s.termsAndConditionsUrl},
                {"SplashScreen", &s.SplashScreen},
            };
            for (auto c = it->begin(); c != it->end(); ++c) {
                std::string* field = nullptr;
                for (auto [name, f] : fields)
                    if (c.key() == name) field = f;
                if (!field) return "consent." + c.key() + ": unknown entry";
                if (!c->is_string()) return "consent." + c.key() + ": must be a text";
                *field = c->get<std::string>();
            }
            // Runs after the whole section is read, so an address the file leaves out is checked
            // too, at the value `s` started with.
            for (auto [name, f] : {std::pair{"privacyUrl", &s.privacyUrl},
                                   std::pair{"termsAndConditionsUrl", &s.termsAndConditionsUrl}}) {
                if (std::string p = engine::AddressProblem(*f); !p.empty())
                    return std::string("consent.") + name + ": " + p;
            }
            // Only an empty name is refused; whether such a scene exists is not checked here.
            if (s.SplashScreen.empty()) return "consent.SplashScreen: must name a scene";
        } else if (it.key() == "texts") {
            haveTexts = true;
            if (std::string e = ParseTexts(*it, s); !e.empty()) return e;
        } else {
            return it.key() + ": unknown entry";
        }
    }
    // The flags are needed because a section's own checks run only when its key appears. An empty
    // "texts" object counts as present and goes through the English check instead.
    if (!haveConsent) return "consent: missing";
    if (!haveTexts) return "texts: missing";
    // The only write to `out`, so on an error the caller's content is unchanged.
    out = std::move(s);
    return {};
}

std::string LoadStartupContent(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / "screens" / "startup.json";
    std::string error;
    const std::optional<nlohmann::json> json = GameContent::ReadJson(file, error);
    if (!json) return error;
    StartupContent s;
    // Parse errors name only the entry, so the path is put in front, as in "startup.json: consent:
    // missing" after the folders. An error from ReadJson is passed on as it is.
    if (std::string e = ParseStartupContent(*json, s); !e.empty()) return file.string() + ": " + e;
    Stored() = std::move(s);
    return {};
}

// Returns a reference to the one stored object, so a later successful load changes what its holder
// sees.
const StartupContent& CurrentStartupContent() { return Stored(); }

}  // namespace game
