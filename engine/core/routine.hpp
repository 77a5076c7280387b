#pragma once
/// Routines: cooperative tasks written as C++20 coroutines and owned by a component.
///
///     engine::Routine Blink() {
///         for (int i = 0; i < 3; ++i) {
///             co_await engine::WaitForSeconds(0.2f);   // game time: frozen at time scale 0
///             Toggle();
///         }
///     }
///     StartCoroutine(Blink());
///
/// A routine runs at once until its first wait, then is resumed in the frame's routine step once
/// its wait is over (never in the frame it started waiting). It stops when its component's object
/// is deactivated or destroyed, or by StopCoroutine / StopAllCoroutines. Awaiting another Routine
/// runs it as a nested routine and resumes the caller when it ends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

/// Game-time wait in seconds.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
/// Real-time wait in seconds; runs on at time scale 0.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
/// Resume in the next frame's routine step.
struct NextFrame {};
/// Resume in the first routine step in which the condition holds (checked once per frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

namespace detail {

enum class WaitKind { None, Frame, GameTime, RealTime, Until, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;            // game or real time
    std::uint64_t afterFrame = 0;  // resume only in a later frame than this
    std::function<bool()> condition;
    std::coroutine_handle<> child;
};

}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineWait wait;
        std::coroutine_handle<> parent;  // set when this routine is awaited by another
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Identifies a started routine, for StopCoroutine. Zero is none.
using RoutineId = std::uint64_t;

}  // namespace engine
