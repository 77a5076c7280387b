/*
 * Runs completions in the engine's input step from two sources: posts from other threads, guarded
 * by a mutex, and calls timed with After, kept in a plain vector for the main thread. OnInput
 * drains the posts first and then runs the timed calls that are due. Shutdown discards both kinds
 * and closes the queue, which its other holders may outlive.
 */
#include "engine/services/service_dispatch.hpp"

#include <algorithm>

namespace engine {

bool MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) return false;
    m_calls.push_back(std::move(fn));
    return true;
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        calls.swap(m_calls);
    }
    // Run outside the lock: a call may post again.
    for (auto& fn : calls) fn();
}

void MainThreadQueue::Close() {
    // Declared before the lock, so it is destroyed after the unlock: a captured object whose
    // destructor uses the queue does not deadlock.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    dropped.swap(m_calls);
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.size();
}

ServiceDispatch::ServiceDispatch() : m_queue(std::make_shared<MainThreadQueue>()) {}

ServiceDispatch::~ServiceDispatch() {
    m_queue->Close();
}

ServiceDispatch& ServiceDispatch::Get() {
    return Of(Engine::Current());
}

ServiceDispatch& ServiceDispatch::Of(Engine& engine) {
    if (ServiceDispatch* d = engine.GetModule<ServiceDispatch>()) return *d;
    return engine.AddModule(std::make_unique<ServiceDispatch>());
}

void ServiceDispatch::After(float realSeconds, std::function<void()> fn) {
    const double now = Engine::Current().GetClock().realTime;
    // A negative delay counts as 0. The order number settles ties between equal due times.
    m_scheduled.push_back({now + std::max(0.0f, realSeconds), m_nextOrder++, std::move(fn)});
}

std::size_t ServiceDispatch::PendingCount() const {
    return m_scheduled.size() + m_queue->PendingCount();
}

void ServiceDispatch::OnInput() {
    m_queue->Drain();
    const double now = Engine::Current().GetClock().realTime;
    // Take the due calls out first: a completion may schedule the next step of its operation.
    std::vector<Scheduled> due;
    // The margin of a microsecond lets a call due at this frame's time run despite rounding.
    auto firstLater =
        std::stable_partition(m_scheduled.begin(), m_scheduled.end(),
                              [now](const Scheduled& s) { return s.dueRealTime <= now + 1e-6; });
    due.assign(std::make_move_iterator(m_scheduled.begin()), std::make_move_iterator(firstLater));
    m_scheduled.erase(m_scheduled.begin(), firstLater);
    // Earlier due times go first even when scheduled later: after a long frame, a call due at 1.0
    // precedes one due at 1.2.
    std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.dueRealTime != b.dueRealTime ? a.dueRealTime < b.dueRealTime : a.order < b.order;
    });
    for (auto& s : due) s.fn();
}

void ServiceDispatch::OnShutdown() {
    // Nothing answers after the engine has stopped.
    m_scheduled.clear();
    m_queue->Close();
}

}  // namespace engine
