/*
 * Plays particle bursts frame by frame and checks when particles die, how they move and fade, and
 * which clock they follow. MakeBurst sets up a system of 25 particles; a test runs one frame so
 * that the component starts, calls Play, then steps frames and reads the live particles. Lifetimes
 * are chosen against the 1/60 s step so that the frame of death can be counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_list.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

// Equal minimum and maximum give every particle the same lifetime, which makes the frame of death
// exact; different values spread the deaths out.
engine::ParticleSystem* MakeBurst(const char* name, float lifetimeMin, float lifetimeMax) {
    auto* ps = engine::CreateObject(name)->AddComponent<engine::ParticleSystem>();
    ps->burstCount = 25;
    ps->startLifetime = {lifetimeMin, lifetimeMax};
    ps->startSpeed = {1, 3};
    ps->gravity = {0, -9.81f};
    return ps;
}

TEST(ParticleSystem, BurstSpawnsItsCountAndEveryParticleDiesAtTheEndOfItsLife) {
    engine::Engine eng;
    auto* ps = MakeBurst("ClickParticles", 0.5f, 0.5f);
    eng.Frame(kFrame);  // the component starts
    ps->Play({3, 4, 0});
    ASSERT_EQ(ps->ParticleCount(), 25u);
    for (const engine::Particle& p : ps->Particles()) {
        EXPECT_EQ(p.position, (engine::Vec2{3, 4})) << "a burst starts at its point";
    }
    EXPECT_EQ(engine::RenderList::Build().size(), 1u) << "live particles are drawn";
    for (int i = 0; i < 29; ++i) eng.Frame(kFrame);
    EXPECT_EQ(ps->ParticleCount(), 25u) << "0.483 s: all still alive";
    // The 30th frame brings the age to 0.5 s. A particle goes when its age reaches its lifetime,
    // not a frame later.
    eng.Frame(kFrame);
    EXPECT_EQ(ps->ParticleCount(), 0u) << "0.5 s: all gone";
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(engine::RenderList::Build().empty()) << "a spent burst draws nothing";
}

TEST(ParticleSystem, MixedLifetimesDieOneByOneAndAllAreGoneByTheLongest) {
    engine::Engine eng;
    auto* ps = MakeBurst("Sparks", 0.2f, 0.6f);
    eng.Frame(kFrame);
    ps->Play();
    std::size_t last = ps->ParticleCount();
    bool someDiedEarly = false;
    for (int i = 0; i < 36; ++i) {  // 0.6 s
        eng.Frame(kFrame);
        // A burst emits everything at once, so the count can only stay or fall.
        EXPECT_LE(ps->ParticleCount(), last);
        last = ps->ParticleCount();
        // i < 30 covers ages up to 0.5 s, so a loss seen here comes before the longest possible
        // life of 0.6 s.
        if (i < 30 && last < 25u) someDiedEarly = true;
        for (const engine::Particle& p : ps->Particles()) EXPECT_LT(p.age, p.lifetime);
    }
    EXPECT_TRUE(someDiedEarly);
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST(ParticleSystem, SameSeedGivesTheSameBurstAndGravityAndColourApply) {
    engine::Engine eng;
    auto* a = MakeBurst("A", 1, 1);
    auto* b = MakeBurst("B", 1, 1);
    // Seeded before Play(), because the burst's random values must come from this seed.
    a->SetRandomSeed(42);
    b->SetRandomSeed(42);
    eng.Frame(kFrame);
    a->Play();
    b->Play();
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);  // half of the one-second life
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    bool spread = false;
    for (std::size_t i = 0; i < a->ParticleCount(); ++i) {
        const engine::Particle& pa = a->Particles()[i];
        EXPECT_EQ(pa.position, b->Particles()[i].position);
        if (i > 0 && !(pa.position == a->Particles()[0].position)) spread = true;
        // Gravity has pulled every particle's speed down by 9.81 * 0.5.
        const float startVy = pa.velocity.y + 9.81f * 0.5f;
        // Adding back 9.81 * 0.5 = 4.905 recovers the vertical launch speed. The launch speed is
        // at most 3 in any direction, so its vertical part cannot exceed 3 either way; the small
        // extra allows for rounding.
        EXPECT_LE(std::abs(startVy), 3.0f + 1e-3f);
        // Default colour over life fades white to clear.
        EXPECT_NEAR(pa.color.a, 0.5f, 1e-3f);
    }
    EXPECT_TRUE(spread) << "particles fly in different directions";

    b->SetRandomSeed(7);
    // Clearing both systems makes index 0 below belong to the new bursts.
    a->Clear();
    b->Clear();
    a->SetRandomSeed(42);
    a->Play();
    b->Play();
    // Velocities are compared because, with no frame run since Play(), both bursts are still at
    // the same starting point.
    EXPECT_FALSE(a->Particles()[0].velocity == b->Particles()[0].velocity);
}

TEST(ParticleSystem, GameTimeBurstWaitsAtTimeScaleZeroUnlessUnscaled) {
    engine::Engine eng;
    auto* game = MakeBurst("Game", 0.25f, 0.25f);
    auto* real = MakeBurst("Real", 0.25f, 0.25f);
    real->useUnscaledTime = true;
    eng.Frame(kFrame);
    game->Play();
    real->Play();
    engine::Time::SetTimeScale(0);
    // 0.5 s of real time is twice the lifetime, so the unscaled burst is gone while the other has
    // not aged.
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    EXPECT_EQ(game->ParticleCount(), 25u);
    EXPECT_EQ(real->ParticleCount(), 0u);
}

}  // namespace
