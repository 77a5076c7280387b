// The gameplay screen's stores as a player uses them in a level: the ticket stores exchange
// golden screws for tickets and the HUD shows the new balances at once; the golden-screw store
// gives golden screws for a rewarded video, and only when the video is watched to the end.

#include "engine/ui/text.hpp"
#include "game/scenes/gameplay_screen_content.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

namespace {

using game::GameManager;
using screen_test::GameplayScreen;

TEST_F(GameplayScreen, ATicketStoreInALevelExchangesAndTheHudFollows) {
    Play(2, game::LevelType::Normal);
    const auto& offers = game::GameplayScreenSettings().silverTicketStore;
    ASSERT_FALSE(offers.empty());
    GameManager::SetGoldenScrews(offers[0].goldenScrews);
    EXPECT_EQ(Click("silverTicketStoreBtn"), "");
    EXPECT_EQ(Click("silverTicketStorePanel/offer0/exchangeBtn"), "");
    EXPECT_EQ(GameManager::SilverCards(), offers[0].tickets);
    EXPECT_EQ(GameManager::GoldenScrews(), 0);
    EXPECT_EQ(Ui()->silverTicketText->text, std::to_string(offers[0].tickets));
    EXPECT_EQ(Ui()->miniStoregoldenScrewTxt->text, "0");
    // Nothing left to pay with: the second tap changes nothing.
    EXPECT_EQ(Click("silverTicketStorePanel/offer0/exchangeBtn"), "");
    EXPECT_EQ(GameManager::SilverCards(), offers[0].tickets);

    const auto& blue = game::GameplayScreenSettings().blueTicketStore;
    ASSERT_GE(blue.size(), 2u);
    GameManager::SetGoldenScrews(blue[1].goldenScrews);
    EXPECT_EQ(Click("silverTicketStoreCloseBtn"), "");
    EXPECT_EQ(Click("blueTicketStoreBtn"), "");
    EXPECT_EQ(Run("print text:UIManager/blueTicketStorePanel/offer1/price"), "");
    EXPECT_EQ(Click("blueTicketStorePanel/offer1/exchangeBtn"), "");
    EXPECT_EQ(Ui()->blueTicketText->text, std::to_string(blue[1].tickets));
}

TEST_F(GameplayScreen, TheGoldenScrewStoreGivesGoldenScrewsForAWatchedVideo) {
    AllowVideos();
    Play(2, game::LevelType::Normal);
    const int perVideo = game::GameplayScreenSettings().goldenScrewsPerVideo;
    ASSERT_GT(perVideo, 0);
    Ui()->EnableScrewStore(true);
    EXPECT_EQ(Run("print text:UIManager/goldenScrewStorePanel/amount"), "");
    EXPECT_EQ(Click("goldenScrewVideoBtn"), "");
    ASSERT_EQ(videos.shown, 1);
    EXPECT_EQ(GameManager::GoldenScrews(), 0) << "nothing before the video ends";
    videos.rewardAction();
    EXPECT_EQ(GameManager::GoldenScrews(), perVideo);
    EXPECT_EQ(Ui()->miniStoregoldenScrewTxt->text, std::to_string(perVideo));
    // No video ready: nothing is shown and nothing given.
    videos.ready = false;
    EXPECT_EQ(Click("goldenScrewVideoBtn"), "");
    EXPECT_EQ(videos.shown, 1);
    EXPECT_EQ(GameManager::GoldenScrews(), perVideo);
}

}  // namespace
