// The gameplay screen in the whole "Gameplay" scene: the HUD at level start, the early-level
// limits, the hard part's start, paying for power-ups with tickets or videos, the in-level
// stores, pause, and the scene changes behind the loading panel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/level_references_setter.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

namespace {

using game::GameManager;
using game::LevelType;
using game::ShortPanelState;
using screen_test::GameplayScreen;
using screen_test::kHardSeconds;
using screen_test::kNormalSeconds;

// The level manager adds 10 seconds to every part, and the first tick comes at the start.
constexpr int kNormalAfterStart = kNormalSeconds + 10 - 1;

std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text : "<none>";
}

// A dot counts as lit when the first child of its parent object is switched on, so that child must
// stay first in the hierarchy. ActiveSelf looks at the child's own flag only: a dot under a hidden
// parent can still read as lit. A dot without a parent object reads as unlit.
bool DotLit(const game::LevelDot& dot) {
    return dot.dotParent && dot.dotParent->GetTransform().GetChild(0)->Owner()->ActiveSelf();
}

// The balances are set before Play, so the texts checked here must have been filled while the
// scene was loading. The level index counts from zero and the label from one: index 2 shows as
// "Level 3".
TEST_F(GameplayScreen, TheLoadedLevelFillsTheHudAndStartsTheNormalPart) {
    GameManager::SetSilverCards(4);
    GameManager::SetBlueCards(7);
    Play(2, LevelType::Normal);
    game::UIManager* ui = Ui();
    EXPECT_EQ(TextOf(ui->levelNoText), "Level 3");
    // All three dots exist on the screen, but the fixture's levels have two parts, normal and
    // hard, so the third dot's parent is hidden.
    ASSERT_EQ(ui->levelDots.size(), 3u);
    EXPECT_TRUE(DotLit(ui->levelDots[0]));
    EXPECT_FALSE(DotLit(ui->levelDots[1]));
    EXPECT_FALSE(ui->levelDots[2].dotParent->ActiveSelf());
    EXPECT_EQ(TextOf(ui->silverTicketText), "4");
    EXPECT_EQ(TextOf(ui->blueTicketText), "7");
    EXPECT_EQ(TextOf(ui->miniStoreSilverTicketTxt), "4");
    EXPECT_EQ(TextOf(ui->availableSilverTicketTxtHardPanel), "4");
    EXPECT_EQ(Timer()->timer, kNormalAfterStart);
    // The 69 seconds left, 60 + 10 - 1, read as one minute and nine seconds.
    EXPECT_EQ(eng.Find("TimerText")->GetComponent<engine::Text>()->text, "01:09");
    EXPECT_TRUE(Ticking());
    EXPECT_TRUE(TapsOn());
    EXPECT_TRUE(Shown(ui->gamplayPanel));
    for (auto* panel : {&ui->pausePanel, &ui->BoosterPanel, &ui->hardLevelPanel,
                        &ui->indicationPanel, &ui->miniStoreParent, &ui->loadingPanel}) {
        EXPECT_FALSE(Shown(*panel)) << (*panel)->Name();
    }
    EXPECT_EQ(game::ReferenceManager::Instance()->UiManager(), ui);
}

TEST_F(GameplayScreen, TheHardPartLightsBothDots) {
    Play(1, LevelType::HardChallange);
    EXPECT_TRUE(DotLit(Ui()->levelDots[0]));
    EXPECT_TRUE(DotLit(Ui()->levelDots[1]));
    EXPECT_EQ(TextOf(Ui()->levelNoText), "Level 2");
}

// One start sends two events in a fixed order: the general one first, then the one that carries
// the level number counted from one, so index 3 gives the suffix 4. The wrapper has to be ready
// before Play, which is why a second is run first.
TEST_F(GameplayScreen, TheLevelStartIsReportedTwiceWithTheLevelNumber) {
    // The analytics wrapper survives scene loads and is up before the level starts.
    engine::CreateObject("FirebaseAnalytics")->AddComponent<game::FirebaseAnalytics>();
    Seconds(1);
    ASSERT_TRUE(game::FirebaseAnalytics::isReady());
    Play(3, LevelType::Normal);
    Seconds(1);
    EXPECT_EQ(services.analytics.CountOf("gameplay_started"), 1u);
    EXPECT_EQ(services.analytics.CountOf("gameplay_lvl_started_4"), 1u);
    const auto& events = services.analytics.Events();
    ASSERT_GE(events.size(), 2u);
    // Reading from the end of the list ignores whatever was logged before the level started and
    // still fixes the order of the last two events.
    EXPECT_EQ(events[events.size() - 2].name, "gameplay_started");
    ASSERT_EQ(events.back().parameters.size(), 1u);
    EXPECT_EQ(events.back().parameters[0].name, "gameplay_lvl_started_4");
}

