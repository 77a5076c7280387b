// The one way designer files are read: every fault is one line naming the file and the entry,
// never an exception or a crash.

#include "engine/content/json_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

// Nested(2) gives "[[]]". The innermost list is empty, so the text is well-formed JSON at any
// depth and only the depth itself can be at fault.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonFile, EachFaultNamesTheFileAndTheEntry) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> fragments;
    };
    // Entries are named by keys joined with dots and by list positions counted from zero: in [[0,
    // 1], [2, -1e999]] the bad number is holes[1][1]. A fault at the top level has no entry part.
    // For very deep nesting the path is cut short with dots, so the message stays one readable
    // line.
    const std::vector<Case> cases = {
        {"a number too large for a double",
         R"({"normal": {"time": 1e400}})",
         {"f.json: entry \"normal.time\": the number 1e400 is too large"}},
        {"a too large number in a list",
         R"({"holes": [[0, 1], [2, -1e999]]})",
         {"f.json: entry \"holes[1][1]\": the number -1e999 is too large"}},
        {"a too large number at the top", "1e400", {"f.json: the number 1e400 is too large"}},
        {"brackets nested without end",
         "{\"a\": " + Nested(100000) + "}",
         {"f.json: entry \"a[0][0][0]...\": brackets nest deeper than 64 levels"}},
        {"objects nested without end",
         [] {
             std::string t;
             // Each pass opens one object as the value of "a", so the 100000 openings need as many
             // closing braces around the innermost 1. A reader that recursed once per level
             // without a bound could run out of stack on this.
             for (int i = 0; i < 100000; ++i) t += "{\"a\": ";
             return t + "1" + std::string(100000, '}');
         }(),
         {"f.json: entry \"a.a.a.a...\": brackets nest deeper than 64 levels"}},
        {"a syntax fault after an entry",
         "{\n \"a\": [1, 2],\n \"b\": {\"c\": tru}\n}",
         {"f.json: is not valid JSON in entry \"b.c\"", "line 3"}},
        {"text that is not UTF-8", "{\"a\": \"\xff\"}", {"f.json: is not valid JSON", "UTF-8"}},
        {"an empty file", "", {"f.json: is not valid JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::ParseJsonText(c.text, "f.json", error));
        for (const std::string& f : c.fragments)
            EXPECT_NE(error.find(f), std::string::npos) << "want '" << f << "' in: " << error;
    }
}

// The bound is inclusive: kMaxJsonDepth brackets are read and one more is refused.
TEST(JsonFile, NestingUpToTheBoundAndRepeatedKeysWhereAllowedAreRead) {
    std::string error;
    const auto deep = engine::ParseJsonText(Nested(engine::kMaxJsonDepth), "f.json", error);
    ASSERT_TRUE(deep) << error;
    EXPECT_FALSE(engine::ParseJsonText(Nested(engine::kMaxJsonDepth + 1), "f.json", error));

    // The key "a" repeats both at the top level and inside "b". Without the option the last
    // top-level value wins, so "a" reads 4. With it the text is refused, and the message names the
    // top-level "a" although the inner pair comes earlier in the text.
    const std::string twice = R"({"a": 1, "b": {"a": 2, "a": 3}, "a": 4})";
    const auto loose = engine::ParseJsonText(twice, "f.json", error);
    ASSERT_TRUE(loose) << error;
    EXPECT_EQ((*loose)["a"], 4);
    EXPECT_FALSE(
        engine::ParseJsonText(twice, "f.json", error, {.rejectDuplicateTopLevelKeys = true}));
    EXPECT_EQ(error, "f.json: entry \"a\" appears twice");
}

TEST(JsonFile, AFolderOrAMissingFileIsNamed) {
    prefs_test::TempFolder folder;
    // The folder carries the name of a level file, so only its type on disk can tell it from one.
    const auto dir = folder.Path() / "level_01.json";
    std::filesystem::create_directory(dir);
    std::string error;
    EXPECT_FALSE(engine::ReadJsonFile(dir, error));
    EXPECT_EQ(error, dir.string() + ": is a folder, not a file");
    EXPECT_FALSE(engine::ReadJsonFile(folder.Path() / "none.json", error));
    EXPECT_EQ(error, (folder.Path() / "none.json").string() + ": cannot be read");
    // Reading /dev/zero to its end would never return, so it has to be refused without trying
    // that. Only the refusal is checked here, not the wording.
    EXPECT_FALSE(engine::ReadJsonFile("/dev/zero", error)) << "a device never ends";
    prefs_test::WriteBytes(folder.Path() / "good.json", R"({"a": [1.5]})");
    const auto good = engine::ReadJsonFile(folder.Path() / "good.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ((*good)["a"][0], 1.5);
}

TEST(JsonFile, NumbersAreTakenOnlyWhenTheyFit) {
    using nlohmann::json;
    struct Case {
        json value;
        std::optional<std::int64_t> whole;
        std::optional<float> single;
    };
    // The largest unsigned 64-bit value does not fit a signed one, so it gives no whole number but
    // still gives a rounded float. 9223372036854775807 is the largest signed value and is taken
    // even when stored as unsigned. 2.5 has a fraction, so it is only a float. 1e39 is past the
    // largest float, about 3.4e38, and gives neither. Text and booleans are not converted, even
    // when they look like numbers.
    const std::vector<Case> cases = {
        {json(5), 5, 5.0f},
        {json(-7), -7, -7.0f},
        {json(std::numeric_limits<std::uint64_t>::max()), std::nullopt, 1.8446744e19f},
        {json(std::uint64_t{9223372036854775807u}), 9223372036854775807, 9.223372e18f},
        {json(2.5), std::nullopt, 2.5f},
        {json(1e39), std::nullopt, std::nullopt},
        {json(-1e39), std::nullopt, std::nullopt},
        {json("3"), std::nullopt, std::nullopt},
        {json(true), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::JsonWholeNumber(c.value), c.whole) << c.value;
        EXPECT_EQ(engine::JsonFloat(c.value), c.single) << c.value;
    }
}

}  // namespace
