// Hole availability, joints and completion counting, and the three undo waves, on small boards.

#include <cmath>

#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/puzzle/state_recoder.hpp"
#include "puzzle_fixture.hpp"

namespace {

using Board = test::PuzzleScene;

// Plank A lies over hole 2 with a plank hole there; plank B crosses hole 2 too, once with a
// plank hole lined up and once without (B's far end is moved off the line by 0.3).
std::string TwoPlanksOverHole(bool bothLinedUp) {
    const std::string bEnd = bothLinedUp ? "[0.0, 3.0]" : "[0.3, 3.0]";
    return R"({"holes": [[-2.0, 0.0], [2.0, 0.0], [0.0, 0.0], [0.0, -3.0], )" + bEnd +
           R"(, [-3.6, 5.5], [3.6, 5.5]],
        "planks": [{"from": 0, "to": 1, "width": 0.9},
                   {"from": 3, "to": 4, "width": 0.9, "order": 1}],
        "screws": [0, 1, 3, 4]})";
}

TEST_F(Board, AHoleUnderTwoPlanksIsFreeOnlyWhenBothHaveAPlankHoleThere) {
    struct Case {
        bool bothLinedUp;
        bool free;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.bothLinedUp);
        Load(TwoPlanksOverHole(c.bothLinedUp));
        Frames(2);
        EXPECT_EQ(Hole(2).blocksCollided.size(), 2u);
        EXPECT_EQ(Hole(2).isEmpty, c.free);
    }
}

TEST_F(Board, APlankHoleNearTwoBoardHolesRegistersItsJointAtBoth) {
    Load(R"({"holes": [[-1.5, 0.0], [1.5, 0.0], [1.5, 0.1], [-3.6, 5.5]],
             "planks": [{"from": 0, "to": 1}], "screws": [0, 1]})");
    ASSERT_EQ(Hole(1).hingeJoints.size(), 1u);
    ASSERT_EQ(Hole(2).hingeJoints.size(), 1u);
    EXPECT_EQ(Hole(1).hingeJoints[0].Get(), Hole(2).hingeJoints[0].Get());
}

constexpr const char* kOnePlank = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-3.6, 5.0], [3.6, 5.0]],
    "planks": [{"from": 0, "to": 1, "width": 0.9}],
    "screws": [0, 1]})";

TEST_F(Board, PushingIntoAHoleWhoseJointIsOffPinsThePlankAgain) {
    Load(kOnePlank);
    Move(0, 2);  // the plank now hangs from hole 1; its joint at hole 0 is off
    // Before it swings away, drive a screw back into hole 0: the joint there comes back on.
    Move(2, 0);
    Seconds(1.5f);
    EXPECT_NEAR(Plank(0).GetTransform().Position().y, 1.0f, 0.3f);
}

TEST_F(Board, TheLevelCompletesOnTheNthCountedEntryAndEveryEntryAfterRaisesAgain) {
    Load(R"({"holes": [[-1.5, 1.0], [1.5, 1.0], [-1.5, -2.0], [1.5, -2.0], [-3.6, 5.0], [-1.2, 5.0],
                       [1.2, 5.0], [3.6, 5.0]],
             "planks": [{"from": 0, "to": 1}, {"from": 2, "to": 3, "order": 1}],
             "screws": [0, 1, 2, 3]})");
    EXPECT_EQ(view.trigger->targetBlocks, 2);
    Move(2, 4);
    Move(3, 5);
    Seconds(3.0f);
    EXPECT_EQ(view.trigger->currentBlocks, 1);
    EXPECT_TRUE(states.empty());
    Move(0, 6);
    Move(1, 7);
    Seconds(3.0f);
    EXPECT_EQ(view.trigger->currentBlocks, 2);
    EXPECT_EQ(states, (std::vector<game::GameState>{game::GameState::SubComplete}));
    EXPECT_EQ(game::GameManager::CurrentCollectedSticks, 2);
    // A further entry (a plank counted twice) raises the completion again.
    engine::SceneObject* stray = engine::CreateObject("Stray");
    stray->SetLayer(game::kWoodLayer);
    stray->GetTransform().SetPosition({0, -9, 0});
    stray->AddComponent<engine::RigidBody2D>();
    stray->AddComponent<engine::CircleCollider2D>();
    Seconds(2.0f);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(Board, APlankLeftOnOneScrewComesToRestWithinAboutThreeSeconds) {
    for (const float span : {2.0f, 2.4f, 3.0f}) {
        SCOPED_TRACE(span);
        const std::string h = std::to_string(span / 2);
        Load(R"({"holes": [[-)" + h + R"(, 1.0], [)" + h + R"(, 1.0], [-3.6, 5.0], [3.6, 5.0]],
                 "planks": [{"from": 0, "to": 1, "width": 0.9}], "screws": [0, 1]})");
        Move(0, 2);  // from level, it swings down on the screw at hole 1
        Seconds(3.0f);
        // At rest by the measure the level tool waits for, and it stays so: not merely passing
        // the turning point of a swing.
        for (int f = 0; f < 30; ++f) {
            Frames(1);
            ASSERT_TRUE(view.Settled()) << "still swinging " << 3.0f + f / 60.0f << " s after the move: "
                                        << Plank(0).rb->AngularVelocity() << " deg/s";
        }
    }
}

