/*
 * Parses sprite manifests from JSON text and from disk, and checks the sprites, warnings and error
 * messages that come out. Parse and Load return null on failure and describe the problem in the
 * error string, which the tests print when a manifest that should load does not. Lookups go
 * through Get by entry name. Sizes are converted from art pixels to world units, and pivots from
 * top-based to bottom-based.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/sprite_library.hpp"

namespace {

using engine::SpriteLibrary;

// Two of the five top-level members hold plain text and are skipped, which leaves three sprites.
constexpr const char* kManifest = R"({
  "_comment": "sizes in reference pixels",
  "legend": "plain text at the top level is a comment too",
  "screw": {"file": "screw.svg", "size": [96, 128], "pivot": [0.5, 0.25], "note": "head up"},
  "panel": {"file": "panel.svg", "size": [400, 300], "pivot": [0, 0], "slice": [40, 30, 40, 30]},
  "dot": {"file": "dot.svg", "size": [10, 10]}
})";

TEST(SpriteLibrary, ReadsEntriesInWorldUnitsWithThePivotFromTheBottom) {
    std::string error;
    // The last argument is the number of art pixels per world unit: 96 / 64 = 1.5 and 128 / 64 =
    // 2.
    auto lib = SpriteLibrary::Parse(kManifest, "sprites.json", error, 64);
    ASSERT_TRUE(lib) << error;
    EXPECT_EQ(lib->Count(), 3u);
    auto screw = lib->Get("screw");
    ASSERT_TRUE(screw);
    EXPECT_EQ(screw->file, "screw.svg");
    EXPECT_EQ(screw->artSize, (engine::Vec2{96, 128}));
    EXPECT_EQ(screw->size, (engine::Vec2{1.5f, 2}));
    // The manifest measures the pivot from the top and the sprite from the bottom, so y becomes 1
    // - 0.25 = 0.75; x is unchanged.
    EXPECT_EQ(screw->pivot, (engine::Vec2{0.5f, 0.75f})) << "a quarter from the top";
    EXPECT_FALSE(screw->IsSliced());
    auto panel = lib->Get("panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsSliced());
    EXPECT_EQ(panel->sliceTop, 30);
    EXPECT_EQ(panel->pivot, (engine::Vec2{0, 1})) << "top-left in the art is y = 1 in the world";
    EXPECT_EQ(lib->Get("dot")->pivot, (engine::Vec2{0.5f, 0.5f})) << "no pivot: the centre";
}

TEST(SpriteLibrary, MissingNameWarnsOnceAndGivesNull) {
    std::string error;
    auto lib = SpriteLibrary::Parse(kManifest, "sprites.json", error);
    ASSERT_TRUE(lib);
    engine::LogSink::Clear();
    engine::LogSink::SetEcho(false);
    EXPECT_EQ(lib->Get("ghost"), nullptr);
    // The repeat lookup must return null again but add no second warning.
    EXPECT_EQ(lib->Get("ghost"), nullptr);
    engine::LogSink::SetEcho(true);
    EXPECT_EQ(engine::LogSink::CountContaining("'ghost'", engine::LogLevel::Warning), 1u);
    EXPECT_FALSE(lib->Has("ghost"));
}

TEST(SpriteLibrary, BadEntryNamesTheFileTheEntryAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each case breaks one rule. In the last slice case the borders of 3 + 3 = 6 do not fit into a
    // width of 4, although each would fit alone.
    const Case cases[] = {
        {R"({"a": {"size": [1, 1]}})", "art.json: a.file: must be the art file's name"},
        {R"({"a": {"file": "a.svg", "size": [0, 4]}})",
         "art.json: a.size: must be [width, height]"},
        {R"({"a": {"file": "a.svg", "size": [4]}})", "art.json: a.size: must be [width, height]"},
        {R"({"a": {"file": "a.svg", "size": [4, 4], "pivot": "middle"}})", "art.json: a.pivot:"},
        {R"({"a": {"file": "a.svg", "size": [4, 4], "slice": [1, -1, 0, 0]}})",
         "art.json: a.slice:"},
        {R"({"a": {"file": "a.svg", "size": [4, 4], "slice": [3, 0, 3, 0]}})",
         "art.json: a.slice: borders are larger than the art"},
        {R"({"a": 5})", "art.json: a: must be an object"},
        {R"([1, 2])", "art.json: must be an object of sprite names"},
        {R"({"a": )", "art.json: is not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SpriteLibrary::Parse(c.json, "art.json", error), nullptr) << c.json;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message must open with the file, entry and field, and may go on with more
        // detail.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(SpriteLibrary, LoadsTheShippedArtManifest) {
    std::string error;
    auto lib =
        SpriteLibrary::Load(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/art/sprites.json", error);
    ASSERT_TRUE(lib) << error;
    // A loose lower bound, so sprites can be added to the art without touching this test.
    EXPECT_GT(lib->Count(), 10u);
    for (const std::string& name : lib->Names()) {
        auto s = lib->Get(name);
        ASSERT_TRUE(s);
        EXPECT_GT(s->size.x, 0) << name;
        EXPECT_FALSE(s->file.empty()) << name;
    }
    EXPECT_FALSE(lib->Folder().empty());

    EXPECT_EQ(SpriteLibrary::Load("/nonexistent/sprites.json", error), nullptr);
    // The whole string is compared, so nothing else may be left in the reused error variable.
    EXPECT_EQ(error, "/nonexistent/sprites.json: cannot be read");
}

}  // namespace
