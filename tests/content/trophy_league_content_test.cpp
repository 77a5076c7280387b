// The trophy league's designer file: the shipped one reads with every tier the game names, and
// each fault gives one line naming the file and the entry.

#include "game/scenes/trophy_league_builder.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

namespace {

using nlohmann::json;

// Checks the shipped trophy league settings and then spoils fresh copies of the same file, one
// fault per generated test. The loading test goes through the game's shared settings, which must
// be loaded before they are read. The fault tests bypass them and call the parser directly, so
// they leave the shared settings alone. Since the shipped file is the base, the cases rely on its
// tier order and list lengths.
json ShippedFile() {
    std::ifstream in(PLANKFALL_TEST_CONTENT_DIR "/trophy_league.json");
    return json::parse(in);
}

TEST(TrophyLeagueContent, TheShippedFileNamesEveryTierAndEveryComputerPlayer) {
    std::string error;
    // The loader returns its error as text, so an empty result means success and the settings may
    // be read.
    const auto c = game::LoadTrophyLeagueSettings(PLANKFALL_TEST_CONTENT_DIR);
    ASSERT_EQ(c, "");
    const game::TrophyLeagueContent& s = game::TrophyLeagueSettings();
    ASSERT_EQ(s.leagues.size(), 4u);
    const char* order[] = {"bronzeleague", "silverleague", "goldleague", "platinumleague"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.leagues[i].leagueName, order[i]);
        // A tier needs at least one name for each computer player; spare names are allowed.
        EXPECT_GE(s.leagues[i].aiPlayersNames.size(), static_cast<std::size_t>(s.AIPlayers));
        EXPECT_GE(s.leagues[i].topPlayersReward.size(), 10u);
    }
    EXPECT_EQ(s.leagues[0].leagueMaxBadges, 1000);
}

// One row of the table below. The text in what also becomes part of the test's name, so it must be
// unique among the rows.
struct Fault {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;  // the part of the one line that names the entry
};

// Adds no state of its own; it exists so that the test body can receive a Fault through GetParam.
class TrophyLeagueFaults : public testing::TestWithParam<Fault> {};

TEST_P(TrophyLeagueFaults, OneLineNamesTheFileAndTheEntry) {
    json data = ShippedFile();
    GetParam().edit(data);
    std::string error;
    EXPECT_FALSE(game::ParseTrophyLeagueContent(data, "trophy_league.json", error));
    EXPECT_EQ(error.rfind("trophy_league.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Some rows work only while the shipped lists are at their minimum: erasing reward 9 must leave
// nine, and erasing one name must leave fewer than 99. Renaming the second tier to bronzeleague
// also removes silverleague, so this row expects the repeat to be reported rather than the missing
// tier.
INSTANTIATE_TEST_SUITE_P(
    Faults, TrophyLeagueFaults,
    testing::Values(
        Fault{"no tiers", [](json& d) { d["leagues"] = json::array(); }, "leagues: must list"},
        Fault{"a missing tier",
              [](json& d) { d["leagues"].erase(d["leagues"].begin() + 2); },
              "no tier \"goldleague\""},
        Fault{"nine rewards",
              [](json& d) { d["leagues"][1]["topPlayersReward"].erase(9); },
              "leagues[1].topPlayersReward"},
        Fault{"a name short",
              [](json& d) { d["leagues"][0]["aiPlayersNames"].erase(0); },
              "leagues[0].aiPlayersNames: must name each of the 99"},
        Fault{"an unknown unit",
              [](json& d) { d["leagues"][3]["timeUnitLeague"] = "Weeks"; },
              "leagues[3].timeUnitLeague"},
        Fault{"a league of no time",
              [](json& d) { d["leagues"][0]["leagueDuration"] = 0; },
              "leagues[0].leagueDuration"},
        Fault{"a batch too small to stop refilling", [](json& d) { d["AIPlayers"] = 20; },
              "AIPlayers"},
        Fault{"a typo", [](json& d) { d["leagues"][0]["leagueMaxBadge"] = 5; },
              "leagues[0].leagueMaxBadge: unknown entry"},
        Fault{"a tier twice",
              [](json& d) { d["leagues"][1]["leagueName"] = "bronzeleague"; },
              "is given twice"}),
    [](const testing::TestParamInfo<Fault>& info) {
        // GoogleTest doesn't accept spaces in test names, so other characters become underscores:
        // "no tiers" turns into no_tiers.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

}  // namespace