TEST_F(Board, APlankLetGoFallsToTheTriggerAsFastAsAFreeFall) {
    Load(R"({"holes": [[0.0, -1.0], [-3.6, 5.0], [3.6, 5.0]],
             "planks": [{"at": [0.0, -2.2], "angle": 90, "length": 3.2}], "screws": [0]})");
    engine::FindObjectOfType<game::ScrewDestroyer>()->StartBlink();
    TapHole(0);
    int frames = 1;
    for (; frames < 600 && !Plank(0).isDroped; ++frames) Frames(1);
    // From the plank's lower end (centre -2.2, half its length 1.6) to the trigger's top edge,
    // under gravity alone.
    const auto* area = view.trigger->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(area, nullptr);
    const float top = view.trigger->GetTransform().Position().y + area->Size().y / 2;
    const float drop = (-2.2f - 1.6f) - top;
    const float g = -engine::PhysicsWorld::Get().Gravity().y;
    const float freeFall = std::sqrt(2 * drop / g);
    EXPECT_LE(frames / 60.0f, freeFall * 1.05f + 1.0f / 60);
}

TEST_F(Board, ALockedScrewCannotBeLiftedAndTheLockedHoleTakesNoScrew) {
    Load(R"({"holes": [[-1.5, 1.0], [1.5, 1.0], {"at": [0.0, 4.0], "locked": true}, [-3.6, 5.0]],
             "planks": [{"from": 0, "to": 1}], "screws": [0, {"hole": 1, "locked": true}]})");
    TapHole(1);
    EXPECT_EQ(view.LiftedScrew(), -1);
    EXPECT_FALSE(Screw(1).ScrewCollider()->Enabled());
    TapHole(0);
    TapHole(2);  // the locked hole: the screw stays lifted
    EXPECT_EQ(view.LiftedScrew(), 0);
    EXPECT_TRUE(Hole(2).isLocked);
}

class Undo : public test::PuzzleScene {
protected:
    void UndoOnce() {
        engine::FindObjectOfType<game::ScrewDestroyer>()->Undo();
        Seconds(2.0f);
    }
    engine::Vec3 ScrewAt(int i) { return Screw(i).GetTransform().Position(); }
};

TEST_F(Undo, PushPushUndoUndoRestoresTheStartAndAThirdUndoChangesNothing) {
    Load(kOnePlank);
    const engine::Vec3 start0 = ScrewAt(0), start1 = ScrewAt(1);
    const engine::Vec3 plankStart = Plank(0).GetTransform().Position();
    Move(0, 2);
    Seconds(0.5f);
    Move(2, 3);
    Seconds(0.5f);
    UndoOnce();
    UndoOnce();
    EXPECT_LT(engine::Vec3::Distance(ScrewAt(0), start0), 1e-4f);
    EXPECT_LT(engine::Vec3::Distance(ScrewAt(1), start1), 1e-4f);
    EXPECT_EQ(Hole(0).screw.Get(), &Screw(0));
    EXPECT_EQ(Screw(0).hole.Get(), &Hole(0));
    EXPECT_TRUE(Hole(2).isEmpty);
    EXPECT_EQ(Hole(2).screw.Get(), nullptr);
    ASSERT_EQ(Plank(0).myJoints.size(), 2u);
    EXPECT_TRUE(Plank(0).myJoints[0]->Enabled());
    EXPECT_TRUE(Plank(0).myJoints[1]->Enabled());
    Seconds(1.0f);
    EXPECT_LT(engine::Vec3::Distance(Plank(0).GetTransform().Position(), plankStart), 0.05f);
    UndoOnce();
    EXPECT_LT(engine::Vec3::Distance(ScrewAt(0), start0), 1e-4f);
    EXPECT_EQ(Hole(0).screw.Get(), &Screw(0));
}