// One row of the limits table: the zero-based level index and the part, whether the four buttons
// are visible at all, and then whether each can be pressed. With shown false the last four flags
// are not checked.
struct ButtonCase {
    int level;
    LevelType type;
    bool shown;
    bool hammer, removeScrew, undo, restart;
};

// The rows run one after another in the same engine, and each Play loads the scene anew, so the
// screen has to be looked up again for every row.
TEST_F(GameplayScreen, EarlyLevelsLimitThePowerUpButtons) {
    const ButtonCase cases[] = {
        {0, LevelType::Normal, false, false, false, false, false},
        {0, LevelType::HardChallange, false, true, true, true, true},
        {1, LevelType::Normal, true, false, true, false, false},
        {1, LevelType::HardChallange, true, true, true, false, true},
        {2, LevelType::Normal, true, true, true, true, false},
        {5, LevelType::HardChallange, true, true, true, true, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level) +
                     (c.type == LevelType::Normal ? " normal" : " hard"));
        Play(c.level, c.type);
        game::UIManager* ui = Ui();
        for (auto* b :
             {&ui->hammerPwrbtn, &ui->removeScrewPwrbtn, &ui->undoPwrbtn, &ui->restartPwrbtn}) {
            EXPECT_EQ(Visible(*b), c.shown) << (*b)->Name();
        }
        // Hidden buttons have no usable state worth checking, so the flags of the two rows for
        // index 0 go unread, the true ones of its hard part included.
        if (!c.shown) continue;
        EXPECT_EQ(Usable(ui->hammerPwrbtn), c.hammer);
        EXPECT_EQ(Usable(ui->removeScrewPwrbtn), c.removeScrew);
        EXPECT_EQ(Usable(ui->undoPwrbtn), c.undo);
        EXPECT_EQ(Usable(ui->restartPwrbtn), c.restart);

        // A power-up that ends gives back only what the level allows.
        ui->ManangePowerUpsWhileAnyOneInAction(false);
        // While a power-up is in action these three are off even where the row allows them. The
        // restart button is not part of this check.
        EXPECT_FALSE(Usable(ui->hammerPwrbtn) || Usable(ui->removeScrewPwrbtn) ||
                     Usable(ui->undoPwrbtn));
        // Ending the action must not simply switch everything on: on index 1, normal part, only
        // the screw removal comes back.
        ui->ManangePowerUpsWhileAnyOneInAction(true);
        EXPECT_EQ(Usable(ui->hammerPwrbtn), c.hammer);
        EXPECT_EQ(Usable(ui->removeScrewPwrbtn), c.removeScrew);
        EXPECT_EQ(Usable(ui->undoPwrbtn), c.undo);
        EXPECT_EQ(Usable(ui->restartPwrbtn), c.restart);
    }
}

// Index 4 gets the short warning that closes by itself, while index 5 in the next test gets a
// panel that waits for the player. Taps and countdown both stay off until the warning has gone.
TEST_F(GameplayScreen, AnEarlyHardPartStartsAfterTheWarningHasShownForOneAndAHalfRealSeconds) {
    Play(4, LevelType::HardChallange);
    game::UIManager* ui = Ui();
    EXPECT_TRUE(Shown(ui->indicationPanel));
    EXPECT_FALSE(Shown(ui->hardLevelPanel));
    EXPECT_FALSE(TapsOn());
    EXPECT_FALSE(Ticking());
    // Game time frozen: the warning runs on real time all the same.
    engine::Time::SetTimeScale(0);
    // The two waits bracket the limit: 1.4 s, with at most the three frames of Play before it, is
    // still under 1.5 s, and another 0.15 s passes it.
    Seconds(1.4f);
    EXPECT_TRUE(Shown(ui->indicationPanel));
    EXPECT_FALSE(Ticking());
    Seconds(0.15f);
    EXPECT_FALSE(Shown(ui->indicationPanel));
    EXPECT_TRUE(TapsOn());
    EXPECT_TRUE(Ticking());
    // The time scale is still 0, so only the tick made at the start has been taken: 90 + 10 - 1 =
    // 99.
    EXPECT_EQ(Timer()->timer, kHardSeconds + 10 - 1);
}

