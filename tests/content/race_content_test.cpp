// content/races.json: the shipped file reads and holds what the race panels need, and each way a
// designer can spoil it gives one message naming the file and the entry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/render/sprite_library.hpp"
#include "game/scenes/race_builder.hpp"

namespace {

// Validates the shipped race file and uses that same file as the base for the fault cases. The
// first test loads it through the game's loader, checks racers and names, and looks up its
// pictures in the sprite library. The second reads the raw JSON again for each case, spoils one
// entry and expects a message with the file name and the entry. The fault cases therefore depend
// on the shipped content, and editing races.json can change what they prove.
const std::string kFile = std::string(PLANKFALL_TEST_CONTENT_DIR) + "/races.json";

// Reads from disk on each call, so a case gets its own copy and its changes never reach the file
// or the next case.
nlohmann::json Shipped() {
    std::ifstream in(kFile);
    return nlohmann::json::parse(in);
}

TEST(RaceContent, TheShippedFileHasFiveRacersAKindFiftyNamesAndArtForEveryPicture) {
    std::string error;
    const auto content = game::LoadRaceContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->ballonRacers.size(), 5u);
    EXPECT_EQ(content->screwRacers.size(), 5u);
    // Names every language's players can read: plain Latin letters, capitalised, no two alike.
    EXPECT_GE(content->aiNames.size(), 50u);
    std::set<std::string> seen;
    for (const std::string& name : content->aiNames) {
        // Inserting into the set reports false when the name is already there, which finds a
        // repeat without a second search.
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        // This is stricter than the parser, whose message allows a single character. The size
        // counts bytes, which equals letters here because the loop below admits only plain ones.
        EXPECT_TRUE(name.size() >= 2 && name.size() <= 6) << name;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        // The cast matters: passing a negative char, such as a byte of an accented letter, to
        // isalpha is undefined.
        for (char c : name) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << name;
    }
    std::string artError;
    const auto art = engine::SpriteLibrary::Load(
        std::string(PLANKFALL_TEST_CONTENT_DIR) + "/art/sprites.json", artError);
    ASSERT_NE(art, nullptr) << artError;
    // Skins, rank pictures and reward icons are gathered into one list so that a single loop can
    // name whichever picture has no art.
    std::vector<std::string> pictures = content->skins;
    pictures.insert(pictures.end(), content->rankSprites.begin(), content->rankSprites.end());
    for (const game::RaceRewardContent& reward : content->rewards) {
        pictures.push_back(reward.rewardIcon);
    }
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(art->Has(picture)) << picture;
    }
}

TEST(RaceContent, EachSpoiltEntryIsNamedInOneMessage) {
    using Spoil = std::function<void(nlohmann::json&)>;
    // The table leans on the shipped file. Ballon1 must already be used by another racer, ballon
    // racer 3 must not be the player yet, and there must be exactly five rank sprites, since
    // removing one from six would still leave the required five.
    const struct {
        const char* what;
        Spoil spoil;
        const char* message;
    } cases[] = {
        {"unknown entry", [](nlohmann::json& d) { d["unlockLevel"] = 3; },
         "unlockLevel: unknown entry"},
        {"negative unlock level", [](nlohmann::json& d) { d["unlockAfterLevel"] = -1; },
         "unlockAfterLevel: must be a whole number from 0 to 100000, got -1"},
        {"no rewards", [](nlohmann::json& d) { d["rewards"] = nlohmann::json::array(); },
         "rewards: must be a list of at least one reward, got []"},
        {"unknown reward", [](nlohmann::json& d) { d["rewards"][1]["rewardType"] = "Gems"; },
         "rewards[1].rewardType: must be a reward type name, got \"Gems\""},
        {"currency of nothing", [](nlohmann::json& d) { d["rewards"][0]["rewardAmount"] = 0; },
         "rewards[0].rewardAmount: must be a whole number from 1 to 1000000, got 0"},
        {"a long name", [](nlohmann::json& d) { d["aiNames"][3] = "Bartholomew"; },
         "aiNames[3]: must be a text of 1 to 6 characters, got \"Bartholomew\""},
        {"one ID twice", [](nlohmann::json& d) { d["screwRacers"][2]["ID"] = "Ballon1"; },
         "screwRacers[2].ID: \"Ballon1\" is used twice"},
        {"two players",
         [](nlohmann::json& d) { d["ballonRacers"][3]["isPlayer"] = true; },
         "ballonRacers: exactly one racer must be the player, got 2"},
        {"six racers",
         [](nlohmann::json& d) {
             // The shipped list already has five racers, so this makes six. The new one has an
             // unused-looking ID and isn't the player, which leaves the length as the intended
             // fault.
             d["screwRacers"].push_back({{"ID", "Screw5"}, {"isPlayer", false}});
         },
         "screwRacers: must be a list of 2 to 5 racers"},
        {"too few places",
         [](nlohmann::json& d) { d["rankSprites"].erase(d["rankSprites"].begin()); },
         "rankSprites: must be a list of at least 5 names"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json data = Shipped();
        c.spoil(data);
        std::string error;
        EXPECT_FALSE(game::ParseRaceContent(data, "races.json", error));
        EXPECT_EQ(error.rfind("races.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
