// The tap rule, cases a to f, on a small board: a plank between holes 0 and 1, free holes 2 and
// 3, hole 4 under the plank but away from its plank holes, the locked extra hole 5 and a locked
// screw in hole 6.

#include "game/puzzle/state_recoder.hpp"
#include "game/puzzle/tap_hooks.hpp"
#include "puzzle_fixture.hpp"

namespace {

constexpr const char* kBoard = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-3.6, 5.0], [3.6, 5.0], [0.0, 1.3],
              {"at": [0.0, -3.0], "locked": true}, [3.6, -3.0]],
    "planks": [{"from": 0, "to": 1, "width": 0.9}],
    "screws": [0, 1, {"hole": 6, "locked": true}]})";

class TapRule : public test::PuzzleScene {
protected:
    void SetUp() override {
        PuzzleScene::SetUp();
        // The callback captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        game::TapHooks::Current().openAddHolePanel = [this] { ++addHolePanels; };
        Load(kBoard);
    }
    void TearDown() override {
        game::TapHooks::Current().openAddHolePanel = nullptr;
        PuzzleScene::TearDown();
    }
    // PlayCount gives -1 for a sound source that is not set, so a case that expects 0 also proves
    // that the source is wired up.
    int Pulls() { return PlayCount(view.clicker->pullScrew); }
    int Pushes() { return PlayCount(view.clicker->PushScrew); }
    int Wrongs() { return PlayCount(view.clicker->wrongClick); }
    int Locks() { return PlayCount(view.clicker->lockedClick); }
    // Reads the recorder on hole 0 alone, which stands in for the whole board here.
    std::size_t Snapshots() { return Hole(0).GetComponent<game::StateRecoder>()->recordedState.size(); }
    int addHolePanels = 0;
};

TEST_F(TapRule, CasesTable) {
    struct Case {
        const char* name;
        std::vector<int> before;  // taps made first
        int tap;
        int lifted;  // screw index lifted afterwards, -1 for none
        int pulls, pushes, wrongs, panels;
        int locks = 0;  // the locked sound
    };
    // The counts cover the taps in `before` as well as the tap under test. With screw 0 lifted, a
    // tap on hole 1 gives two pulls and no push: one pull per lift, while the drop back of screw 0
    // plays no push sound.
    const std::vector<Case> cases = {
        {"d: a seated screw is lifted", {}, 0, 0, 1, 0, 0, 0},
        {"b: the lifted screw goes into a free hole", {0}, 2, -1, 1, 1, 0, 0},
        {"c: a free hole with nothing lifted", {}, 2, -1, 0, 0, 1, 0},
        {"e: another screw while one is lifted", {0}, 1, 1, 2, 0, 0, 0},
        {"e: the lifted screw's own hole", {0}, 0, 0, 2, 0, 0, 0},
        {"f: a covered hole without a plank hole", {}, 4, -1, 0, 0, 1, 0},
        {"f: the hole of a locked screw", {}, 6, -1, 0, 0, 0, 0, 1},
        {"f: a locked screw keeps the lifted one lifted", {0}, 6, 0, 1, 0, 0, 0, 1},
        {"a: the locked hole keeps the lifted screw", {0}, 5, 0, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kBoard);
        // Loading builds a new scene, but this counter belongs to the fixture and would carry over
        // from the case before.
        addHolePanels = 0;
        for (int t : c.before) TapHole(t);
        TapHole(c.tap);
        EXPECT_EQ(view.LiftedScrew(), c.lifted);
        EXPECT_EQ(Pulls(), c.pulls);
        EXPECT_EQ(Pushes(), c.pushes);
        EXPECT_EQ(Wrongs(), c.wrongs);
        EXPECT_EQ(addHolePanels, c.panels);
        EXPECT_EQ(Locks(), c.locks);
    }
}

TEST_F(TapRule, ATapOnEmptyBoardOnlyBurstsParticles) {
    // The nearest hole is the locked one at (0, -3), more than 4 units away, so the tap reaches no
    // hole and not even the wrong-click sound may play.
    view.clicker->TapAt({-3.0f, -6.0f});
    Frames(1);
    EXPECT_TRUE(view.clicker->clickParticles->IsAlive());
    EXPECT_EQ(Pulls() + Pushes() + Wrongs(), 0);
}