TEST_F(GameplayScreen, ALaterHardPartWaitsForItsPanel) {
    Play(5, LevelType::HardChallange);
    game::UIManager* ui = Ui();
    EXPECT_TRUE(Shown(ui->hardLevelPanel));
    EXPECT_FALSE(Shown(ui->indicationPanel));
    // Five seconds is well past the 1.5 s of the short warning, so a panel that closed by itself
    // would be noticed here.
    Seconds(5);
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(TapsOn());
    // Not even the start tick has been taken: the timer holds the full 90 + 10 = 100 seconds until
    // the panel is closed.
    EXPECT_EQ(Timer()->timer, kHardSeconds + 10);
    // The HUD under the panel cannot be reached.
    EXPECT_NE(Click("PauseBtn").find("covered"), std::string::npos);
    EXPECT_EQ(Click("continueBtnHlw"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->hardLevelPanel));
    EXPECT_TRUE(Ticking());
    EXPECT_TRUE(TapsOn());
}

TEST_F(GameplayScreen, TheExtraTimeChoiceCostsASilverTicketAndStartsThePartWithMoreTime) {
    GameManager::SetSilverCards(1);
    Play(5, LevelType::HardChallange);
    EXPECT_EQ(Click("useTicketTimeBtnHlw"), "");
    EXPECT_EQ(GameManager::SilverCards(), 0);
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(Ui()->hardLevelPanel));
    EXPECT_TRUE(Ticking());
    // The choice adds 30 seconds to the hard part's time before the start tick: 90 + 10 + 30 - 1 =
    // 129.
    EXPECT_EQ(Timer()->timer, kHardSeconds + 10 + 30 - 1);
    EXPECT_EQ(TextOf(Ui()->silverTicketText), "0");
}

