// The monthly challenge's designer file: the shipped one pays the five milestones in order, and
// each kind of fault names its entry.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "game/live/monthly_challenge.hpp"
#include "game/scenes/monthly_challenge_builder.hpp"

namespace {

// Checks the monthly challenge's reward file against the milestone days fixed in the game code.
// The shipped file must list the same days in the same order, each with a reward. For the faults,
// a valid document is built from those same days, so it follows the code if they change; a
// function then spoils one entry, and the parser must refuse it with a message that starts with
// the file name and names the entry.
TEST(MonthlyChallengeContent, TheShippedFileNamesTheFiveMilestonesInOrder) {
    std::string error;
    const auto data = engine::ReadJsonFile(
        std::string(PLANKFALL_TEST_CONTENT_DIR) + "/" + game::kMonthlyChallengeFile, error);
    ASSERT_TRUE(data) << error;
    const auto content = game::ParseMonthlyChallengeContent(*data, "monthly_challenge.json", error);
    ASSERT_TRUE(content) << error;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(content->milestones.size(), std::size(game::MonthlyChallenge::kMilestones));
    for (std::size_t i = 0; i < content->milestones.size(); ++i) {
        EXPECT_EQ(content->milestones[i].rewardDaysNum, game::MonthlyChallenge::kMilestones[i]);
        EXPECT_FALSE(content->milestones[i].rewards.empty());
    }
    // The first milestone's log line promises ten golden screws.
    ASSERT_EQ(content->milestones[0].rewards.size(), 1u);
    EXPECT_EQ(content->milestones[0].rewards[0].rewardType, game::RewardType::GoldScrew);
    EXPECT_EQ(content->milestones[0].rewards[0].rewardAmount, 10);
}

TEST(MonthlyChallengeContent, EachFaultNamesItsEntry) {
    const auto good = [] {
        nlohmann::json m = nlohmann::json::array();
        for (const int days : game::MonthlyChallenge::kMilestones) {
            // The extra braces make rewards a list holding one object, which is why the cases
            // below reach it as rewards[0].
            m.push_back({{"rewardDaysNum", days},
                         {"rewards",
                          {{{"rewardType", "GoldScrew"},
                            {"rewardAmount", 5},
                            {"rewardIcon", "icon_golden_screw"}}}}});
        }
        return nlohmann::json{{"levelRequiredToUnlock", 5}, {"milestones", m}};
    };
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // that captured a variable would not convert.
        void (*spoil)(nlohmann::json&);
        const char* message;
    };
    // Indexes count from zero: erasing item 4 takes the fifth milestone and leaves four. The
    // second milestone is day 3, so setting it to 4 breaks the fixed order even though 4 is a
    // valid whole number.
    const Case cases[] = {
        {"four milestones", [](nlohmann::json& d) { d["milestones"].erase(4); },
         "milestones: must be a list of 5 milestones"},
        {"a milestone out of order",
         [](nlohmann::json& d) { d["milestones"][1]["rewardDaysNum"] = 4; },
         "milestones[1].rewardDaysNum: must be 3, got 4"},
        {"an unknown reward",
         [](nlohmann::json& d) { d["milestones"][2]["rewards"][0]["rewardType"] = "Diamonds"; },
         "milestones[2].rewards[0].rewardType: must be a reward type name"},
        {"a reward of nothing",
         [](nlohmann::json& d) { d["milestones"][0]["rewards"][0]["rewardAmount"] = 0; },
         "milestones[0].rewards[0].rewardAmount: must be a whole number from 1"},
        {"no rewards",
         [](nlohmann::json& d) { d["milestones"][3]["rewards"] = nlohmann::json::array(); },
         "milestones[3].rewards: must be a list of 1 to 4 rewards"},
        {"an unknown entry", [](nlohmann::json& d) { d["unlockLevel"] = 3; },
         "unlockLevel: unknown entry"},
        {"a missing unlock level", [](nlohmann::json& d) { d.erase("levelRequiredToUnlock"); },
         "levelRequiredToUnlock: missing"},
    };
    std::string error;
    // The unspoilt document must parse first; otherwise each case below could fail for a reason of
    // its own making in the base data.
    ASSERT_TRUE(game::ParseMonthlyChallengeContent(good(), "m.json", error)) << error;
    for (const Case& c : cases) {
        nlohmann::json data = good();
        c.spoil(data);
        // Cleared so that the text checked below can only come from this parse.
        error.clear();
        EXPECT_FALSE(game::ParseMonthlyChallengeContent(data, "m.json", error)) << c.what;
        EXPECT_EQ(error.rfind("m.json: ", 0), 0u) << error;
        // The table leaves out the file name, so the entry's part is searched for inside the
        // message while the line above checks the prefix.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
