// The sorting mini game played through its scene: taps, the win check, the countdown, pause,
// the fail panel's extra time and the day's record.

#include "game/menu/panel_pop.hpp"
#include "tests/game/minigame/minigame_fixture.hpp"

#include <set>

#include "game/flow/time_handler.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/sound_manager_builder.hpp"

namespace minigame_test {
namespace {

using game::GameState;

// --- the win check ------------------------------------------------------------------------------

TEST_F(MiniGame, TheWinComesWithTheLastMatchingPushBeforeItsMoveEnds) {
    // kSwap takes three moves: screw 0 steps aside into hole 2, screw 1 goes to hole 0, and screw
    // 0 then goes on to hole 1. The numbers in Move are holes, the one to take from and the one to
    // push into.
    Play(kSwap);
    Move(0, 2);
    Move(1, 0);
    EXPECT_EQ(Handler()->gameState, GameState::Home) << "two of three moves do not sort it";
    TapHole(2);
    ASSERT_EQ(Run("tap-hole 1"), "");
    Frames(1);
    EXPECT_EQ(Handler()->gameState, GameState::Complete);
    EXPECT_EQ(LogCount("Level Complete"), 1u);
    // The screw is still on its way: the move takes a quarter of a second.
    const engine::Vec3 at = Screw(0)->GetTransform().Position();
    EXPECT_GT(engine::Vec3::Distance(at, Hole(1)->GetTransform().Position()), 0.01f);
    Seconds(0.5f);
    EXPECT_LT(engine::Vec3::Distance(Screw(0)->GetTransform().Position(),
                                     Hole(1)->GetTransform().Position()),
              1e-4f);
}

// A spot gives a position, the hole's colour and the screw's colour, or nullopt for a free hole.
// Both screws already match here, and the free hole is red, so moving the red screw from hole 0 to
// hole 2 leaves the board sorted and lets the push itself bring the win.
TEST_F(MiniGame, ABoardThatStartsSortedIsWonOnlyByAPushIntoAHole) {
    Play({{-1.6f, 0, Color::Red, Color::Red},
          {0, 0, Color::Blue, Color::Blue},
          {1.6f, 0, Color::Red, std::nullopt}});
    Seconds(2);
    EXPECT_EQ(Handler()->gameState, GameState::Home);
    // Lifting a screw and seating it back is no push.
    TapHole(0);
    TapHole(0);
    EXPECT_EQ(Handler()->gameState, GameState::Home);
    EXPECT_FALSE(Shown(Handler()->completePanel));
    Move(0, 2);
    EXPECT_EQ(Handler()->gameState, GameState::Complete);
}

// --- taps ---------------------------------------------------------------------------------------

TEST_F(MiniGame, ALiftedScrewTappedAgainOrBesideTheBoardGoesBackWithoutASound) {
    struct Case {
        const char* name;
        float x, y;  // where the second tap lands; NaN: on the lifted screw itself
    };
    // Both ways of cancelling a lift must leave the same state, so they share one set of checks.
    // NaN marks the case without coordinates and is found with isnan, since NaN compares unequal
    // even to itself.
    for (const Case& c : {Case{"the lifted screw", NAN, NAN}, Case{"empty space", 0, 5.5f}}) {
        SCOPED_TRACE(c.name);
        Play(kSwap);
        TapHole(0);
        ASSERT_EQ(Lifted(), 0);
        EXPECT_EQ(Plays("Sfx/ScrewPull"), 1);
        if (std::isnan(c.x)) {
            TapHole(0);
        } else {
            TapAt(c.x, c.y);
        }
        EXPECT_EQ(Lifted(), -1);
        EXPECT_EQ(Clicker()->currentPulledScrew.Get(), nullptr);
        EXPECT_EQ(Screw(0)->hole.Get(), Hole(0));
        EXPECT_FALSE(Hole(0)->isEmpty);
        EXPECT_EQ(Plays("Sfx/ScrewPush"), 0);
        EXPECT_EQ(Plays("Sfx/ScrewPull"), 1);
        // The play counts add up over the loop, so the history is cleared; otherwise the second
        // case would find two pulls where it expects one.
        audio.mixer.ClearHistory();
    }
}

// TapRing reaches the hole itself, where TapHole on an occupied hole would pick the screw over it.
// A refused push ends where it began, as a cancelled lift does, but it plays the push sound once.
TEST_F(MiniGame, AnOccupiedHoleSeatsTheLiftedScrewBackWithThePushSound) {
    Play(kSwap);
    TapHole(0);
    TapRing(1);
    EXPECT_EQ(Lifted(), -1);
    EXPECT_EQ(Screw(0)->hole.Get(), Hole(0));
    EXPECT_EQ(Hole(0)->screw.Get(), Screw(0));
    EXPECT_EQ(Hole(1)->screw.Get(), Screw(1));
    EXPECT_EQ(Plays("Sfx/ScrewPush"), 1);
    EXPECT_EQ(LogCount("hole clicked"), 1u);
}

// A push has to update both ends: the link from screw to hole, the link from hole to screw, and
// the empty flags. Trying a refused and an accepted push afterwards shows that later taps act on
// the updated state.
TEST_F(MiniGame, AHoleThatReceivedAScrewIsOccupiedAndTheOneItLeftIsFree) {
    Play(kSwap);
    Move(0, 2);
    EXPECT_FALSE(Hole(2)->isEmpty);
    EXPECT_TRUE(Hole(0)->isEmpty);
    EXPECT_EQ(Hole(0)->screw.Get(), nullptr);
    // The red screw cannot go where the blue one went...
    TapHole(1);
    TapRing(2);
    EXPECT_EQ(Screw(1)->hole.Get(), Hole(1));
    EXPECT_EQ(Hole(2)->screw.Get(), Screw(0));
    // ...but it can go where the blue one was.
    Move(1, 0);
    EXPECT_EQ(Screw(1)->hole.Get(), Hole(0));
    EXPECT_EQ(Hole(0)->screw.Get(), Screw(1));
    EXPECT_TRUE(Hole(1)->isEmpty);
}

TEST_F(MiniGame, AScrewOverAHoleIsPickedBeforeTheHole) {
    Play(kSwap);
    // Nothing lifted: the tap lifts the screw that lies over the hole.
    TapHole(1);
    EXPECT_EQ(Lifted(), 1);
    EXPECT_EQ(LogCount("screw clicked"), 1u);
    EXPECT_EQ(LogCount("hole clicked"), 0u);
    // Another screw lifted: the tap swaps which screw is lifted rather than pushing into the
    // occupied hole.
    TapHole(0);
    // Screw 1 is back in its hole by the same tap that lifts screw 0. That return is silent, so
    // the sounds are two pulls and no push.
    EXPECT_EQ(Lifted(), 0);
    EXPECT_EQ(Screw(1)->hole.Get(), Hole(1));
    EXPECT_EQ(Plays("Sfx/ScrewPush"), 0);
    EXPECT_EQ(Plays("Sfx/ScrewPull"), 2);
}

// --- the countdown, pause and the panels --------------------------------------------------------

TEST_F(MiniGame, TheCountdownRunsFromTheLevelsTimeAndItsEndFailsTheDay) {
    // Day 1 counts from zero and picks the second level, whose 4 seconds differ from the first
    // one's 90. The tick at the start leaves 3, and ticks after 1, 2 and 3 seconds bring it to 0,
    // so 3.2 seconds are just enough to see the loss.
    Play({Level(kSwap, 90), Level(kSwap, 4)}, 1);
    EXPECT_EQ(Handler()->currentLevel, 1);
    EXPECT_EQ(Timer()->timer, 3) << "the countdown ticks once at its start";
    EXPECT_FALSE(Shown(Handler()->failPanel));
    Seconds(3.2f);
    EXPECT_TRUE(Shown(Handler()->failPanel));
    EXPECT_FALSE(Clicker()->InputCheck);
    EXPECT_EQ(DayRecord(1), 2);
    EXPECT_EQ(game::GameManager::GetValue("2024_5_1", 0), 2) << "the key of the 2nd of May 2024";
}

TEST_F(MiniGame, PauseFreezesTheCountdownAndTimeAndResumeRestoresBoth) {
    Play(kSwap);
    Seconds(2.5f);
    const int before = Timer()->timer;
    ASSERT_EQ(Click("hudPanel/pauseBtn"), "");
    Frames(1);
    EXPECT_TRUE(Shown(Handler()->pausePanel));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Timer()->IsInvoking());
    EXPECT_FALSE(Clicker()->InputCheck);
    Seconds(5);
    EXPECT_EQ(Timer()->timer, before);
    ASSERT_EQ(Click("pausePanel/resumeBtn"), "");
    Frames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Timer()->IsInvoking());
    EXPECT_TRUE(Clicker()->InputCheck);
    // Closed at once for the game; its picture shrinks away over the pop.
    EXPECT_FALSE(game::PanelPop::IsShown(Handler()->pausePanel.Get()));
    EXPECT_EQ(Timer()->timer, before - 1) << "a resume ticks at once";
    // The resume starts a new rhythm instead of finishing the interrupted second: one tick at
    // once, then one after 1 second and one after 2, which makes three in all. The extra 0.05 s
    // keeps the check clear of the last tick.
    Seconds(2.05f);
    EXPECT_EQ(Timer()->timer, before - 3);
}