// The same store has two ways back. Opened from the hard panel, its close button returns there;
// opened from the HUD, it must return to the running level. The test goes through both in this
// order to show that the first way back is forgotten once the part has started.
TEST_F(GameplayScreen, AStoreOpenedFromTheHardPanelIsTheHudsStoreAgainOnceThePartRuns) {
    Play(5, LevelType::HardChallange);
    game::UIManager* ui = Ui();
    EXPECT_EQ(Click("useTicketElePwrBtnHlw"), "") << "no ticket: the store opens";
    EXPECT_TRUE(Shown(ui->silverTicketStorePanel));
    EXPECT_EQ(Click("silverTicketStoreCloseBtn"), "");
    EXPECT_TRUE(Shown(ui->hardLevelPanel));
    EXPECT_EQ(Click("continueBtnHlw"), "");
    // No wait is needed here: the countdown starts with the click, while the panel is still
    // playing its closing pop.
    EXPECT_TRUE(Ticking());

    EXPECT_EQ(Click("silverTicketStoreBtn"), "");
    EXPECT_TRUE(Shown(ui->silverTicketStorePanel));
    EXPECT_FALSE(Ticking()) << "a store pauses the countdown";
    EXPECT_FALSE(TapsOn()) << "and covers the board";
    EXPECT_EQ(Click("silverTicketStoreCloseBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->miniStoreParent));
    EXPECT_FALSE(Shown(ui->hardLevelPanel)) << "the hard panel stays closed";
    EXPECT_TRUE(Ticking());
    EXPECT_TRUE(TapsOn());
}

// One power-up button and what its panel should show. The flag silver picks the ticket that pays,
// silver or blue, and with it both button pictures and the balance on display; info and icon are
// the expected text and sprite name.
struct PanelCase {
    const char* button;
    ShortPanelState state;
    bool silver;
    const char* info;
    const char* icon;
};

TEST_F(GameplayScreen, EachPowerUpButtonOpensThePanelWithItsTicketTextAndIcon) {
    const PanelCase cases[] = {
        {"hammerPwrbtn", ShortPanelState::HammerClicked, true, "Strike the board with a hammer!",
         "icon_hammer"},
        {"removeScrewPwrbtn", ShortPanelState::ScrewRemoveClicked, false, "Remove a screw",
         "icon_screw_remove"},
        {"undoPwrbtn", ShortPanelState::UndoClicked, true, "Undo your last move", "icon_undo"},
        {"restartPwrbtn", ShortPanelState::RestartClicked, true, "Restart the level and try again!",
         "icon_restart"},
    };
    GameManager::SetSilverCards(2);
    GameManager::SetBlueCards(5);
    // A running hard part, where all four can be used.
    Play(5, LevelType::HardChallange);
    // The hard part of index 5 waits behind its panel, which covers the HUD, so the power-up
    // buttons can be clicked only after this.
    ASSERT_EQ(Click("continueBtnHlw"), "");
    game::UIManager* ui = Ui();
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(Click(c.button), "");
        EXPECT_EQ(ui->currentShortPanelState, c.state);
        EXPECT_TRUE(Shown(ui->BoosterPanel));
        EXPECT_FALSE(Ticking());
        EXPECT_FALSE(TapsOn());
        EXPECT_EQ(TextOf(ui->boosterPanelInfoText), c.info);
        EXPECT_EQ(ui->boosterTypeImage->sprite->name, c.icon);
        // The ticket picture sits on the button's first child, not on the button itself, so a new
        // child placed before it would break this lookup.
        auto picture = [](const engine::Ref<engine::Button>& b) {
            return b->GetTransform().GetChild(0)->Owner()->GetComponent<engine::Image>()->sprite;
        };
        EXPECT_EQ(picture(ui->boosterPanelUseTicketBtn)->name,
                  c.silver ? "ticket_silver" : "ticket_blue");
        EXPECT_EQ(picture(ui->boosterPanelStorebtn)->name,
                  c.silver ? "ticket_silver_double" : "ticket_blue_double");
        // Only the balance of the ticket that pays is shown. The amounts differ, 2 silver and 5
        // blue, so a mix-up of the two texts cannot pass.
        EXPECT_EQ(Shown(ui->availableSilverTicketTxt->Owner()), c.silver);
        EXPECT_EQ(Shown(ui->availableBlueTicketTxt->Owner()), !c.silver);
        EXPECT_EQ(TextOf(c.silver ? ui->availableSilverTicketTxt : ui->availableBlueTicketTxt),
                  c.silver ? "2" : "5");
        // The panel has to be closed before the next row, whose button belongs to the HUD behind
        // it.
        ASSERT_EQ(Click("boosterPanelCloseBtn"), "");
        Seconds(0.2f);  // the closing pop
        EXPECT_FALSE(Shown(ui->BoosterPanel));
        EXPECT_FALSE(Shown(ui->availableSilverTicketTxt->Owner()));
        EXPECT_TRUE(Ticking());
        EXPECT_TRUE(TapsOn());
    }
    EXPECT_EQ(GameManager::SilverCards(), 2) << "looking costs nothing";
    EXPECT_EQ(GameManager::BlueCards(), 5);
}

TEST_F(GameplayScreen, PayingWithTheLastSilverTicketGrantsTheHammer) {
    GameManager::SetSilverCards(1);
    Play(3, LevelType::Normal);
    game::UIManager* ui = Ui();
    int hammers = 0;
    // The counter shows that the event is raised exactly once per grant, which the stored hammer
    // number alone would not prove.
    ui->OnHammerPowerUp.AddListener([&] { ++hammers; });
    ASSERT_EQ(Click("hammerPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(hammers, 1);
    EXPECT_EQ(GameManager::SilverCards(), 0);
    EXPECT_EQ(GameManager::HammerPowerUp(), 1);
    // Payment and grant must both be written out by the time the click is over, so that quitting
    // right after it cannot lose one of them.
    EXPECT_FALSE(engine::Prefs().HasPendingChanges()) << "the ticket and the hammer not saved";
    EXPECT_EQ(TextOf(ui->silverTicketText), "0");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->BoosterPanel));
    EXPECT_TRUE(Ticking());
    EXPECT_TRUE(TapsOn());
    // The hammer is at work: the buttons wait for its end.
    EXPECT_FALSE(Usable(ui->hammerPwrbtn));
    EXPECT_FALSE(Usable(ui->undoPwrbtn));
}

// With an empty balance, paying leads to the store of the ticket that is missing. Closing the
// store returns to the power-up's panel with its state kept, so the player can go on where they
// left off and nothing is granted on the way.
TEST_F(GameplayScreen, PayingWithNoTicketOpensTheStoreWhoseCloseGoesBackToThePanel) {
    Play(3, LevelType::Normal);
    game::UIManager* ui = Ui();
    int hammers = 0;
    ui->OnHammerPowerUp.AddListener([&] { ++hammers; });
    ASSERT_EQ(Click("hammerPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(hammers, 0);
    EXPECT_TRUE(Shown(ui->miniStoreParent));
    EXPECT_TRUE(Shown(ui->silverTicketStorePanel));
    EXPECT_FALSE(Shown(ui->blueTicketStorePanel));
    ASSERT_EQ(Click("silverTicketStoreCloseBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->miniStoreParent));
    EXPECT_TRUE(Shown(ui->BoosterPanel));
    EXPECT_EQ(ui->currentShortPanelState, ShortPanelState::HammerClicked);
    // The power-up's panel is open again, so the countdown stays paused although the store has
    // closed.
    EXPECT_FALSE(Ticking());
    // The same with the blue ticket of the screw removal, and through the panel's store button.
    ASSERT_EQ(Click("boosterPanelCloseBtn"), "");
    ASSERT_EQ(Click("removeScrewPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_TRUE(Shown(ui->blueTicketStorePanel));
    ASSERT_EQ(Click("blueTicketStoreCloseBtn"), "");
    EXPECT_TRUE(Shown(ui->BoosterPanel));
    // The store button leads to the same store directly, without an attempt to pay, and closing it
    // goes back to the panel too.
    ASSERT_EQ(Click("boosterPanelStorebtn"), "");
    EXPECT_TRUE(Shown(ui->blueTicketStorePanel));
    ASSERT_EQ(Click("blueTicketStoreCloseBtn"), "");
    EXPECT_EQ(ui->currentShortPanelState, ShortPanelState::ScrewRemoveClicked);
    EXPECT_EQ(GameManager::RemoveScrewPowerUp(), 0);
}

TEST_F(GameplayScreen, ABoughtScrewRemovalBlinksUntilAScrewIsTakenAndThenFreesTheButtons) {
    GameManager::SetBlueCards(1);
    Play(2, LevelType::Normal);
    game::UIManager* ui = Ui();
    ASSERT_EQ(Click("removeScrewPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(GameManager::BlueCards(), 0);
    EXPECT_EQ(GameManager::RemoveScrewPowerUp(), 1);
    auto* destroyer = eng.FindObjectOfType<game::ScrewDestroyer>();
    // Both screws of the board blink, since either may be taken.
    EXPECT_EQ(destroyer->BlinkingCount(), 2);
    EXPECT_FALSE(Usable(ui->removeScrewPwrbtn));
    const game::PuzzleView view = game::CurrentPuzzle();
    // The tap goes straight to the puzzle at the hole's world position, without passing through a
    // button. With the removal active it takes the screw out instead of picking it up for a move,
    // so one of the two is left.
    view.clicker->TapAt(view.holes[0]->GetTransform().Position().xy());
    Frames(1);
    EXPECT_EQ(destroyer->BlinkingCount(), 0);
    EXPECT_EQ(view.ScrewsLeft(), 1);
    EXPECT_TRUE(Usable(ui->removeScrewPwrbtn));
    EXPECT_TRUE(Usable(ui->undoPwrbtn));
}

// A move takes two taps: the first picks up the screw in hole 0, the second puts it into the free
// hole 2. A frame runs after each so that the taps are handled one by one.
TEST_F(GameplayScreen, ABoughtUndoTakesTheLastMoveBack) {
    GameManager::SetSilverCards(3);
    Play(2, LevelType::Normal);
    const game::PuzzleView view = game::CurrentPuzzle();
    view.clicker->TapAt(view.holes[0]->GetTransform().Position().xy());
    Frames(1);
    view.clicker->TapAt(view.holes[2]->GetTransform().Position().xy());
    Frames(1);
    // Without this check a move that failed would leave the board as the undo should leave it, and
    // the test would pass for nothing.
    ASSERT_TRUE(view.holes[0]->isEmpty);
    ASSERT_EQ(Click("undoPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(GameManager::SilverCards(), 2);
    EXPECT_EQ(GameManager::UndoPowerUp(), 1);
    EXPECT_FALSE(Usable(Ui()->hammerPwrbtn)) << "while the undo runs";
    // The undo takes time to play, and the power-up buttons stay off until it has ended. Two
    // seconds are enough for both the screw's return and the buttons.
    Seconds(2);
    EXPECT_FALSE(view.holes[0]->isEmpty);
    EXPECT_TRUE(view.holes[2]->isEmpty);
    EXPECT_TRUE(Usable(Ui()->hammerPwrbtn));
}

// The extra hole has no button on the HUD: a tap on the locked hole itself opens the power-up
// panel, here with the blue ticket as the price. Paying unlocks that hole for normal moves.
TEST_F(GameplayScreen, TappingTheLockedHoleSellsTheExtraHoleForABlueTicket) {
    GameManager::SetBlueCards(1);
    Play(2, LevelType::Normal);
    game::UIManager* ui = Ui();
    int opened = 0;
    ui->OnAddHolePowerUp.AddListener([&] { ++opened; });
    const game::PuzzleView view = game::CurrentPuzzle();
    // Index 4 is the hole that the fixture's board marks as locked.
    game::HoleHandler* locked = view.holes[4];
    ASSERT_TRUE(locked->isLocked);
    view.clicker->TapAt(locked->GetTransform().Position().xy());
    Frames(1);
    EXPECT_EQ(ui->currentShortPanelState, ShortPanelState::AddHoleClick);
    EXPECT_EQ(ui->boosterTypeImage->sprite->name, "icon_add_hole");
    EXPECT_EQ(TextOf(ui->boosterPanelInfoText), "Add an extra hole");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(locked->isLocked);
    auto* holes =
        game::ReferenceManager::Instance()->levelReferencesSetter()->holesReferencesSetter.Get();
    ASSERT_NE(holes, nullptr);
    // Either outcome is accepted for the sprite: no longer there, or there and switched off.
    EXPECT_FALSE(holes->extraHoleSprite && holes->extraHoleSprite->ActiveSelf());
    EXPECT_EQ(LogCount("addHoleHere"), 1u);
    EXPECT_EQ(GameManager::BlueCards(), 0);
    // A screw goes into the opened hole.
    view.clicker->TapAt(view.holes[0]->GetTransform().Position().xy());
    Frames(1);
    view.clicker->TapAt(locked->GetTransform().Position().xy());
    Frames(1);
    // The first screw started in hole 0, so finding it here proves that the opened hole takes a
    // move like the others.
    EXPECT_EQ(locked->screw.Get(), view.screws[0]);
}

// The fake network only stores the reward action, so the test decides how a video ends: leaving
// the action alone stands for closing early, calling it for watching to the end.
TEST_F(GameplayScreen, ARewardedVideoGrantsOnlyWhenItsRewardIsEarned) {
    AllowVideos();
    Play(3, LevelType::Normal);
    game::UIManager* ui = Ui();
    int hammers = 0;
    ui->OnHammerPowerUp.AddListener([&] { ++hammers; });
    ASSERT_EQ(Click("hammerPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelVideoAdBtn"), "");
    ASSERT_EQ(videos.shown, 1);
    // Closed before the end: the network never runs the action.
    Seconds(1);
    EXPECT_EQ(hammers, 0);
    EXPECT_EQ(GameManager::HammerPowerUp(), 0);
    // The panel is still open after the abandoned video, so the player can try again or pay with a
    // ticket.
    EXPECT_TRUE(Shown(ui->BoosterPanel));
    // Watched to the end: granted for free.
    ASSERT_EQ(Click("boosterPanelVideoAdBtn"), "");
    // The second video has replaced the stored action of the first. Calling an empty function
    // would throw, so its presence is checked before the call.
    ASSERT_TRUE(videos.rewardAction);
    videos.rewardAction();
    EXPECT_EQ(hammers, 1);
    EXPECT_EQ(GameManager::HammerPowerUp(), 1);
    EXPECT_EQ(GameManager::SilverCards(), 0);
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->BoosterPanel));
    EXPECT_TRUE(Ticking());
}

TEST_F(GameplayScreen, NoVideoToShowIsLoggedAndThePanelStays) {
    AllowVideos();
    // The remote switches still allow videos; only the network has none loaded. That leads to the
    // log line and not to a show request, so the fake's counter stays at 0.
    videos.ready = false;
    Play(3, LevelType::Normal);
    ASSERT_EQ(Click("undoPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelVideoAdBtn"), "");
    EXPECT_EQ(LogCount("video ad not Available"), 1u);
    EXPECT_EQ(videos.shown, 0);
    EXPECT_TRUE(Shown(Ui()->BoosterPanel));
    EXPECT_EQ(GameManager::UndoPowerUp(), 0);
}

TEST_F(GameplayScreen, PauseFreezesTheCountdownAndThePhysicsAndResumeRestoresBoth) {
    Play(2, LevelType::Normal);
    game::UIManager* ui = Ui();
    const game::PuzzleView view = game::CurrentPuzzle();
    // Move one of the plank's two screws away: it swings on the other.
    view.clicker->TapAt(view.holes[0]->GetTransform().Position().xy());
    Frames(1);
    view.clicker->TapAt(view.holes[2]->GetTransform().Position().xy());
    Seconds(0.3f);
    auto angle = [&] { return view.planks[0]->rb->Rotation(); };
    // The plank must really be moving before the pause, otherwise an unchanged angle afterwards
    // would prove nothing.
    ASSERT_GT(std::fabs(view.planks[0]->rb->AngularVelocity()), 1.0f) << "it swings";

    ASSERT_EQ(Click("PauseBtn"), "");
    EXPECT_TRUE(Shown(ui->pausePanel));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_FALSE(TapsOn());
    const int timeLeft = Timer()->timer;
    const float pausedAngle = angle();
    Seconds(3);
    EXPECT_EQ(Timer()->timer, timeLeft);
    // An exact comparison of floats is right here: with time frozen the physics takes no step, so
    // the angle may not change at all.
    EXPECT_EQ(angle(), pausedAngle);

    ASSERT_EQ(Click("resumebtn"), "");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // The panel pops closed before it hides.
    Seconds(0.25f);
    EXPECT_FALSE(Shown(ui->pausePanel));
    EXPECT_TRUE(TapsOn());
    Seconds(3);
    // The loss is given as a range of two to three seconds, because the exact number of ticks
    // depends on where in its second the countdown was stopped and resumed.
    EXPECT_LE(Timer()->timer, timeLeft - 2);
    EXPECT_GE(Timer()->timer, timeLeft - 3);
    EXPECT_NE(angle(), pausedAngle);
}

/// What the loading panel shows in every drawn frame until the scene changes.
struct LoadingSeen : engine::EngineModule {
    // The test fills in both references after adding the module. They belong to the scene that is
    // about to be replaced.
    engine::Ref<engine::Text> perc;
    engine::Ref<engine::Image> bar;
    // Both lists grow together, one entry per drawn frame, so the same index means the same frame
    // in each.
    std::vector<std::string> texts;
    std::vector<float> fills;
    void OnDraw() override {
        // Recording stops when the scene's objects are gone. The last entries are therefore from
        // the last frame drawn before the change, which is where the tests look for the full bar.
        if (!perc || !bar) return;
        texts.push_back(perc->text);
        fills.push_back(bar->FillAmount());
    }
};

TEST_F(GameplayScreen, TheLoadingPercentageShowsOnePercentAfterTheFirstFrameAndAHundredAtTheEnd) {
    GameManager::SetSilverCards(1);
    Play(5, LevelType::HardChallange);
    ASSERT_EQ(Click("continueBtnHlw"), "");
    game::UIManager* ui = Ui();
    // The frame count at the end rests on this value: 2 seconds at 60 frames a second are 120
    // frames.
    ASSERT_FLOAT_EQ(ui->loadingTime, 2.0f);
    // The engine owns the module and keeps it across the scene change, so the reference can still
    // be read after the load.
    auto& seen = eng.AddModule(std::make_unique<LoadingSeen>());
    seen.perc = ui->loadingPerc;
    seen.bar = ui->loadingSlider;
    // The restart power-up reloads the part: the load starts in the frame of the click.
    ASSERT_EQ(Click("restartPwrbtn"), "");
    // The click on the restart button was recorded too. Clearing both lists leaves only the frames
    // from the paying click onwards.
    seen.texts.clear();
    seen.fills.clear();
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    ASSERT_EQ(seen.texts.size(), 2u) << "the press frame and the release frame";
    // The load starts in the release frame, entry 1. One frame is 1/60 s of 2 s, about 0.83
    // percent, which shows as 1.
    EXPECT_EQ(seen.texts[1], "1 %");
    const int scene = eng.ActiveSceneHandle();
    // The limit of 300 frames, five seconds, makes a load that never comes fail in the next check
    // instead of hanging the test.
    for (int i = 0; i < 300 && eng.ActiveSceneHandle() == scene; ++i) Frames(1);
    ASSERT_NE(eng.ActiveSceneHandle(), scene) << "the scene was loaded again";
    EXPECT_EQ(seen.texts.back(), "100 %");
    EXPECT_FLOAT_EQ(seen.fills.back(), 1.0f);
    // The change comes in the frame two seconds after the one that started the load.
    EXPECT_EQ(seen.texts.size() - 2, 120u);
}

TEST_F(GameplayScreen, ALoadStartedFromThePauseMenuAlsoEndsAtAHundredPercent) {
    Play(2, LevelType::Normal);
    game::UIManager* ui = Ui();
    auto& seen = eng.AddModule(std::make_unique<LoadingSeen>());
    seen.perc = ui->loadingPerc;
    seen.bar = ui->loadingSlider;
    ASSERT_EQ(Click("PauseBtn"), "");
    // The release frame began frozen, so the count starts one frame late.
    ASSERT_EQ(Click("restartBtn"), "");
    // Pausing had set the time scale to 0. The loading count runs on game time, so the restart has
    // to set it back to 1 or the panel would never finish.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(Shown(ui->loadingPanel));
    const int scene = eng.ActiveSceneHandle();
    for (int i = 0; i < 300 && eng.ActiveSceneHandle() == scene; ++i) Frames(1);
    ASSERT_NE(eng.ActiveSceneHandle(), scene);
    EXPECT_EQ(seen.texts.back(), "100 %");
    EXPECT_FLOAT_EQ(seen.fills.back(), 1.0f);
}

// Two restarts that differ in where they lead: the paid power-up loads the same part again, here
// the hard one, while the pause menu's button goes back to the normal part of the same level and
// costs no ticket.
TEST_F(GameplayScreen, RestartPlaysTheLevelFromItsNormalPartAndTheRestartPowerUpRepeatsThePart) {
    GameManager::SetSilverCards(1);
    Play(5, LevelType::HardChallange);
    ASSERT_EQ(Click("continueBtnHlw"), "");
    ASSERT_EQ(Click("restartPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(GameManager::RestartPowerUp(), 1);
    EXPECT_TRUE(Shown(Ui()->loadingPanel));
    // The wait covers the two seconds of the loading panel, and the three frames after it let the
    // new scene announce its level, as in Play.
    Seconds(2.2f);
    Frames(3);
    // The level manager and the screen are looked up again, because those of the previous scene
    // went away with it.
    EXPECT_EQ(eng.FindObjectOfType<game::LevelManager>()->mainLevelType, LevelType::HardChallange);
    EXPECT_TRUE(Shown(Ui()->hardLevelPanel)) << "the hard part again, from its panel";

    ASSERT_EQ(Click("continueBtnHlw"), "");
    ASSERT_EQ(Click("PauseBtn"), "");
    ASSERT_EQ(Click("restartBtn"), "");
    Seconds(2.2f);
    Frames(3);
    EXPECT_EQ(eng.FindObjectOfType<game::LevelManager>()->mainLevelType, LevelType::Normal);
    EXPECT_EQ(GameManager::NormalLevelNumber(), 5);
    EXPECT_TRUE(Ticking());
}

// The fixture registers no menu scene, so the change fails after the loading panel has run. The
// screen must then undo what leaving had begun: pause panel back, time frozen again and the hard
// part still selected, so that resuming works.
TEST_F(GameplayScreen, HomeWithoutAMenuLogsTheMissingSceneAndTheGameStaysPaused) {
    Play(4, LevelType::HardChallange);
    // Index 4 opens with the 1.5 s warning; waiting 1.6 s lets the part start before the pause.
    Seconds(1.6f);
    ASSERT_EQ(Click("PauseBtn"), "");
    ASSERT_EQ(Click("homebtn"), "");
    Seconds(3);
    EXPECT_EQ(LogCount("Scene 'MainMenu' couldn't be loaded because it is not registered"), 1u);
    EXPECT_EQ(eng.ActiveSceneName(), "Gameplay");
    EXPECT_FALSE(Shown(Ui()->loadingPanel));
    EXPECT_TRUE(Shown(Ui()->pausePanel));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(GameManager::Instance().currentLeveltype, LevelType::HardChallange);
    ASSERT_EQ(Click("resumebtn"), "");
    EXPECT_TRUE(TapsOn());
}

TEST_F(GameplayScreen, HomeLoadsTheMenuAfterTheLoadingPanelAndLeavesTheHardPart) {
    // An empty scene under this name is enough for the change to succeed.
    eng.RegisterScene("MainMenu", [] {});
    Play(4, LevelType::HardChallange);
    Seconds(1.6f);
    ASSERT_EQ(Click("PauseBtn"), "");
    ASSERT_EQ(Click("homebtn"), "");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // Leaving resets the part to normal as soon as the button is clicked, before the menu has
    // loaded.
    EXPECT_EQ(GameManager::Instance().currentLeveltype, LevelType::Normal);
    EXPECT_TRUE(Shown(Ui()->loadingPanel));
    Seconds(2.1f);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
    // The screen has gone, and with it the puzzle's hooks into it.
    EXPECT_FALSE(game::TapHooks::Current().openAddHolePanel);
    // Hooks left set would let a later puzzle call into a screen that no longer exists.
    EXPECT_FALSE(game::TapHooks::Current().powerUpsUsable);
}

}  // namespace
