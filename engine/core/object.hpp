#pragma once
/// Base of everything a `Ref<T>` can point at: scene objects and components.

#include <memory>
#include <string>

namespace engine {

/// Shared with every Ref to the object; cleared when the object is destroyed for real (at the end
/// of the frame in which Destroy was called), so that a Ref reads as none from then on.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : m_token(std::make_shared<LifeToken>()) {}
    virtual ~Object() { m_token->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return m_token->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return m_token; }

private:
    std::shared_ptr<LifeToken> m_token;
};

}  // namespace engine
