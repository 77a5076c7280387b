// The reward calendar's and the prize wheel's designer files: the shipped ones read with what a
// player is promised (a week or more of days with a bonus each; six prizes on a wheel that ends
// at rest), and each fault gives one line naming the file and the entry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>

#include "game/scenes/daily_reward_builder.hpp"
#include "game/scenes/lucky_spin_builder.hpp"

namespace {

using nlohmann::json;

// A braced list whose elements are all pairs starting with a text becomes a JSON object, so this
// yields three named members. The default sprite is one that `KnownArt` accepts.
json Reward(const char* type, int amount, const char* sprite = "icon_golden_screw") {
    return {{"Type", type}, {"rewardAmount", amount}, {"rewardSprite", sprite}};
}

// Seven is the fewest days the calendar takes, so removing one is already a fault. The names run
// D1, D2 and so on, which keeps them distinct until a case repeats one.
json Days(int count = 7) {
    json days = json::array();
    for (int i = 1; i <= count; ++i) {
        days.push_back({{"dayName", "D" + std::to_string(i)},
                        {"rewardsCount", json::array({Reward("GoldScrew", 5)})},
                        {"bonusRewardType", "SilverTicket"},
                        {"bonusRewardAmount", 1},
                        {"bonusRewardSprite", "ticket_silver"}});
    }
    return {{"levelUnlockCount", 2}, {"isDebug", false}, {"rewards", days}};
}

// Six prizes with a single reward each. The speed of 10 sits on the lowest value the parser's
// message allows.
json Prizes() {
    json prizes = json::array();
    for (int i = 0; i < 6; ++i)
        prizes.push_back({{"rewardData", json::array({Reward("GoldScrew", 10)})}});
    return {{"levelUnlockCount", 10},
            {"timeToRotateWheel", 5},
            {"wheelSpeed", 10},
            {"isDebug", false},
            {"rewards", prizes}};
}

// Stands in for the game's art lookup, so the parse tests need no sprites loaded. Just one name is
// unknown, and an art fault therefore appears only where a case plants that name.
bool KnownArt(const std::string& name) {
    return name != "no_such_art";
}

// `change` edits a fresh copy of the test data in place, and `message` may sit anywhere in the
// error, since the file name comes before it.
struct Fault {
    const char* what;
    std::function<void(json&)> change;
    /// Part of the one-line message.
    const char* message;
};

TEST(LiveRewardsContent, TheShippedFilesRead) {
    std::string error;
    const auto days = game::LoadDailyRewardContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(days) << error;
    EXPECT_GE(days->days.size(), 7u);
    // A set, so a kind given on several days is held once and the counts below are either 0 or 1.
    std::set<game::RewardType> kinds;
    for (const auto& day : days->days) {
        // Only the days' main rewards are gathered. A kind handed out solely as a bonus would not
        // satisfy the check below.
        for (const auto& r : day.rewardsCount) kinds.insert(r.Type);
        EXPECT_GE(day.bonus.rewardAmount, 1) << day.dayName;
    }
    // Golden screws, both tickets and a look.
    for (game::RewardType k : {game::RewardType::GoldScrew, game::RewardType::SilverTicket,
                               game::RewardType::BlueTicket, game::RewardType::ScrewSkin}) {
        EXPECT_EQ(kinds.count(k), 1u) << game::RewardTypeName(k);
    }
    const auto wheel = game::LoadLuckySpinContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(wheel) << error;
    EXPECT_EQ(wheel->rewards.size(), 6u);
    EXPECT_EQ(wheel->wheelSpeed, 10);
}

// Each case makes one change to a calendar of seven days and expects the parser to refuse it.
TEST(LiveRewardsContent, EachCalendarFaultNamesTheFileAndEntry) {
    // Indices count from 0 while day names count from 1: `rewards[3]` is day D4, and renaming it
    // D2 clashes with `rewards[1]`. Where a message stops at the entry's name, the wording of the
    // reason is left open.
    const Fault faults[] = {
        {"six days", [](json& d) { d["rewards"].erase(0); }, "rewards: must list 7 to 12 days"},
        {"a repeated key", [](json& d) { d["rewards"][3]["dayName"] = "D2"; },
         "rewards[3].dayName: \"D2\" is used by an earlier day"},
        {"an empty key", [](json& d) { d["rewards"][0]["dayName"] = ""; }, "rewards[0].dayName"},
        {"no rewards", [](json& d) { d["rewards"][1]["rewardsCount"] = json::array(); },
         "rewards[1].rewardsCount: must list one or two rewards"},
        {"a nut skin", [](json& d) { d["rewards"][2]["rewardsCount"][0] = Reward("NutSkin", 1); },
         "rewards[2].rewardsCount[0].Type: must be one of"},
        {"a gift box bonus", [](json& d) { d["rewards"][2]["bonusRewardType"] = "GiftBox1"; },
         "rewards[2].bonusRewardType"},
        {"no screws", [](json& d) { d["rewards"][0]["rewardsCount"][0]["rewardAmount"] = 0; },
         "rewards[0].rewardsCount[0].rewardAmount: must be a whole number from 1"},
        {"a fraction", [](json& d) { d["rewards"][0]["bonusRewardAmount"] = 1.5; },
         "rewards[0].bonusRewardAmount"},
        {"unknown art", [](json& d) { d["rewards"][4]["bonusRewardSprite"] = "no_such_art"; },
         "rewards[4].bonusRewardSprite: no art named \"no_such_art\""},
        {"an unknown entry", [](json& d) { d["rewards"][0]["bonus"] = 1; },
         "rewards[0].bonus: unknown entry"},
        {"a negative level", [](json& d) { d["levelUnlockCount"] = -1; }, "levelUnlockCount"},
    };
    for (const Fault& f : faults) {
        // Built anew for each fault, so changes never add up.
        json data = Days();
        f.change(data);
        std::string error;
        EXPECT_FALSE(game::ParseDailyRewardContent(data, "days.json", error, KnownArt)) << f.what;
        // A reverse search limited to position 0 can match only at the very start, so this checks
        // that the message begins with the file name.
        EXPECT_EQ(error.rfind("days.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(f.message), std::string::npos) << f.what << ": " << error;
    }
    // Twelve days is the upper end of the allowed range and must still read; the six-day case
    // above covers the step below the lower end.
    std::string error;
    EXPECT_TRUE(game::ParseDailyRewardContent(Days(12), "days.json", error, KnownArt)) << error;
}

// The same scheme for the wheel: one change to the six prizes, a refusal, and a message that
// starts with the file name and holds the entry.
TEST(LiveRewardsContent, EachWheelFaultNamesTheFileAndEntry) {
    // The unlock level differs from the calendar's cases: the wheel must refuse 0, while the
    // calendar is tried with -1. The flag case puts the number 1 where true or false belongs, so a
    // number must not pass for a flag.
    const Fault faults[] = {
        {"five prizes", [](json& d) { d["rewards"].erase(0); }, "rewards: must list the wheel's 6"},
        {"the slow curve", [](json& d) { d["wheelSpeed"] = 3; },
         "wheelSpeed: must be a number from 10"},
        {"no time", [](json& d) { d["timeToRotateWheel"] = 0; }, "timeToRotateWheel"},
        {"no target", [](json& d) { d["levelUnlockCount"] = 0; }, "levelUnlockCount"},
        {"a gift box", [](json& d) { d["rewards"][5]["rewardData"][0] = Reward("GiftBox2", 1); },
         "rewards[5].rewardData[0].Type"},
        {"an empty prize", [](json& d) { d["rewards"][1]["rewardData"] = json::array(); },
         "rewards[1].rewardData"},
        {"unknown art",
         [](json& d) { d["rewards"][2]["rewardData"][0]["rewardSprite"] = "no_such_art"; },
         "rewards[2].rewardData[0].rewardSprite"},
        {"not a flag", [](json& d) { d["isDebug"] = 1; }, "isDebug"},
    };
    for (const Fault& f : faults) {
        json data = Prizes();
        f.change(data);
        std::string error;
        EXPECT_FALSE(game::ParseLuckySpinContent(data, "wheel.json", error, KnownArt)) << f.what;
        EXPECT_EQ(error.rfind("wheel.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(f.message), std::string::npos) << f.what << ": " << error;
    }
}

}  // namespace
