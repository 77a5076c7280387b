// The level solver on real scenes and real physics: what it finds is as short as any solution can
// be and wins when played again from a fresh load; a board with no way out and a spent budget
// end the search without a solution.

#include "game/scenes/level_solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/flow/level_content.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"
#include "game/scenes/puzzle_scene.hpp"

namespace {

using game::LevelType;

class LevelSolver : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::LogSink::SetEcho(false);
        ASSERT_TRUE(game::Boot(eng).ok);
    }

    /// Replaces the shipped levels with one level whose two parts are `normal` and `hard`.
    void UseLevel(const std::string& normal, const std::string& hard) {
        auto levels = std::make_shared<std::vector<game::LevelContent>>(1);
        game::LevelContent& l = levels->front();
        l.file = "fixture.json";
        l.normal = {60, nlohmann::json::parse(normal)};
        l.hard = {90, nlohmann::json::parse(hard)};
        std::string error;
        auto n = game::ParseLayout(l.normal.layout, "normal", error);
        auto h = game::ParseLayout(l.hard.layout, "hard", error);
        ASSERT_TRUE(n && h) << error;
        l.normalLayout = *n;
        l.hardLayout = *h;
        game::RegisterGameplayScene(eng, levels);
    }

    /// Plays `moves` on a fresh load of the part; true when the part is won.
    bool WinsFromAFreshLoad(int level, LevelType part, const std::vector<game::MoveData>& moves) {
        game::PartRun run(eng, level, part);
        EXPECT_EQ(game::PlayMoves(run.Driver(), moves), "");
        return run.AwaitWin();
    }

    engine::Engine eng;
};

TEST_F(LevelSolver, FindsAShortestSolutionThatWinsWhenPlayedAgain) {
    struct Case {
        int level;  // 0-based
        LevelType part;
    };
    // A one-plank board, and one where the top planks must wait: let go first, they fall onto
    // the screws of the planks below and stay there.
    const Case cases[] = {{0, LevelType::Normal}, {6, LevelType::HardChallange}};
    // Far more than either needs, so that a fault ends the search instead of running it long.
    game::SolveOptions options;
    options.moveBudget = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1) +
                     (c.part == LevelType::Normal ? " normal" : " hard"));
        const game::SolveResult r = game::SolvePart(eng, c.level, c.part, options);
        ASSERT_TRUE(r.found);
        EXPECT_GT(r.lowerBound, 0);
        EXPECT_EQ(static_cast<int>(r.moves.size()), r.lowerBound)
            << "every screw pins a plank at the start, so each moves once at best";
        EXPECT_GT(r.simulatedSeconds, 0.5);
        EXPECT_TRUE(WinsFromAFreshLoad(c.level, c.part, r.moves));
    }
}

TEST_F(LevelSolver, ABoardWithoutAWayOutOrASpentBudgetEndsWithoutASolution) {
    // Normal: two screws in the plank and no other hole, so no move can be made.
    // Hard: four planks, eight screws, plenty of room; but only three moves may be tried.
    UseLevel(R"({"holes": [[-1.5, 1], [1.5, 1]],
                 "planks": [{"from": 0, "to": 1}], "screws": [0, 1]})",
             R"({"holes": [[-3, 4], [-1, 4], [1, 4], [3, 4], [-3, 0], [-1, 0], [1, 0], [3, 0],
                           [-3, 6.5], [-1, 6.5], [1, 6.5], [3, 6.5]],
                 "planks": [{"from": 0, "to": 1}, {"from": 2, "to": 3}, {"from": 4, "to": 5},
                            {"from": 6, "to": 7}],
                 "screws": [0, 1, 2, 3, 4, 5, 6, 7]})");
    const game::SolveResult stuck = game::SolvePart(eng, 0, LevelType::Normal, {});
    EXPECT_FALSE(stuck.found);
    EXPECT_EQ(stuck.lowerBound, 2);
    EXPECT_EQ(stuck.movesSimulated, 0);

    game::SolveOptions tight;
    tight.moveBudget = 3;
    const game::SolveResult spent = game::SolvePart(eng, 0, LevelType::HardChallange, tight);
    EXPECT_FALSE(spent.found);
    EXPECT_EQ(spent.lowerBound, 8);
    EXPECT_EQ(spent.movesSimulated, 3);

    const game::SolveResult free = game::SolvePart(eng, 0, LevelType::HardChallange, {});
    ASSERT_TRUE(free.found) << "with the whole budget the same board is won";
    EXPECT_EQ(free.moves.size(), 8u);
}

TEST_F(LevelSolver, APlankHeldWhereNoScrewIsTakesMoreMovesThanItsScrews) {
    // Every plank hole pins its plank from the start, screw or not: this plank has one screw (at
    // the left end) and two empty plank holes. Only a screw pushed into an empty plank hole lets
    // it go there, so one move cannot win although one screw pins it: the search has to look
    // past its first bound.
    UseLevel(R"({"holes": [[-1.5, 1], [1.5, 1], [-2.4, 5]],
                 "planks": [{"from": 0, "to": 1}], "screws": [0, 1]})",
             R"({"holes": [[-2, 2], [0, 2], [2, 2], [-3, 5.5], [3, 5.5]],
                 "planks": [{"from": 0, "to": 2}], "screws": [0]})");
    const game::SolveResult r = game::SolvePart(eng, 0, LevelType::HardChallange, {});
    EXPECT_EQ(r.lowerBound, 1);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.moves.size(), 2u);
    EXPECT_TRUE(WinsFromAFreshLoad(0, LevelType::HardChallange, r.moves));
}

