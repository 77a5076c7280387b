// The skin store in the real main menu scene: the four pages' entry states from the profile's
// counters, the taps on entries in each state, the lock message, the tabs, locking every entry,
// the counter operations, and the unlock grants reaching the pages.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/reward_type.hpp"
#include "game/store/skin.hpp"
#include "game/store/skin_manager.hpp"
#include "game/store/skin_store_controller.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace {

using game::GameManager;
using game::Store::Skin;
using game::Store::SkinManager;
using game::Store::SkinStoreController;
using menu_test::Starts;

// One row per store page, so a test can run the same checks on each page. The tab is the button
// that shows the page, the prefix and an entry number form the stored key ("bo" and 3 give "bo3"),
// and the two function pointers set the page's unlock counter and read the entry in use. The
// stored values the tests rely on are 0 locked, 1 new, 2 owned and 3 in use.
struct PageCase {
    const char* tab;
    const char* page;
    const char* prefix;
    int entries;
    void (*setCounter)(int);
    int (*current)();
};

// The order matters. TappingTheEntryInUseOrALockedBoardOrNutDoesNothing picks boards and nuts as
// rows 1 and 2, and the last test pairs its expected counters with the rows by index.
const PageCase kPages[] = {
    {"SkinButton", "skinStoreSkinManager", "ch", 12, GameManager::SetCharacterSkinUnlock,
     GameManager::CurrentCharacterSkin},
    {"BoardButton", "boardStoreSkinManager", "bo", 8, GameManager::SetBoardSkinUnlock,
     GameManager::CurrentBoardSkin},
    {"NutButton", "nutStoreSkinManager", "nu", 8, GameManager::SetNutSkinUnlock,
     GameManager::CurrentNutSkin},
    {"BgButton", "bgStoreSkinManager", "bg", 8, GameManager::SetBgSkinUnlock,
     GameManager::CurrentBgSkin},
};

class SkinStore : public menu_test::MainMenu {
  protected:
    void OpenStore() {
        Open();
        // Click returns an empty string on success. An ASSERT in a helper ends only the helper, so
        // after a failure here the calling test still runs on.
        ASSERT_EQ(Click("skinStore"), "");
    }
    // An absent key reads as 0, the same as a stored locked entry. A test that must tell the two
    // apart asks Prefs().HasKey instead.
    int Stored(const std::string& prefix, int n) const {
        return GameManager::GetValue(prefix + std::to_string(n), 0);
    }
    std::string TapEntry(const std::string& page, int n) {
        return Click(page + "/Skin" + std::to_string(n));
    }
    // Gives null when the page has no such entry. The tests use the result unchecked, so n has to
    // lie within the page.
    Skin* EntryOf(const std::string& page, int n) const {
        engine::SceneObject* o = eng.Find("MainMenuManager/" + page + "/Skin" + std::to_string(n));
        return o ? o->GetComponent<Skin>() : nullptr;
    }
    bool BadgeShown(const std::string& page, int n) const {
        return Active(page + "/Skin" + std::to_string(n) + "/unlock");
    }
    bool MarkShown(const std::string& page, int n) const {
        return Active(page + "/Skin" + std::to_string(n) + "/selectedImage");
    }
    SkinStoreController* Controller() const {
        return eng.FindObjectOfType<SkinStoreController>();
    }
    engine::SpritePtr Art(const char* name) const { return menu_test::MenuArt().Get(name); }
    // Adds up the claim, select and locked sounds since the mixer history was last cleared. The
    // tab sound "Menu/Default" is not counted, and 0 means the tap gave none of the three
    // responses.
    int StoreSounds() const {
        int n = 0;
        for (const char* clip : {"Menu/SkinClaimEffect", "Menu/SkinSelectEffect",
                                 "Menu/SkinLockedEffect"}) {
            n += Starts(audio.mixer, clip);
        }
        return n;
    }
};

