// The shipped mini-game levels: one for every day a month can have, each read and checked by the
// game's own reader, and each proved winnable in its time by the fewest moves an exact search
// finds, played through the real scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/scenes/minigame_scene_content.hpp"
#include "tests/game/minigame/minigame_fixture.hpp"

namespace minigame_test {
namespace {

/// What one move takes a player: finding the screw and its hole, two taps, and the 0.25 s push.
constexpr double kPlayerSecondsPerMove = 2.0;
/// The fewest moves at that pace must fit in this share of the countdown (which shows one second
/// less at once), so that a player who hesitates still wins.
constexpr double kShareOfTime = 0.8;

const game::MiniGameContent& Shipped() {
    static const game::MiniGameContent content = [] {
        std::string error;
        auto loaded = game::LoadMiniGameContent(PLANKFALL_TEST_CONTENT_DIR, error);
        EXPECT_TRUE(loaded) << error;
        return loaded ? *loaded : game::MiniGameContent{};
    }();
    return content;
}

std::set<Color> Colours(const game::MiniLevelContent& level) {
    std::set<Color> out;
    for (const auto& s : level.screws) out.insert(s.color);
    return out;
}

TEST(MiniGameLevels, EveryDayHasALevelWinnableInItsTimeByTheFewestMoves) {
    const auto& levels = Shipped().levels;
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(game::kMiniGameDays));
    for (const game::MiniLevelContent& level : levels) {
        SCOPED_TRACE(level.file);
        const game::minigame::SortResult r = game::minigame::ShortestSort(level.Board());
        ASSERT_TRUE(r.moves) << (r.limitReached ? "search limit reached" : "cannot be sorted");
        ASSERT_FALSE(r.moves->empty()) << "starts sorted";
        const double needed = static_cast<double>(r.moves->size()) * kPlayerSecondsPerMove;
        EXPECT_LE(needed, kShareOfTime * (level.levelTime - 1))
            << r.moves->size() << " moves in " << level.levelTime << " s";
    }
}

TEST(MiniGameLevels, DifficultyRisesThroughTheMonth) {
    const auto& levels = Shipped().levels;
    ASSERT_FALSE(levels.empty());
    for (std::size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].file);
        const auto& a = levels[i - 1];
        const auto& b = levels[i];
        EXPECT_GE(Colours(b).size(), Colours(a).size());
        EXPECT_GE(b.screws.size(), a.screws.size());
        EXPECT_LE(b.holes.size() - b.screws.size(), a.holes.size() - a.screws.size())
            << "spare holes";
    }
    EXPECT_EQ(Colours(levels.back()).size(), static_cast<std::size_t>(game::minigame::kColorCount))
        << "the last day uses every colour";
    // Tighter times: the seconds per needed move shrink from the first week to the last.
    auto perMove = [](const game::MiniLevelContent& l) {
        return l.levelTime /
               static_cast<double>(game::minigame::ShortestSort(l.Board()).moves->size());
    };
    EXPECT_LT(perMove(levels.back()), perMove(levels.front()));
}

/// One test per day, so that the days are played side by side.
class ShippedLevel : public MiniGame, public testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, IsWonBySolveThroughTheSceneWithTimeLeft) {
    const auto& levels = Shipped().levels;
    const int day = GetParam();
    ASSERT_LT(day, static_cast<int>(levels.size()));
    Play(levels, day);
    ASSERT_EQ(Run("solve"), "");
    EXPECT_EQ(Handler()->gameState, game::GameState::Complete);
    EXPECT_GT(Timer()->timer, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDay, ShippedLevel, testing::Range(0, game::kMiniGameDays),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Day" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace minigame_test