TEST_F(MiniGame, ExtraTimeAddsSixtySecondsAndTheTimeTakenCountsFromTheStart) {
    AllowVideos();
    Play(kSwap, 5);
    Seconds(4.2f);
    ASSERT_TRUE(Shown(Handler()->failPanel));
    ASSERT_EQ(Timer()->timer, 0);
    Seconds(1.2f);
    ASSERT_EQ(Click("failPanel/VideoAdBtn"), "");
    ASSERT_EQ(videos.shown, 1);
    // The test calls the reward action itself, as the end of a watched video would. It closes the
    // fail panel, lets taps through again and restarts the countdown.
    videos.rewardAction();
    EXPECT_FALSE(game::PanelPop::IsShown(Handler()->failPanel.Get()));
    EXPECT_TRUE(Clicker()->InputCheck);
    EXPECT_EQ(Timer()->timer, 59) << "60 seconds more, and the restart ticks once";
    EXPECT_EQ(DayRecord(0), 2) << "the loss stands until a win";
    Seconds(3.1f);
    Move(0, 2);
    Move(1, 0);
    Move(2, 1);
    ASSERT_EQ(Handler()->gameState, GameState::Complete);
    Seconds(2.5f);
    // 65 is the 5 seconds of the level plus the 60 granted. The restart at 59 already stands for 6
    // spent, and the 3.1 seconds of waiting make it 9 before the moves; counted from the restart
    // alone, the figure would be 5 lower.
    const int spent = 65 - Timer()->timer;
    EXPECT_GE(spent, 8) << "the five seconds before the loss count too";
    EXPECT_EQ(Handler()->completeTimeText->text,
              "It took " + game::FormatMinutesSeconds(spent / 60, spent % 60) + " to complete");
    EXPECT_EQ(DayRecord(0), 1);
    EXPECT_TRUE(game::ChallengeDay::IsMonthlyuRewardAvailable());
}