// With no counter set, the page's first use stores entry 1 as in use (3) and leaves 2 to 12 at 0.
TEST_F(SkinStore, AFreshProfileOpensOnTheScrewPageWithTheFirstInUseAndTheRestLocked) {
    OpenStore();
    EXPECT_EQ(GameManager::CurrentCharacterSkin(), 1);
    EXPECT_EQ(Stored("ch", 1), 3);
    EXPECT_TRUE(MarkShown("skinStoreSkinManager", 1));
    for (int n = 2; n <= 12; ++n) {
        EXPECT_EQ(Stored("ch", n), 0) << n;
        EXPECT_FALSE(BadgeShown("skinStoreSkinManager", n)) << n;
        // A locked character shows its silhouette.
        EXPECT_EQ(EntryOf("skinStoreSkinManager", n)->skinImage->sprite,
                  EntryOf("skinStoreSkinManager", n)->skinLockSprite)
            << n;
    }
    // The loop compares the picture only with the entry's own field, which would also hold if both
    // were null. This ties the field to a named piece of art.
    EXPECT_EQ(EntryOf("skinStoreSkinManager", 2)->skinLockSprite, Art("mascot_gold_locked"));
    // The other pages have not been seen: nothing of theirs is chosen or stored yet.
    EXPECT_EQ(GameManager::CurrentBoardSkin(), 0);
    EXPECT_EQ(Stored("bo", 1), 0);
    EXPECT_FALSE(Active("boardView"));
}

// Entry 1 needs no unlock, so a counter of n opens entries 2 to n + 1. Here 3 opens 2, 3 and 4,
// and entry 5 is the first still locked.
TEST_F(SkinStore, AScrewCounterOfThreeMarksEntriesTwoToFourNew) {
    GameManager::SetCharacterSkinUnlock(3);
    OpenStore();
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(Stored("ch", n), 1) << n;
        EXPECT_TRUE(BadgeShown("skinStoreSkinManager", n)) << n;
        EXPECT_EQ(EntryOf("skinStoreSkinManager", n)->skinImage->sprite,
                  EntryOf("skinStoreSkinManager", n)->skinUnlockSprite)
            << "a new character shows itself, not its silhouette";
    }
    EXPECT_EQ(Stored("ch", 5), 0);
    EXPECT_EQ(Stored("ch", 1), 3);
    // Entry 1 is in use, not new, so it carries no badge.
    EXPECT_FALSE(BadgeShown("skinStoreSkinManager", 1));
}

TEST_F(SkinStore, BoardUnlocksShowAtOnceByTabButOnlyOnTheNextPassWhenTheWindowOpensOnThePage) {
    GameManager::SetBoardSkinUnlock(2);
    OpenStore();
    ASSERT_EQ(Click("BoardButton"), "");
    EXPECT_EQ(Stored("bo", 1), 3);
    EXPECT_EQ(Stored("bo", 2), 1);
    EXPECT_EQ(Stored("bo", 3), 1);
    EXPECT_EQ(Stored("bo", 4), 0);
    EXPECT_TRUE(BadgeShown("boardStoreSkinManager", 2));

    // The window closed on the board page, a fresh profile, and the window opened again: the
    // page's only pass is its first use.
    ASSERT_EQ(Click("CloseSkinStore"), "");
    // This wipes the counter along with the entry states, hence the second SetBoardSkinUnlock
    // below.
    engine::Prefs().DeleteAll();
    GameManager::SetBoardSkinUnlock(2);
    // The window is reopened by a click and not through OpenStore, because a menu built anew would
    // start on the screw page and the case under test would not arise.
    ASSERT_EQ(Click("skinStore"), "");
    ASSERT_TRUE(Active("boardView"));
    EXPECT_EQ(Stored("bo", 1), 3);
    // The first use has stored only entry 1. The counter of 2 reaches entries 2 and 3 with the tab
    // click below, which passes over the page again.
    EXPECT_EQ(Stored("bo", 2), 0);
    EXPECT_EQ(Stored("bo", 3), 0);
    ASSERT_EQ(Click("BoardButton"), "");
    EXPECT_EQ(Stored("bo", 2), 1);
    EXPECT_EQ(Stored("bo", 3), 1);
}