TEST_F(TapRule, LiftingAnotherScrewDropsTheFirstBackWithoutASnapshot) {
    TapHole(0);
    TapHole(1);
    EXPECT_EQ(Snapshots(), 0u);
    EXPECT_EQ(Hole(0).screw.Get(), &Screw(0));
    EXPECT_FALSE(Hole(0).isEmpty);
    EXPECT_FALSE(Screw(0).IsLifted());
    EXPECT_TRUE(Screw(1).IsLifted());
    EXPECT_TRUE(Hole(1).isEmpty);
    EXPECT_EQ(Hole(1).screw.Get(), nullptr);
}

TEST_F(TapRule, TappingTheLiftedScrewsHoleTwiceDrivesItBackAndInvertsTheSameJointsTwice) {
    TapHole(0);
    // As in the table's case e, the second tap ends with the screw lifted again, so it takes a
    // third tap to drive it in.
    TapHole(0);
    EXPECT_TRUE(Hole(0).isEmpty);
    EXPECT_EQ(Hole(0).screw.Get(), nullptr);
    TapHole(0);
    // Only the push that ends the lift is recorded; dropping back and lifting again on the second
    // tap adds no snapshot.
    EXPECT_EQ(Snapshots(), 1u);
    EXPECT_EQ(view.LiftedScrew(), -1);
    EXPECT_EQ(Hole(0).screw.Get(), &Screw(0));
    ASSERT_EQ(Hole(0).hingeJoints.size(), 1u);
    EXPECT_TRUE(Hole(0).hingeJoints[0]->Enabled());
    Seconds(1.0f);
    // The plank's centre starts midway between its holes, at y = 1.0. With the joint at hole 0
    // left off, it would swing down about hole 1 within this second.
    EXPECT_NEAR(Plank(0).GetTransform().Position().y, 1.0f, 0.01f);
}

TEST_F(TapRule, APointerPressGoesThroughTheCameraAndIsIgnoredWhileInputIsOff) {
    engine::Input& input = engine::Input::Install(eng);
    const engine::Vec3 at = view.clicker->camera->WorldToScreenPoint(Hole(0).GetTransform().Position());
    // Down and up go into separate frames, so the press is handled as two steps, as with a real
    // pointer.
    auto press = [&] {
        input.Queue(engine::InputEvent::PointerDown(at.xy()));
        Frames(1);
        input.Queue(engine::InputEvent::PointerUp(at.xy()));
        Frames(1);
    };
    view.clicker->EnableInput(false);
    press();
    EXPECT_EQ(view.LiftedScrew(), -1);
    view.clicker->EnableInput(true);
    // The same press now lifts the screw, which shows that the first one failed because input was
    // off and not because it missed the hole.
    press();
    EXPECT_EQ(view.LiftedScrew(), 0);
}

}  // namespace

namespace {

// Two screwed holes 0.6 apart (their drawn rings overlap) above a plank held by two more.
constexpr const char* kCloseHoles = R"({
    "holes": [[0.0, 4.0], [0.6, 4.0], [-1.5, 1.0], [1.5, 1.0]],
    "planks": [{"from": 2, "to": 3}],
    "screws": [0, 1, 2, 3]})";

using TapArea = test::PuzzleScene;

TEST_F(TapArea, ATapAnywhereOnTheDrawnHoleReachesItAndTheNearestHoleWins) {
    struct Case {
        const char* name;
        engine::Vec2 offset;  // from hole 2's centre, or hole 0's for the close pair
        bool closePair;
        int lifted;
    };
    // The diagonal offset is 0.25 * sqrt(2), about 0.354 from the centre, and still hits, while
    // 0.45 misses, so the tap radius lies between the two. The close pair is 0.6 apart with its
    // midpoint at 0.3: an offset of 0.26 is 0.26 from hole 0 and 0.34 from hole 1, so hole 0 wins,
    // and 0.34 reverses that.
    const std::vector<Case> cases = {
        {"right rim of the drawn hole", {0.33f, 0}, false, 2},
        {"lower rim", {0, -0.34f}, false, 2},
        {"diagonal, just inside the ring", {0.25f, 0.25f}, false, 2},
        {"outside the drawn hole", {0.45f, 0}, false, -1},
        {"between two holes, nearer the first", {0.26f, 0}, true, 0},
        {"between two holes, nearer the second", {0.34f, 0}, true, 1},
        {"between two holes, above the second", {0.6f, 0.3f}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kCloseHoles);
        const engine::Vec2 centre = Hole(c.closePair ? 0 : 2).GetTransform().Position().xy();
        view.clicker->TapAt({centre.x + c.offset.x, centre.y + c.offset.y});
        Frames(1);
        // The layout lists its screws in hole order, so the lifted screw's index is also the index
        // of the hole that was reached.
        EXPECT_EQ(view.LiftedScrew(), c.lifted);
    }
}

}  // namespace
