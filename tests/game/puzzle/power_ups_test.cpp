// The power-ups on the board: screw removal, hammer, electric strike, keys and the extra hole.

#include "game/puzzle/hammer_object.hpp"
#include "game/puzzle/key_handler.hpp"
#include "game/puzzle/lighting_powerup.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "puzzle_fixture.hpp"

namespace {

// Scene tests that set off power-ups on small JSON boards and read the outcome back from the
// screws, holes, planks and completion trigger. The fixture loads no board itself, so a test calls
// Load before anything else. Effects play out over simulated frames, so the tests step time
// between setting one off and checking its result.
class PowerUps : public test::PuzzleScene {
protected:
    // Looks the object up in the current scene on each call, so it may be used only after Load has
    // built that scene.
    game::ScrewDestroyer& Destroyer() { return *engine::FindObjectOfType<game::ScrewDestroyer>(); }
};

// Plank A hangs on holes 0 and 1; plank B below hangs on hole 2 only (so it swings at rest).
constexpr const char* kTwoPlanks = R"({
    "holes": [[-1.5, 2.0], [1.5, 2.0], [0.0, -1.0], [-3.6, 5.0], [3.6, 5.0]],
    "planks": [{"from": 0, "to": 1}, {"at": [0.0, -2.2], "angle": 90, "length": 3.2, "order": 1}],
    "screws": [0, 1, 2]})";

TEST_F(PowerUps, RemovingTheOnlyPinLetsThePlankFallAndStopsEveryBlink) {
    Load(kTwoPlanks);
    Destroyer().StartBlink();
    EXPECT_EQ(Destroyer().BlinkingCount(), 3);
    // While the screws blink, a tap removes the tapped screw instead of lifting it, and that one
    // removal ends all three blinks.
    TapHole(2);
    EXPECT_EQ(Destroyer().BlinkingCount(), 0);
    EXPECT_EQ(view.LiftedScrew(), -1);
    // A removed screw stays in the scene, shrunk to zero with its collider off, which lets Undo
    // bring back the same object.
    EXPECT_EQ(Screw(2).GetTransform().LocalScale(), engine::Vec3::Zero());
    EXPECT_FALSE(Screw(2).ScrewCollider()->Enabled());
    EXPECT_TRUE(Hole(2).isEmpty);
    Seconds(3.0f);
    EXPECT_EQ(view.trigger->currentBlocks, 1);
    EXPECT_TRUE(Plank(1).isDroped);
    EXPECT_FALSE(Plank(0).isDroped);
}

TEST_F(PowerUps, UndoingARemovalRestoresScaleColliderPositionAndHole) {
    Load(kTwoPlanks);
    const engine::Vec3 at = Screw(2).GetTransform().Position();
    Destroyer().StartBlink();
    TapHole(2);
    // Twelve frames give the released plank time to start moving before the undo; the 2 seconds
    // after it let the undo play out before anything is read.
    Seconds(0.2f);
    Destroyer().Undo();
    Seconds(2.0f);
    EXPECT_EQ(Screw(2).GetTransform().LocalScale(), engine::Vec3::One());
    EXPECT_TRUE(Screw(2).ScrewCollider()->Enabled());
    EXPECT_LT(engine::Vec3::Distance(Screw(2).GetTransform().Position(), at), 1e-4f);
    // The link is stored on both sides, so the screw's hole and the hole's screw must both be
    // restored.
    EXPECT_EQ(Screw(2).hole.Get(), &Hole(2));
    EXPECT_EQ(Hole(2).screw.Get(), &Screw(2));
}

TEST_F(PowerUps, TheHammerSpinsEveryPlankIncludingOnesHeldByTwoScrews) {
    Load(kTwoPlanks);
    auto* hammer = engine::FindObjectOfType<game::HammerObject>();
    ASSERT_EQ(hammer->blockHandler.size(), 2u);
    int hits = 0;
    hammer->OnHitAction.Subscribe([&] { ++hits; });
    hammer->StartAnimation();
    float maxSpin0 = 0, maxSpin1 = 0;
    for (int f = 0; f < 150; ++f) {
        // The peak is kept frame by frame over 2.5 seconds, because a single reading at the end
        // could miss a short twitch.
        Frames(1);
        maxSpin0 = std::max(maxSpin0, std::fabs(Plank(0).rb->AngularVelocity()));
        maxSpin1 = std::max(maxSpin1, std::fabs(Plank(1).rb->AngularVelocity()));
    }
    EXPECT_EQ(hits, 1);
    EXPECT_GT(maxSpin1, 20.0f);  // swings freely on its one screw
    EXPECT_GT(maxSpin0, 0.5f);   // twitches between its two
    Seconds(1.5f);
    EXPECT_FALSE(hammer->hammerObj->ActiveSelf());
}