TEST_F(SkinStore, ACounterBeyondThePageUnlocksEveryEntryAndWritesNoMore) {
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.page);
        // Each round starts from an empty profile and a newly built menu, so nothing stored for
        // one page can satisfy the checks of the next.
        engine::Prefs().DeleteAll();
        p.setCounter(1000);
        OpenStore();
        ASSERT_EQ(Click(p.tab), "");
        EXPECT_EQ(Stored(p.prefix, 1), 3);
        for (int n = 2; n <= p.entries; ++n) EXPECT_EQ(Stored(p.prefix, n), 1) << n;
        // Reading the value would give 0 whether or not the key was written, so the check is for
        // the key itself: "ch13" for the screws, "bo9" for the boards.
        EXPECT_FALSE(engine::Prefs().HasKey(p.prefix + std::to_string(p.entries + 1)));
        EXPECT_EQ(p.current(), 1);
    }
    // At the very top of int the count still ends at the page.
    engine::Prefs().DeleteAll();
    // The last unlocked entry is the counter plus one, a sum that does not fit in an int here. The
    // count therefore has to be limited to the page before anything is added.
    GameManager::SetNutSkinUnlock(2147483647);
    OpenStore();
    ASSERT_EQ(Click("NutButton"), "");
    EXPECT_EQ(Stored("nu", 8), 1);
}

// A counter of 2 makes entries 2 and 3 new. Tapping 3 takes it from 1 to 3 and moves entry 1 from
// 3 to 2, so one entry stays in use.
TEST_F(SkinStore, ChoosingANewEntryClaimsItAndTheOldOneBecomesOwned) {
    GameManager::SetCharacterSkinUnlock(2);
    OpenStore();
    // Clearing the history leaves only sounds started by the tap, so exact counts can be expected.
    audio.mixer.ClearHistory();
    ASSERT_EQ(TapEntry("skinStoreSkinManager", 3), "");
    EXPECT_EQ(Starts(audio.mixer, "Menu/SkinClaimEffect"), 1);
    EXPECT_EQ(GameManager::CurrentCharacterSkin(), 3);
    EXPECT_EQ(Stored("ch", 3), 3);
    EXPECT_EQ(Stored("ch", 1), 2);
    EXPECT_FALSE(engine::Prefs().HasPendingChanges()) << "the choice not saved whole";
    EXPECT_FALSE(BadgeShown("skinStoreSkinManager", 3));
    EXPECT_TRUE(MarkShown("skinStoreSkinManager", 3));
    EXPECT_FALSE(MarkShown("skinStoreSkinManager", 1));
    EXPECT_TRUE(EntryOf("skinStoreSkinManager", 3)->isSelected);
    EXPECT_FALSE(EntryOf("skinStoreSkinManager", 1)->isSelected);
    // Going back to an owned one is a choice, not a claim.
    audio.mixer.ClearHistory();
    ASSERT_EQ(TapEntry("skinStoreSkinManager", 1), "");
    EXPECT_EQ(Starts(audio.mixer, "Menu/SkinSelectEffect"), 1);
    EXPECT_EQ(Starts(audio.mixer, "Menu/SkinClaimEffect"), 0);
    EXPECT_EQ(Stored("ch", 3), 2);
    EXPECT_EQ(GameManager::CurrentCharacterSkin(), 1);
    // The choice is kept: the menu built again shows it.
    Open();
    ASSERT_EQ(Click("skinStore"), "");
    EXPECT_TRUE(MarkShown("skinStoreSkinManager", 1));
    // Entry 2 was never tapped and is still new.
    EXPECT_EQ(Stored("ch", 2), 1);
    // The counter is still 2 when the menu is built again, so entry 3 is again within the unlocked
    // range. It must stay owned (2) and not fall back to new (1).
    EXPECT_EQ(Stored("ch", 3), 2);
}

