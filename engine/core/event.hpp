#pragma once
/// Typed multicast events and scene events.
///
/// `Event<Args...>`: subscribe, unsubscribe, raise. Raising with no subscriber does nothing; a
/// handler may subscribe or unsubscribe (itself or others) while the event is being raised: a
/// handler removed during a raise is not called afterwards in that raise, one added is not called
/// until the next raise.
///
/// `SceneEvent<Args...>`: a designer-wired callback (a button's click). Listeners added by a scene
/// builder with AddSceneListener() stay; AddListener() adds run-time listeners, and
/// RemoveAllListeners() removes only those.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

/// Subscriptions of every Event in the process that are live now (subscribed, neither
/// unsubscribed nor gone with their event): a count that keeps rising over a long run points at a
/// listener that outlives what it listens for. Main thread only, as events are.
inline std::int64_t& LiveListenerCount() {
    static std::int64_t count = 0;
    return count;
}

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() { Clear(); }
    // A copy would share no subscriptions with its source; moving one event into another is not
    // something any owner does.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId Subscribe(Handler handler) {
        const ListenerId id = ++m_nextId;
        m_entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
        ++LiveListenerCount();
        return id;
    }
    void Unsubscribe(ListenerId id) {
        for (auto& e : m_entries) {
            if (e->id == id) Retire(*e);
        }
        if (m_raising == 0) Compact();
    }
    void Clear() {
        for (auto& e : m_entries) Retire(*e);
        if (m_raising == 0) Compact();
    }
    bool HasSubscribers() const {
        return std::any_of(m_entries.begin(), m_entries.end(), [](auto& e) { return e->live; });
    }
    std::size_t SubscriberCount() const {
        return static_cast<std::size_t>(
            std::count_if(m_entries.begin(), m_entries.end(), [](auto& e) { return e->live; }));
    }
    void Raise(Args... args) {
        // Copy so that subscriptions changed by a handler do not disturb this walk.
        const auto snapshot = m_entries;
        ++m_raising;
        for (const auto& e : snapshot) {
            if (e->live) e->handler(args...);
        }
        --m_raising;
        if (m_raising == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool live;
    };
    static void Retire(Entry& e) {
        if (!e.live) return;
        e.live = false;
        --LiveListenerCount();
    }
    void Compact() {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [](auto& e) { return !e->live; }),
                        m_entries.end());
    }
    std::vector<std::shared_ptr<Entry>> m_entries;
    ListenerId m_nextId = 0;
    int m_raising = 0;
};

template <typename... Args>
class SceneEvent {
public:
    using Handler = std::function<void(Args...)>;
    /// A listener wired by the scene builder; it survives RemoveAllListeners().
    void AddSceneListener(Handler h) { m_scene.Subscribe(std::move(h)); }
    /// A run-time listener.
    ListenerId AddListener(Handler h) { return m_runtime.Subscribe(std::move(h)); }
    void RemoveListener(ListenerId id) { m_runtime.Unsubscribe(id); }
    /// Removes the run-time listeners only.
    void RemoveAllListeners() { m_runtime.Clear(); }
    std::size_t RuntimeListenerCount() const { return m_runtime.SubscriberCount(); }
    std::size_t SceneListenerCount() const { return m_scene.SubscriberCount(); }
    /// Scene-wired listeners run first, then run-time ones, each in the order added.
    void Invoke(Args... args) {
        m_scene.Raise(args...);
        m_runtime.Raise(args...);
    }

private:
    Event<Args...> m_scene;
    Event<Args...> m_runtime;
};

}  // namespace engine
