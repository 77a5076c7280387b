/*
 * Turns each kind of co_await inside a routine into a wait record on its promise, and logs
 * exceptions that escape a routine. The overloads here only write the record and suspend; they do
 * not decide when the routine resumes.
 */
#include "engine/core/routine.hpp"

#include <exception>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

using detail::WaitKind;

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the game goes on.
    try {
        // Rethrowing recovers the exception's type, so that its message can be logged when it has
        // one.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        LogError("routine ended by an exception");
    }
}

static detail::RoutineWait MakeWait(WaitKind kind, double until) {
    detail::RoutineWait w;
    w.kind = kind;
    w.until = until;
    // Noting the current frame is what lets the resuming side hold the routine back until a later
    // one, even for a wait of zero seconds.
    w.afterFrame = Engine::Current().GetClock().frameCount;
    return w;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = MakeWait(WaitKind::GameTime, Engine::Current().GetClock().gameTime + w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = MakeWait(WaitKind::RealTime, Engine::Current().GetClock().realTime + w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = MakeWait(WaitKind::Frame, 0);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = MakeWait(WaitKind::Until, 0);
    wait.condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    wait = MakeWait(WaitKind::Child, 0);
    // Release takes the handle out of the Routine; otherwise its destructor would destroy the
    // nested coroutine while the caller waits on it.
    wait.child = child.Release();
    return {};
}

}  // namespace engine
