/*
 * Checks how a folder of numbered JSON files becomes the ordered list of levels, and how broken
 * content is turned down. Most tests write their files into a ContentFolder, hand its path to the
 * loader and look at the result: a list on success, or an empty result with a one-line message in
 * error. The scene registration takes the folder above levels/ and returns its message directly,
 * where an empty string means success. The content shipped with the game goes through the same two
 * functions.
 */
#include "game/flow/level_content.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/scenes/gameplay_scene.hpp"

namespace {

namespace fs = std::filesystem;

// A small level that the loader accepts: both parts are there, each with a whole number of seconds
// and a layout object, which may be empty.
const char* kGood = R"({"normal": {"time": 60, "layout": {}}, "hard": {"time": 90, "layout": {}}})";

/// A content folder of the test's own with a levels/ folder holding `files`.
class ContentFolder {
  public:
    // The process id and the test name make the path unique, so tests running side by side do not
    // share a folder. Two of these alive at once in the same test would share it, and the second
    // would wipe the files of the first.
    explicit ContentFolder(const std::map<std::string, std::string>& files) {
        m_root = fs::path(testing::TempDir()) /
                 ("plankfall-levels-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(Levels());
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // fully written before a loader reads them.
        for (const auto& [name, text] : files) std::ofstream(Levels() / name) << text;
    }
    ~ContentFolder() {
        std::error_code ec;
        // With the error code a failed cleanup is ignored; the other form could throw out of the
        // destructor.
        fs::remove_all(m_root, ec);
    }
    fs::path Root() const { return m_root; }
    fs::path Levels() const { return m_root / "levels"; }

  private:
    fs::path m_root;
};

TEST(LevelContent, TheShippedLevelsAreValidAndInOrder) {
    std::string error;
    const auto levels =
        game::LoadLevelContent(fs::path(PLANKFALL_TEST_CONTENT_DIR) / "levels", error);
    ASSERT_TRUE(levels) << error;
    ASSERT_GE(levels->size(), 12u);
    for (std::size_t i = 0; i < levels->size(); ++i) {
        char name[32];
        // File names count from 1 and the list from 0, so entry 0 must be level_01.json and entry
        // 9 level_10.json.
        std::snprintf(name, sizeof name, "level_%02zu.json", i + 1);
        EXPECT_EQ((*levels)[i].file, name);
        EXPECT_GT((*levels)[i].normal.time, 0);
        EXPECT_GT((*levels)[i].hard.time, 0);
        EXPECT_TRUE((*levels)[i].normal.layout.is_object());
    }
}

// Sorted by name, level_10.json would come right after level_1.json and take entry 1. The second
// level has times of its own, 1 and 2, so the check on entry 1 shows which file landed there. The
// names also show that numbers without a leading zero are accepted.
TEST(LevelContent, LevelsAreOrderedByNumberNotByName) {
    ContentFolder folder({{"level_1.json", kGood},
                          {"level_2.json", R"({"normal":{"time":1,"layout":{}},
                                               "hard":{"time":2,"layout":{"planks":[]}}})"},
                          {"level_10.json", kGood},
                          {"level_3.json", kGood},
                          {"level_4.json", kGood},
                          {"level_5.json", kGood},
                          {"level_6.json", kGood},
                          {"level_7.json", kGood},
                          {"level_8.json", kGood},
                          {"level_9.json", kGood}});
    std::string error;
    const auto levels = game::LoadLevelContent(folder.Levels(), error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->size(), 10u);
    EXPECT_EQ((*levels)[1].normal.time, 1);
    EXPECT_EQ((*levels)[1].hard.time, 2);
    EXPECT_TRUE((*levels)[1].hard.layout.contains("planks"));
    EXPECT_EQ((*levels)[9].file, "level_10.json");
}

TEST(LevelContent, ABadFileIsReportedWithItsNameAndEntry) {
    // The files to write and the pieces of text that must all appear in the message. The pieces
    // leave the rest of the wording open.
    struct Case {
        std::map<std::string, std::string> files;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases = {
        {{{"level_01.json", "{\"normal\": "}}, {"level_01.json: is not valid JSON"}},
        {{{"level_01.json", "[]"}}, {"level_01.json: must hold a JSON object"}},
        {{{"level_01.json", R"({"normal": {"time": 60, "layout": {}}})"}},
         {"level_01.json: hard: missing"}},
        {{{"level_01.json", R"({"normal": {"time": 60, "layout": {}}, "hrad": {}})"}},
         {"level_01.json: hrad: unknown entry"}},
        {{{"level_01.json",
           R"({"normal": {"time": 0, "layout": {}}, "hard": {"time": 9, "layout": {}}})"}},
         {"level_01.json: normal.time: must be a whole number of seconds", "got 0"}},
        {{{"level_01.json",
           R"({"normal": {"time": 60, "layout": {}}, "hard": {"time": "90", "layout": {}}})"}},
         {"hard.time", "got \"90\""}},
        {{{"level_01.json",
           R"({"normal": {"time": 60.5, "layout": {}}, "hard": {"time": 9, "layout": {}}})"}},
         {"normal.time", "got 60.5"}},
        {{{"level_01.json",
           R"({"normal": {"time": 99999, "layout": {}}, "hard": {"time": 9, "layout": {}}})"}},
         {"normal.time", "from 1 to 3600"}},
        {{{"level_01.json",
           R"({"normal": {"time": 6, "layout": []}, "hard": {"time": 9, "layout": {}}})"}},
         {"normal.layout: must be an object"}},
        {{{"level_01.json", R"({"normal": {"time": 6}, "hard": {"time": 9, "layout": {}}})"}},
         {"normal.layout: missing"}},
        {{{"level_01.json",
           R"({"normal": {"time": 6, "layout": {}, "tme": 3}, "hard": {"time": 9, "layout": {}}})"}},
         {"normal.tme: unknown entry"}},
        {{{"level_01.json", kGood}, {"level_02.json", kGood}, {"level_03.json", "{"}},
         {"level_03.json: is not valid JSON"}},
        {{{"level_01.json", kGood}, {"level_03.json", kGood}},
         {"level_03.json", "level 2 is missing"}},
        {{{"level_02.json", kGood}}, {"level_02.json", "level 1 is missing"}},
        {{{"level_01.json", kGood}, {"level_1.json", kGood}}, {"level 1 is already given by"}},
        {{{"level_01.json", kGood}, {"notes.txt", "x"}}, {"notes.txt: not a level file"}},
        {{{"level_00.json", kGood}}, {"level_00.json: not a level file"}},
        {{}, {"holds no level file"}},
    };
    for (const auto& c : cases) {
        // The folder is created and removed within each round, so files of one case cannot leak
        // into the next.
        ContentFolder folder(c.files);
        std::string error;
        const auto levels = game::LoadLevelContent(folder.Levels(), error);
        EXPECT_FALSE(levels);
        for (const auto& fragment : c.fragments) {
            EXPECT_NE(error.find(fragment), std::string::npos)
                << "want '" << fragment << "' in: " << error;
        }
        // A message has to fit on one line, even when it quotes a bad value from the file.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// One bad level is enough to refuse the whole folder: level_01.json is good here, and still no
// scene is registered.
TEST(LevelContent, BrokenContentRegistersNoGameplayScene) {
    engine::Engine eng;
    ContentFolder folder(std::map<std::string, std::string>{{"level_01.json", kGood},
                                                            {"level_02.json", R"({"normal": 5})"}});
    const std::string error = game::RegisterGameplayFromContent(eng, folder.Root());
    EXPECT_NE(error.find("level_02.json: normal: must be an object, got 5"), std::string::npos)
        << error;
    EXPECT_FALSE(eng.HasScene("Gameplay"));

    const std::string missing = game::RegisterGameplayFromContent(eng, folder.Root() / "nowhere");
    EXPECT_NE(missing.find("the level folder is missing"), std::string::npos) << missing;

    // The same engine is used after two failed attempts, which shows that they leave nothing
    // behind to block a later registration.
    EXPECT_EQ(game::RegisterGameplayFromContent(eng, PLANKFALL_TEST_CONTENT_DIR), "");
    EXPECT_TRUE(eng.HasScene("Gameplay"));
}

}  // namespace
