// The gameplay screen's designer data: the shipped file, and one clear message for each kind of
// fault a designer can make in it.

#include "game/scenes/gameplay_screen_content.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

// Reads the content folder the game ships, so this fails when a designer's edit breaks a promise
// below even though the file still parses.
TEST(GameplayScreenContent, TheShippedFileNamesTheScenesAndFillsBothStores) {
    std::string error;
    const auto content = game::LoadGameplayScreenContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->nextScene, "MainMenu");
    EXPECT_EQ(content->currentScene, "Gameplay");
    EXPECT_FLOAT_EQ(content->loadingTime, 2.0f);
    EXPECT_GT(content->hardPartExtraSeconds, 0);
    // An empty store would pass the price loop below without a single comparison, so both must
    // hold an offer first.
    ASSERT_FALSE(content->silverTicketStore.empty());
    ASSERT_FALSE(content->blueTicketStore.empty());
    // A bigger pack never costs more per ticket than a smaller one.
    for (const auto* store : {&content->silverTicketStore, &content->blueTicketStore}) {
        // Starts at 1 because each offer is compared with the one before it.
        for (std::size_t i = 1; i < store->size(); ++i) {
            const auto& a = (*store)[i - 1];
            const auto& b = (*store)[i];
            EXPECT_GT(b.tickets, a.tickets);
            // Compares price per ticket by cross-multiplying, which avoids division and its
            // rounding. With 2 tickets for 90 and then 5 for 200, 200 * 2 = 400 is at most 90 * 5
            // = 450, so the bigger pack is no dearer per ticket.
            EXPECT_LE(b.goldenScrews * a.tickets, a.goldenScrews * b.tickets);
        }
    }
}

// Returns a new value on each call, so a case can spoil its own. The silver store needs its one
// offer for the pointers into element 0 to land on; the empty blue store shows that an empty list
// is accepted.
nlohmann::json Good() {
    return nlohmann::json::parse(R"({
        "nextScene": "MainMenu", "currentScene": "Gameplay", "loadingTime": 1.5,
        "hardPartExtraSeconds": 20,
        "silverTicketStore": [{"tickets": 2, "goldenScrews": 90}],
        "blueTicketStore": []})");
}

TEST(GameplayScreenContent, EachFaultIsNamedWithItsEntry) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"/storeOffers", 1, "f.json: storeOffers: unknown entry"},
        {"/nextScene", "", "f.json: nextScene: must be a scene name, got \"\""},
        {"/currentScene", 3, "f.json: currentScene: must be a scene name, got 3"},
        {"/loadingTime", -1, "f.json: loadingTime: must be seconds from 0 to 30, got -1"},
        {"/hardPartExtraSeconds", 0,
         "f.json: hardPartExtraSeconds: must be a whole number from 1 to 3600, got 0"},
        {"/silverTicketStore/0/tickets", 0,
         "f.json: silverTicketStore[0].tickets: must be a whole number from 1 to 1000, got 0"},
        {"/silverTicketStore/0/goldenScrews", 2.5,
         "f.json: silverTicketStore[0].goldenScrews: must be a whole number from 1 to 1000000, "
         "got 2.5"},
        {"/silverTicketStore/0/price", 4, "f.json: silverTicketStore[0].price: unknown entry"},
        {"/blueTicketStore", "none",
         "f.json: blueTicketStore: must be a list of offers, got \"none\""},
    };
    for (const Case& c : cases) {
        nlohmann::json data = Good();
        // Assigning through a pointer replaces a member that exists and adds one that does not,
        // which is how the unknown `storeOffers` and `price` entries get in.
        data[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(game::ParseGameplayScreenContent(data, "f.json", error)) << c.pointer;
        EXPECT_EQ(error, c.message);
    }
    // One text, one number and one list stand for the required entries.
    for (const char* key : {"nextScene", "loadingTime", "blueTicketStore"}) {
        nlohmann::json data = Good();
        data.erase(key);
        std::string error;
        EXPECT_FALSE(game::ParseGameplayScreenContent(data, "f.json", error));
        EXPECT_EQ(error, std::string("f.json: ") + key + ": missing");
    }
    // The unspoiled data must read, which shows that the rejections above come from the change
    // made in each case.
    std::string error;
    const auto good = game::ParseGameplayScreenContent(Good(), "f.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_FLOAT_EQ(good->loadingTime, 1.5f);
    ASSERT_EQ(good->silverTicketStore.size(), 1u);
    EXPECT_EQ(good->silverTicketStore[0].goldenScrews, 90);
}

TEST(GameplayScreenContent, AFileThatIsNotJsonOrMissingIsNamed) {
    prefs_test::TempFolder folder;
    std::string error;
    // The folder is still empty here, so this must run before the file is written below.
    EXPECT_FALSE(game::LoadGameplayScreenContent(folder.Path(), error));
    EXPECT_EQ(error,
              (folder.Path() / "screens/gameplay_screen.json").string() + ": cannot be read");
    std::filesystem::create_directories(folder.Path() / "screens");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next load.
    std::ofstream(folder.Path() / "screens/gameplay_screen.json") << "{ nextScene: ";
    EXPECT_FALSE(game::LoadGameplayScreenContent(folder.Path(), error));
    const std::string notJson =
        (folder.Path() / "screens/gameplay_screen.json").string() + ": is not valid JSON";
    // `error` still held the first message before the second load, so this also shows that a load
    // replaces the text and does not append to it. Only the start is compared, as detail may
    // follow.
    EXPECT_EQ(error.substr(0, notJson.size()), notJson) << error;
}

}  // namespace