TEST_F(MiniGame, TwoLossesWithAVideoBetweenReturnToTheMenuOnce) {
    AllowVideos();
    Play(kSwap, 3);
    Seconds(3.5f);
    ASSERT_TRUE(Shown(Handler()->failPanel));
    ASSERT_EQ(Click("failPanel/VideoAdBtn"), "");
    ASSERT_EQ(videos.shown, 1);
    videos.rewardAction();
    Seconds(61);
    ASSERT_TRUE(Shown(Handler()->failPanel)) << "the extra minute ran out too";
    ASSERT_EQ(Click("failPanel/closeBtn"), "");
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
    // The fail panel has opened twice by now, yet one close may load the menu only once; an action
    // that ran once for each loss would make this 2.
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(MiniGame, AWinNearTheEndOfTheCountdownIsNotTurnedIntoALoss) {
    // The panel comes later than the last second runs out.
    Play({Level(kSwap, 60)}, 0, 2.5f);
    Move(0, 2);
    Move(1, 0);
    // Setting the timer by hand leaves room for the last move but not for the 2.5 seconds until
    // the panel. The 4 seconds below outlast both, so a countdown still running after the win
    // would reach 0 and fail the day.
    Timer()->timer = 2;
    Move(2, 1);
    ASSERT_EQ(Handler()->gameState, GameState::Complete);
    Seconds(4);
    EXPECT_TRUE(Shown(Handler()->completePanel));
    EXPECT_FALSE(Shown(Handler()->failPanel));
    EXPECT_EQ(DayRecord(0), 1);
    EXPECT_GE(Timer()->timer, 1);
}

TEST_F(MiniGame, TheCompletePanelShowsTheChosenScrewCharacterAndGoesHome) {
    struct Case {
        int skin;
        std::size_t figure;
    };
    // Skins 0 and 1 both show figure 1, while skin 3 shows figure 3, so the skin number cannot
    // serve as a child index without handling 0.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.skin);
        game::GameManager::SetCurrentCharacterSkin(c.skin);
        Play(kSwap);
        Move(0, 2);
        Move(1, 0);
        Move(2, 1);
        Seconds(2.2f);
        ASSERT_TRUE(Shown(Handler()->completePanel));
        EXPECT_FALSE(Shown(Handler()->currentLevelObj));
        engine::Transform& figures = Handler()->screwSkinParent->GetTransform();
        for (std::size_t i = 0; i < figures.ChildCount(); ++i) {
            EXPECT_EQ(figures.GetChild(i)->Owner()->ActiveInHierarchy(), i == c.figure) << i;
        }
        EXPECT_TRUE(Shown(Handler()->continueBtn->Owner()));
        const int loads = menuLoads;
        ASSERT_EQ(Click("completePanel/continueBtn"), "");
        Seconds(1);
        EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
        EXPECT_EQ(menuLoads, loads + 1);
    }
}

