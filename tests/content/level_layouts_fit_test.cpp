// The shipped layouts as a designer must leave them: every hole and key on the board's wood
// (inside its rim, a tilted layout included), and every hard part asking more than its normal
// part: more moves, or more screws moved a second time (a hard part may be short and still need
// a plan).

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/flow/level_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"

namespace {

/// Moves of the solution that take a screw from a hole an earlier move drove it into.
int MovesAgain(const std::vector<game::MoveData>& solution) {
    std::set<int> filled;
    int again = 0;
    for (const game::MoveData& m : solution) {
        again += filled.count(m.from) ? 1 : 0;
        filled.insert(m.to);
    }
    return again;
}

TEST(ShippedLayouts, HolesAndKeysLieOnTheBoardAndHardPartsAskMore) {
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
        const auto& normal = l.normalLayout.solution;
        const auto& hard = l.hardLayout.solution;
        EXPECT_TRUE(hard.size() > normal.size() || MovesAgain(hard) > MovesAgain(normal))
            << l.file << ": the hard part is won in no more moves than the normal part ("
            << hard.size() << " against " << normal.size()
            << ") and moves no more screws a second time";
    }
}

}  // namespace
