/*
 * Exercises engine::Localization against real folders of JSON word tables: loading, switching
 * language, fallback when a text is missing, change events and the messages for broken folders.
 * The fixture tests and the broken-folder suite both begin with the tables from WriteGoodTables;
 * the suite then damages one file and loads the same instance again. Warnings are counted through
 * engine::LogSink, which is shared by the whole process, so the fixture clears it before and after
 * each test. The last test goes through engine::SetTexts and engine::Texts, which share one
 * installed instance.
 */
#include "engine/text/localization.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "tests/engine/text/text_folder.hpp"

namespace {

namespace fs = std::filesystem;
using plankfall::testing::TextFolder;

// The order here fixes the positions used throughout the tests: en is 0, fr is 1 and ja is 2. Each
// code also names its table, so "fr" goes with fr.json.
constexpr const char* kThreeLanguages = R"([
    {"code": "en", "english": "English", "native": "English"},
    {"code": "fr", "english": "French", "native": "Français"},
    {"code": "ja", "english": "Japanese", "native": "日本語"}
])";

// English has every id; French lacks "LevelID"; neither French nor English has "OnlyJaID".
void WriteGoodTables(const TextFolder& folder) {
    folder.Write("languages.json", kThreeLanguages);
    folder.Write("en.json", R"({"PlayID": "Play", "LevelID": "Level"})");
    folder.Write("fr.json", R"({"PlayID": "Jouer"})");
    folder.Write("ja.json", R"({"PlayID": "プレイ", "LevelID": "レベル", "OnlyJaID": "日本"})");
}

// Gives each test a freshly loaded three-language instance, standing on English, and an empty log.
class LocalizationTest : public ::testing::Test {
  protected:
    // The log is cleared before loading so that the warning counts in a test start from zero. If
    // the load reports an error, the ASSERT ends SetUp and GoogleTest skips the test body.
    void SetUp() override {
        engine::LogSink::SetEcho(false);
        engine::LogSink::Clear();
        WriteGoodTables(folder);
        ASSERT_EQ(texts.Load(folder.Path()), "");
    }
    // Runs even when an assertion has cut the test short, so the echo setting does not leak into
    // later tests.
    void TearDown() override {
        engine::LogSink::Clear();
        engine::LogSink::SetEcho(true);
    }

    TextFolder folder;
    engine::Localization texts;
};

TEST_F(LocalizationTest, ReadsLanguagesInFileOrderAndStartsOnTheFirst) {
    ASSERT_EQ(texts.LanguageCount(), 3u);
    EXPECT_EQ(texts.Languages()[1].code, "fr");
    EXPECT_EQ(texts.Languages()[1].englishName, "French");
    EXPECT_EQ(texts.Languages()[2].nativeName, "日本語");
    EXPECT_EQ(texts.CurrentLanguage(), 0);
    EXPECT_EQ(texts.Text("PlayID"), "Play");
}

TEST_F(LocalizationTest, SetLanguageSwitchesLookupsAndIgnoresPositionsOutOfRange) {
    EXPECT_TRUE(texts.SetLanguage(2));
    EXPECT_EQ(texts.CurrentLanguage(), 2);
    EXPECT_EQ(texts.Text("PlayID"), "プレイ");

    // Valid positions are 0 to 2, so -1 and 3 are the nearest values outside on either side. A
    // refused call must leave the current language alone, not clamp or reset it.
    for (int outside : {-1, 3, 11, 1000}) {
        EXPECT_FALSE(texts.SetLanguage(outside)) << outside;
        EXPECT_EQ(texts.CurrentLanguage(), 2) << outside;
    }
    EXPECT_EQ(texts.Text("PlayID"), "プレイ");
}

