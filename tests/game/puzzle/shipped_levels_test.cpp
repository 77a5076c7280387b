// Every shipped layout's stored solution, played headless in the real gameplay scene, wins its
// part within its time.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"

namespace {

TEST(ShippedLevels, EveryStoredSolutionWinsItsPartInTime) {
    engine::LogSink::SetEcho(false);
    engine::Engine eng;
    ASSERT_TRUE(game::Boot(eng).ok);
    std::string error;
    auto levels = game::LoadGameplayContent(game::GameContent::Folder(), error);
    ASSERT_TRUE(levels) << error;
    ASSERT_GE(levels->size(), 12u);
    for (int i = 0; i < static_cast<int>(levels->size()); ++i) {
        for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
            const game::PartResult r = game::PlayStoredPart(eng, i, part);
            EXPECT_EQ(r.problem, "") << (*levels)[static_cast<std::size_t>(i)].file
                                     << (part == game::LevelType::Normal ? " normal" : " hard");
            EXPECT_TRUE(r.won);
        }
    }
    engine::LogSink::SetEcho(true);
}

}  // namespace
