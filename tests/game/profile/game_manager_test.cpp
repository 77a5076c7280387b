/*
 * Checks the integer and on/off values of the player's profile against the preference store
 * beneath them. A table describes each property by key, accessors, default and flushing, and most
 * tests walk that table, so a new property gets the same checks by gaining a row. They write
 * through the property and read the raw entry, or the reverse, to show that both always see the
 * same value. The remaining tests cover free-form integer keys, the shared instance with its
 * run-time values, and rewards that raise a property.
 */
#include "game/profile/game_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/reward_type.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace {

using game::GameManager;

// One row of the table. Booleans pass through the same int accessors as numbers, so a single loop
// can handle both; `boolean` tells the loop which values make sense. `absent` is what the getter
// gives with no entry stored, and `flushes` whether the setter saves to disk.
struct Property {
    const char* key;
    std::function<int()> get;  // booleans as 1/0
    std::function<void(int)> set;
    int absent;
    bool flushes;
    bool boolean;
};

// `#Name` makes the store key from the accessor's name and `Set##Name` forms the setter's, so a
// row works only while key, getter and setter share one name. Integer rows are marked as not
// flushing.
#define INT_PROPERTY(Name, def)                                                                   \
    Property {                                                                                    \
#Name, [] { return GameManager::Name(); }, [](int v) { GameManager::Set##Name(v); }, def, \
                                                                                          false,  \
                                                                                          false   \
    }
