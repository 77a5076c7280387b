#pragma once
/// One-shot particle bursts, simulated in the model so that the backend only draws what is
/// there: each Play() spawns a burst at a point; every particle flies with its own speed and
/// direction, falls with gravity, takes its colour from the colour-over-life gradient and dies
/// at the end of its lifetime. The random numbers come from `randomSeed`, so runs repeat.
///
/// Particles live in world space (moving the object later does not move them) and are stepped
/// in LateUpdate; a particle born this frame is first stepped in the next frame.

#include <cstdint>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

/// A value picked uniformly between min and max (equal: a constant).
struct FloatRange {
    float min = 0;
    float max = 0;
};

/// One stop of a colour gradient; `time` is a fraction of the particle's lifetime (0..1).
struct ColorKey {
    float time = 0;
    Color color;
};

struct Particle {
    /// World units.
    Vec2 position;
    /// World units per second.
    Vec2 velocity;
    /// Seconds lived and seconds to live.
    float age = 0;
    float lifetime = 1;
    /// Edge length in world units at birth.
    float startSize = 0.1f;
    /// Current size and colour (from the size factor and the gradient).
    float size = 0.1f;
    Color color;
    std::uint64_t bornFrame = 0;
};

class ParticleSystem : public Renderer {
  public:
    /// Particles per Play().
    int burstCount = 12;
    /// Seconds each particle lives.
    FloatRange startLifetime{0.5f, 0.5f};
    /// World units per second at birth.
    FloatRange startSpeed{2, 4};
    /// World units at birth.
    FloatRange startSize{0.15f, 0.15f};
    /// Size at the end of life as a factor of the start size (linear in between).
    float endSizeFactor = 1;
    /// Acceleration in world units per second squared, e.g. (0, -9.81).
    Vec2 gravity{0, 0};
    /// Emission direction in degrees (0 = +x, 90 = up) and the spread around it; 360 is every
    /// direction.
    float directionDegrees = 90;
    float spreadDegrees = 360;
    /// Particles start within this distance of the burst point (world units).
    float shapeRadius = 0;
    /// Colour over the particle's life; empty means white throughout.
    std::vector<ColorKey> colorOverLifetime{{0, Color::White()}, {1, Color{1, 1, 1, 0}}};
    /// Step in real time instead of game time (bursts on paused screens).
    bool useUnscaledTime = false;
    /// Play a burst each time the component becomes enabled and active.
    bool playOnAwake = false;
    /// Picture of one particle; none lets the backend draw a round dot.
    SpritePtr sprite;
    MaterialPtr material;

    /// Sets the seed and restarts the random sequence.
    void SetRandomSeed(std::uint64_t seed);
    std::uint64_t RandomSeed() const { return m_seed; }

    /// A burst of `burstCount` at the object's world position.
    void Play();
    /// A burst of `burstCount` at `worldPoint` (the object does not move).
    void Play(Vec3 worldPoint);
    /// `count` particles at the object's world position.
    void Emit(int count);
    /// Removes every live particle at once.
    void Clear();

    /// True while any particle lives.
    bool IsAlive() const { return !m_particles.empty(); }
    std::size_t ParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// The gradient's colour at a fraction of life (0..1).
    Color ColorAt(float lifeFraction) const;

    /// Advances every particle by `dt` seconds (LateUpdate does this each frame).
    void Simulate(float dt);

    bool HasContent() const override { return IsAlive(); }
    Rect WorldBounds() const override;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void EmitAt(Vec2 point, int count);
    void Step(float dt, bool skipNewborn);
    float Random01();
    float Pick(FloatRange range);

    std::vector<Particle> m_particles;
    std::uint64_t m_seed = 1;
    std::uint64_t m_rng = 1;
};

}  // namespace engine
