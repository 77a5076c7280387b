#pragma once
/// Where the outside services' answers come back: a module of the current engine that runs each
/// completion on the main thread, in the input step at the start of a frame, once its latency of
/// real time has passed. The service stand-ins use it to play the part of a network round trip;
/// game code uses MainThreadQueue to bring a completion that a service delivers on another thread
/// back to the main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

/// A queue into the main thread that any thread may post to. Calls run in the owning engine's
/// next input step, in the order they were posted. Once the engine is gone the queue is closed
/// and posts are dropped, so a late completion never calls into destroyed objects.
class MainThreadQueue {
  public:
    /// Thread-safe. Returns false when the queue is closed (the call is dropped).
    bool Post(std::function<void()> fn);
    /// Runs and removes every call posted so far (main thread). Calls posted meanwhile wait for
    /// the next drain.
    void Drain();
    /// Drops every pending call and refuses later ones (main thread).
    void Close();
    std::size_t PendingCount() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;
    bool m_closed = false;
};

class ServiceDispatch : public EngineModule {
  public:
    ServiceDispatch();
    ~ServiceDispatch() override;

    /// The module of the current engine, added on first use (main thread).
    static ServiceDispatch& Get();
    static ServiceDispatch& Of(Engine& engine);

    /// Runs `fn` on the main thread once `realSeconds` of real time have passed (at the earliest in
    /// the next frame). Calls due in the same frame run in the order they were scheduled.
    void After(float realSeconds, std::function<void()> fn);
    /// The queue other threads post to.
    const std::shared_ptr<MainThreadQueue>& Queue() const { return m_queue; }
    /// Calls scheduled with After() and not run yet, plus posts waiting in the queue.
    std::size_t PendingCount() const;

    void OnInput() override;
    void OnShutdown() override;

  private:
    struct Scheduled {
        double dueRealTime;
        std::uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Scheduled> m_scheduled;
    std::uint64_t m_nextOrder = 0;
    std::shared_ptr<MainThreadQueue> m_queue;
};

}  // namespace engine
