#pragma once
/// The JSON form of typed preference values: objects whose members follow the fields' declaration
/// order, with 32-bit floats written so that they read back bit for bit. The engine's value types
/// (vectors, rotations, colours) have their encoders here.
//
// A finite float is a JSON number. JSON has no number for the others, so they are texts:
// "Infinity", "-Infinity", "NaN" (the usual quiet NaN) and "NaN:0x7fc00001" (any other NaN, by
// its bits). Saves from before that wrote such a float as null; null reads back as NaN, so the
// rest of the value is kept.
//
// A record stored as one JSON entry declares its encoding next to its definition:
//     struct DayState { int day = 0; float progress = 0; };
//     PREFS_RECORD(DayState, day, progress)

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"

namespace engine {

/// Every type goes through the JSON library's usual conversion, except float, which must
/// survive any value (see above) wherever it sits: a vector, a record's field, a list.
template <typename T, typename SFINAE = void>
struct PrefsSerializer : nlohmann::adl_serializer<T, SFINAE> {};

/// Keeps members in insertion order, so that a record's fields come out in declaration order.
using PrefsJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                         std::uint64_t, double, std::allocator, PrefsSerializer>;

/// A finite float as the JSON number to write: the shortest decimal that reads back as the same
/// float when that holds through a double, otherwise the float's exact value.
double PrefsFloat(float value);

/// The stored form of any float, and back. ReadPrefsFloat throws the JSON library's type error
/// for anything that is not a float's form.
PrefsJson WritePrefsFloat(float value);
float ReadPrefsFloat(const PrefsJson& j);

template <>
struct PrefsSerializer<float, void> {
    static void to_json(PrefsJson& j, float value) { j = WritePrefsFloat(value); }
    static void from_json(const PrefsJson& j, float& value) { value = ReadPrefsFloat(j); }
};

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
