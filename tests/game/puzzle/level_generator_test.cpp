// The layout generator: a plan names each fault in one line, a seed always gives the same boards,
// every proposal is a board the game accepts, and a proposal that misses its profile is turned
// down with the reason.

#include "game/scenes/level_generator.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/random.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"

namespace {

using nlohmann::json;

// Each plan is well-formed JSON with one fault, so the failure comes from the plan's own rules.
// The last two plans define a valid profile a, which leaves the level entry as the place of the
// fault.
TEST(LevelGeneratorPlan, EachFaultIsOneLineNamingTheEntry) {
    struct Case {
        const char* plan;
        const char* says;
    };
    const Case cases[] = {
        {R"({"levels": []})", "'profiles' must be an object"},
        {R"({"profiles": {"a": {"planks": [3, 2]}}, "levels": []})",
         "profiles.a: 'planks' has min above max"},
        {R"({"profiles": {"a": {"plonks": [3, 4]}}, "levels": []})",
         "profiles.a: unknown field 'plonks'"},
        {R"({"profiles": {"a": {"share": 1.5}}, "levels": []})",
         "profiles.a: 'share' must lie in [0, 1]"},
        {R"({"profiles": {"a": {"tilt": 45}}, "levels": []})",
         "profiles.a: 'tilt' may be at most 30"},
        {R"({"profiles": {"a": {}}, "levels": [{"from": 5, "to": 4, "normal": "a", "hard": "a"}]})",
         "levels[0]: needs 1 <= 'from' <= 'to'"},
        {R"({"profiles": {"a": {}}, "levels": [{"from": 1, "to": 4, "normal": "a", "hard": "b"}]})",
         "levels[0]: no profile 'b'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game::ParseGeneratorPlan(json::parse(c.plan), error)) << c.plan;
        // Only the part that names the entry and the fault is compared, so the message may say
        // more around it, but it has to stay on one line.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(LevelGeneratorPlan, TheShippedPlanCoversEveryGeneratedLevel) {
    std::string error;
    const auto j =
        game::GameContent::ReadJson(game::GameContent::Folder() / "level_plan.json", error);
    ASSERT_TRUE(j) << error;
    const auto plan = game::ParseGeneratorPlan(*j, error);
    ASSERT_TRUE(plan) << error;
    // Levels count from one here, and the plan takes over at 31. The neighbours 30 and 101 check
    // both edges, so a range grown by one on either side fails as well.
    for (int level = 31; level <= 100; ++level) EXPECT_TRUE(plan->ForLevel(level)) << level;
    EXPECT_FALSE(plan->ForLevel(30) || plan->ForLevel(101));
}

TEST(LevelGeneratorProposals, ASeedGivesTheSameBoardAndEveryBoardIsValid) {
    game::GeneratorProfile p;
    p.planksMin = 4;
    p.planksMax = 8;
    p.shareChance = 0.5f;
    p.slantChance = 0.5f;
    p.openPlankHolesMax = 2;
    p.openEndsMax = 2;
    p.looseScrewsMax = 2;
    p.keys = 1;
    p.lockedHole = true;
    p.tiltMax = 10;
    // Copied after all the other fields are set, so the two profiles differ in open ends alone and
    // the stricter check on plank ends can be made for this one.
    game::GeneratorProfile closed = p;
    closed.openEndsMax = 0;
    std::set<std::string> looks;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        for (const game::GeneratorProfile* profile : {&p, &closed}) {
            engine::Random::Reseed(seed);
            const json a = game::ProposeLayout(*profile);
            // The layout draws from the shared random generator, and the first proposal has moved
            // it on. Without this second reseed the comparison would set two different stretches
            // of the sequence side by side.
            engine::Random::Reseed(seed);
            ASSERT_EQ(a, game::ProposeLayout(*profile)) << "seed " << seed;
            std::string error;
            const auto layout = game::ParseLayout(a, "seed " + std::to_string(seed), error);
            ASSERT_TRUE(layout) << error << "\n" << a.dump();
            EXPECT_GE(layout->planks.size(), 1u);
            if (profile == &closed) {
                // Without open ends every plank end holds a screw, so none hangs loose.
                for (const auto& plank : layout->planks) {
                    EXPECT_GE(layout->ScrewAt(plank.holes.front()), 0) << a.dump();
                    EXPECT_GE(layout->ScrewAt(plank.holes.back()), 0) << a.dump();
                }
                // Only the closed profile adds its signatures, so the set can hold 200 at most,
                // one per seed. More than 190 different ones are asked for, which allows up to 9
                // repeats.
                looks.insert(game::LayoutSignature(a));
            }
        }
    }
    EXPECT_GT(looks.size(), 190u) << "seeds give different boards";
}

TEST(LevelGeneratorProposals, OnlyPlanksThatLieOverOneAnotherCountAsCrossing) {
    // Holes: a 3 x 3 grid, numbered row by row from the top left; the last one is locked.
    const json holes = json::parse(R"([[-1, 1], [0, 1], [1, 1], [-1, 0], [0, 0], [1, 0],
                                        [-1, -1], [0, -1], {"at": [1, -1], "locked": true}])");
    struct Case {
        const char* planks;
        int crossings;
    };
    // Crossings are counted by pairs of planks, not by places: the second board has three planks
    // through the middle hole at (0, 0), which gives three pairs and so 3. Touching at an end adds
    // nothing, even when the end lies on the other plank's line, as hole 4 lies between 3 and 5.
    const Case cases[] = {
        {R"([{"from": 0, "to": 8}, {"from": 2, "to": 6}])", 1},  // an X through the middle
        {R"([{"from": 0, "to": 8}, {"from": 2, "to": 6}, {"from": 1, "to": 7}])", 3},
        {R"([{"from": 0, "to": 2}, {"from": 6, "to": 8}])", 0},  // side by side
        {R"([{"from": 0, "to": 2}, {"from": 2, "to": 8}])", 0},  // sharing an end
        {R"([{"from": 3, "to": 5}, {"from": 4, "to": 7}])", 0},  // one ends on the other's line
    };
    for (const Case& c : cases) {
        const json layout = {{"holes", holes}, {"planks", json::parse(c.planks)}};
        EXPECT_EQ(game::PlankCrossings(layout), c.crossings) << c.planks;
    }
}

TEST(LevelGeneratorMeasure, APartIsKeptOnlyWhenItMeetsItsProfileAndPassesTheCheck) {
    engine::LogSink::SetEcho(false);
    engine::Engine eng;
    ASSERT_TRUE(game::Boot(eng).ok);
    // One plank on two screws with two spare holes: two moves, no more.
    const json layout = json::parse(R"({"holes": [[-1.2, 1.8], [1.2, 1.8], [-2.4, 5.4], [2.4, 5.4]],
                                        "planks": [{"from": 0, "to": 1}], "screws": [0, 1]})");
    // The board's shortest solution has 2 moves, so a minimum of 2 also shows that the lower edge
    // belongs to the range. The profiles further down are copies of this one with a single demand
    // raised, which ties each reason to that demand.
    game::GeneratorProfile easy;
    easy.shortestMin = 2;
    const game::PartMeasure kept = game::MeasurePart(eng, layout, 3, game::LevelType::Normal, easy);
    EXPECT_EQ(kept.rejected, "");
    EXPECT_EQ(kept.lowerBound, 2);
    EXPECT_EQ(kept.shortest, 2);
    EXPECT_EQ(kept.deadEndFirstMoves, 0);
    // The limit is a multiple of 5 and at least one and a half times the simulated time: 10
    // simulated seconds would need 15 or more.
    EXPECT_EQ(kept.timeLimit, game::TimeLimitFor(2, kept.simulatedSeconds));
    EXPECT_EQ(kept.timeLimit % 5, 0);
    EXPECT_GE(kept.timeLimit, 3 * kept.simulatedSeconds / 2);

