// The standings: the computer players' single-precision ladder, ranking with the first three in
// their own container, the reward marks, and the trophy flight of the level-complete screen.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "tests/game/live/league_fixture.hpp"

namespace {

using game::PlayersManager;
using league_test::League;

TEST(LeagueLadder, OneThousandBadgesOverNinetyNinePlayersInSinglePrecision) {
    std::vector<int> ladder;
    for (int k = 1; k <= 99; ++k) ladder.push_back(PlayersManager::LadderBadges(k, 1000));
    const std::vector<int> first(ladder.begin(), ladder.begin() + 10);
    EXPECT_EQ(first, (std::vector<int>{10, 20, 30, 40, 49, 60, 70, 80, 89, 99}));
    EXPECT_EQ(ladder[96], 969);
    EXPECT_EQ(ladder[97], 979);
    EXPECT_EQ(ladder[98], 989);
    int oneBelow = 0;
    for (int k = 1; k <= 99; ++k) oneBelow += ladder[k - 1] == 10 * k - 1;
    EXPECT_EQ(oneBelow, 30) << "the ladder was not computed in single precision";
    EXPECT_EQ(PlayersManager::LadderBadges(50, 0), 0);
}

struct PlaceCase {
    int badges;
    int lowest;  // the places the player may take (ties are in the sort's own order)
    int highest;
};

class LeaguePlaces : public League, public testing::WithParamInterface<PlaceCase> {};

TEST_P(LeaguePlaces, ThePlayerStandsOnTheLadderByBadges) {
    Open();
    JoinWith(GetParam().badges);
    EXPECT_GE(P().PlayerRank(), GetParam().lowest);
    EXPECT_LE(P().PlayerRank(), GetParam().highest);
    EXPECT_EQ(P().players.size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Ladder, LeaguePlaces,
                         testing::Values(PlaceCase{990, 1, 1}, PlaceCase{0, 100, 100},
                                         PlaceCase{500, 50, 51}, PlaceCase{915, 9, 9},
                                         PlaceCase{905, 10, 10}));

TEST_F(League, TheFirstThreeMoveUnderTheirContainerWithMedalsAndTheTopTenShowRewards) {
    Open();
    JoinWith(500);
    engine::Transform& top3 = P().top3ParentObj->GetTransform();
    engine::Transform& rest = P().content->GetTransform();
    ASSERT_EQ(top3.ChildCount(), 3u);
    ASSERT_EQ(rest.ChildCount(), 97u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* row = top3.GetChild(i)->Owner()->GetComponent<game::TrophyLeaguePlayer>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->playerRank, static_cast<int>(i) + 1);
        EXPECT_TRUE(row->playerRankImage->Owner()->ActiveSelf()) << "no medal at place " << i + 1;
        EXPECT_FALSE(row->playerRankText->Owner()->ActiveSelf());
        EXPECT_EQ(row->playerRankImage->sprite,
                  i == 0 ? row->rank1Sprite : i == 1 ? row->rank2Sprite : row->rank3Sprite);
        EXPECT_EQ(row->playerNameText->color, row->nameColorTop3);
    }
    int previous = 1 << 30;
    for (std::size_t i = 0; i < rest.ChildCount(); ++i) {
        auto* row = rest.GetChild(i)->Owner()->GetComponent<game::TrophyLeaguePlayer>();
        ASSERT_NE(row, nullptr);
        const int place = static_cast<int>(i) + 4;
        EXPECT_EQ(row->playerRank, place);
        EXPECT_EQ(row->playerRankText->text, std::to_string(place));
        EXPECT_LE(row->GetPlayerBadges(), previous) << "out of order at place " << place;
        previous = row->GetPlayerBadges();
        EXPECT_FALSE(row->playerRankImage->Owner()->ActiveSelf());
        EXPECT_EQ(row->playerRewardImage->Owner()->ActiveSelf(), place <= 10) << place;
        if (place <= 10) {
            EXPECT_EQ(row->playerRewardText->text, std::to_string(100 - 10 * (place - 1)));
        }
    }
    // The computer player named k-th holds k percent of the scale, whatever the order was.
    for (const auto& row : P().players) {
        if (row->isRealPlayer) continue;
        const std::string& name = row->playerNameText->text;
        const int k = std::stoi(name.substr(name.find('-') + 1));
        EXPECT_EQ(row->GetPlayerBadges(), PlayersManager::LadderBadges(k, 1000)) << name;
    }
}

TEST_F(League, AReopenedLeagueKeepsOneBatchOfComputerPlayers) {
    Open();
    JoinWith(40);
    L().CloseLeaguePanel(false);
    L().UpdateLeague(true);
    L().UpdateLeague(false);
    EXPECT_EQ(P().players.size(), 100u);
    EXPECT_EQ(P().top3ParentObj->GetTransform().ChildCount() + P().content->GetTransform().ChildCount(),
              100u);
}

TEST_F(League, TenTrophiesFlyApartThenTheSoundAndTheScrollToPlace10) {
    Open();
    // Between the 90th and the 91st computer player: nine stand above.
    JoinWith(905);
    P().tropiesCollected = 10;
    engine::LogSink::Clear();
    P().OnLevelComplete();
    ASSERT_EQ(P().PlayerRank(), 10);
    Seconds(1.0f + 1.0f / 60);
    ASSERT_TRUE(Shown(P().winPanel));
    // The first trophy is up at once, the next ones 0.02 s apart (two frames each at 60 fps).
    auto flying = [&] {
        int n = 0;
        for (const auto& t : P().trophies) n += t->Owner()->ActiveSelf();
        return n;
    };
    EXPECT_GE(flying(), 1);
    EXPECT_LT(flying(), 10);
    Seconds(0.4f);
    EXPECT_EQ(flying(), 10);
    EXPECT_EQ(engine::LogSink::CountOf("rank: 10"), 0u) << "the scroll came before the trophies";
    Seconds(1.2f);
    EXPECT_EQ(flying(), 0) << "each trophy hides when it reaches the bar";
    EXPECT_EQ(engine::LogSink::CountOf("rank: 10"), 1u);
    Seconds(1.6f);
    // In the win list the bar takes place 10's slot and shows no reward: place 10 is not paid.
    EXPECT_EQ(P().winPlayerBar->GetTransform().Parent(), &P().winContent->GetTransform());
    EXPECT_EQ(P().winPlayerBar->GetTransform().GetSiblingIndex(), 9);
    EXPECT_FALSE(P().winAIPlayers[9]->Owner()->ActiveSelf());
    EXPECT_FALSE(P().winPlayerBar->playerRewardImage->Owner()->ActiveSelf());
    EXPECT_EQ(P().winPlayerBar->playerBadgesText->text, "905");
    // ... while the standings beside place 10 do show one.
    EXPECT_TRUE(Me().playerRewardImage->Owner()->ActiveSelf());
    EXPECT_TRUE(P().winAIPlayers[8]->playerRewardImage->Owner()->ActiveSelf());
    P().DisableWinStatusPanel();
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(P().winPanel));
}

}  // namespace
