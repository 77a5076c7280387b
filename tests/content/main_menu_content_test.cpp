// The main menu's designer data: the shipped file, its agreement with the in-level stores, and
// one clear message for each kind of fault a designer can make in it.

#include "game/scenes/main_menu_content.hpp"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/scenes/gameplay_screen_content.hpp"

namespace {

// Checks the menu's ticket exchanges against the shipped data and against damaged copies of a
// small valid document. The shipped menu file is loaded beside the gameplay screen's file, and the
// two are compared: a menu store must grow in tickets without a rising price per ticket, and what
// a level offers must appear in the menu store of the same kind. The fault cases then change or
// remove one entry, parse the result as f.json and compare the whole message. Each case starts
// from a fresh document, so one fault cannot hide the next.
TEST(MainMenuContent, ShippedStoreHasBothKindsInGrowingBundlesAtTheInLevelRates) {
    std::string error;
    const auto menu = game::LoadMainMenuContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(menu) << error;
    const auto level = game::LoadGameplayScreenContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(level) << error;
    struct Kind {
        const std::vector<game::TicketOffer>* store;
        const std::vector<game::TicketOffer>* inLevel;
    };
    // A Kind holds only pointers into menu and level, which both outlive the loop. Pairing the
    // stores here keeps a blue offer from being matched against a silver one.
    for (const Kind& k : {Kind{&menu->blueTicketExchanges, &level->blueTicketStore},
                          Kind{&menu->silverTicketExchanges, &level->silverTicketStore}}) {
        ASSERT_GE(k.store->size(), 3u) << "several sizes";
        for (std::size_t i = 1; i < k.store->size(); ++i) {
            const auto& a = (*k.store)[i - 1];
            const auto& b = (*k.store)[i];
            // Strictly more tickets, so two bundles of one size fail. The price check
            // cross-multiplies to avoid dividing: 2 tickets for 50 followed by 5 for 120 compares
            // 120 * 2 = 240 with 50 * 5 = 250 and passes.
            EXPECT_GT(b.tickets, a.tickets);
            // A bigger bundle never costs more per ticket.
            EXPECT_LE(b.goldenScrews * a.tickets, a.goldenScrews * b.tickets);
        }
        // A bundle offered in a level costs there what it costs in the menu.
        for (const game::TicketOffer& offer : *k.inLevel) {
            // Size and price must match within one menu offer; finding the size in one and the
            // price in another is not enough.
            bool same = false;
            for (const game::TicketOffer& o : *k.store) {
                same = same || (o.tickets == offer.tickets && o.goldenScrews == offer.goldenScrews);
            }
            EXPECT_TRUE(same) << offer.tickets << " tickets for " << offer.goldenScrews;
        }
    }
}

// Holds one exchange per store, the fewest the parser accepts, so index 0 is the entry the cases
// spoil.
nlohmann::json Good() {
    return nlohmann::json::parse(R"({
        "scrollSnapDuration": 0.25,
        "blueTicketExchanges": [{"tickets": 2, "goldenScrews": 50}],
        "silverTicketExchanges": [{"tickets": 1, "goldenScrews": 20}]})");
}

TEST(MainMenuContent, EachFaultIsNamedWithItsEntry) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"/prices", 1, "f.json: prices: unknown entry"},
        {"/scrollSnapDuration", -0.5,
         "f.json: scrollSnapDuration: must be seconds from 0 to 5, got -0.5"},
        {"/blueTicketExchanges", nlohmann::json::array(),
         "f.json: blueTicketExchanges: must be a list of at least one exchange, got []"},
        {"/blueTicketExchanges/0/tickets", 0,
         "f.json: blueTicketExchanges[0].tickets: must be a whole number from 1 to 1000, got 0"},
        {"/silverTicketExchanges/0/goldenScrews", 1.5,
         "f.json: silverTicketExchanges[0].goldenScrews: must be a whole number from 1 to "
         "1000000, got 1.5"},
        {"/silverTicketExchanges/0/gold", 3,
         "f.json: silverTicketExchanges[0].gold: unknown entry"},
    };
    const auto art = [](const std::string& name) { return name != "bg_missing"; };
    for (const Case& c : cases) {
        nlohmann::json data = Good();
        // Assigning through a JSON pointer replaces an entry that exists and creates one that
        // doesn't, which is how /prices and /silverTicketExchanges/0/gold become unknown entries.
        data[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(game::ParseMainMenuContent(data, "f.json", error, art)) << c.pointer;
        EXPECT_EQ(error, c.message);
    }
    for (const char* key : {"scrollSnapDuration", "silverTicketExchanges"}) {
        nlohmann::json data = Good();
        data.erase(key);
        std::string error;
        EXPECT_FALSE(game::ParseMainMenuContent(data, "f.json", error, art));
        EXPECT_EQ(error, std::string("f.json: ") + key + ": missing");
    }
    // The untouched document must parse, which shows that the failures above came from the spoilt
    // entry and not from the base data.
    std::string error;
    const auto good = game::ParseMainMenuContent(Good(), "f.json", error, art);
    ASSERT_TRUE(good) << error;
    EXPECT_FLOAT_EQ(good->scrollSnapDuration, 0.25f);
    ASSERT_EQ(good->blueTicketExchanges.size(), 1u);
    EXPECT_EQ(good->blueTicketExchanges[0].tickets, 2);
}

}  // namespace
