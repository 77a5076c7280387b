// The main menu as a player sees it in a 540 x 960 window (half the reference layout): every
// word fits its widget in every language and is big enough to read, with the store, the
// no-connection notice and every lock label open; and every control a player needs can be
// pressed.

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "game/profile/game_manager.hpp"
#include "game/menu/word_table_check.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"
#include "tests/game/menu/text_fit_check.hpp"

namespace {

class MainMenuLayout : public menu_test::MainMenu {
  protected:
    menu_test::LayoutTestScope layout;
};

TEST_F(MainMenuLayout, EveryWordFitsAndReadsInEveryLanguage) {
    InstallFeatures();
    race.requirement = 30;
    pass.requirement = 30;
    league.requirement = 30;
    // The widest balances a player reaches.
    game::GameManager::SetGoldenScrews(99999);
    game::GameManager::SetSilverCards(99999);
    game::GameManager::SetBlueCards(99999);
    Open();
    Seconds(0.6f);
    for (const char* locked : {"ballonRace", "masterPass", "trophyLeagueBtn"}) {
        ASSERT_EQ(Click(locked), "") << locked;
    }
    Menu()->mUI.mPanels.NetPanel->SetActive(true);
    ASSERT_EQ(Click("Store"), "");
    const float scale = Menu()->GetComponent<engine::Canvas>()->ScaleFactor();
    for (int language = 0; language < static_cast<int>(game::kLanguageCodes.size()); ++language) {
        menu_test::WordTables().SetLanguage(language);
        menu_test::WordTables().Refresh();
        // The lock labels were written in the language of the tap.
        Menu()->Start();
        Seconds(0.6f);
        Menu()->OpenRace();
        Menu()->OpenMasterPass();
        Menu()->OpenTrophyLeague();
        for (const engine::Text* t : Menu()->Owner()->GetComponentsInChildren<engine::Text>()) {
            // Feature captions, lock labels and the store's section names may take two lines;
            // everything else one.
            const std::string parent = t->Owner()->Parent()->Name();
            const bool secondary = t->Owner()->Name() == "caption" || parent == "lockLabel";
            const bool twoLines =
                secondary || parent == "blueSection" || parent == "silverSection";
            menu_test::ExpectTextFits(
                *t,
                std::string(game::kLanguageCodes[language]) + " '" + t->text + "' in " +
                    t->Owner()->Name() + " of " + parent,
                twoLines ? 2u : 1u,
                secondary ? menu_test::kMinCaptionPixels : menu_test::kMinTextPixels, scale);
        }
    }
}

TEST_F(MainMenuLayout, EveryControlCanBePressedInTheSmallWindow) {
    Open();
    for (const char* name : {"dailyReward", "spinner", "dailyQuest", "masterPass",
                             "trophyLeagueBtn", "skinStore"}) {
        EXPECT_EQ(Click(name), "") << name;
    }
    // The skin store opened over the menu; its close button lets the menu be pressed again.
    EXPECT_EQ(Click("CloseSkinStore"), "");
    for (const char* opener : {"Store", "screwTStore", "silverTicketStore", "blueTicketStore"}) {
        EXPECT_EQ(Click(opener), "") << opener;
        EXPECT_NE(Click("play").find("covered"), std::string::npos) << "the store covers the menu";
        EXPECT_EQ(Click("blueSection"), "");
        EXPECT_EQ(Click("silverSection"), "");
        Seconds(0.4f);
        EXPECT_EQ(Click("silverTicketExchange0/exchangeBtn"), "") << opener;
        EXPECT_EQ(Click("currencyStoreClose"), "") << opener;
    }
    Menu()->mUI.mPanels.NetPanel->SetActive(true);
    EXPECT_EQ(Click("netPanelClose"), "");
    EXPECT_FALSE(Active("NetPanel"));
    EXPECT_EQ(Click("play"), "");
}

}  // namespace
