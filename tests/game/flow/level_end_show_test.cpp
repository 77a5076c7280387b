// The completion panel's celebration in the whole "Gameplay" scene: a hard part won by taps,
// fast or slow, shows the stars its time earned; the sticks count up to what the master pass
// then adds to the profile; the confetti falls and ends; a tap on the panel skips to the end.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/level_end_show.hpp"
#include "game/live/master_pass.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/scenes/master_pass_builder.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"
#include "tests/game/live/master_pass_test_support.hpp"

namespace {

using game::GameManager;
using game::LevelEndShow;

TEST(LevelStars, FollowTheShareOfTheLimitLeft) {
    struct Case {
        int limit, left, stars;
    };
    const Case cases[] = {
        {100, 99, 3}, {100, 50, 3}, {100, 49, 2},  {100, 25, 2}, {100, 24, 1},
        {100, 0, 1},  {101, 50, 2}, {100, 140, 3}, {100, -3, 1}, {0, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelEndShow::StarsFor(c.limit, c.left), c.stars) << c.left << " of " << c.limit;
    }
}

class CompletionShow : public screen_test::GameplayScreen {
  protected:
    /// The master pass open from the first level, as the menu leaves it for the gameplay scene.
    void OpenPass() {
        game::BuildMasterPass(pass_test::Season({300, 300}, 0), nullptr);
        Frames(1);
        ASSERT_NE(game::MasterPass::Instance(), nullptr);
    }
    /// Plays the hard part of the third level: waits `seconds` of its clock, then moves both
    /// screws out of the plank into the free holes, and runs until the completion panel shows.
    void WinHardPart(float seconds) {
        Play(2, game::LevelType::HardChallange);
        // The hard part's warning holds the taps for a moment.
        Seconds(2);
        ASSERT_TRUE(TapsOn());
        Seconds(seconds);
        const game::PuzzleView view = game::CurrentPuzzle();
        for (auto [from, to] : {std::pair{0, 2}, std::pair{1, 3}}) {
            view.clicker->TapAt(
                view.holes[static_cast<std::size_t>(from)]->GetTransform().Position().xy());
            Frames(1);
            view.clicker->TapAt(
                view.holes[static_cast<std::size_t>(to)]->GetTransform().Position().xy());
            Frames(1);
        }
        for (int i = 0; i < 60 * 8 && !Show()->IsPlaying(); ++i) Frames(1);
        ASSERT_TRUE(Show()->IsPlaying()) << "the completion panel never came";
        ASSERT_TRUE(Ui()->completed);
    }
    LevelEndShow* Show() const { return Ui()->levelEndShow.Get(); }
    /// Stars in full colour at their own size.
    int StarsShown() const {
        int n = 0;
        for (const auto& star : Show()->stars) {
            n += star->color == engine::Color::White() &&
                 star->GetTransform().LocalScale().x == 1.0f;
        }
        return n;
    }
    /// Where each shown confetti piece is now, by name.
    std::map<std::string, engine::Vec3> PiecesShown() const {
        std::map<std::string, engine::Vec3> at;
        for (const auto& piece : Show()->Pieces()) {
            if (piece && piece->Owner()->ActiveInHierarchy()) {
                at[piece->Owner()->Name()] = piece->GetTransform().Position();
            }
        }
        return at;
    }
};

struct PaceCase {
    float seconds;  // waited on the part's clock before the first move
    int stars;
};

class CompletionStars : public CompletionShow, public testing::WithParamInterface<PaceCase> {};

TEST_P(CompletionStars, ThePartsTimeDecidesTheStarsThatLand) {
    const PaceCase c = GetParam();
    WinHardPart(c.seconds);
    const game::TimeHandler* timer = Timer();
    EXPECT_EQ(Show()->EarnedStars(), LevelEndShow::StarsFor(timer->startTime, timer->timer));
    EXPECT_EQ(Show()->EarnedStars(), c.stars) << timer->timer << " s of " << timer->startTime;
    // They land one by one: none at first, then each in turn.
    EXPECT_EQ(StarsShown(), 0);
    std::vector<int> seen;
    for (int i = 0; i < 150; ++i) {
        const int shown = StarsShown();
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        Frames(1);
    }
    std::vector<int> oneByOne;
    for (int i = 0; i <= c.stars; ++i) oneByOne.push_back(i);
    EXPECT_EQ(seen, oneByOne);
    // The stars not earned stay dim sockets.
    for (std::size_t i = static_cast<std::size_t>(c.stars); i < Show()->stars.size(); ++i) {
        EXPECT_LT(Show()->stars[i]->color.a, 0.5f) << "star " << i;
    }
}

// The hard part has 90 s and 10 more; the first tick and the warning take about 3 s.
INSTANTIATE_TEST_SUITE_P(Pace, CompletionStars,
                         testing::Values(PaceCase{0, 3}, PaceCase{52, 2}, PaceCase{80, 1}));

TEST_F(CompletionShow, TheSticksCountUpToWhatTheProfileGets) {
    OpenPass();
    const int before = GameManager::Sticks();
    // Six from the level's normal part; the hard part's one plank adds the seventh.
    GameManager::CurrentCollectedSticks = 6;
    WinHardPart(0);
    ASSERT_EQ(Ui()->collectedSticks, 7);
    ASSERT_TRUE(Show()->sticksReward->ActiveInHierarchy());
    EXPECT_FALSE(Show()->badgesReward->ActiveInHierarchy()) << "no league runs";
    std::vector<std::string> counted;
    while (Show()->IsPlaying()) {
        const std::string text = Show()->sticksText->text;
        if (counted.empty() || counted.back() != text) counted.push_back(text);
        Frames(1);
    }
    ASSERT_GE(counted.size(), 3u) << "it counts, not jumps";
    EXPECT_EQ(counted.front(), "+0");
    EXPECT_EQ(counted.back(), "+7");
    for (std::size_t i = 1; i < counted.size(); ++i) {
        EXPECT_LT(std::stoi(counted[i - 1]), std::stoi(counted[i])) << "never down";
    }
    // The pass adds them once its sticks have flown: the same seven.
    Seconds(6);
    EXPECT_EQ(GameManager::Sticks(), before + 7);
    EXPECT_EQ(Show()->sticksText->text, "+7");
}

TEST_F(CompletionShow, NoPassOpenCountsNoSticks) {
    GameManager::CurrentCollectedSticks = 6;
    WinHardPart(0);
    EXPECT_FALSE(Show()->sticksReward->ActiveInHierarchy());
}

TEST_F(CompletionShow, TheConfettiFallsAndEndsWithinAboutTwoSeconds) {
    WinHardPart(0);
    Frames(20);
    const auto first = PiecesShown();
    ASSERT_GT(first.size(), 20u);
    Frames(5);
    const auto later = PiecesShown();
    int fell = 0, compared = 0;
    for (const auto& [name, at] : first) {
        const auto now = later.find(name);
        if (now == later.end()) continue;
        ++compared;
        fell += now->second.y < at.y;
    }
    EXPECT_GT(compared, 20);
    EXPECT_EQ(fell, compared) << "every piece still shown is lower than five frames before";
    float played = 25.0f / 60;
    while (Show()->IsPlaying() && played < 4) {
        Frames(1);
        played += 1.0f / 60;
    }
    EXPECT_FALSE(Show()->IsPlaying());
    EXPECT_LT(played, 2.6f);
    EXPECT_EQ(Show()->FallingPieces(), 0);
    EXPECT_TRUE(PiecesShown().empty());
    EXPECT_EQ(StarsShown(), 3);
}

TEST_F(CompletionShow, ATapOnThePanelSkipsToTheEnd) {
    OpenPass();
    GameManager::CurrentCollectedSticks = 4;
    WinHardPart(0);
    Frames(10);
    ASSERT_FALSE(PiecesShown().empty());
    ASSERT_LT(StarsShown(), 3);
    // On the screw character's figure, in the middle of the panel (screen pixels, y down).
    ASSERT_EQ(Run("tap-screen 540 900"), "");
    Frames(1);
    EXPECT_FALSE(Show()->IsPlaying());
    EXPECT_TRUE(PiecesShown().empty());
    EXPECT_EQ(StarsShown(), 3);
    EXPECT_EQ(Show()->sticksText->text, "+5");
    EXPECT_TRUE(Ui()->completed) << "the tap went to the panel, not through it";
}

}  // namespace
