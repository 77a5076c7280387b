/*
 * Steps tweens through an engine with frames of known length and compares positions, scales,
 * rotations, colours and material values with results worked out by hand. Most tests create a
 * tween, advance it in quarter seconds, then read both the target and the tween's handle, while
 * counters in the callbacks show whether and how often a tween completed. The last test builds its
 * own engine with two small modules, to have the tween manager installed while the engine is
 * walking its modules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

// Gives each test a new engine and one object with a sprite renderer. The fixture never frees the
// object or the renderer; a test that destroys the object must not call T() or X() afterwards, as
// both go through the pointer.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        obj = engine::CreateObject("Screw");
        renderer = obj->AddComponent<engine::SpriteRenderer>();
    }
    engine::Transform& T() { return obj->GetTransform(); }
    float X() { return T().Position().x; }
    // Frames of a quarter second keep the arithmetic exact.
    void Quarter(int n = 1) {
        // Each step is a whole engine frame, so Quarter(4) is one second and anything due within a
        // frame happens inside it.
        for (int i = 0; i < n; ++i) eng.Frame(0.25f);
    }

    // Constructed before SetUp runs, which needs a live engine to create the object in.
    engine::Engine eng;
    engine::SceneObject* obj = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyOnceWithItsCallback) {
    int done = 0;
    Tween linear =
        Tweens::Move(T(), {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    // Half of the one second on a straight line from 0 to 4 gives 2.
    Quarter(2);
    EXPECT_NEAR(X(), 2, 1e-5f);
    EXPECT_TRUE(linear.IsActive());
    Quarter(2);
    // Compared exactly: the last frame must set the end value itself, not a rounded neighbour.
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(linear.IsActive());
    // Frames after the end must neither move the object nor call back again.
    Quarter(4);
    EXPECT_EQ(done, 1);

    // The default ease is OutQuad: three quarters of the way at half time.
    Tweens::Move(T(), {8, 0, 0}, 1);
    Quarter(2);
    // The move starts at 4, where the first one ended, so 0.75 of the way to 8 is 7.
    EXPECT_NEAR(X(), 4 + 4 * 0.75f, 1e-5f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    int done = 0;
    Tweens::LocalMove(T(), {2, 0, 0}, 1)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    // Four frames a cycle: up to 2 at the fourth, back to 0 at the eighth, up again by the
    // twelfth. An odd number of cycles ends at the target.
    const float expected[] = {0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0, 0.5f, 1, 1.5f, 2};
    for (float x : expected) {
        Quarter();
        EXPECT_NEAR(T().LocalPosition().x, x, 1e-5f);
    }
    EXPECT_EQ(done, 1) << "three cycles: out, back, out";
    Quarter(4);
    EXPECT_EQ(T().LocalPosition().x, 2);

    // Forever: the blink keeps pulsing between white and red and never completes.
    bool called = false;
    // White to red takes green from 1 to 0 and leaves red at 1, so green is the channel to watch.
    Tween blink = Tweens::Color(renderer, engine::Color::Red(), 0.25f)
                      .SetEase(Ease::InOutQuad)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { called = true; });
    // 40 frames of 1/60 s are about 0.667 s, or more than two cycles of 0.25 s, so the bounds are
    // checked across turning points.
    for (int i = 0; i < 40; ++i) {
        eng.Frame(1.0f / 60);
        EXPECT_GE(renderer->color.g, -1e-5f);
        EXPECT_LE(renderer->color.g, 1 + 1e-5f);
    }
    eng.Frame(0.875f - 40.0f / 60);  // to 0.875 s: half-way back in the fourth cycle
    EXPECT_NEAR(renderer->color.g, 0.5f, 1e-3f);
    EXPECT_TRUE(blink.IsPlaying());
    blink.Pause();
    // Kill without its argument ends even a paused tween without calling back.
    blink.Kill();
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
    // No loop type is given, so this also checks that restarting is the default.
    Tweens::Move(T(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2);
    Quarter();
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    Quarter();
    // At 0.5 s the end of the first cycle and the start of the second coincide, and the start
    // wins: 0 is seen, not 1.
    EXPECT_NEAR(X(), 0, 1e-5f) << "the second cycle starts again";
    Quarter();
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    Quarter();
    // No cycle follows the last one, so here the end value stays.
    EXPECT_EQ(X(), 1);
}

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZeroAndGameTimeTweenWaits) {
    auto* other = engine::CreateObject("Ticket");
    // SetUpdate(true) makes the tween count real time, so a time scale of zero does not hold it
    // up.
    Tween real = Tweens::Scale(&other->GetTransform(), 0.3f, 0.5f).SetUpdate(true);
    Tween game = Tweens::Scale(&T(), 0.3f, 0.5f);
    engine::Time::SetTimeScale(0);
    // 0.75 s of real time is more than the 0.5 s tween needs, while no game time passes at all.
    Quarter(3);
    EXPECT_EQ(other->GetTransform().LocalScale(), (Vec3{0.3f, 0.3f, 0.3f}));
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(T().LocalScale(), Vec3::One());
    EXPECT_TRUE(game.IsActive());
    engine::Time::SetTimeScale(1);
    // Exactly the tween's 0.5 s of game time: none of the frames at scale zero may have counted.
    Quarter(2);
    EXPECT_EQ(T().LocalScale(), (Vec3{0.3f, 0.3f, 0.3f}));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    int called = 0;
    Tween move = Tweens::Move(T(), {5, 0, 0}, 1).OnComplete([&] { ++called; });
    Tween tint = Tweens::Color(renderer, engine::Color::Red(), 1).OnComplete([&] { ++called; });
    Quarter();
    // Both the transform and the renderer go with their object, so one call has to end both
    // tweens.
    engine::Destroy(obj);
    Quarter(8);  // the object is freed at the end of the first of these frames
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(tint.IsActive());
    // Handles of ended tweens are inert.
    move.Complete();
    tint.Kill(true);
    // Setters on an ended handle still return something to chain on, and the callback given here
    // must be dropped.
    move.SetEase(Ease::OutBack).SetDelay(1).OnComplete([&] { ++called; });
    Quarter();
    EXPECT_EQ(called, 0);
    // Ended tweens must also leave the manager, not just report themselves inactive.
    EXPECT_EQ(engine::TweenManager::Get().ActiveCount(), 0u);

    // A destroyed component (the object stays) ends its tween too.
    auto* keep = engine::CreateObject("Keep");
    auto* sr = keep->AddComponent<engine::SpriteRenderer>();
    Tween fade = Tweens::Fade(sr, 0, 1).OnComplete([&] { ++called; });
    Quarter();
    engine::Destroy(sr);
    Quarter(6);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(called, 0);

    // Completing a tween whose target is being destroyed skips the callback.
    auto* doomed = engine::CreateObject("Doomed");
    Tween last = Tweens::Move(doomed->GetTransform(), {1, 1, 0}, 1).OnComplete([&] { ++called; });
    // No frame runs between this and Complete, so the object is still waiting to be freed. A
    // target marked for destruction already counts as gone.
    engine::Destroy(doomed);
    last.Complete();
    EXPECT_EQ(called, 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
    Tweens::Move(T(), {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Quarter();
    EXPECT_EQ(X(), 0);
    T().SetPosition({6, 0, 0});  // moved by someone else during the delay
    Quarter();
    EXPECT_EQ(X(), 6) << "the delay ends with this frame";
    Quarter();
    // From 6 to 10, half-way is 8; a start taken when the tween was made, at 0, would give 5.
    EXPECT_NEAR(X(), 8, 1e-5f) << "half-way from where it was when the delay ended";
}

TEST_F(TweenTest, HandlesPausePlayCompleteAndKill) {
    int done = 0;
    Tween t = Tweens::Move(T(), {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Quarter();
    // The four frames that follow are a full second, enough to finish the move if the pause did
    // not hold.
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Quarter(4);
    EXPECT_NEAR(X(), 1, 1e-5f);
    t.Play();
    Quarter();
    EXPECT_NEAR(X(), 2, 1e-5f);
    // Takes effect within the call: the end value is set and the callback has run before any
    // further frame.
    t.Complete();
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(done, 1);
    t.Complete();
    EXPECT_EQ(done, 1);

    // Goes from 4 to 0, so one quarter second brings it to 3, where the kill leaves it.
    Tween k = Tweens::Move(T(), {0, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Quarter();
    k.Kill();
    Quarter(4);
    EXPECT_NEAR(X(), 3, 1e-5f) << "a killed tween stays where it was";
    EXPECT_EQ(done, 1);

    // Completing a yoyo of two cycles ends where it started.
    Tweens::Move(T(), {5, 0, 0}, 1).SetLoops(2, LoopType::Yoyo).Complete();
    // The killed tween left the object at 3, so the two cycles run 3 to 5 and back to 3.
    EXPECT_EQ(X(), 3);
}

TEST_F(TweenTest, KillTweensOfAnObjectEndsTheTweensOfItsComponents) {
    int done = 0;
    Tweens::Move(T(), {1, 0, 0}, 1);
    Tweens::Fade(renderer, 0, 1).OnComplete([&] { ++done; });
    auto* other = engine::CreateObject("Other");
    // A tween on another object, to show that the kill is limited to the one it was given.
    Tween untouched = Tweens::Move(other->GetTransform(), {1, 0, 0}, 1);
    EXPECT_TRUE(Tweens::IsTweening(obj));
    // The return value counts the tweens ended: the move on the transform and the fade on the
    // renderer.
    EXPECT_EQ(Tweens::KillTweensOf(obj), 2);
    EXPECT_FALSE(Tweens::IsTweening(obj));
    EXPECT_TRUE(untouched.IsActive());
    Quarter(5);
    EXPECT_EQ(done, 0);
    // The fade was killed before its first frame, so the alpha never left 1.
    EXPECT_EQ(renderer->color.a, 1);

    Tweens::Fade(renderer, 0, 1).OnComplete([&] { ++done; });
    // With complete set, the kill first jumps to the end value and calls back, so done becomes 1
    // and the alpha 0.
    EXPECT_EQ(Tweens::KillTweensOf(renderer, /*complete=*/true), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(renderer->color.a, 0);
}

