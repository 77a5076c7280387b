// Every shipped layout's stored solution, played headless in the real gameplay scene, wins its
// part within its time. The levels are checked in blocks so that ctest spreads them over cores and
// the suite's wall time does not grow with the content.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/level_check.hpp"

namespace {

constexpr int kBlock = 5;

// The first level index of each block, from the level files shipped in the source tree.
std::vector<int> BlockStarts() {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PLANKFALL_TEST_CONTENT_DIR) / "levels")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("level_") && name.ends_with(".json")) ++files;
    }
    std::vector<int> starts;
    for (int i = 0; i < files; i += kBlock) starts.push_back(i);
    return starts;
}

class ShippedLevels : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevels, EveryStoredSolutionWinsItsPartInTime) {
    engine::Engine eng;
    engine::LogSink::SetEcho(false);
    ASSERT_TRUE(game::Boot(eng).ok);
    std::string error;
    auto levels = game::LoadGameplayContent(game::GameContent::Folder(), error);
    ASSERT_TRUE(levels) << error;
    const int first = GetParam();
    ASSERT_LT(first, static_cast<int>(levels->size())) << "the level files and the loaded levels disagree";
    const int end = std::min(first + kBlock, static_cast<int>(levels->size()));
    for (int i = first; i < end; ++i) {
        for (auto part : {game::LevelType::Normal, game::LevelType::HardChallange}) {
            const game::PartResult r = game::PlayStoredPart(eng, i, part);
            EXPECT_EQ(r.problem, "") << (*levels)[static_cast<std::size_t>(i)].file
                                     << (part == game::LevelType::Normal ? " normal" : " hard");
            EXPECT_TRUE(r.won);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ShippedLevels, ::testing::ValuesIn(BlockStarts()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "from_level_" + std::to_string(info.param + 1);
                         });

}  // namespace
