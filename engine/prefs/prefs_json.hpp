#pragma once
/// The JSON form of typed preference values: objects whose members follow the fields' declaration
/// order, with 32-bit floats written so that they read back bit for bit. The engine's value types
/// (vectors, rotations, colours) have their encoders here; a record stored as one JSON entry
/// declares its encoding next to its definition:
//     struct DayState { int day = 0; float progress = 0; };
//     PREFS_RECORD(DayState, day, progress)

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"

namespace engine {

/// Keeps members in insertion order, so that a record's fields come out in declaration order.
using PrefsJson = nlohmann::ordered_json;

/// A float as the JSON number to write: the shortest decimal that reads back as the same float
/// when that holds through a double, otherwise the float's exact value.
double PrefsFloat(float value);

// The JSON library finds these encoders by the value types' namespace.
void to_json(PrefsJson& j, const Vec2& v);
void from_json(const PrefsJson& j, Vec2& v);
void to_json(PrefsJson& j, const Vec3& v);
void from_json(const PrefsJson& j, Vec3& v);
void to_json(PrefsJson& j, const Vec4& v);
void from_json(const PrefsJson& j, Vec4& v);
void to_json(PrefsJson& j, const Quat& q);
void from_json(const PrefsJson& j, Quat& q);
void to_json(PrefsJson& j, const Color& c);
void from_json(const PrefsJson& j, Color& c);
}  // namespace engine

/// Declares the stored form of a record: one member per listed field, in the order given. Every
/// member must be present and of the field's kind when the record is read back.
#define PREFS_RECORD(Type, ...)                                                               \
    inline void to_json(::engine::PrefsJson& nlohmann_json_j, const Type& nlohmann_json_t) {  \
        nlohmann_json_j = ::engine::PrefsJson::object();                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))              \
    }                                                                                         \
    inline void from_json(const ::engine::PrefsJson& nlohmann_json_j, Type& nlohmann_json_t) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))            \
    }