TEST_F(LevelSolver, AScrewThatMustBeParkedAndMovedAgainCountsInTheShortestLength) {
    // A standing plank on two screws with an open plank hole between them, and the one spare hole
    // right under it. Two screws pin it (the bound), yet no two moves win: a screw parked in the
    // spare hole catches the plank when it falls, and has to move on again.
    const char* board = R"({"holes": [[-3.6, 3.6], [-3.6, 1.8], [-3.6, 0], [-3.6, -1.8]],
                            "planks": [{"from": 0, "to": 2}], "screws": [0, 2]})";
    UseLevel(board, board);
    const game::SolveResult r = game::SolvePart(eng, 0, LevelType::Normal, {});
    EXPECT_EQ(r.lowerBound, 2);
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.moves.size(), 3u);
    const int spare = 3;
    EXPECT_TRUE(std::any_of(r.moves.begin(), r.moves.end(),
                            [&](const game::MoveData& m) { return m.to == spare; }) &&
                r.moves.back().from == spare)
        << "a screw is parked in the spare hole and moved on from there last";
    EXPECT_TRUE(WinsFromAFreshLoad(0, LevelType::Normal, r.moves));

    // Every two-move sequence, played on a fresh board, leaves the plank up: three is shortest.
    for (int from1 : {0, 2}) {
        for (int to1 : {1, 3}) {
            std::vector<int> screws = {from1 == 0 ? 2 : 0, to1};
            std::vector<int> empty = {from1, to1 == 1 ? 3 : 1};
            for (int from2 : screws) {
                for (int to2 : empty) {
                    SCOPED_TRACE(std::to_string(from1) + ">" + std::to_string(to1) + " " +
                                 std::to_string(from2) + ">" + std::to_string(to2));
                    game::PartRun run(eng, 0, LevelType::Normal);
                    // A move onto a hole the plank covers is refused; that is a loss too.
                    game::PlayMoves(run.Driver(), {{from1, to1}, {from2, to2}});
                    EXPECT_FALSE(run.AwaitWin(240));
                }
            }
        }
    }
}

TEST_F(LevelSolver, ATiltedBoardIsTurnedAboutItsCentreAndStillWon) {
    // The same plank on both parts; the hard part's board is turned by 20 degrees.
    const char* plank = R"({"holes": [[-1.5, 1], [1.5, 1], [-2.4, 5], [2.4, 5],
                                      {"at": [0, -3], "locked": true}],
                            "planks": [{"from": 0, "to": 1}], "screws": [0, 1]%s})";
    char normal[512], hard[512];
    std::snprintf(normal, sizeof normal, plank, "");
    std::snprintf(hard, sizeof hard, plank, R"(, "tilt": 20)");
    UseLevel(normal, hard);

    game::LoadPart(eng, 0, LevelType::HardChallange);
    for (int i = 0; i < 30; ++i) eng.Frame(1.0f / 60);
    const game::PuzzleView v = game::CurrentPuzzle();
    ASSERT_TRUE(v.Valid());
    const float a = 20.0f * 3.14159265f / 180.0f;
    const engine::Vec2 centre{0, game::kBoardCenterY};
    const engine::Vec2 designed[] = {{-1.5f, 1}, {1.5f, 1}, {-2.4f, 5}, {2.4f, 5}, {0, -3}};
    for (std::size_t i = 0; i < 5; ++i) {
        const engine::Vec2 d = designed[i] - centre;
        const engine::Vec2 want{centre.x + d.x * std::cos(a) - d.y * std::sin(a),
                                centre.y + d.x * std::sin(a) + d.y * std::cos(a)};
        const engine::Vec3 at = v.holes[i]->GetTransform().Position();
        EXPECT_NEAR(at.x, want.x, 1e-3f) << "hole " << i;
        EXPECT_NEAR(at.y, want.y, 1e-3f) << "hole " << i;
    }
    auto* setter = eng.FindObjectOfType<game::HolesReferencesSetter>();
    ASSERT_TRUE(setter && setter->extraHoleSprite);
    const engine::Vec3 cover = setter->extraHoleSprite->GetTransform().Position();
    const engine::Vec3 locked = v.holes[4]->GetTransform().Position();
    EXPECT_NEAR(cover.x, locked.x, 1e-3f) << "the locked hole's cover sits on it";
    EXPECT_NEAR(cover.y, locked.y, 1e-3f);
    ASSERT_EQ(v.planks.size(), 1u);
    EXPECT_NEAR(v.planks[0]->GetTransform().Rotation().AngleZDeg(), 20.0f, 0.5f)
        << "the plank lies along its turned holes and its two pins hold it there";

    for (auto part : {LevelType::Normal, LevelType::HardChallange}) {
        const game::SolveResult r = game::SolvePart(eng, 0, part, {});
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r.moves.size(), 2u);
    }
}

}  // namespace