TEST_F(SkinStore, TappingTheEntryInUseOrALockedBoardOrNutDoesNothing) {
    OpenStore();
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.page);
        ASSERT_EQ(Click(p.tab), "");
        // Cleared after the tab click, so that only the entry's tap is measured.
        audio.mixer.ClearHistory();
        ASSERT_EQ(TapEntry(p.page, 1), "");
        EXPECT_EQ(StoreSounds(), 0);
        EXPECT_EQ(Stored(p.prefix, 1), 3);
    }
    // Only boards and nuts ignore a tap on a locked entry in silence. A locked character opens the
    // lock panel with a sound, and a locked background still raises the page's event; both have
    // tests of their own.
    for (const PageCase& p : {kPages[1], kPages[2]}) {
        SCOPED_TRACE(p.page);
        ASSERT_EQ(Click(p.tab), "");
        audio.mixer.ClearHistory();
        // No counter is set in this test, so entry 5 is locked on both pages.
        ASSERT_EQ(TapEntry(p.page, 5), "");
        EXPECT_EQ(StoreSounds(), 0);
        EXPECT_EQ(Stored(p.prefix, 5), 0);
        EXPECT_EQ(p.current(), 1);
    }
    EXPECT_FALSE(Active("characterLockPanel"));
}

TEST_F(SkinStore, ALockedCharacterShowsTheLevelThatUnlocksIt) {
    OpenStore();
    audio.mixer.ClearHistory();
    ASSERT_EQ(TapEntry("skinStoreSkinManager", 7), "");
    EXPECT_TRUE(Active("characterLockPanel"));
    EXPECT_EQ(TextOf("characterLockText"), "Play Level 25 to unlock");
    EXPECT_EQ(eng.FindObjectOfType<SkinStoreController>()
                  ->skinStoreSkinManager->characterImage->sprite,
              Art("mascot_jade_locked"));
    EXPECT_EQ(Starts(audio.mixer, "Menu/SkinLockedEffect"), 1);
    EXPECT_EQ(Stored("ch", 7), 0);
    ASSERT_EQ(Click("characterLockClose"), "");
    Seconds(0.3f);  // the closing pop
    EXPECT_FALSE(Active("characterLockPanel"));

    // Entry 1 locked again by LockAllSkins names no level: the message keeps its text.
    SkinManager* page = Controller()->skinStoreSkinManager.Get();
    // Entry 1 is normally in use or owned, so locking the whole page is how the test gets to tap
    // it while locked.
    page->LockAllSkins();
    ASSERT_EQ(TapEntry("skinStoreSkinManager", 1), "");
    EXPECT_TRUE(Active("characterLockPanel"));
    EXPECT_EQ(TextOf("characterLockText"), "Play Level 25 to unlock");
    // The picture follows the tapped entry even though the text does not change.
    EXPECT_EQ(page->characterImage->sprite, Art("mascot_silver_locked"));
    // A number past the page is no entry.
    page->characterLockPanel->SetActive(false);
    // There is no thirteenth entry to click, so the method is called directly. The panel is hidden
    // first, because one left open would look the same as one opened by this call.
    page->SelectSkin(13);
    EXPECT_FALSE(Active("characterLockPanel"));
}

TEST(CharacterLockHint, NamesTheMilestoneOfEachEntryInTheCurrentLanguage) {
    menu_test::WordTablesScope words;
    struct Case {
        int entry;
        const char* hint;
    };
    // Entries 2 and 12 are the ends of the range that has a milestone. Entry 1 needs no unlocking,
    // and 0 and 13 lie outside the page; all three give an empty hint.
    for (const Case c : {Case{2, "Play Level 2 to unlock"}, Case{3, "Play Level 5 to unlock"},
                         Case{7, "Play Level 25 to unlock"}, Case{12, "Play Level 50 to unlock"},
                         Case{1, ""}, Case{13, ""}, Case{0, ""}}) {
        EXPECT_EQ(game::Store::CharacterLockHint(c.entry), c.hint) << c.entry;
    }
    // Switching the language between calls shows that the hint is put into words at each call and
    // not kept from an earlier one.
    menu_test::WordTables().SetLanguage(1);
    EXPECT_EQ(game::Store::CharacterLockHint(4), "Juega el nivel 10 para desbloquear");
}

