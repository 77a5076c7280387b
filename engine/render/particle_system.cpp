/*
 * Spawns particles and simulates them until they die. Play and Emit lead to EmitAt, which rolls
 * each particle's start values; Step then moves, ages, resizes, recolours and removes them.
 * LateUpdate makes Step pass over particles born this frame, while Simulate advances those too.
 * All rolls share m_rng, so the order of the Random01 calls is part of what a seed produces.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

void ParticleSystem::SetRandomSeed(std::uint64_t seed) {
    m_seed = seed;
    m_rng = seed;
}

float ParticleSystem::Random01() {
    // splitmix64: small, fast, and the same sequence on every platform.
    std::uint64_t z = (m_rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::Pick(FloatRange range) {
    // A constant range draws no number, so turning it into a real range shifts every later roll.
    if (range.max <= range.min) return range.min;
    return range.min + (range.max - range.min) * Random01();
}

void ParticleSystem::Play() {
    EmitAt(GetTransform().Position().xy(), burstCount);
}

void ParticleSystem::Play(Vec3 worldPoint) {
    EmitAt(worldPoint.xy(), burstCount);
}

void ParticleSystem::Emit(int count) {
    EmitAt(GetTransform().Position().xy(), count);
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

void ParticleSystem::EmitAt(Vec2 point, int count) {
    const std::uint64_t frame = Time::FrameCount();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
        const float angle = (directionDegrees + (Random01() - 0.5f) * spreadDegrees) * kDeg2Rad;
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        // Uniform over the disc: the square root keeps the centre from crowding.
        const float r = shapeRadius * std::sqrt(Random01());
        const float a = Random01() * 2 * kPi;
        p.position = point + Vec2{std::cos(a), std::sin(a)} * r;
        p.velocity = dir * Pick(startSpeed);
        // A lifetime of 0 is removed by the next Step, even for a newborn, since the removal there
        // checks every particle.
        p.lifetime = std::max(Pick(startLifetime), 0.0f);
        p.startSize = Pick(startSize);
        p.size = p.startSize;
        p.color = ColorAt(0);
        p.bornFrame = frame;
        m_particles.push_back(p);
    }
}

Color ParticleSystem::ColorAt(float lifeFraction) const {
    if (colorOverLifetime.empty()) return Color::White();
    const float t = Clamp01(lifeFraction);
    if (t <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    // Needs keys in ascending time. Two keys at the same time make a hard change: the first
    // applies up to that time, the second after it.
    for (std::size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const ColorKey& a = colorOverLifetime[i - 1];
        const ColorKey& b = colorOverLifetime[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
        }
    }
    return colorOverLifetime.back().color;
}

void ParticleSystem::Simulate(float dt) {
    Step(dt, false);
}

void ParticleSystem::Step(float dt, bool skipNewborn) {
    const std::uint64_t frame = Time::FrameCount();
    for (Particle& p : m_particles) {
        if (skipNewborn && p.bornFrame == frame) continue;
        // Velocity changes before position, so gravity already moves a resting particle in its
        // first step: -10 with dt 0.1 gives -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
        const float life = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
        // Start size 0.2 with factor 0.5 is 0.15 at half life.
        p.size = p.startSize * Lerp(1, endSizeFactor, life);
        p.color = ColorAt(life);
    }
    // A small tolerance so that a lifetime of whole frames ends on its last frame, not one late.
    std::erase_if(m_particles, [](const Particle& p) { return p.age + 1e-5f >= p.lifetime; });
}

Rect ParticleSystem::WorldBounds() const {
    // Returns early because the code below reads the first particle.
    if (m_particles.empty())
        return {GetTransform().Position().x, GetTransform().Position().y, 0, 0};
    float minX = m_particles[0].position.x, maxX = minX;
    float minY = m_particles[0].position.y, maxY = minY;
    for (const Particle& p : m_particles) {
        const float h = p.size / 2;
        minX = std::min(minX, p.position.x - h);
        maxX = std::max(maxX, p.position.x + h);
        minY = std::min(minY, p.position.y - h);
        maxY = std::max(maxY, p.position.y + h);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    Step(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime(), true);
}

}  // namespace engine