TEST_F(LocalizationTest, MissingTextFallsBackToEnglishThenToTheIdNameWarningOncePerId) {
    ASSERT_TRUE(texts.SetLanguage(1));
    EXPECT_EQ(texts.Text("LevelID"), "Level");
    EXPECT_EQ(texts.Text("LevelID"), "Level");
    EXPECT_EQ(texts.Text("OnlyJaID"), "OnlyJaID");
    EXPECT_EQ(texts.Text("OnlyJaID"), "OnlyJaID");
    EXPECT_EQ(texts.Text("PlayID"), "Jouer");

    // Each id was looked up twice above, yet may be reported only once.
    EXPECT_EQ(engine::LogSink::CountContaining("\"LevelID\"", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(engine::LogSink::CountContaining("\"OnlyJaID\"", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(engine::LogSink::CountContaining("fr.json", engine::LogLevel::Warning), 2u);
    // Two lines in total means that PlayID, which French has, logged nothing.
    EXPECT_EQ(engine::LogSink::Lines().size(), 2u);

    // English itself has no fallback beyond the id name.
    ASSERT_TRUE(texts.SetLanguage(0));
    EXPECT_EQ(texts.Text("OnlyJaID"), "OnlyJaID");
    // OnlyJaID was already reported under French, and the lookup under English still has to leave
    // one warning that names en.json.
    EXPECT_EQ(engine::LogSink::CountContaining("en.json", engine::LogLevel::Warning), 1u);
}

TEST_F(LocalizationTest, SetLanguageDoesNotRaiseTheEventAndRefreshDoes) {
    EXPECT_FALSE(texts.HasListeners());
    int raised = 0;
    std::string seen;
    // The handler looks up a text itself, which shows that the new language is already in force
    // when listeners run.
    const engine::ListenerId id = texts.OnLanguageChanged().Subscribe([&] {
        ++raised;
        seen = texts.Text("PlayID");
    });
    EXPECT_TRUE(texts.HasListeners());

    // Switching and notifying are separate steps: after SetLanguage, listeners hear nothing until
    // Refresh is called.
    ASSERT_TRUE(texts.SetLanguage(1));
    EXPECT_EQ(raised, 0);
    texts.Refresh();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, "Jouer");

    texts.OnLanguageChanged().Unsubscribe(id);
    EXPECT_FALSE(texts.HasListeners());
    texts.Refresh();
    EXPECT_EQ(raised, 1);
}

TEST_F(LocalizationTest, OwnTextAndIdNamesShowATableWithoutFallback) {
    EXPECT_EQ(texts.OwnText(1, "PlayID"), "Jouer");
    // Text would answer "Level" here by falling back to English; OwnText gives an empty optional
    // instead, so a gap in a table stays visible.
    EXPECT_FALSE(texts.OwnText(1, "LevelID").has_value());
    EXPECT_FALSE(texts.OwnText(3, "PlayID").has_value());
    // The names come back sorted, not in file order: ja.json lists PlayID first.
    EXPECT_EQ(texts.IdNames(2), (std::vector<std::string>{"LevelID", "OnlyJaID", "PlayID"}));
    EXPECT_TRUE(texts.IdNames(7).empty());
}

TEST_F(LocalizationTest, ReloadKeepsThePositionWhileItExists) {
    ASSERT_TRUE(texts.SetLanguage(2));
    ASSERT_EQ(texts.Load(folder.Path()), "");
    EXPECT_EQ(texts.CurrentLanguage(), 2);

    // Only the list shrinks; fr.json and ja.json stay on disk. Position 2 no longer exists after
    // the reload, so the instance returns to 0.
    folder.Write("languages.json",
                 R"([{"code": "en", "english": "English", "native": "English"}])");
    ASSERT_EQ(texts.Load(folder.Path()), "");
    EXPECT_EQ(texts.CurrentLanguage(), 0);
    EXPECT_EQ(texts.LanguageCount(), 1u);
}

// Each broken folder gives one line that names the file and the entry; the instance keeps the
// tables it had.
struct BrokenCase {
    // Serves as failure text and, with other characters turned into underscores, as the test's
    // name, so it must stay unique after that change.
    const char* what;
    const char* file;      // written over the good fixture ("" = none)
    const char* contents;  // nullptr = delete the file instead
    // Fragments that must all occur in the message, in no particular order; the wording around
    // them is free.
    std::vector<std::string> mustName;
};

class LocalizationLoadErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(LocalizationLoadErrors, OneMessageNamingFileAndEntry) {
    const BrokenCase& c = GetParam();
    engine::LogSink::SetEcho(false);
    TextFolder folder;
    WriteGoodTables(folder);
    engine::Localization texts;
    ASSERT_EQ(texts.Load(folder.Path()), "");
    // French is chosen because a failed load that reset the position to 0 would otherwise go
    // unnoticed.
    ASSERT_TRUE(texts.SetLanguage(1));

    // The null check must come first: Write takes std::string, which cannot be built from a null
    // pointer.
    if (c.contents == nullptr) {
        fs::remove(folder.Path() / c.file);
    } else {
        folder.Write(c.file, c.contents);
    }
    const std::string error = texts.Load(folder.Path());

    ASSERT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& part : c.mustName) {
        EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
    }
    // The earlier state must survive whole. With the empty language list, for example, the count
    // stays 3 and does not drop to 0.
    EXPECT_EQ(texts.LanguageCount(), 3u) << c.what;
    EXPECT_EQ(texts.CurrentLanguage(), 1) << c.what;
    EXPECT_EQ(texts.Text("PlayID"), "Jouer") << c.what;
    engine::LogSink::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenFolders, LocalizationLoadErrors,
    ::testing::Values(
        BrokenCase{"truncated JSON",
                   "fr.json",
                   R"({"PlayID": "Jouer", "NextID": )",
                   {"fr.json", "not valid JSON", "\"NextID\"", "line 1"}},
        BrokenCase{"bad JSON on a later line",
                   "fr.json",
                   "{\n  \"PlayID\": \"Jouer\",\n  \"NextID\" \"Suivant\"\n}",
                   {"fr.json", "\"NextID\"", "line 3"}},
        BrokenCase{"ill-formed UTF-8",
                   "fr.json",
                   "{\"PlayID\": \"Jou\xff\"}",
                   {"fr.json", "\"PlayID\"", "UTF-8"}},
        BrokenCase{"number instead of text",
                   "ja.json",
                   R"({"PlayID": "プレイ", "LevelID": 12})",
                   {"ja.json", "\"LevelID\"", "a number", "not a string"}},
        BrokenCase{"nested object instead of text",
                   "en.json",
                   R"({"PlayID": {"text": "Play"}})",
                   {"en.json", "\"PlayID\"", "an object"}},
        BrokenCase{
            "array instead of an object", "fr.json", R"(["Jouer"])", {"fr.json", "an array"}},
        BrokenCase{"duplicate id",
                   "fr.json",
                   R"({"PlayID": "Jouer", "PlayID": "Joue"})",
                   {"fr.json", "\"PlayID\"", "twice"}},
        BrokenCase{"language file missing",
                   "ja.json",
                   nullptr,
                   {"ja.json", "missing", "languages.json", "entry 2"}},
        BrokenCase{
            "language list missing", "languages.json", nullptr, {"languages.json", "missing"}},
        BrokenCase{"language entry without native name",
                   "languages.json",
                   R"([{"code": "en", "english": "English"}])",
                   {"languages.json", "entry 0", "\"native\""}},
        BrokenCase{"language code leaving the folder",
                   "languages.json",
                   R"([{"code": "../en", "english": "English", "native": "English"}])",
                   {"languages.json", "entry 0", "\"../en\""}},
        BrokenCase{"language listed twice",
                   "languages.json",
                   R"([{"code": "en", "english": "English", "native": "English"},
                       {"code": "en", "english": "English", "native": "English"}])",
                   {"languages.json", "entry 1", "\"en\"", "twice"}},
        BrokenCase{
            "empty language list", "languages.json", "[]", {"languages.json", "no language"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts only ASCII letters, digits and underscores in these names, so
        // "ill-formed UTF-8" becomes "ill_formed_UTF_8".
        std::string name;
        for (const char* p = info.param.what; *p != '\0'; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(TextsInstance, DefaultIsEmptyUntilOneIsInstalled) {
    engine::LogSink::SetEcho(false);
    // Starts from a known state, since the installed instance outlives a single test.
    engine::SetTexts(nullptr);
    EXPECT_EQ(engine::Texts().LanguageCount(), 0u);
    EXPECT_EQ(engine::Texts().Text("PlayID"), "PlayID");
    EXPECT_FALSE(engine::Texts().SetLanguage(0));

    TextFolder folder;
    WriteGoodTables(folder);
    engine::Localization installed;
    ASSERT_EQ(installed.Load(folder.Path()), "");
    engine::SetTexts(&installed);
    // Comparing addresses shows that Texts hands out the installed object itself, not a copy.
    EXPECT_EQ(&engine::Texts(), &installed);
    EXPECT_EQ(engine::Texts().Text("PlayID"), "Play");

    // The local instance must be uninstalled before it goes out of scope, or Texts would refer to
    // a destroyed object.
    engine::SetTexts(nullptr);
    EXPECT_NE(&engine::Texts(), &installed);
    EXPECT_EQ(engine::Texts().Text("PlayID"), "PlayID");
    engine::LogSink::SetEcho(true);
}

}  // namespace
