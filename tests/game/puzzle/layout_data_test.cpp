/*
 * Feeds small JSON boards to the layout parser and checks both outcomes: the message for a board
 * it refuses and the computed geometry for one it accepts. Bad boards go through a helper that
 * turns the parser's result into a string, empty on success, so tables of text and expected
 * message can drive the tests. The label given by the caller opens each message, which is why the
 * expected texts begin with a file and part. The last test reads an accepted layout directly and
 * compares its indices, angle and lengths with values worked out from the hole positions.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/puzzle/layout_data.hpp"

namespace {

using nlohmann::json;

// An accepted board gives an empty string, so a faulty board that slips through fails the
// comparison with its expected message.
std::string ErrorOf(const char* text) {
    std::string error;
    auto layout = game::ParseLayout(json::parse(text), "level_03.json normal", error);
    return layout ? "" : error;
}

TEST(LayoutData, FaultsNameTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each board has a single fault, and the index in the message is that of the entry to blame:
    // with screws [0,0] the first one is fine and screws[1] is reported, because hole 0 is taken
    // by then.
    const Case cases[] = {
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[5]})",
         "level_03.json normal screws[0]: hole 5 does not exist (there are 2)"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[{"locked":true}]})",
         "level_03.json normal screws[0]: sits on no hole (missing 'hole')"},
        {R"({"holes":[{"at":[0,0],"locked":true},{"at":[2,0],"locked":true}],"planks":[{"from":0,"to":1}],"screws":[]})",
         "level_03.json normal holes: has 2 locked holes (at most one)"},
        {R"({"holes":[[0,0],[2,0],[0,3]],"planks":[{"at":[5,5],"length":2}],"screws":[0]})",
         "level_03.json normal planks[0]: has no plank hole (no board hole lies on its centre "
         "line)"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0,1],"keys":[{"at":[1,1],"screw":1}]})",
         "level_03.json normal keys[0]: opens screw 1, which is not locked"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1,"colour":"oak"}],"screws":[0]})",
         "level_03.json normal planks[0]: unknown field 'colour'"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0,0]})",
         "level_03.json normal screws[1]: hole 0 already has a screw"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0],"moves":[]})",
         "level_03.json normal: unknown field 'moves'"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0],"tilt":45})",
         "level_03.json normal tilt: must be a number of degrees from -30 to 30"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0],"tilt":"left"})",
         "level_03.json normal tilt: must be a number of degrees from -30 to 30"},
    };
    // The whole text is compared, so rewording a parser message means changing it here too.
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// Two kinds of bad number are kept apart. 1e39 does not fit a float, while 1e30 does and must
// still fail the range check; for a plank's length the two even give different messages. The order
// 4294967297 is 2^32 + 1, which would wrap to a harmless looking 1 if it were cut to 32 bits.
TEST(LayoutData, FarOffPointsNumbersThatDoNotFitAndTooManyPlanksAreRejected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 1e39 is beyond the float range: read as a float it would be infinity.
    const Case cases[] = {
        {R"({"holes":[[1e39,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0]})",
         "level_03.json normal holes[0]: a hole must lie within 100 units of the board's centre, "
         "got [1e+39,0]"},
        {R"({"holes":[[0,0],{"at":[2,-1e39]}],"planks":[{"from":0,"to":1}],"screws":[0]})",
         "level_03.json normal holes[1]: 'at' must lie within 100 units of the board's centre, "
         "got [2,-1e+39]"},
        {R"({"holes":[[0,0],[2,1e30]],"planks":[{"from":0,"to":1}],"screws":[0]})",
         "level_03.json normal holes[1]: a hole must lie within 100 units of the board's centre, "
         "got [2,1e+30]"},
        {R"({"holes":[[0,0],{"at":[2,0],"locked":true,"coverOffset":[0,1e39]}],"planks":[{"from":0,"to":1}],"screws":[0]})",
         "level_03.json normal holes[1]: 'coverOffset' must lie within 100 units of the board's "
         "centre, got [0,1e+39]"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"at":[1e39,0],"length":2}],"screws":[0]})",
         "level_03.json normal planks[0]: 'at' must lie within 100 units of the board's centre, "
         "got [1e+39,0]"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"at":[1,0],"length":1e39}],"screws":[0]})",
         "level_03.json normal planks[0]: 'length' must be finite, got 1e+39"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"at":[1,0],"length":1e30}],"screws":[0]})",
         "level_03.json normal planks[0]: 'length' must be at most 200"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1}],"screws":[0,1],"keys":[{"at":[-1e39,0],"screw":1}]})",
         "level_03.json normal keys[0]: 'at' must lie within 100 units of the board's centre, "
         "got [-1e+39,0]"},
        {R"({"holes":[[0,0],[2,0]],"planks":[{"from":0,"to":1,"order":4294967297}],"screws":[0]})",
         "level_03.json normal planks[0]: 'order' must be a whole number of 32 bits, got "
         "4294967297"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;

    // The plank bound: as many as allowed still read, one more is refused with the reason.
    auto planks = [](std::size_t count) {
        // Holes and screws are valid here, so the number of planks alone decides the outcome.
        json layout = json::parse(R"({"holes":[[0,0],[2,0]],"screws":[0]})");
        layout["planks"] = json::array();
        for (std::size_t i = 0; i < count; ++i)
            layout["planks"].push_back({{"from", 0}, {"to", 1}});
        std::string error;
        return game::ParseLayout(layout, "level_03.json normal", error) ? "" : error;
    };
    // The planks are all identical, from hole 0 to hole 1, so this also shows that planks lying on
    // top of each other are no fault.
    EXPECT_EQ(planks(game::kMaxPlanksPerLayout), "");
    EXPECT_EQ(planks(200),
              "level_03.json normal planks: has 200 planks; a layout holds at most 40, since every "
              "plank is simulated against every other each frame");
}

// The plank runs along y = x from (0,0) to (2,2). Hole 1 at (1,1) is on that line and is taken
// although only holes 0 and 2 are named. Hole 4 at (1,1.3) is about 0.21 off it, inside the
// plank's half width of 0.25, and is still left out: the centre line counts, not the plank's area.
TEST(LayoutData, APlankFromHoleToHoleTakesEveryBoardHoleOnItsLineAsAPlankHole) {
    std::string error;
    auto L = game::ParseLayout(json::parse(R"({
        "holes": [[0,0], [1,1], [2,2], [2,0], [1,1.3]],
        "planks": [{"from": 0, "to": 2, "width": 0.5, "order": 2, "color": "#ff8000"}],
        "screws": [0, 2], "solution": [[0, 3]]})"),
                               "x", error);
    ASSERT_TRUE(L) << error;
    const auto& p = L->planks[0];
    EXPECT_EQ(p.holes, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(p.angleDeg, 45, 1e-4);
    // The end holes are sqrt(8), about 2.83, apart; the further 0.5 lets the plank reach 0.25 past
    // each of them.
    EXPECT_NEAR(p.length, std::sqrt(8.0f) + 0.5f, 1e-4);
    // Local positions are measured along the plank from its centre at (1,1), so hole 0 lies at
    // -1.414 and hole 1 at 0.
    EXPECT_NEAR(p.localHoles[0].x, -std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(p.localHoles[1].x, 0, 1e-4);
    EXPECT_NEAR(p.color.g, 128 / 255.0f, 1e-4);
    EXPECT_EQ(p.order, 2);
    // ScrewAt takes a hole index and returns a screw index: screws [0, 2] put screw 1 in hole 2,
    // and a hole without a screw gives -1.
    EXPECT_EQ(L->ScrewAt(2), 1);
    EXPECT_EQ(L->ScrewAt(1), -1);
    ASSERT_EQ(L->solution.size(), 1u);
    EXPECT_EQ(L->solution[0].to, 3);
}

}  // namespace
