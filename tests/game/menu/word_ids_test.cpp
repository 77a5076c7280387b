/*
 * Pins the stored number of chosen word ids and the lookups between an id and its name. The first
 * test compares ids with literal numbers and fixes the table's size. The second walks the whole
 * table in both directions and then tries numbers that must stay unused. The third feeds names
 * that must not resolve, so a renumbered id or a loosened name match fails here.
 */
#include "game/menu/word_ids.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::WordIDs;

// The numbers scenes store: the first id, and the ids on each side of every gap in the list.
TEST(WordIds, NumbersAroundEveryGap) {
    const std::vector<std::pair<WordIDs, int>> cases = {
        {WordIDs::DailyRewardID, 0},
        {WordIDs::Bethefirsttofinish9levelsandwinthegrandprizeID, 8},
        {WordIDs::JoinID, 10},
        {WordIDs::TenPercentID, 14},
        {WordIDs::FriID, 16},
        {WordIDs::FeaturedID, 18},
        {WordIDs::MagicTicketsID, 20},
        {WordIDs::PlayerID, 39},
        {WordIDs::BonusRewardID, 44},
        {WordIDs::SatID, 47},
        {WordIDs::QuestID, 70},
        {WordIDs::SpinnerID, 72},
        {WordIDs::CompletethefirstlevelID, 79},
        {WordIDs::SpecialRewardID, 81},
        {WordIDs::Unlockafter3levelsID, 83},
        {WordIDs::NameID, 90},
        {WordIDs::FreeID, 92},
        {WordIDs::WarningID, 103},
        {WordIDs::Youhaveearn5goldscrewsID, 105},
        {WordIDs::ClaimedId, 138},
        {WordIDs::NewVersionID, 139},
        {WordIDs::UpdateID, 140},
        {WordIDs::PlayLevelID, 141},
        {WordIDs::toUnlockID, 142},
        {WordIDs::JanuaryID, 230},
        {WordIDs::MonthlyChallengeID, 242},
    };
    for (const auto& [id, number] : cases) {
        EXPECT_EQ(static_cast<int>(id), number) << game::WordIdName(id);
    }
    // The size agrees with the pinned runs: 0 to 142 is 143 numbers less 14 gaps, which leaves
    // 129, and 230 to 242 adds 13.
    EXPECT_EQ(game::kWordIdTable.size(), 142u);
}

TEST(WordIds, NamesAndIdsConvertBothWaysForEveryEntry) {
    std::set<int> numbers;
    for (const auto& entry : game::kWordIdTable) {
        EXPECT_EQ(game::WordIdName(entry.id), entry.name);
        EXPECT_EQ(game::WordIdFromName(entry.name), entry.id) << entry.name;
        numbers.insert(static_cast<int>(entry.id));
    }
    // 143 is the first number past the run that ends at 142, and -1 lies below the first id. The
    // cast makes ids that no table entry has, which must get an empty name.
    for (int gap : {9, 15, 19, 40, 41, 42, 43, 45, 46, 71, 80, 82, 91, 104, 143, -1}) {
        EXPECT_EQ(numbers.count(gap), 0u) << gap;
        EXPECT_EQ(game::WordIdName(static_cast<WordIDs>(gap)), "") << gap;
    }
}

TEST(WordIds, UnknownOrMiscasedNamesAreNone) {
    // The match is exact in case and length, so a trailing space is enough to miss. "ItTookID"
    // misses while "ItTook" below resolves, because not every entry ends in ID.
    for (const char* name : {"", "PlayId", "playID", "PlayID ", "ItTookID", "WordIDs"}) {
        EXPECT_FALSE(game::WordIdFromName(name).has_value()) << name;
    }
    EXPECT_EQ(game::WordIdFromName("ItTook"), WordIDs::ItTook);
    EXPECT_EQ(game::WordIdFromName("Youhavegetd"), WordIDs::Youhavegetd);
}

}  // namespace