TEST_F(MiniGame, RestartFromThePausePanelPlaysTheSameDayAfresh) {
    Play({Level(kSwap, 90), Level(kSwap, 40)}, 1);
    // A move before the pause makes the board differ from its start, so the later check on hole 0
    // proves that the restart set it up again.
    Move(0, 2);
    ASSERT_EQ(Click("hudPanel/pauseBtn"), "");
    ASSERT_EQ(Click("pausePanel/restartBtn"), "");
    Seconds(1);
    ASSERT_NE(Handler(), nullptr);
    EXPECT_EQ(eng.ActiveSceneName(), "MiniGame");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Handler()->currentLevel, 1);
    EXPECT_EQ(Screw(0)->hole.Get(), Hole(0)) << "the board starts over";
    EXPECT_GE(Timer()->timer, 38);
    // The earlier scene's handler no longer hears the state broadcast.
    EXPECT_EQ(game::MiniGameplayHandler::changeMiniGameState().SubscriberCount(), 1u);
    EXPECT_EQ(game::MiniGameplayHandler::OnLevelComplete().SubscriberCount(), 1u);
    Move(0, 2);
    Move(1, 0);
    Move(2, 1);
    EXPECT_EQ(Handler()->gameState, GameState::Complete);
    Seconds(2.5f);
    EXPECT_TRUE(Shown(Handler()->completePanel));
}

