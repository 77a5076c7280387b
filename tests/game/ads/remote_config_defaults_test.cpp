/*
 * Checks how the JSON table of remote configuration defaults becomes typed variables, and how its
 * faults are reported. GoodTable writes the scene table out as JSON; one test parses it unchanged,
 * and another spoils a fresh copy for each fault and expects one exact message and no variables.
 * The remaining tests go through the file loader, with the shipped table and with a path that does
 * not exist.
 */
#include "game/ads/remote_config_defaults.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/game/ads/remote_config_test_support.hpp"

namespace {

using game::ParseRemoteConfigDefaults;

/// The sixteen entries as a designer writes them, from the test table.
nlohmann::json GoodTable() {
    // Entries keep the order of SceneTable. The fault cases below address them by index, so
    // reordering that table breaks their edits and their messages.
    nlohmann::json table = nlohmann::json::array();
    for (const auto& v : ads_test::SceneTable()) {
        nlohmann::json e;
        e["name"] = std::string(game::AD_PlaceholdersName(v.placeholderName));
        e["type"] = std::string(game::RemoteConfigVariableTypeName(v.variableType));
        // Whatever is not a bool is written from integerValue; a float or text entry in the scene
        // table would need a branch of its own.
        if (v.variableType == game::RemoteConfigVariableType::BoolType)
            e["value"] = v.boolValue;
        else
            e["value"] = v.integerValue;
        table.push_back(e);
    }
    return table;
}

TEST(RemoteConfigDefaults, TheShippedTableHasEveryIdentifierWithItsReadersType) {
    const auto loaded = game::LoadRemoteConfigDefaults(
        std::filesystem::path(PLANKFALL_TEST_CONTENT_DIR) / "remote_config_defaults.json");
    ASSERT_EQ(loaded.error, "");
    // A repeated identifier is an error, so sixteen variables mean sixteen different identifiers.
    ASSERT_EQ(loaded.variables.size(), 16u);
    for (const auto& v : loaded.variables)
        EXPECT_EQ(v.variableType, game::AD_PlaceholdersType(v.placeholderName));
}

TEST(RemoteConfigDefaults, AGoodTableKeepsItsValues) {
    const auto parsed = ParseRemoteConfigDefaults(GoodTable(), "t.json");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(ads_test::TableValues(parsed.variables),
              ads_test::TableValues(ads_test::SceneTable()));
}

TEST(RemoteConfigDefaults, EachFaultIsOneMessageNamingTheFileAndTheEntry) {
    // The label for the failure trace, the edit that breaks a good table, and the full text of the
    // expected error.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* message;
    };
    // Some edits cause two faults, and the first one found is reported: renaming entry 1 to
    // canShowBanner also leaves its old identifier missing, yet the message is about the repeat. A
    // known type that does not fit the identifier (float) and a word that is no type (boolean) get
    // different messages. 2147483648 is one more than the largest signed 32-bit integer,
    // 2147483647. A missing entry has no index, so its message gives the identifier alone.
    const Case cases[] = {
        {"not an array", [](nlohmann::json& t) { t = nlohmann::json::object(); },
         "t.json: must hold an array of entries"},
        {"unknown name", [](nlohmann::json& t) { t[0]["name"] = "canShowBaner"; },
         "t.json: entry 0 (\"canShowBaner\"): no remote configuration identifier has this name"},
        {"listed twice", [](nlohmann::json& t) { t[1]["name"] = "canShowBanner"; },
         "t.json: entry 1 (\"canShowBanner\"): the identifier is listed twice"},
        {"wrong type", [](nlohmann::json& t) { t[10]["type"] = "float"; },
         "t.json: entry 10 (\"interstitialCapTime\"): the type must be int, the kind the game "
         "reads it as"},
        {"unknown type", [](nlohmann::json& t) { t[2]["type"] = "boolean"; },
         "t.json: entry 2 (\"canShowAppOpen\"): the type must be bool, int, float or string"},
        {"bool value not a bool", [](nlohmann::json& t) { t[9]["value"] = 1; },
         "t.json: entry 9 (\"hideAllAds\"): the value must be true or false"},
        {"int value a fraction", [](nlohmann::json& t) { t[13]["value"] = 2.5; },
         "t.json: entry 13 (\"adsShowAfterLevels\"): the value must be a whole number of 32 bits, "
         "not 2.5"},
        // A plain 64-bit read would wrap this to -1 and take it.
        {"int value beyond every integer type",
         [](nlohmann::json& t) { t[10]["value"] = std::numeric_limits<std::uint64_t>::max(); },
         "t.json: entry 10 (\"interstitialCapTime\"): the value must be a whole number of 32 "
         "bits, not 18446744073709551615"},
        {"int value one past 32 bits", [](nlohmann::json& t) { t[15]["value"] = 2147483648LL; },
         "t.json: entry 15 (\"appVersion\"): the value must be a whole number of 32 bits, not "
         "2147483648"},
        {"missing value", [](nlohmann::json& t) { t[15].erase("value"); },
         "t.json: entry 15 (\"appVersion\"): needs a \"value\""},
        {"unknown field", [](nlohmann::json& t) { t[3]["default"] = true; },
         "t.json: entry 3 (\"useAdmobAppOpen\"): unknown field \"default\""},
        {"missing entry", [](nlohmann::json& t) { t.erase(t.begin() + 4); },
         "t.json: the entry for \"canShowInterstitial\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one edit never carries over into the next.
        nlohmann::json table = GoodTable();
        c.spoil(table);
        const auto parsed = ParseRemoteConfigDefaults(table, "t.json");
        EXPECT_EQ(parsed.error, c.message);
        // All or nothing: one bad entry discards the fifteen good ones too.
        EXPECT_TRUE(parsed.variables.empty());
    }
}

TEST(RemoteConfigDefaults, AnUnreadableOrBrokenFileIsNamed) {
    const auto missing = game::LoadRemoteConfigDefaults("/nonexistent/remote_config_defaults.json");
    // The loader puts the path it was given in front of the message, as the parser does with its
    // file name.
    EXPECT_EQ(missing.error, "/nonexistent/remote_config_defaults.json: cannot be read");
}

}  // namespace
