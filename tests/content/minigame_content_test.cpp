// The mini game's level reader: a bad level stops with one message naming the file and entry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/scenes/minigame_scene_content.hpp"

namespace {

// Feeds the mini game's level parser one valid level and then copies of it with a single entry
// replaced, added or removed. The base level is unsorted but legal: a Blue screw sits in the Red
// hole, a Red screw in the Blue hole, and the Green hole is empty. Its exact numbers matter,
// because the fault cases rely on the hole positions, colours and indexes given here.
constexpr const char* kGood = R"({
  "levelTime": 40, "reward": 3,
  "holes": [{"at": [-1.6, 0], "color": "Red"}, {"at": [0, 0], "color": "Blue"},
            {"at": [1.6, 0], "color": "Green"}],
  "screws": [{"hole": 0, "color": "Blue"}, {"hole": 1, "color": "Red"}]})";

TEST(MiniGameContent, ReadsAGoodLevel) {
    std::string error;
    const auto level = game::ParseMiniLevel(nlohmann::json::parse(kGood), "day_01.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->levelTime, 40);
    ASSERT_EQ(level->holes.size(), 3u);
    EXPECT_EQ(level->holes[2].color, game::minigame::Color::Green);
    ASSERT_EQ(level->screws.size(), 2u);
    // Screws refer to holes by zero-based index, so hole 1 is the Blue one in the middle.
    EXPECT_EQ(level->screws[1].hole, 1);
    EXPECT_EQ(level->screws[1].color, game::minigame::Color::Red);
}

TEST(MiniGameContent, ABadLevelGetsOneMessageNamingItsEntry) {
    struct Case {
        const char* what;
        const char* pointer;  // JSON pointer of the entry to replace
        const char* value;    // its new value ("-" removes it)
        const char* message;
    };
    // The later cases break rules that span entries. A second Blue screw exceeds the single Blue
    // hole; a third screw in hole 2 fills all three holes; one Red screw in hole 0 leaves nothing
    // to sort. Moving hole 2 from x 1.6 to 0.5 brings it too close to hole 1 at x 0.
    const Case cases[] = {
        {"no time", "/levelTime", "-", "day_01.json: levelTime: missing"},
        {"zero time", "/levelTime", "0", "day_01.json: levelTime: must be a whole number from 1"},
        {"unknown colour", "/holes/1/color", R"("Teal")",
         "day_01.json: holes[1].color: must be a mini-game colour name, got \"Teal\""},
        {"colour by number", "/screws/0/color", "2", "day_01.json: screws[0].color: must be"},
        {"off the board", "/holes/0/at", "[9, 0]", "day_01.json: holes[0].at: lies off the board"},
        {"not a point", "/holes/0/at", R"([0, "up"])", "day_01.json: holes[0].at: must be [x, y]"},
        {"holes on top of each other", "/holes/2/at", "[0.5, 0]",
         "day_01.json: holes[2].at: overlaps holes[1]"},
        {"a hole that does not exist", "/screws/1/hole", "3",
         "day_01.json: screws[1].hole: must be a whole number from 0 to 2"},
        {"two screws in one hole", "/screws/1/hole", "0",
         "day_01.json: screws[1].hole: hole 0 already holds a screw"},
        {"more of a colour than its holes", "/screws/1/color", R"("Blue")",
         "day_01.json: screws: more Blue screws than Blue holes"},
        {"no spare hole", "/screws/2", R"({"hole": 2, "color": "Green"})",
         "day_01.json: screws: a board needs at least one empty hole"},
        {"starts sorted", "/screws", R"([{"hole": 0, "color": "Red"}])",
         "day_01.json: screws: every screw already sits in a hole of its colour"},
        {"unknown entry", "/speed", "3", "day_01.json: speed: unknown entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json data = nlohmann::json::parse(kGood);
        const nlohmann::json::json_pointer at(c.pointer);
        if (std::string(c.value) == "-") {
            // An entry is erased from its container, so the pointer is split into parent and last
            // key. For /levelTime the parent is the document itself.
            data[at.parent_pointer()].erase(at.back());
        } else {
            // Values are JSON text, so a colour needs its own quotes inside the raw string.
            // Writing to /screws/2 appends, since the base level has only screws 0 and 1.
            data[at] = nlohmann::json::parse(c.value);
        }
        std::string error;
        EXPECT_FALSE(game::ParseMiniLevel(data, "day_01.json", error));
        // Only the start is compared, so a table entry may stop before the part of the message
        // that quotes the value.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

}  // namespace