TEST_F(SkinStore, BoardsAndBackgroundsAreGreyUntilChosenScrewsAndNutsShowLockedPictures) {
    // A counter of 1 makes entry 2 new and leaves entry 3 locked, which gives one entry of each
    // kind to compare on both pages.
    GameManager::SetBoardSkinUnlock(1);
    GameManager::SetNutSkinUnlock(1);
    OpenStore();
    const engine::Color grey{0.275f, 0.275f, 0.275f, 1}, white{1, 1, 1, 1};
    ASSERT_EQ(Click("BoardButton"), "");
    Skin* newBoard = EntryOf("boardStoreSkinManager", 2);
    Skin* lockedBoard = EntryOf("boardStoreSkinManager", 3);
    // A new board is as grey as a locked one. Being chosen is what turns it white, as the tap on
    // entry 2 shows below.
    EXPECT_EQ(newBoard->skinImage->color, grey);
    EXPECT_EQ(lockedBoard->skinImage->color, grey);
    EXPECT_EQ(lockedBoard->skinImage->sprite, Art("board_cherry"));
    EXPECT_EQ(EntryOf("boardStoreSkinManager", 1)->skinImage->color, white);
    ASSERT_EQ(TapEntry("boardStoreSkinManager", 2), "");
    EXPECT_EQ(newBoard->skinImage->color, white);
    EXPECT_EQ(GameManager::CurrentBoardSkin(), 2);

    ASSERT_EQ(Click("NutButton"), "");
    // Nut 3 is locked and shows the locked picture in place of its own art, while the new nut 2
    // already shows its own.
    EXPECT_EQ(EntryOf("nutStoreSkinManager", 3)->skinImage->sprite, Art("screw_locked"));
    EXPECT_EQ(EntryOf("nutStoreSkinManager", 2)->skinImage->sprite, Art("screw_gold"));
}

TEST_F(SkinStore, EveryBackgroundTapTellsTheMenuWhichRepaintsItsBackground) {
    GameManager::SetBgSkinUnlock(2);
    OpenStore();
    ASSERT_EQ(Click("BgButton"), "");
    int raised = 0;
    // The listener counts every raise of the event, whatever state the tapped entry is in.
    Controller()->bgStoreSkinManager->OnUnlockAction.AddListener([&raised] { ++raised; });
    audio.mixer.ClearHistory();
    ASSERT_EQ(TapEntry("bgStoreSkinManager", 3), "");
    EXPECT_EQ(Starts(audio.mixer, "Menu/SkinClaimEffect"), 1);
    EXPECT_EQ(GameManager::CurrentBgSkin(), 3);
    EXPECT_EQ(Menu()->mUI.mExtras.menuBg->sprite, Art("bg_mint"));
    ASSERT_EQ(TapEntry("bgStoreSkinManager", 1), "");  // owned
    EXPECT_EQ(Menu()->mUI.mExtras.menuBg->sprite, Art("bg_sky"));
    ASSERT_EQ(TapEntry("bgStoreSkinManager", 1), "");  // in use
    ASSERT_EQ(TapEntry("bgStoreSkinManager", 6), "");  // locked
    // Four taps give four raises: entry 3 new, entry 1 owned, entry 1 in use and entry 6 locked.
    // The last two change nothing in the profile, yet they still raise the event.
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(GameManager::CurrentBgSkin(), 1);
    EXPECT_EQ(Stored("bg", 6), 0);
}

TEST_F(SkinStore, TabsShowOnePageAndItsSelectedLookAndPlayTheDefaultSound) {
    OpenStore();
    const char* views[] = {"skinView", "boardView", "nutsView", "bgView"};
    const char* tabs[] = {"SkinButton", "BoardButton", "NutButton", "BgButton"};
    // The window opens on page 0, and this order makes each click move to a different page, so no
    // check can pass just because the page was already showing.
    for (int t : {2, 0, 3, 1}) {
        audio.mixer.ClearHistory();
        ASSERT_EQ(Click(tabs[t]), "");
        EXPECT_EQ(Starts(audio.mixer, "Menu/Default"), 1) << tabs[t];
        // The state's numeric values follow the order of the tabs, so a reordering of either one
        // breaks this comparison.
        EXPECT_EQ(static_cast<int>(Controller()->state), t);
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(Active(views[v]), v == t) << tabs[t] << " " << views[v];
            EXPECT_EQ(Active(std::string(tabs[v]) + "/" + tabs[v] + "Selected"), v == t);
            EXPECT_EQ(Active(std::string(tabs[v]) + "/" + tabs[v] + "Unselected"), v != t);
        }
    }
    audio.mixer.ClearHistory();
    ASSERT_EQ(Click("CloseSkinStore"), "");
    EXPECT_EQ(Starts(audio.mixer, "Menu/BackBtn"), 1);
    Seconds(0.3f);  // the closing pop
    EXPECT_FALSE(Active("skinStoreWindow"));
    EXPECT_NE(Controller(), nullptr) << "closing hides the window, not the controller";
}

