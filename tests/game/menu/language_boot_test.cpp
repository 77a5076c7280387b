/*
 * Checks how a stored language position and the word tables on disk reach the process-wide
 * engine::Texts(). One test applies stored positions to tables already in use; the other loads a
 * broken folder, a missing one and then good content. Both first require that Texts() is the
 * object from WordTables(), because they go on to work through that reference.
 */
#include "game/menu/language_boot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/game/menu/menu_test_support.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace {

class LanguageBoot : public profile_test::CleanPrefs {
  protected:
    menu_test::WordTablesScope wordTables;
};

TEST_F(LanguageBoot, TheStoredPositionIsAppliedOnlyWhenItIsInTheList) {
    const struct {
        std::optional<int> stored;
        int expected;  // with the language at 2 before
    } cases[] = {{{}, 0}, {0, 0}, {4, 4}, {10, 10}, {11, 2}, {-1, 2}, {1000, 2}};
    engine::Localization& tables = engine::Texts();
    ASSERT_EQ(&tables, &menu_test::WordTables());
    for (const auto& c : cases) {
        engine::Prefs().DeleteAll();
        if (c.stored) engine::Prefs().SetInt("CurrentLanguage", *c.stored);
        tables.SetLanguage(2);
        game::ApplyStoredLanguage();
        EXPECT_EQ(tables.CurrentLanguage(), c.expected) << c.stored.value_or(-999);
    }
}

TEST_F(LanguageBoot, BrokenWordTablesGiveOneMessageNamingTheFileAndKeepTheLoadedOnes) {
    engine::Localization& tables = engine::Texts();
    ASSERT_EQ(&tables, &menu_test::WordTables());
    prefs_test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "text");
    // The JSON stops in the middle of its first object, so the file exists but cannot be parsed.
    std::ofstream(folder.Path() / "text" / "languages.json") << "[{\"code\": \"en\",";
    const std::string error = game::LoadWordTables(folder.Path());
    EXPECT_NE(error.find("languages.json"), std::string::npos) << error;
    EXPECT_EQ(tables.LanguageCount(), 11u);
    EXPECT_EQ(tables.Text("PlayID"), "Play");

    const std::string missing = game::LoadWordTables(folder.Path() / "nowhere");
    EXPECT_FALSE(missing.empty());
    EXPECT_EQ(&engine::Texts(), &tables);

    // Good tables become the process-wide ones.
    EXPECT_EQ(game::LoadWordTables(PLANKFALL_TEST_CONTENT_DIR), "");
    // A successful load puts another object in place, so a reference taken from Texts() earlier no
    // longer names the current tables. That is why this load comes last.
    EXPECT_NE(&engine::Texts(), &tables);
    EXPECT_EQ(engine::Texts().LanguageCount(), 11u);
    EXPECT_EQ(engine::Texts().Text("PlayID"), "Play");
}

}  // namespace
