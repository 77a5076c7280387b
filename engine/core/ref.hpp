#pragma once
/// `Ref<T>`: a non-owning pointer to a scene object or component that reads as none once its
/// target is destroyed. Use it for every field that points at something in a scene.

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.hpp"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_target(other.m_target), m_token(other.m_token) {}

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return (m_token && m_token->alive) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <typename U>
    friend class Ref;
    void Reset(T* target) {
        m_target = target;
        m_token = target ? static_cast<const Object*>(target)->Token() : nullptr;
    }
    T* m_target = nullptr;
    std::shared_ptr<LifeToken> m_token;
};

/// True when `p` is set and its target has not been destroyed.
template <typename T>
bool Alive(const Ref<T>& p) {
    return p.Get() != nullptr;
}

/// A callback that must not outlive `owner`: it calls `fn(owner, args...)` while the owner is
/// alive and does nothing once it has been destroyed. For buttons, events, tweens and delayed
/// calls that a component hands out and that may fire after it is gone. `fn` gets the owner as
/// a pointer that is never null.
///
///     Bind(closeBtn, engine::WhileAlive(this, [](Panel* self) { self->Close(); }));
template <typename T, typename F>
auto WhileAlive(const Ref<T>& owner, F fn) {
    return [owner, fn = std::move(fn)](auto&&... args) {
        if (T* alive = owner.Get()) fn(alive, std::forward<decltype(args)>(args)...);
    };
}
template <typename T, typename F>
auto WhileAlive(T* owner, F fn) {
    return WhileAlive(Ref<T>(owner), std::move(fn));
}

}  // namespace engine
