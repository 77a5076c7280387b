/*
 * Judges the shipped translation tables and also the checker that judges them. The first test
 * loads the real content folder and expects no problem lines. The others build a complete set of
 * tables in memory, break it in one way per case, write it out as JSON files and compare the lines
 * that come back. Loading comes before checking in both paths, so a broken set must still load
 * without error for its fault to reach CheckWordTables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/text/localization.hpp"
#include "game/menu/word_ids.hpp"
#include "game/menu/word_table_check.hpp"
#include "tests/engine/text/text_folder.hpp"

namespace {

using plankfall::testing::TextFolder;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

TEST(ShippedWordTables, EveryIdInEveryLanguageAndNothingElse) {
    engine::Localization texts;
    const std::string error = texts.Load(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/text");
    ASSERT_EQ(error, "");
    const auto problems = game::CheckWordTables(texts);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// A complete set of eleven tables, each text tagged with its language, that a case then breaks.
struct Tables {
    // Runs in parallel with files: entry i here names the language of files[i]. A case that moves
    // or drops an entry has to do the same in both.
    nlohmann::json languages = nlohmann::json::array();
    std::vector<nlohmann::json> files;

    Tables() {
        for (std::string_view code : game::kLanguageCodes) {
            languages.push_back({{"code", code}, {"english", code}, {"native", code}});
            nlohmann::json file = nlohmann::json::object();
            for (const auto& entry : game::kWordIdTable) {
                file[std::string(entry.name)] = std::string(code) + " text";
            }
            files.push_back(std::move(file));
        }
    }
    // Searches the current list, so it still finds the right table after a swap. An unlisted code
    // throws, which fails the test instead of quietly adding a table.
    nlohmann::json& File(std::string_view code) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (languages[i]["code"] == code) return files[i];
        }
        throw std::logic_error("no such language in the fixture");
    }
    std::vector<std::string> Check(const TextFolder& folder) const {
        folder.Write("languages.json", languages.dump());
        for (std::size_t i = 0; i < files.size(); ++i) {
            folder.Write(languages[i]["code"].get<std::string>() + ".json", files[i].dump());
        }
        engine::Localization texts;
        // The faults are the checker's to find, so even a broken set has to load. EXPECT is used
        // because ASSERT cannot return from a function that yields a value.
        const std::string error = texts.Load(folder.Path());
        EXPECT_EQ(error, "");
        return game::CheckWordTables(texts);
    }
};

TEST(WordTableCheck, CompleteTablesPass) {
    TextFolder folder;
    const auto problems = Tables().Check(folder);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

struct FaultCase {
    const char* what;
    std::function<void(Tables&)> breakIt;
    std::vector<std::string> expected;  // the exact problem lines
};

TEST(WordTableCheck, ReportsEachFaultOnceNamingFileAndId) {
    const std::vector<FaultCase> cases = {
        {"missing id",
         [](Tables& t) { t.File("ko").erase("ClaimedId"); },
         {"ko.json: no text for \"ClaimedId\""}},
        {"unknown id",
         [](Tables& t) { t.File("vi")["PlayIDD"] = "Chơi"; },
         {"vi.json: \"PlayIDD\" is not a word id"}},
        {"id in the wrong case",
         [](Tables& t) {
             // Ids are compared with their case, so one misspelling gives two lines, the missing
             // id before the unknown one.
             t.File("nl").erase("OkId");
             t.File("nl")["OKId"] = "OK";
         },
         {"nl.json: no text for \"OkId\"", "nl.json: \"OKId\" is not a word id"}},
        {"blank text",
         [](Tables& t) { t.File("ru")["HomeId"] = "  "; },
         {"ru.json: the text of \"HomeId\" is blank"}},
        {"languages swapped",
         [](Tables& t) {
             // Each table moves with its language, so its texts stay right and just the two
             // positions, counted from 0, are wrong.
             std::swap(t.languages[2], t.languages[3]);
             std::swap(t.files[2], t.files[3]);
         },
         {"languages.json position 2 is \"ja\"; that position selects \"zh\"",
          "languages.json position 3 is \"zh\"; that position selects \"ja\""}},
        {"language left out",
         [](Tables& t) {
             // Index 10 is the last of eleven, the same language whose table pop_back drops.
             t.languages.erase(10);
             t.files.pop_back();
         },
         {"languages.json lists 10 languages; the language list has 11 positions"}},
    };
    for (const FaultCase& c : cases) {
        TextFolder folder;
        Tables tables;
        c.breakIt(tables);
        EXPECT_EQ(tables.Check(folder), c.expected) << c.what;
    }
}

}  // namespace
