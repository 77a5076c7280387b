// The shipped layouts as a designer must leave them: every hole and key on the board's wood
// (inside its rim, a tilted layout included), and every hard part longer to win than its normal
// part.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flow/level_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"

namespace {

TEST(ShippedLayouts, HolesAndKeysLieOnTheBoardAndHardPartsTakeLonger) {
    // The board's wood, inside its rim, less a hole's radius (world units).
    constexpr float kHalfWidth = 4.15f, kTop = 6.05f, kBottom = -4.95f;
    std::string error;
    const auto levels = game::LoadGameplayContent(PLANKFALL_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(levels) << error;
    for (const game::LevelContent& l : *levels) {
        for (bool hard : {false, true}) {
            const game::LayoutData& d = hard ? l.hardLayout : l.normalLayout;
            const std::string part = l.file + (hard ? " hard" : " normal");
            auto inside = [&](engine::Vec2 p, const std::string& what) {
                const engine::Vec2 at = game::TurnAboutBoardCentre(p, d.tiltDeg);
                EXPECT_TRUE(std::fabs(at.x) <= kHalfWidth && at.y <= kTop && at.y >= kBottom)
                    << part << " " << what << " lies at (" << at.x << ", " << at.y
                    << "), off the board's wood";
            };
            for (std::size_t h = 0; h < d.holes.size(); ++h) {
                inside(d.holes[h].at, "hole " + std::to_string(h));
            }
            for (std::size_t k = 0; k < d.keys.size(); ++k) {
                inside(d.keys[k].at, "key " + std::to_string(k));
            }
        }
        EXPECT_GT(l.hardLayout.solution.size(), l.normalLayout.solution.size())
            << l.file << ": the hard part is won in no more moves than the normal part";
    }
}

}  // namespace
