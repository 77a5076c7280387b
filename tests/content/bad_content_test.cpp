// Every reader of designer data turns a broken file into one message naming the file and the
// entry: a number too large for a double, brackets nested without end, a folder where the file
// should be. Each case spoils one file of a copy of the shipped content.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/synth.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/text/localization.hpp"
#include "game/ads/remote_config_defaults.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/gameplay_screen_content.hpp"
#include "game/scenes/level_end_builder.hpp"
#include "game/scenes/monthly_challenge_builder.hpp"
#include "engine/services/stand_in_consent.hpp"
#include "game/ads/ad_settings.hpp"
#include "game/scenes/startup_content.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

namespace fs = std::filesystem;

// One row per designer file. The test calls `read` twice for each kind of damage: on the untouched
// copy, where it must return an empty string, and again once `file` is spoiled, where the text
// must start with that file's path. A new row therefore has to name the very file its `read`
// opens.
struct Reader {
    const char* what;
    const char* file;  // under the content folder
    /// Reads the content folder; the error, or empty when it was read.
    std::function<std::string(const fs::path&)> read;
};

// The lambdas bring loaders of different shapes down to one: the error text, empty on success.
// Some loaders return a value that tests false on failure and fill `error`, some return the text
// itself, and some return a result with an `error` member. The table is static, so it is built on
// the first call and the returned reference stays valid.
const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"a level file", "levels/level_02.json",
         [](const fs::path& dir) {
             std::string error;
             // Only the truth of the result counts here; the loaded content is dropped, and
             // `error` is passed on only when loading failed.
             return game::LoadGameplayContent(dir, error) ? "" : error;
         }},
        {"the art manifest", "art/sprites.json",
         [](const fs::path& dir) {
             std::string error;
             return engine::SpriteLibrary::Load((dir / "art/sprites.json").string(), error) ? ""
                                                                                            : error;
         }},
        {"the clip list", "audio/clips.json",
         [](const fs::path& dir) {
             std::string error;
             // This loader is given the audio folder, not the list itself, yet its message must
             // still name audio/clips.json inside it.
             return engine::ClipLibrary::Load((dir / "audio").string(), error) ? "" : error;
         }},
        {"a sound recipe", "audio/gameplay/BackBtn.json",
         [](const fs::path& dir) {
             return engine::LoadSynthRecipe((dir / "audio/gameplay/BackBtn.json").string()).error;
         }},
        {"the language list", "text/languages.json",
         [](const fs::path& dir) { return engine::Localization().Load(dir / "text"); }},
        {"a word table", "text/fr.json",
         [](const fs::path& dir) { return engine::Localization().Load(dir / "text"); }},
        {"the gameplay screen", "screens/gameplay_screen.json",
         [](const fs::path& dir) {
             std::string error;
             return game::LoadGameplayScreenContent(dir, error) ? "" : error;
         }},
        {"the level end", "level_end.json",
         [](const fs::path& dir) {
             std::string error;
             return game::LoadLevelEndContent(dir, error) ? "" : error;
         }},
        {"the monthly challenge", "monthly_challenge.json",
         [](const fs::path& dir) { return game::LoadMonthlyChallengeSettings(dir); }},
        {"the remote configuration defaults", "remote_config_defaults.json",
         [](const fs::path& dir) {
             return game::LoadRemoteConfigDefaults(dir / "remote_config_defaults.json").error;
         }},
        {"the start-up screens", "screens/startup.json",
         [](const fs::path& dir) { return game::LoadStartupContent(dir); }},
        {"the ad settings", "ad_settings.json",
         [](const fs::path& dir) {
             // A scratch target for the loader to fill; the row reports only the returned text.
             game::AdSettings settings;
             return game::LoadAdSettings(dir / "ad_settings.json", settings);
         }},
        {"the consent stand-in", "consent_service.json",
         [](const fs::path& dir) {
             engine::ConsentSettings settings;
             return engine::LoadConsentSettings(dir / "consent_service.json", settings);
         }},
    };
    return readers;
}

/// `inserted` put in as the first member (or element) of the file's outermost object (or array).
void InsertFirst(const fs::path& file, const std::string& member, const std::string& element) {
    std::string text = prefs_test::ReadBytes(file);
    // In JSON text nothing but white space may stand before the outermost bracket, so the first
    // one found belongs to the whole document.
    const auto open = text.find_first_of("{[");
    // A fatal assertion leaves only this helper, not the test that called it, so the caller would
    // carry on with the file unchanged.
    ASSERT_NE(open, std::string::npos) << file;
    // The comma after the insert ties it to what was there, so the container must already hold
    // something. `{"a": 1}` becomes `{"zz": 1e400, "a": 1}`, and `[1]` becomes `[1e400, 1]`. Going
    // in first is what makes "[0]" the right name for the array case.
    text.insert(open + 1, (text[open] == '{' ? member : element) + ", ");
    prefs_test::WriteBytes(file, text);
}

// One way to damage a file. `apply` gets the full path inside the copy and changes it in place.
// There are two messages because an entry is named by its key in an object but by its index in an
// array.
struct Spoil {
    const char* what;
    std::function<void(const fs::path&)> apply;
    /// What the message says after the file's path: for an object, for an array.
    std::string objectMessage;
    // Used when the file's outermost bracket is `[`. Like the object's message it is joined
    // straight onto the path, so it brings its own leading colon.
    std::string arrayMessage;
};

