// The first level's hand tutorial in the whole "Gameplay" scene: the hand points where the stored
// solution's first move starts and ends (on a tilted board), taps at the hand drive the steps,
// the progress is stored and picks up after a restart, and other parts have no tutorial.

#include "game/menu/tutorial_handler.hpp"

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/tap_hooks.hpp"
#include "game/scenes/layout_builder.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

namespace {

using game::TutorialHandler;

// Hole 0 and 1 hold the plank's screws; the solution starts by moving hole 1's screw to hole 3.
// The turned board shows that the points follow the layout's tilt.
constexpr const char* kBoard = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-3.6, 5.0], [3.6, 5.0]],
    "planks": [{"from": 0, "to": 1, "width": 0.9}],
    "screws": [0, 1],
    "tilt": 15,
    "solution": [[1, 3], [0, 2]]})";

class Tutorial : public screen_test::GameplayScreen {
  protected:
    Tutorial() {
        std::string error;
        layout = *game::ParseLayout(nlohmann::json::parse(kBoard), "test", error);
        auto levels = std::make_shared<std::vector<game::LevelContent>>();
        for (int i = 0; i < 2; ++i) {
            game::LevelContent level;
            level.file = "level_" + std::to_string(i + 1) + ".json";
            level.normal.time = level.hard.time = 60;
            level.normalLayout = level.hardLayout = layout;
            levels->push_back(level);
        }
        game::RegisterGameplayScene(eng, levels);
    }

    engine::Vec3 Hand() const { return Tut()->handObj->GetTransform().Position(); }
    bool HandShown() const { return Tut() && Tut()->handObj->ActiveInHierarchy(); }
    static TutorialHandler* Tut() { return TutorialHandler::Instance.Get(); }
    /// Where the layout's hole `i` is on the screen's world, as the board shows it.
    engine::Vec2 HoleAt(int i) const {
        return game::TurnAboutBoardCentre(layout.holes[i].at, layout.tiltDeg);
    }
    void TapAt(engine::Vec3 p) {
        eng.FindObjectOfType<game::ScrewClicker>()->TapAt({p.x, p.y});
        Frames(1);
    }
    void TapHole(int i) {
        const engine::Vec2 p = HoleAt(i);
        TapAt({p.x, p.y, 0});
    }
    game::ScrewHandler* Lifted() const {
        return eng.FindObjectOfType<game::ScrewClicker>()->currentPulledScrew.Get();
    }
    static int Stored() { return engine::Prefs().GetInt("Tutorial", -1); }

    game::LayoutData layout;
};

void ExpectNear(engine::Vec3 got, engine::Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(Tutorial, AFreshProfileIsLedThroughTheFirstMoveAtTheHandsPoints) {
    Play(0, game::LevelType::Normal);
    ASSERT_NE(Tut(), nullptr);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Stored(), 1);
    ExpectNear(Hand(), HoleAt(1), "the hand starts over the first move's screw");
    ExpectNear(Tut()->firstPos->GetTransform().Position(), HoleAt(1), "firstPos");
    ExpectNear(Tut()->secoundPos->GetTransform().Position(), HoleAt(3), "secoundPos");

    // A tap where the hand points lifts that very screw.
    TapAt(Hand());
    ASSERT_NE(Lifted(), nullptr);
    ExpectNear(Lifted()->hole->GetTransform().Position(), HoleAt(1), "the lifted screw's hole");
    EXPECT_EQ(Stored(), 2);
    EXPECT_TRUE(HandShown());
    Seconds(0.5f);
    const engine::Vec3 halfway = Hand();
    EXPECT_GT(halfway.y, HoleAt(1).y + 0.1f) << "still on its way";
    EXPECT_LT(halfway.y, HoleAt(3).y - 0.1f);
    Seconds(0.6f);
    ExpectNear(Hand(), HoleAt(3), "after a second the hand is over the target hole");
    EXPECT_EQ(Hand().z, 0);

    // Driving the screw in where the hand points ends the tutorial.
    TapAt(Hand());
    EXPECT_EQ(Lifted(), nullptr);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Stored(), 3);
    // Later moves change nothing.
    TapHole(0);
    TapHole(2);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Stored(), 3);
}

TEST_F(Tutorial, APushDuringTheHandsMoveHidesItAtOnce) {
    Play(0, game::LevelType::Normal);
    TapHole(1);
    Seconds(0.3f);
    TapHole(3);
    EXPECT_FALSE(HandShown());
    Seconds(1);
    EXPECT_FALSE(HandShown()) << "the unfinished move does not bring the hand back";
    EXPECT_EQ(Stored(), 3);
}

TEST_F(Tutorial, ARestartAfterThePullWaitsForThePushWithoutAHand) {
    Play(0, game::LevelType::Normal);
    TapHole(1);
    ASSERT_EQ(Stored(), 2);
    // The level starts again (a restart, or the game run again).
    Play(0, game::LevelType::Normal);
    ASSERT_NE(Tut(), nullptr);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Stored(), 2);
    TapHole(1);
    Seconds(1.1f);
    EXPECT_FALSE(HandShown()) << "a pull does not show the hand";
    EXPECT_EQ(Stored(), 2);
    TapHole(3);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Stored(), 3);
}

TEST_F(Tutorial, OnceOverEveryStepDoesNothing) {
    for (int stored : {3, 7}) {
        SCOPED_TRACE(stored);
        engine::Prefs().SetInt("Tutorial", stored);
        Play(0, game::LevelType::Normal);
        ASSERT_NE(Tut(), nullptr);
        for (int step : {0, 1, 2, 0}) {
            Tut()->UpdatePosition(step);
            Seconds(1.1f);
            EXPECT_FALSE(HandShown()) << step;
            EXPECT_EQ(Stored(), stored) << step;
        }
    }
}

TEST_F(Tutorial, StepsOutOfTurnAreIgnored) {
    Play(0, game::LevelType::Normal);
    ASSERT_EQ(Stored(), 1);
    // A push before any pull, or the start again, leaves the tutorial where it is.
    Tut()->UpdatePosition(2);
    Tut()->UpdatePosition(0);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Stored(), 1);
    ExpectNear(Hand(), HoleAt(1), "the hand stays at the first point");
}

TEST_F(Tutorial, OnlyTheFirstLevelsNormalPartHasOne) {
    struct Case {
        int level;
        game::LevelType type;
    };
    for (const Case c : {Case{0, game::LevelType::HardChallange}, Case{1, game::LevelType::Normal}}) {
        SCOPED_TRACE(c.level);
        Play(c.level, c.type);
        EXPECT_EQ(Tut(), nullptr);
        EXPECT_EQ(eng.FindObjectOfType<TutorialHandler>(), nullptr);
        // The taps still work and store nothing.
        TapHole(1);
        TapHole(3);
        EXPECT_EQ(Stored(), -1);
    }
}

TEST_F(Tutorial, TheHookGoesWithItsScene) {
    Play(0, game::LevelType::Normal);
    EXPECT_TRUE(game::TapHooks::Current().tutorialStep);
    ASSERT_TRUE(eng.LoadSceneNow("Empty"));
    Frames(1);
    EXPECT_FALSE(game::TapHooks::Current().tutorialStep);
    EXPECT_EQ(Tut(), nullptr);
}

}  // namespace