TEST_F(MiniGame, EveryColourCarriesASymbolOfItsOwnOnTheScrewAndInTheHole) {
    std::set<std::string_view> symbols;
    std::vector<Spot> spots;
    for (int c = 0; c < game::minigame::kColorCount; ++c) {
        const auto colour = static_cast<Color>(c);
        const std::string_view symbol = game::MiniColorSymbol(colour);
        EXPECT_NE(screen_test::Art().Get(symbol), nullptr) << symbol;
        EXPECT_TRUE(symbols.insert(symbol).second) << symbol << " is used twice";
        // Each hole holds the screw of the next colour, so no screw sits on its own symbol.
        spots.push_back({-3.2f + 1.6f * static_cast<float>(c % 5), 3.0f - 1.6f * (c / 5.0f), colour,
                         static_cast<Color>((c + 1) % game::minigame::kColorCount)});
    }
    // One more hole than there are screws: the loop over the holes thereby also checks the symbol
    // of a hole with nothing in it.
    spots.push_back({0, -4.0f, Color::Gray, std::nullopt});
    Play(spots);
    // Follows child names downward and gives null when a step, the renderer or the sprite is
    // missing. Since each symbol's art was checked to be present above, such a null cannot pass as
    // a match.
    auto symbolOf = [](engine::SceneObject* o, std::initializer_list<const char*> path) {
        const engine::Transform* t = &o->GetTransform();
        for (const char* step : path) t = t ? t->Find(step) : nullptr;
        const auto* r = t ? t->Owner()->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r ? r->sprite : nullptr;
    };
    for (std::size_t i = 0; i < Layout()->holes.size(); ++i) {
        game::minigame::HoleHandler* h = Hole(static_cast<int>(i));
        EXPECT_EQ(symbolOf(h->Owner(), {"Symbol"}),
                  screen_test::Art().Get(game::MiniColorSymbol(h->color)))
            << "hole " << i;
    }
    for (std::size_t i = 0; i < Layout()->screws.size(); ++i) {
        game::minigame::ScrewHandler* s = Screw(static_cast<int>(i));
        EXPECT_EQ(symbolOf(s->Owner(), {"Head", "Symbol"}),
                  screen_test::Art().Get(game::MiniColorSymbol(s->color)))
            << "screw " << i;
    }
}

TEST_F(MiniGame, TheMenuOpensTheChosenDayWithItsMusicAndHomeGoesBack) {
    // The sound manager is made before either scene is loaded, and the same one is asked at the
    // end, so it has to outlive both scene changes.
    game::SoundManager* router = game::CreateSoundManager(eng, &menu_test::GameClips());
    ASSERT_NE(router, nullptr);
    ASSERT_EQ(game::RegisterMainMenuFromContent(eng, PLANKFALL_TEST_CONTENT_DIR), "");
    auto content = std::make_shared<game::MiniGameContent>();
    // Three different times let the timer tell which day was loaded: day 2, counted from zero, has
    // 90 seconds and reads 89 after the first tick.
    content->levels = {Level(kSwap, 70), Level(kSwap, 80), Level(kSwap, 90)};
    game::RegisterMiniGameScene(eng, content);
    game::ChallengeDay::selectedDay = 2;
    ASSERT_TRUE(eng.LoadSceneNow("MainMenu"));
    Frames(1);
    auto* menu = eng.FindObjectOfType<game::MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    menu->loadMiniGame();
    Frames(2);
    ASSERT_EQ(eng.ActiveSceneName(), "MiniGame");
    ASSERT_NE(Handler(), nullptr);
    EXPECT_EQ(Handler()->currentLevel, 2);
    EXPECT_EQ(Timer()->timer, 89);
    EXPECT_TRUE(router->MiniGameBg->IsPlaying());
    EXPECT_FALSE(router->menuBgSource->IsPlaying());
    ASSERT_EQ(Click("hudPanel/pauseBtn"), "");
    ASSERT_EQ(Click("pausePanel/homeBtn"), "");
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
    EXPECT_NE(eng.FindObjectOfType<game::MainMenuManager>(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(router->MiniGameBg->IsPlaying());
    EXPECT_TRUE(router->menuBgSource->IsPlaying());
}

}  // namespace
}  // namespace minigame_test