TEST_F(PowerUps, AKeyTouchedByAPlankUnlocksItsScrewOnceAndTheScrewCanBePulled) {
    Load(R"({"holes": [[-1.2, 3.0], [1.2, 3.0], [-2.4, -1.5], [0.0, -1.5], [-2.4, 6.0], [2.4, 6.0]],
             "planks": [{"from": 0, "to": 1}, {"from": 2, "to": 3, "order": 1}],
             "screws": [0, 1, 2, {"hole": 3, "locked": true}],
             "keys": [{"at": [0.0, 1.2], "screw": 3}]})");
    TapHole(3);
    EXPECT_EQ(view.LiftedScrew(), -1);
    // Plank A now pivots on (1.2, 3.0). The key lies about 2.16 from there, less than the 2.4
    // between the plank's holes, so the swing reaches it.
    Move(0, 4);  // plank A swings through the key
    Seconds(2.5f);
    EXPECT_FALSE(Screw(3).isLocked);
    EXPECT_EQ(engine::LogSink::CountOf("By Key"), 1u);
    // The key's object is inactive by now, so the lookup is passed true to find it all the same.
    auto* key = engine::FindObjectOfType<game::KeyHandler>(true);
    EXPECT_FALSE(key->Owner()->ActiveSelf());
    TapHole(3);
    EXPECT_EQ(view.LiftedScrew(), 3);
    Seconds(2.0f);
    EXPECT_EQ(engine::LogSink::CountOf("By Key"), 1u);
}

TEST_F(PowerUps, TheElectricStrikeLeavesNMinusOneToFallBeforeThePartCompletes) {
    Load(R"({"holes": [[-1.5, 2.0], [1.5, 2.0], [-1.5, -1.5], [1.5, -1.5], [-3.0, 5.5], [-1.0, 5.5],
                       [1.0, 5.5], [3.0, 5.5]],
             "planks": [{"from": 0, "to": 1}, {"from": 2, "to": 3, "order": 1}],
             "screws": [0, 1, 2, 3]})");
    engine::FindObjectOfType<game::LightingPowerup>()->StartElectricShok();
    Seconds(3.0f);
    EXPECT_EQ(view.trigger->currentBlocks, 1);
    EXPECT_EQ(view.PlanksOnBoard(), 1);
    EXPECT_TRUE(states.empty());
    // The plank left on the board: release it and the part completes on its entry.
    const int left = Plank(0).Owner()->ActiveInHierarchy() ? 0 : 1;
    // Holes 0 and 1 hold plank 0, holes 2 and 3 hold plank 1. Moving the remaining plank's two
    // screws to the free holes 4 and 5 releases it.
    const int a = left == 0 ? 0 : 2, b = left == 0 ? 1 : 3;
    Move(a, 4);
    Move(b, 5);
    Seconds(3.0f);
    EXPECT_EQ(states, (std::vector<game::GameState>{game::GameState::SubComplete}));
}

TEST_F(PowerUps, TheOpenedExtraHoleTakesAScrewAtOnce) {
    Load(R"({"holes": [[-1.5, 1.0], [1.5, 1.0], {"at": [0.0, 4.5], "locked": true, "coverOffset": [0, 0]}],
             "planks": [{"from": 0, "to": 1}], "screws": [0, 1]})");
    TapHole(0);
    TapHole(2);
    EXPECT_EQ(view.LiftedScrew(), 0);  // still locked
    // No frame runs between opening the hole and the next tap, so the hole must accept a screw
    // immediately.
    game::OpenExtraHole();
    EXPECT_EQ(engine::LogSink::CountOf("addHoleHere"), 1u);
    TapHole(2);
    EXPECT_EQ(view.LiftedScrew(), -1);
    EXPECT_EQ(Hole(2).screw.Get(), &Screw(0));
}

}  // namespace
