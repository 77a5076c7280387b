#pragma once
/// A material: which effect the backend draws a renderer with ("Sprite" is the plain one) and
/// named float properties the effect reads, such as "_DissolveAmount" (0..1). Renderers hold a
/// shared material; asking a renderer for its own material gives it a private copy.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material {
  public:
    explicit Material(std::string name = "Sprite", std::string effect = "Sprite")
        : m_name(std::move(name)), m_effect(std::move(effect)) {}

    const std::string& Name() const { return m_name; }
    /// The backend's drawing effect, e.g. "Sprite" or "Dissolve".
    const std::string& Effect() const { return m_effect; }

    void SetFloat(std::string_view property, float value);
    /// The property's value, or `fallback` when it was never set.
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasFloat(std::string_view property) const;
    const std::map<std::string, float, std::less<>>& Floats() const { return m_floats; }

    /// A separate copy (named "NAME (Instance)") that can change without touching this one.
    std::shared_ptr<Material> Clone() const;

  private:
    std::string m_name;
    std::string m_effect;
    std::map<std::string, float, std::less<>> m_floats;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
