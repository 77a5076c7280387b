// The update notice's and the level picker's designer files: the shipped ones read, and each
// fault gives one line naming the file and the entry, a store address the engine would refuse
// to open among them.

#include "game/scenes/menu_extras_content.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

// Tests the parsers of the update notice and the level picker, first on the shipped files and then
// on small documents with one entry spoilt. The shipped check ties the picker's level count to the
// level files actually on disk. The fault tables give a key, a new value and the start of the
// expected message, and each case works on its own copy of a valid document. Matching only the
// start leaves the end of a message free to change.
json Notice() {
    // A braced list whose items are all pairs beginning with a string becomes a JSON object, so
    // this builds three named entries and not nested arrays.
    return {{"currentVersion", 3},
            {"storePageAddress", "https://store.example/details?id="},
            {"packageIdentifier", "com.example.game"}};
}

TEST(MenuExtrasContent, TheShippedFilesReadAndTheLevelsAreCounted) {
    std::string error;
    const auto content = game::LoadMenuExtrasContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    std::size_t levels = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(PLANKFALL_TEST_CONTENT_DIR "/levels")) {
        // The comparison adds 1 for a .json file and 0 for anything else. The iterator doesn't
        // enter subfolders, so only files directly in levels are counted.
        levels += e.path().extension() == ".json";
    }
    EXPECT_EQ(content->levelPicker.totalLevels, static_cast<int>(levels));
    EXPECT_GE(content->updateNotice.currentVersion, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(content->updateNotice.storePageAddress.rfind("https://", 0), 0u);
}

TEST(MenuExtrasContent, AGoodNoticeKeepsItsValues) {
    std::string error;
    const auto notice = game::ParseUpdateNoticeContent(Notice(), "n.json", error);
    ASSERT_TRUE(notice) << error;
    EXPECT_EQ(notice->currentVersion, 3);
    // The address ends just where the package identifier is to follow, so joining the two must
    // give the complete store link with nothing in between.
    EXPECT_EQ(notice->storePageAddress + notice->packageIdentifier,
              "https://store.example/details?id=com.example.game");
}

TEST(MenuExtrasContent, EachNoticeFaultNamesTheFileAndTheEntry) {
    struct Case {
        const char* key;
        json value;  // null: the key is removed
        const char* start;
    };
    // The address cases share one message about the address joined with the package, whether the
    // scheme is wrong, a character precedes https, a quote or line break sits inside, or the text
    // is empty. The identifier cases put the same sort of characters, and a path, where a dotted
    // name belongs.
    const Case cases[] = {
        {"currentVersion", -1, "n.json: currentVersion: must be a whole number"},
        {"currentVersion", 1.5, "n.json: currentVersion: must be a whole number"},
        {"currentVersion", nullptr, "n.json: currentVersion: missing"},
        {"storePageAddress", 7, "n.json: storePageAddress: must be a text"},
        {"storePageAddress", "file:///etc/passwd#", "n.json: storePageAddress: with the package"},
        {"storePageAddress", "javascript:alert(1)//", "n.json: storePageAddress: with the package"},
        {"storePageAddress", "-https://store.example/?id=", "n.json: storePageAddress: with the"},
        {"storePageAddress", "https://store.example/\"?id=", "n.json: storePageAddress: with the"},
        {"storePageAddress", "https://store.example/\n?id=", "n.json: storePageAddress: with the"},
        {"storePageAddress", "", "n.json: storePageAddress: with the package"},
        {"packageIdentifier", "com.example\ngame", "n.json: packageIdentifier: must be a dotted"},
        {"packageIdentifier", "com.example.game\" & x", "n.json: packageIdentifier: must be a"},
        {"packageIdentifier", "com/../game", "n.json: packageIdentifier: must be a dotted"},
        {"packageIdentifier", "", "n.json: packageIdentifier: must be a dotted"},
        {"extra", 1, "n.json: extra: unknown entry"},
    };
    for (const Case& c : cases) {
        // Several cases share a key, so the trace adds the value. Dumping it as JSON also shows a
        // line break as an escape, and a removed key as null.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        json data = Notice();
        if (c.value.is_null()) {
            data.erase(c.key);
        } else {
            data[c.key] = c.value;
        }
        std::string error;
        EXPECT_FALSE(game::ParseUpdateNoticeContent(data, "n.json", error));
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
        // Some values contain a line break themselves; a message that quoted one raw would spill
        // onto a second line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(MenuExtrasContent, EachPickerFaultNamesTheFileAndTheEntry) {
    const json good = {{"debugEntry", false}, {"columns", 4}};
    // All the cases below reuse this string, so a parser that appended to it instead of replacing
    // it would fail the prefix check from the second case on.
    std::string error;
    const auto picker = game::ParseLevelPickerContent(good, "p.json", error);
    ASSERT_TRUE(picker) << error;
    EXPECT_FALSE(picker->debugEntry);
    EXPECT_EQ(picker->columns, 4);
    struct Case {
        const char* key;
        json value;
        const char* start;
    };
    // The columns 0 and 11 lie just outside the accepted range of 1 to 10, and the 1 for
    // debugEntry shows that a number doesn't pass for a boolean.
    const Case cases[] = {
        {"debugEntry", 1, "p.json: debugEntry: must be true or false"},
        {"columns", 0, "p.json: columns: must be a whole number from 1 to 10"},
        {"columns", 11, "p.json: columns: must be a whole number from 1 to 10"},
        {"rows", 3, "p.json: rows: unknown entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        json data = good;
        data[c.key] = c.value;
        EXPECT_FALSE(game::ParseLevelPickerContent(data, "p.json", error));
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
    }
}

}  // namespace
