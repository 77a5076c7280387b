/*
 * Keeps named float values for a material and makes independent copies of it.
 */
#include "engine/render/material.hpp"

namespace engine {

void Material::SetFloat(std::string_view property, float value) {
    // Looks up by view first, so a key string is built only for a new property.
    auto it = m_floats.find(property);
    if (it != m_floats.end())
        it->second = value;
    else
        m_floats.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const {
    return m_floats.find(property) != m_floats.end();
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // Cloning "Sprite (Instance)" keeps that name instead of adding a second suffix.
    if (m_name.find(" (Instance)") == std::string::npos) copy->m_name = m_name + " (Instance)";
    return copy;
}

}  // namespace engine