    game::GeneratorProfile thoughtful = easy;
    // The extra moves are the shortest length less the lower bound, here 2 - 2 = 0, which is below
    // the 1 asked for.
    thoughtful.extraMovesMin = 1;
    EXPECT_EQ(
        game::MeasurePart(eng, layout, 3, game::LevelType::HardChallange, thoughtful).rejected,
        "needs no moves above its lower bound");
    game::GeneratorProfile crossed = easy;
    crossed.overlapsMin = 1;
    EXPECT_EQ(game::MeasurePart(eng, layout, 3, game::LevelType::Normal, crossed).rejected,
              "only 0 plank crossings");
    game::GeneratorProfile longer = easy;
    longer.shortestMin = 5;
    EXPECT_EQ(game::MeasurePart(eng, layout, 3, game::LevelType::Normal, longer).rejected,
              "shortest 2 outside 5-30");
    // No hole to move to: no solution, so nothing would be written.
    const json stuck = json::parse(R"({"holes": [[-1.2, 1.8], [1.2, 1.8]],
                                       "planks": [{"from": 0, "to": 1}], "screws": [0, 1]})");
    const game::PartMeasure none = game::MeasurePart(eng, stuck, 3, game::LevelType::Normal, easy);
    EXPECT_FALSE(none.solved);
    EXPECT_NE(none.rejected.find("no solution"), std::string::npos) << none.rejected;
}

}  // namespace