TEST_F(Undo, UndoingAMoveWhosePlankFellBringsItBackAndTakesItOutOfTheCount) {
    Load(kOnePlank);
    Move(0, 2);
    Seconds(1.0f);
    Move(1, 3);
    Seconds(3.0f);
    ASSERT_EQ(view.trigger->currentBlocks, 1);
    ASSERT_TRUE(Plank(0).isDroped);
    UndoOnce();
    EXPECT_EQ(view.trigger->currentBlocks, 0);
    EXPECT_FALSE(Plank(0).isDroped);
    EXPECT_EQ(engine::LogSink::CountOf("Oper A gya"), 1u);
    EXPECT_GT(Plank(0).GetTransform().Position().y, -3.0f);
}

TEST_F(Undo, AScrewThatReturnsToAnotherPlaceFlashesGreen) {
    Load(kOnePlank);
    Move(0, 2);
    Seconds(0.5f);
    engine::FindObjectOfType<game::ScrewDestroyer>()->Undo();
    // The screws' wave starts 1.2 s in and the flash begins green.
    Seconds(1.25f);
    const engine::Color moved = Screw(0).upperSpriteRenderer->color;
    const engine::Color still = Screw(1).upperSpriteRenderer->color;
    EXPECT_GT(moved.g, moved.r + 0.3f);
    EXPECT_EQ(still, engine::Color::White());
}

TEST_F(Undo, BoardTapsAreOffWhileTheUndoRunsAndOnAgainAfter) {
    Load(kOnePlank);
    Move(0, 2);
    Seconds(0.5f);
    engine::FindObjectOfType<game::ScrewDestroyer>()->Undo();
    // Between the holes' wave and the planks' wave: try a whole move.
    Seconds(0.4f);
    Move(1, 3);
    EXPECT_EQ(view.LiftedScrew(), -1);
    EXPECT_EQ(PlayCount(view.clicker->pullScrew), 1);
    Seconds(2.0f);
    // The undo took back the move it was meant to, and nothing else happened.
    EXPECT_EQ(Hole(0).screw.Get(), &Screw(0));
    EXPECT_EQ(Hole(1).screw.Get(), &Screw(1));
    EXPECT_EQ(Hole(3).screw.Get(), nullptr);
    EXPECT_TRUE(Hole(3).isEmpty);
    EXPECT_LT(engine::Vec3::Distance(ScrewAt(1), Hole(1).GetTransform().Position()), 1e-4f);
    EXPECT_TRUE(Plank(0).myJoints[0]->Enabled());
    EXPECT_TRUE(Plank(0).myJoints[1]->Enabled());
    for (auto* rec : engine::FindObjectsOfType<game::StateRecoder>()) {
        EXPECT_TRUE(rec->recordedState.empty());
    }
    TapHole(1);
    EXPECT_EQ(view.LiftedScrew(), 1);
}

// Plank 0 falls; plank 1 stays pinned. A spare screw in hole 4 pins nothing.
constexpr const char* kFallAndStay = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-1.5, -2.0], [1.5, -2.0], [0.0, 5.5], [-3.6, 5.0],
              [3.6, 5.0], [-1.2, 6.2]],
    "planks": [{"from": 0, "to": 1}, {"from": 2, "to": 3, "order": 1}],
    "screws": [0, 1, 2, 3, 4]})";

TEST_F(Undo, APlankPutBackInsideTheTriggerIsNotCountedAgain) {
    Load(kFallAndStay);
    Move(0, 5);
    Seconds(0.5f);
    Move(1, 6);
    TapHole(4);  // lifted now, pushed while plank 0 passes the lower half of the trigger
    const float triggerY = view.trigger->GetTransform().Position().y;
    for (int f = 0; f < 600 && Plank(0).GetTransform().Position().y > triggerY - 0.2f; ++f) Frames(1);
    ASSERT_LT(Plank(0).GetTransform().Position().y, triggerY - 0.2f);
    ASSERT_GT(Plank(0).GetTransform().Position().y, triggerY - 0.9f);
    TapHole(7);
    ASSERT_EQ(view.trigger->currentBlocks, 1);
    Seconds(2.0f);  // plank 0 is now far below the trigger
    UndoOnce();
    Seconds(2.0f);
    // Put back inside the trigger below its middle, it stays counted, and falling out of it
    // again does not count it a second time.
    EXPECT_TRUE(Plank(0).isDroped);
    EXPECT_EQ(view.trigger->currentBlocks, 1);
    EXPECT_TRUE(states.empty());
    EXPECT_FALSE(Plank(1).isDroped);
}

TEST_F(Undo, LiftingAndDroppingBackRecordsNothing) {
    Load(kOnePlank);
    TapHole(0);
    TapHole(1);  // screw 0 drops back into its hole, screw 1 is lifted
    for (auto* rec : engine::FindObjectsOfType<game::StateRecoder>()) {
        EXPECT_TRUE(rec->recordedState.empty());
    }
}

}  // namespace