TEST_F(SkinStore, LockAllSkinsStoresEveryEntryOfThePageLockedUnderItsShortPrefix) {
    // Counters of 20 exceed all the pages, so every entry after the first is new before the
    // locking.
    GameManager::SetCharacterSkinUnlock(20);
    GameManager::SetBoardSkinUnlock(20);
    GameManager::SetNutSkinUnlock(20);
    GameManager::SetBgSkinUnlock(20);
    OpenStore();
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.page);
        ASSERT_EQ(Click(p.tab), "");
        // Confirms that entry 2 was unlocked beforehand. Without this, the zeros expected after
        // LockAllSkins could simply be entries that were never opened.
        ASSERT_EQ(Stored(p.prefix, 2), 1);
        auto* page = eng.Find(std::string("MainMenuManager/") + p.page)->GetComponent<SkinManager>();
        page->LockAllSkins();
        // Starts at 1 because the entry in use is locked too, which leaves the page with nothing
        // selected.
        for (int n = 1; n <= p.entries; ++n) {
            EXPECT_EQ(Stored(p.prefix, n), 0) << n;
            EXPECT_TRUE(EntryOf(p.page, n)->isLocked);
            EXPECT_FALSE(EntryOf(p.page, n)->isSelected);
            EXPECT_FALSE(MarkShown(p.page, n)) << n;
            EXPECT_FALSE(BadgeShown(p.page, n)) << n;
        }
    }
}

TEST_F(SkinStore, IncrementsRaiseTheCountersAndTheUnlocksReachThePages) {
    // The store is opened before the counters rise, so the screw page has already been filled with
    // everything locked. The unlocks have to arrive through the later tab click, without the menu
    // being rebuilt.
    OpenStore();
    SkinStoreController* store = Controller();
    store->CharacterSkinIncrement(2);
    store->BoardSkinIncrement(1);
    store->NutSkinIncrement(3);
    store->BgSkinIncrement(1);
    EXPECT_EQ(engine::LogSink::CountOf("num chatr_2"), 1u);
    EXPECT_EQ(GameManager::CharacterSkinUnlock(), 2);
    EXPECT_EQ(GameManager::BoardSkinUnlock(), 1);
    EXPECT_EQ(GameManager::NutSkinUnlock(), 3);
    EXPECT_EQ(GameManager::BgSkinUnlock(), 1);
    // The rewards of the daily calendar, the wheel and the chest grant looks the same way.
    game::GrantReward(game::RewardType::ScrewSkin, 1);
    game::GrantReward(game::RewardType::BoardSkin, 1);
    game::GrantReward(game::RewardType::NutSkin, 1);
    game::GrantReward(game::RewardType::BgScreen, 1);
    // Each value is the increment plus the one granted as a reward, in the order of kPages: 2 + 1,
    // 1 + 1, 3 + 1 and 1 + 1.
    const int expected[] = {3, 2, 4, 2};
    for (int i = 0; i < 4; ++i) {
        const PageCase& p = kPages[i];
        SCOPED_TRACE(p.page);
        ASSERT_EQ(Click(p.tab), "");
        // For the nuts the counter is 4, so entry 5 is the last new one and entry 6 is still
        // locked. Checking both sides of the edge catches a count that is off by one either way.
        EXPECT_EQ(Stored(p.prefix, expected[i] + 1), 1);
        EXPECT_EQ(Stored(p.prefix, expected[i] + 2), 0);
    }
}

}  // namespace