const std::vector<Spoil>& Spoils() {
    // Every bracket is closed, so depth is the only thing wrong with this text. It is static
    // because the lambdas below use it without capturing it and are called after this function has
    // returned.
    static const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The largest double is about 1.8e308, so 1e400 cannot be held. For the deep nesting, both
    // expected names show four steps before the dots: `zz` and three indices in an object, four
    // indices in an array.
    static const std::vector<Spoil> spoils = {
        {"a number too large for a double",
         [](const fs::path& f) { InsertFirst(f, "\"zz\": 1e400", "1e400"); },
         ": entry \"zz\": the number 1e400 is too large",
         ": entry \"[0]\": the number 1e400 is too large"},
        {"brackets nested 100,000 deep",
         [](const fs::path& f) { InsertFirst(f, "\"zz\": " + deep, deep); },
         ": entry \"zz[0][0][0]...\": brackets nest deeper than 64 levels",
         ": entry \"[0][0][0][0]...\": brackets nest deeper than 64 levels"},
        {"a folder in the file's place",
         [](const fs::path& f) {
             // The file has to go first, since a folder cannot be created at a path a file still
             // occupies.
             fs::remove(f);
             fs::create_directory(f);
         },
         ": is a folder, not a file", ": is a folder, not a file"},
    };
    return spoils;
}

// Runs each reader against each kind of damage, 13 by 3, or 39 cases, each on its own new copy so
// that no damage carries over to the next.
TEST(BadContent, EveryReaderNamesTheFileAndTheEntry) {
    prefs_test::TempFolder folder;
    const fs::path content = folder.Path() / "content";
    for (const Reader& reader : Readers()) {
        for (const Spoil& spoil : Spoils()) {
            SCOPED_TRACE(std::string(reader.what) + ", " + spoil.what);
            // Without this the copy would meet the files of the case before and fail, as it is not
            // told to overwrite. On the first pass there is nothing to remove, which is not an
            // error.
            fs::remove_all(content);
            fs::copy(PLANKFALL_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
            const fs::path file = content / reader.file;
            // The two positions agree only when `[` comes before any `{`. For `{"a": [1]}` they
            // are 0 and 6, an object; for `[{}]` both are 0, an array. This must be worked out
            // before the damage, which may put a folder where the file was.
            const bool isArray = prefs_test::ReadBytes(file).find_first_of("{[") ==
                                 prefs_test::ReadBytes(file).find('[');
            // Stops the whole test, because an error already present in the untouched copy would
            // make the comparison below meaningless.
            ASSERT_EQ(reader.read(content), "") << "the untouched copy must read";
            spoil.apply(file);
            const std::string error = reader.read(content);
            const std::string want =
                file.string() + (isArray ? spoil.arrayMessage : spoil.objectMessage);
            // Only the start is compared, so a reader may add detail after the wanted text. An
            // empty or shorter error still fails. The printed part is cut to 300 characters to
            // keep a long message from flooding the output.
            EXPECT_EQ(error.substr(0, want.size()), want) << error.substr(0, 300);
        }
    }
}

// These cases hand parsed JSON straight to the parse functions, so the expected texts begin with
// the entry and carry no file path.
TEST(BadContent, StartUpDataNamesTheEntryThatIsWrong) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each case keeps the rest of its `consent` data filled in, so the fault it is about is the
    // one reported. An expected text that ends after the colon leaves the wording of the reason
    // open.
    const Case cases[] = {
        // The panel's links reach the desktop: only plain web addresses are taken.
        {R"({"consent": {"privacyUrl": "file:///etc/passwd", "termsAndConditionsUrl":
             "https://a.b/t"}, "texts": {}})",
         "consent.privacyUrl: "},
        {R"({"consent": {"privacyUrl": "https://a.b/p", "termsAndConditionsUrl": "https://a.b/t",
             "SplashScreen": ""}, "texts": {}})",
         "consent.SplashScreen: must name a scene"},
        {R"({"consent": {"privacyUrl": "https://a.b/p", "termsAndConditionsUrl": "https://a.b/t"},
             "texts": {"consentTitle": {"fr": "Vie privée"}}})",
         "texts.consentTitle: the English (\"en\") text is missing"},
        {R"({"consent": {"privacyUrl": "https://a.b/p", "termsAndConditionsUrl": "https://a.b/t"},
             "texts": {"consentTitle": {"en": ""}}})",
         "texts.consentTitle.en: must be a text that is not empty"},
    };
    for (const Case& c : cases) {
        // A new target for each case, so nothing read by an earlier one is left in it.
        game::StartupContent s;
        const std::string error = game::ParseStartupContent(nlohmann::json::parse(c.json), s);
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
    game::AdSettings ads;
    // Compared in full, unlike the cases above; -1 lies just under the lower end of the range.
    EXPECT_EQ(game::ParseAdSettings(nlohmann::json::parse(R"({"waitTime": -1})"), ads),
              "waitTime: -1 is not 0 to 600 seconds");
}

}  // namespace
