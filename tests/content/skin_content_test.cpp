// The skin store's designer data: the shipped pages, and one clear message for each kind of
// fault a designer can make in the file.

#include "game/scenes/skin_content.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/sprite_library.hpp"

namespace {

// Tests the skin store's four pages, first as shipped and then through a tiny document with one
// fault at a time. The shipped pages are parsed with a real sprite library behind the art check,
// so a look without a picture stops the test at once. The fault cases swap that library for a
// simple name test, which lets them use invented names and need no files. Where the shipped art
// matters beyond existing, such as the size of backgrounds, it is fetched and compared here.
TEST(SkinContent, ShippedPagesHaveEnoughDistinctLooksWhoseArtExists) {
    std::string error;
    auto art = engine::SpriteLibrary::Load(PLANKFALL_TEST_CONTENT_DIR "/art/sprites.json", error);
    ASSERT_TRUE(art) << error;
    // The lambda refers to art instead of copying it, so art has to stay alive until parsing is
    // done.
    const auto exists = [&art](const std::string& name) { return art->Has(name); };
    const auto data = nlohmann::json::parse(
        std::ifstream(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/" + game::kSkinsFile));
    const auto skins = game::ParseSkinContent(data, "skins.json", error, exists);
    ASSERT_TRUE(skins) << error;
    struct Page {
        const char* name;
        const std::vector<game::SkinEntryContent>* entries;
        std::size_t least;
    };
    // Each Page points into skins and carries its own minimum, so a page that falls short is
    // reported by name through the trace.
    for (const Page& p : {Page{"characters", &skins->characters, 12}, Page{"boards", &skins->boards, 8},
                          Page{"nuts", &skins->nuts, 8}, Page{"backgrounds", &skins->backgrounds, 8}}) {
        SCOPED_TRACE(p.name);
        EXPECT_GE(p.entries->size(), p.least);
        std::set<std::string> looks;
        // A set drops repeats, so its size matches the page's only when no look occurs twice.
        for (const auto& e : *p.entries) looks.insert(e.look);
        EXPECT_EQ(looks.size(), p.entries->size()) << "each entry looks different";
    }
    // The level end shows one figure per character and the gameplay background is scaled by the
    // first picture's size, so every background must have it.
    const engine::SpritePtr first = art->Get(skins->backgrounds.front().look);
    // Sizes are compared exactly with the first background; a picture of the same shape at another
    // resolution would fail.
    for (const auto& e : skins->backgrounds) EXPECT_EQ(art->Get(e.look)->size, first->size) << e.look;
    for (const auto& e : skins->nuts) EXPECT_FALSE(e.thread.empty()) << e.look;

    // The pictures by skin number: one more than the entries, the first entry's look twice.
    const auto names = game::SkinNamesByNumber(skins->boards, &game::SkinEntryContent::look);
    // With 8 boards there are 9 names: numbers 0 and 1 both give boards[0], and number 8 gives
    // boards[7].
    ASSERT_EQ(names.size(), skins->boards.size() + 1);
    EXPECT_EQ(names[0], skins->boards[0].look);
    EXPECT_EQ(names[1], skins->boards[0].look);
    EXPECT_EQ(names.back(), skins->boards.back().look);
}

// Gives each page one entry with differing fields: only nuts have a thread, and the background has
// nothing but a look, which exercises the fallback for a picture left out.
nlohmann::json Good() {
    return nlohmann::json::parse(R"({
        "characters": [{"look": "a", "lockedPicture": "a_locked"}],
        "boards": [{"look": "b", "picture": "b_small"}],
        "nuts": [{"look": "n", "thread": "n_thread", "lockedPicture": "n_locked"}],
        "backgrounds": [{"look": "g"}]})");
}

TEST(SkinContent, EachFaultIsNamedWithItsEntry) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // Two cases add a field instead of replacing one. A thread is an unknown entry on a board
    // although nuts need it, and an empty picture is refused even though leaving the picture out
    // is allowed.
    const Case cases[] = {
        {"/extra", 1, "f.json: extra: unknown entry"},
        {"/boards", nlohmann::json::array(),
         "f.json: boards: must be a list of at least one entry, got []"},
        {"/nuts/0", 3, "f.json: nuts[0]: must be an object, got 3"},
        {"/characters/0/look", "missing", "f.json: characters[0].look: no art named 'missing'"},
        {"/backgrounds/0/look", 7, "f.json: backgrounds[0].look: must be an art name, got 7"},
        {"/boards/0/thread", "n_thread", "f.json: boards[0].thread: unknown entry"},
        {"/nuts/0/picture", "", "f.json: nuts[0].picture: must be an art name, got \"\""},
    };
    // Stands in for the sprite library: each name exists except the one a case uses on purpose.
    const auto art = [](const std::string& name) { return name != "missing"; };
    for (const Case& c : cases) {
        nlohmann::json data = Good();
        data[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(game::ParseSkinContent(data, "f.json", error, art)) << c.pointer;
        EXPECT_EQ(error, c.message);
    }
    // The first text is a JSON pointer to the object that loses a key. An empty pointer means the
    // whole document, so the last pair removes the backgrounds page.
    const std::pair<const char*, const char*> missing[] = {
        {"/nuts/0", "thread"}, {"/characters/0", "lockedPicture"}, {"", "backgrounds"}};
    for (const auto& [where, key] : missing) {
        nlohmann::json data = Good();
        data[nlohmann::json::json_pointer(where)].erase(key);
        std::string error;
        EXPECT_FALSE(game::ParseSkinContent(data, "f.json", error, art));
        // The path before the key differs between the pairs, so only the key and the word after it
        // are searched for.
        EXPECT_NE(error.find(std::string(key) + ": missing"), std::string::npos) << error;
    }
    std::string error;
    const auto good = game::ParseSkinContent(Good(), "f.json", error, art);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->boards[0].picture, "b_small");
    EXPECT_EQ(good->backgrounds[0].picture, "g") << "the picture is the look when left out";
    EXPECT_EQ(good->nuts[0].thread, "n_thread");
}

}  // namespace