TEST_F(TweenTest, CallbacksCanChainTweensAndKillEverything) {
    // The chest pops: grow, then shrink back, then a last step that stops every tween.
    std::vector<const char*> steps;
    auto* other = engine::CreateObject("Other");
    // Never ends by itself, so finding it inactive later proves that KillAll reached it.
    Tween forever = Tweens::Move(other->GetTransform(), {1, 0, 0}, 1).SetLoops(-1);
    // The callbacks add a tween and later kill all of them while the manager is in the middle of
    // its update, so its list must stand both.
    Tweens::Scale(&T(), 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        steps.push_back("grown");
        Tweens::Scale(&T(), 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            steps.push_back("back");
            Tweens::KillAll();
        });
    });
    Quarter(2);
    EXPECT_EQ(T().LocalScale().x, 2);
    Quarter();
    // Half-way from 2 back to 1. Had the chained tween already used the frame that created it, it
    // would be finished by now.
    EXPECT_NEAR(T().LocalScale().x, 1.5f, 1e-5f) << "the chained tween starts the next frame";
    Quarter();
    EXPECT_EQ(T().LocalScale().x, 1);
    EXPECT_EQ(steps, (std::vector<const char*>{"grown", "back"}));
    EXPECT_FALSE(forever.IsActive());
    EXPECT_EQ(engine::TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessToldToSpin) {
    // From 170 to -170 is 20 degrees through 180 but 340 through 0.
    T().SetEulerAngles({0, 0, 170});
    Tweens::Rotate(&T(), -170, 0.5f).SetEase(Ease::Linear);
    Quarter();
    // The absolute value is taken because 180 and -180 are the same direction and either may be
    // reported.
    EXPECT_NEAR(std::abs(T().Rotation().AngleZDeg()), 180, 1e-3f) << "through 180, not through 0";
    Quarter();
    EXPECT_NEAR(T().Rotation().AngleZDeg(), -170, 1e-3f);

    T().SetEulerAngles({0, 0, 0});
    // This mode keeps the full 720 degrees: 180 after a quarter of the second, and 360, which
    // reads as 0, after half.
    Tweens::Rotate(&T(), 720, 1, engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Quarter();
    EXPECT_NEAR(std::abs(T().Rotation().AngleZDeg()), 180, 1e-3f);
    Quarter();
    EXPECT_NEAR(T().Rotation().AngleZDeg(), 0, 1e-3f) << "a full turn at half time";
}

// A widget with public fields, like an image's fill amount or a panel's anchored position.
struct Bar : engine::Component {
    float fillAmount = 0;
    engine::Vec2 anchored{0, 0};
};

TEST_F(TweenTest, GenericTweensDriveFieldsAndMaterialsWithinTheirTargetsLife) {
    auto* bar = obj->AddComponent<Bar>();
    Tweens::Field(bar, &Bar::fillAmount, 1.0f, 1).SetEase(Ease::Linear);
    // The first argument is the target whose life bounds the tween. The getter and setter hold a
    // plain pointer to it, so they must not run once it is gone.
    Tweens::To<engine::Vec2>(
        bar, [bar] { return bar->anchored; }, [bar](const engine::Vec2& v) { bar->anchored = v; },
        {100, -50}, 0.5f)
        .SetEase(Ease::OutSine);
    auto shared = std::make_shared<engine::Material>("Dissolve", "Dissolve");
    shared->SetFloat("_DissolvePower", 1);
    // The material is shared, so the tween has to work on a copy belonging to the renderer, or
    // everything else using the material would change as well.
    renderer->SetSharedMaterial(shared);
    Tweens::MaterialFloat(renderer, "_DissolvePower", 0, 1).SetEase(Ease::Linear);
    Quarter(2);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 1e-5f);
    // This tween lasts only 0.5 s and has ended, so its exact end value is expected whatever the
    // ease.
    EXPECT_EQ(bar->anchored, (engine::Vec2{100, -50}));
    EXPECT_NEAR(renderer->DrawMaterial()->GetFloat("_DissolvePower"), 0.5f, 1e-5f);
    EXPECT_EQ(shared->GetFloat("_DissolvePower"), 1) << "the renderer's own copy changes";

    // A shared material tween ends when the material is gone.
    auto loose = std::make_shared<engine::Material>();
    Tween m = Tweens::MaterialFloat(loose, "_Glow", 1, 1).SetEase(Ease::Linear);
    Quarter();
    EXPECT_NEAR(loose->GetFloat("_Glow"), 0.25f, 1e-5f);
    // Drops the test's only reference. The tween must not keep the material alive, or it would go
    // on running.
    loose.reset();
    Quarter();
    EXPECT_FALSE(m.IsActive());

    // From() sets the start: the undo flash goes from green back to the current colour.
    renderer->color = engine::Color::White();
    // The current white is the target and green the start: red rises from 0 to 1 and is 0.5
    // half-way, while green is 1 at both ends.
    Tweens::Color(renderer, renderer->color, 1).From(engine::Color::Green()).SetEase(Ease::Linear);
    Quarter(2);
    EXPECT_NEAR(renderer->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(renderer->color.g, 1, 1e-5f);

    engine::LogSink::SetEcho(false);
    // A null target gives back an inactive handle instead of crashing.
    EXPECT_FALSE(Tweens::Move(static_cast<engine::Transform*>(nullptr), {1, 1, 0}, 1).IsActive());
}

// A module whose input hook makes the first tween of the engine, as a button click would.
struct ClickModule : engine::EngineModule {
    // Must be set before the first frame, because the hook dereferences it without a check.
    engine::Transform* target = nullptr;
    bool fired = false;
    void OnInput() override {
        // The hook runs every frame; without this guard each one would start another move.
        if (fired) return;
        fired = true;
        Tweens::Move(*target, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    }
};

struct CountingModule : engine::EngineModule {
    int inputs = 0;
    void OnInput() override { ++inputs; }
};

TEST(TweenManagerInstall, FirstTweenMadeInsideAnotherModulesHookInstallsTheManagerSafely) {
    engine::Engine eng;
    auto* obj = engine::CreateObject("Panel");
    auto& click = eng.AddModule(std::make_unique<ClickModule>());
    // Counts its calls, so that being skipped and being called twice both show up.
    click.target = &obj->GetTransform();
    // A module after the clicking one: the hook loop must still reach it after the manager was
    // added behind it (the module list grows while it is being walked).
    auto& later = eng.AddModule(std::make_unique<CountingModule>());
    // Nothing has been tweened yet, so the manager must be absent; otherwise the frame below would
    // not test its installation.
    ASSERT_EQ(eng.GetModule<engine::TweenManager>(), nullptr);
    eng.Frame(0.25f);
    ASSERT_NE(eng.GetModule<engine::TweenManager>(), nullptr);
    // Read through a reference taken before the module list grew, so modules must stay in place
    // when others are added.
    EXPECT_EQ(later.inputs, 1);
    // One frame of 0.25 s is half of the 0.5 s move, so the new manager already updated in the
    // frame that installed it.
    EXPECT_NEAR(obj->GetTransform().Position().x, 0.5f, 1e-5f) << "it runs in the same frame";
    eng.Frame(0.25f);
    EXPECT_EQ(obj->GetTransform().Position().x, 1);
}

}  // namespace
