// Exchanges of golden screws for tickets: one entry on its own, the currency store in the menu
// (balances the player sees change at once, sections scroll into view), and the same exchanges
// in a level's ticket stores.

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "game/profile/game_manager.hpp"
#include "game/store/currency_store_controller.hpp"
#include "game/store/store_button.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace {

using game::GameManager;
using game::Store::StoreButton;
using menu_test::MainMenu;
using menu_test::Starts;

struct Outcome {
    int success = 0;
    int fail = 0;
};

/// An entry of `kind` giving 5 tickets for 100 golden screws, its events counted into `out`.
StoreButton* Entry(bool blue, Outcome& out) {
    auto* entry = engine::CreateObject("entry")->AddComponent<StoreButton>();
    game::Store::RewardType& r = entry->reward;
    if (blue) {
        r.isBlueTicketExchange = true;
        r.blueTicketsToGive = 5;
        r.goldScrewsRequiredForBlueTicketsExchange = 100;
        entry->onExchangeBlueTicketsSuccessEvent.AddSceneListener([&out] { ++out.success; });
        entry->onExchangeBlueTicketsFailEvent.AddSceneListener([&out] { ++out.fail; });
        // The other kind's events must stay quiet.
        entry->onExchangeSilverTicketsSuccessEvent.AddSceneListener([&out] { out.success += 100; });
    } else {
        r.isSilverTicketExchange = true;
        r.silverTicketsToGive = 5;
        r.goldScrewsRequiredForSilverTicketsExchange = 100;
        entry->onExchangeSilverTicketsSuccessEvent.AddSceneListener([&out] { ++out.success; });
        entry->onExchangeSilverTicketsFailEvent.AddSceneListener([&out] { ++out.fail; });
        entry->onExchangeBlueTicketsSuccessEvent.AddSceneListener([&out] { out.success += 100; });
    }
    return entry;
}

TEST_F(MainMenu, AnExchangeNeedsAtLeastItsPriceAndAnEqualBalanceIsEnough) {
    struct Case {
        int balance;
        int taps;
        int goldenAfter;
        int ticketsAfter;
        int successes;
        int fails;
    };
    const Case cases[] = {
        {100, 1, 0, 7, 1, 0},   // exactly the price
        {99, 1, 99, 2, 0, 1},   // one too few: nothing changes
        {150, 2, 50, 7, 1, 1},  // two quick taps, enough for one
        {0, 1, 0, 2, 0, 1},
    };
    for (bool blue : {true, false}) {
        for (const Case& c : cases) {
            GameManager::SetGoldenScrews(c.balance);
            // Two tickets already held of each kind.
            GameManager::SetBlueCards(2);
            GameManager::SetSilverCards(2);
            Outcome out;
            StoreButton* entry = Entry(blue, out);
            audio.mixer.ClearHistory();
            for (int i = 0; i < c.taps; ++i) {
                blue ? entry->ExchangeBlueTickets() : entry->ExchangeSilverTickets();
            }
            const std::string where = std::string(blue ? "blue" : "silver") + " with " +
                                      std::to_string(c.balance);
            EXPECT_EQ(GameManager::GoldenScrews(), c.goldenAfter) << where;
            EXPECT_EQ(blue ? GameManager::BlueCards() : GameManager::SilverCards(), c.ticketsAfter)
                << where;
            EXPECT_EQ(blue ? GameManager::SilverCards() : GameManager::BlueCards(), 2) << where;
            EXPECT_EQ(out.success, c.successes) << where;
            EXPECT_EQ(out.fail, c.fails) << where;
            EXPECT_EQ(Starts(audio.mixer, "Menu/SkinClaimEffect"), c.successes) << where;
            EXPECT_EQ(Starts(audio.mixer, "Menu/SkinLockedEffect"), c.fails) << where;
            engine::Destroy(entry->Owner());
            Frames(1);
        }
    }
}

TEST_F(MainMenu, TheStoreListsItsEntriesWithAmountAndPriceAndTheMenuBalancesFollowAnExchange) {
    GameManager::SetGoldenScrews(80);
    Open();
    EXPECT_EQ(Click("screwTStore"), "");
    ASSERT_TRUE(Active("currencyStore"));
    EXPECT_EQ(TextOf("storeGoldScrew"), "80");
    EXPECT_EQ(TextOf("blueTicketExchange1/amount"), "x3");
    EXPECT_EQ(TextOf("blueTicketExchange1/price"), "80");
    EXPECT_EQ(Click("blueTicketExchange1/exchangeBtn"), "");
    EXPECT_EQ(TextOf("storeGoldScrew"), "0");
    EXPECT_EQ(TextOf("storeBlueCard"), "3");
    // A second tap finds too few golden screws.
    EXPECT_EQ(Click("blueTicketExchange1/exchangeBtn"), "");
    EXPECT_EQ(GameManager::BlueCards(), 3);
    EXPECT_EQ(Click("currencyStoreClose"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Active("currencyStore"));
    EXPECT_EQ(TextOf("goldScrew"), "0");
    EXPECT_EQ(TextOf("blueCard"), "3");
}

TEST_F(MainMenu, SectionsScrollIntoViewOnRealTime) {
    Open();
    auto* controller = eng.FindObjectOfType<game::Store::CurrencyStoreController>(true);
    ASSERT_NE(controller, nullptr);
    engine::RectTransform* content = controller->contentPanel.Get();
    engine::Time::SetTimeScale(0);
    // The silver plus opens the store at the silver section.
    EXPECT_EQ(Click("silverTicketStore"), "");
    Seconds(0.4f);
    const float silver = content->AnchoredPosition().y;
    EXPECT_GT(silver, 200.0f);
    // The silver heading is at the top of the view or the list has reached its end.
    EXPECT_EQ(Click("blueSection"), "");
    Seconds(0.1f);
    EXPECT_GT(content->AnchoredPosition().y, 0.0f) << "still moving after a third of the time";
    Seconds(0.3f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_EQ(Click("silverSection"), "");
    Seconds(0.4f);
    EXPECT_NEAR(content->AnchoredPosition().y, silver, 0.5f);
    EXPECT_TRUE(Active("silverTicketExchange0"));
}

}  // namespace
