#pragma once
/// A tween of one value read and written through a getter and a setter: float, Vec2, Vec3 or
/// Color, interpolated without clamping (so "Back" curves overshoot). Made by the Tweens
/// factory; use the Tween handle to steer it.

#include <functional>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color LerpUnclamped(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

template <typename T>
class ValueTween final : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

    /// Start here instead of at the value the target has when the delay ends.
    std::optional<T> from;
    /// Adjusts the end once the start is known (e.g. the shortest way round for angles).
    std::function<T(const T& start, const T& end)> resolveEnd;

    const T& Start() const { return m_start; }
    const T& End() const { return m_end; }

  protected:
    void Capture() override {
        m_start = from ? *from : m_getter();
        if (resolveEnd) m_end = resolveEnd(m_start, m_end);
    }
    void Apply(float f) override { m_setter(LerpUnclamped(m_start, m_end, f)); }

  private:
    Getter m_getter;
    Setter m_setter;
    T m_start{};
    T m_end;
};

}  // namespace engine