// As above, but the getter's bool becomes 1 or 0, any non-zero number sets true, and the row is
// marked as flushing.
#define BOOL_PROPERTY(Name, def)                                                                       \
    Property {                                                                                         \
#Name,                                                                                         \
            [] { return GameManager::Name() ? 1 : 0; },                                                \
                                                     [](int v) { GameManager::Set##Name(v != 0); },    \
                                                                                                 def,  \
                                                                                                 true, \
                                                                                                 true  \
    }

const std::vector<Property>& Properties() {
    // Built on the first call and shared by the tests after that. The rows hold no state of their
    // own; values live in the store. All on/off properties default to on, and among the numbers
    // only Sticks starts above zero.
    static const std::vector<Property> all = {
        INT_PROPERTY(GoldenScrews, 0),
        INT_PROPERTY(SilverCards, 0),
        INT_PROPERTY(BlueCards, 0),
        INT_PROPERTY(HammerPowerUp, 0),
        INT_PROPERTY(RemoveScrewPowerUp, 0),
        INT_PROPERTY(UndoPowerUp, 0),
        INT_PROPERTY(RestartPowerUp, 0),
        BOOL_PROPERTY(UseMusic, 1),
        BOOL_PROPERTY(UseSound, 1),
        BOOL_PROPERTY(UseVibration, 1),
        INT_PROPERTY(CurrentLanguage, 0),
        INT_PROPERTY(Sticks, 100),
        INT_PROPERTY(NormalLevelNumber, 0),
        BOOL_PROPERTY(IsGameRepeating, 1),
        INT_PROPERTY(CurrentCharacterSkin, 0),
        INT_PROPERTY(CharacterSkinUnlock, 0),
        INT_PROPERTY(CurrentBoardSkin, 0),
        INT_PROPERTY(BoardSkinUnlock, 0),
        INT_PROPERTY(CurrentNutSkin, 0),
        INT_PROPERTY(NutSkinUnlock, 0),
        INT_PROPERTY(CurrentBgSkin, 0),
        INT_PROPERTY(BgSkinUnlock, 0),
    };
    return all;
}

class GameManagerTest : public profile_test::CleanPrefs {};

TEST_F(GameManagerTest, AFreshProfileReadsItsDefaults) {
    for (const auto& p : Properties()) {
        // The read comes first, so the next check can tell whether it left an entry behind.
        EXPECT_EQ(p.get(), p.absent) << p.key;
        EXPECT_FALSE(engine::Prefs().HasKey(p.key)) << p.key << ": a read must not write";
    }
}

TEST_F(GameManagerTest, EveryPropertyLivesUnderItsOwnKey) {
    for (const auto& p : Properties()) {
        engine::Prefs().DeleteAll();
        // For a boolean, 1 - absent is the opposite of its default (0 for a default of 1). A
        // setter that stored nothing would therefore be noticed.
        const int written = p.boolean ? 1 - p.absent : -37;  // negative numbers are kept too
        p.set(written);
        // 999 is never written here, so getting it back would mean the property used some other
        // key.
        EXPECT_EQ(engine::Prefs().GetInt(p.key, 999), written) << p.key;
        // A negative level number is no level: it reads (and is stored again) as the first.
        const bool level = std::string_view(p.key) == "NormalLevelNumber";
        EXPECT_EQ(p.get(), level ? 0 : written) << p.key;
        // A write through the store itself is what the property reads next.
        engine::Prefs().SetInt(p.key, p.boolean ? p.absent : 12);
        EXPECT_EQ(p.get(), p.boolean ? p.absent : 12) << p.key;
    }
}

TEST_F(GameManagerTest, BooleansHoldingAnythingButOneReadOff) {
    for (const auto& p : Properties()) {
        if (!p.boolean) continue;
        // With no entry these properties read on, yet a stored 2, -1 or 0 reads off: the default
        // stands in for a missing entry, not for an odd one.
        for (int stored : {2, -1, 0}) {
            engine::Prefs().SetInt(p.key, stored);
            EXPECT_EQ(p.get(), 0) << p.key << " holding " << stored;
        }
        engine::Prefs().SetInt(p.key, 1);
        EXPECT_EQ(p.get(), 1) << p.key;
    }
}

TEST(GameManagerFlush, CurrencySettersLeaveEntriesPendingSettingsFlushThemAll) {
    prefs_test::LogCapture log;
    for (const auto& p : Properties()) {
        profile_test::FileStore file;
        // An integer setter does not flush, so this 40 stays in memory until something else saves.
        // Whether it is on disk afterwards shows that a flush writes the whole store and not just
        // the key being set.
        GameManager::SetGoldenScrews(40);  // pending before the property under test
        // Each value differs from the property's default. Only boolean rows flush, which is why
        // the row read back below must hold 0.
        p.set(p.boolean ? 0 : 5);
        EXPECT_EQ(file.OnDisk(p.key), p.flushes) << p.key;
        EXPECT_EQ(file.OnDisk("GoldenScrews"), p.flushes) << "after " << p.key;
        if (p.flushes) {
            auto row = file.Row(p.key);
            // The row is dereferenced next, so a missing one has to end the test here.
            ASSERT_TRUE(row);
            EXPECT_EQ(row->number, 0) << p.key;
            EXPECT_EQ(file.Row("GoldenScrews")->number, 40);
        }
    }
}

TEST_F(GameManagerTest, GetValueAndItsTwinShareAnyIntegerKey) {
    EXPECT_EQ(GameManager::GetValue("MonthDay_3", 7), 7);
    // The second default, -2, comes back only if the read before it did not store its own 7 under
    // the key.
    EXPECT_EQ(GameManager::GetValue_("MonthDay_3", -2), -2);
    GameManager::SetValue("MonthDay_3", 1);
    EXPECT_EQ(GameManager::GetValue("MonthDay_3", 7), 1);
    EXPECT_EQ(GameManager::GetValue_("MonthDay_3", 7), 1);
    // Now the other way round: written by the twin, read by the plain getter and by the store
    // itself.
    GameManager::SetValue_("BankRewardClaimed", 4);
    EXPECT_EQ(GameManager::GetValue("BankRewardClaimed", 0), 4);
    EXPECT_EQ(engine::Prefs().GetInt("BankRewardClaimed"), 4);
}

TEST(GameManagerFlush, SetValueDoesNotFlush) {
    prefs_test::LogCapture log;
    profile_test::FileStore file;
    GameManager::SetValue("A", 1);
    GameManager::SetValue_("B", 2);
    EXPECT_FALSE(file.OnDisk("A"));
    EXPECT_FALSE(file.OnDisk("B"));
    EXPECT_TRUE(file.Store().HasPendingChanges());
}

TEST_F(GameManagerTest, TheInstanceIsOneObjectCarryingTheLevelType) {
    GameManager& a = GameManager::Instance();
    GameManager& b = GameManager::Instance();
    EXPECT_EQ(&a, &b);
    // Changed through one reference and read through a fresh call, so the level type must live in
    // the shared object.
    a.currentLeveltype = game::LevelType::HardChallange;
    EXPECT_EQ(GameManager::Instance().currentLeveltype, game::LevelType::HardChallange);
    a.currentLeveltype = game::LevelType::Normal;
    // The run-time values never touch the store.
    GameManager::SubLevelNumber = 1;
    GameManager::CurrentCollectedSticks = 6;
    EXPECT_FALSE(engine::Prefs().HasKey("SubLevelNumber"));
    EXPECT_FALSE(engine::Prefs().HasKey("CurrentCollectedSticks"));
    // These are static and outlive the test, so they are set back to zero for whatever runs next
    // in this process.
    GameManager::SubLevelNumber = 0;
    GameManager::CurrentCollectedSticks = 0;
}

TEST_F(GameManagerTest, EachRewardTypeRaisesItsProfileValue) {
    using game::RewardType;
    // Pairs a reward with the one property it may raise. The key does not always resemble the
    // reward's name: ScrewSkin raises CharacterSkinUnlock.
    struct Case {
        RewardType type;
        const char* raised;  // nullptr: nothing changes
    };
    const std::vector<Case> cases = {
        {RewardType::GoldScrew, "GoldenScrews"},
        {RewardType::SilverTicket, "SilverCards"},
        {RewardType::BlueTicket, "BlueCards"},
        {RewardType::BgScreen, "BgSkinUnlock"},
        {RewardType::ScrewSkin, "CharacterSkinUnlock"},
        {RewardType::GiftBox1, nullptr},
        {RewardType::GiftBox2, nullptr},
        {RewardType::NutSkin, "NutSkinUnlock"},
        {RewardType::BoardSkin, "BoardSkinUnlock"},
    };
    for (const auto& c : cases) {
        engine::Prefs().DeleteAll();
        for (const auto& p : Properties()) {
            // A common start of 10 separates adding from overwriting: a reward of 3 must give 13,
            // not 3.
            if (!p.boolean) p.set(10);
        }
        game::GrantReward(c.type, 3);
        // Every number is checked, not just the expected one, so a reward that also touches a
        // second property fails. For the gift boxes `raised` is false throughout and all must
        // still read 10.
        for (const auto& p : Properties()) {
            if (p.boolean) continue;
            const bool raised = c.raised && std::string(c.raised) == p.key;
            EXPECT_EQ(p.get(), raised ? 13 : 10)
                << "reward " << static_cast<int>(c.type) << ", " << p.key;
        }
    }
}

}  // namespace
