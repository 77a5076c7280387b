/*
 * Turns floats, and the vectors, rotations and colours built from them, into JSON and back without
 * losing a bit. Each value type has a table of member names and field pointers, and its to_json
 * and from_json pass that table to WriteFields or ReadFields. Those handle one float at a time
 * through WritePrefsFloat and ReadPrefsFloat, which must agree on the texts used for infinities
 * and NaNs. Nothing here keeps state between calls, and bad input surfaces as the JSON library's
 * exceptions.
 */
#include "engine/prefs/prefs_json.hpp"

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";
constexpr const char* kNaN = "NaN";
constexpr const char* kNaNBitsPrefix = "NaN:0x";

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

}  // namespace

double PrefsFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    // One byte is held back for the terminator, since to_chars writes none and strtod needs it.
    // For 0.1f the text is "0.1", which passes the check below, so 0.1 is stored rather than
    // 0.10000000149011612.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    *end = '\0';
    // The JSON reader turns the text into a double first and the float is cast from that. A few
    // values round differently on that two-step road than straight to float (7.038531e-26 is one),
    // so keep the short text only when it survives the same road.
    const double shortest = std::strtod(buffer, nullptr);
    // Comparing bits rather than values keeps -0 apart from 0.
    if (std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) ==
        std::bit_cast<std::uint32_t>(value)) {
        return shortest;
    }
    // Widening a float to double is exact, so casting back gives the same float.
    return static_cast<double>(value);
}

PrefsJson WritePrefsFloat(float value) {
    if (std::isfinite(value)) return PrefsJson(PrefsFloat(value));
    if (std::isinf(value)) return PrefsJson(value > 0 ? kInfinity : kMinusInfinity);
    const std::uint32_t bits = Bits(value);
    // A NaN never equals itself, so the bits decide; one with another sign or payload takes the
    // prefixed form below.
    if (bits == Bits(std::numeric_limits<float>::quiet_NaN())) return PrefsJson(kNaN);
    char text[24];
    std::snprintf(text, sizeof text, "%s%08" PRIx32, kNaNBitsPrefix, bits);
    return PrefsJson(text);
}

float ReadPrefsFloat(const PrefsJson& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    // What older saves wrote for a float that was not finite.
    if (j.is_null()) return std::numeric_limits<float>::quiet_NaN();
    if (j.is_string()) {
        const std::string& t = j.get_ref<const std::string&>();
        if (t == kInfinity) return std::numeric_limits<float>::infinity();
        if (t == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        if (t == kNaN) return std::numeric_limits<float>::quiet_NaN();
        const std::size_t prefix = std::char_traits<char>::length(kNaNBitsPrefix);
        // Exactly eight digits must follow the prefix, as the writer's %08 produces. The ptr check
        // refuses a stray character among them, and isnan refuses bits of an ordinary number:
        // "NaN:0x3f800000" would be 1.0, so it ends in the throw.
        if (t.size() == prefix + 8 && t.compare(0, prefix, kNaNBitsPrefix) == 0) {
            std::uint32_t bits = 0;
            const char* end = t.data() + t.size();
            const auto [ptr, ec] = std::from_chars(t.data() + prefix, end, bits, 16);
            const float f = std::bit_cast<float>(bits);
            if (ec == std::errc() && ptr == end && std::isnan(f)) return f;
        }
    }
    throw PrefsJson::type_error::create(302, "the value " + j.dump() + " is not a float", &j);
}

namespace {

float ReadFloat(const PrefsJson& j, const char* member) {
    try {
        // A missing member makes at() throw out_of_range, which passes the handler below
        // unchanged; only a value of the wrong kind gets the message naming the member.
        return ReadPrefsFloat(j.at(member));
    } catch (const nlohmann::json::type_error&) {
        throw PrefsJson::type_error::create(
            302, std::string("member '") + member + "' is not a number", &j.at(member));
    }
}

// Runs before any ReadFloat, whose handler calls at() again and so relies on j being an object.
void RequireObject(const PrefsJson& j) {
    if (!j.is_object()) {
        throw PrefsJson::type_error::create(302, "the value is not a JSON object", &j);
    }
}

}  // namespace

namespace {

/// A value type's stored members: each float field by name, written and read in this order.
template <typename T>
using FloatField = std::pair<const char*, float T::*>;

// The names are the stored keys: changing one makes existing saves fail to read, as every listed
// member is required.
constexpr FloatField<Vec2> kVec2Fields[] = {{"x", &Vec2::x}, {"y", &Vec2::y}};
constexpr FloatField<Vec3> kVec3Fields[] = {{"x", &Vec3::x}, {"y", &Vec3::y}, {"z", &Vec3::z}};
constexpr FloatField<Vec4> kVec4Fields[] = {
    {"x", &Vec4::x}, {"y", &Vec4::y}, {"z", &Vec4::z}, {"w", &Vec4::w}};
constexpr FloatField<Quat> kQuatFields[] = {
    {"x", &Quat::x}, {"y", &Quat::y}, {"z", &Quat::z}, {"w", &Quat::w}};
constexpr FloatField<Color> kColorFields[] = {
    {"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}};

template <typename T, std::size_t N>
void WriteFields(PrefsJson& j, const T& value, const FloatField<T> (&fields)[N]) {
    j = PrefsJson::object();
    for (const auto& [name, member] : fields) j[name] = WritePrefsFloat(value.*member);
}

/// Every member is read before the value changes, so a bad one leaves it as it was.
template <typename T, std::size_t N>
void ReadFields(const PrefsJson& j, T& value, const FloatField<T> (&fields)[N]) {
    RequireObject(j);
    T read = value;
    // Members not in the table are ignored.
    for (const auto& [name, member] : fields) read.*member = ReadFloat(j, name);
    value = read;
}

}  // namespace

void to_json(PrefsJson& j, const Vec2& v) { WriteFields(j, v, kVec2Fields); }
void from_json(const PrefsJson& j, Vec2& v) { ReadFields(j, v, kVec2Fields); }
void to_json(PrefsJson& j, const Vec3& v) { WriteFields(j, v, kVec3Fields); }
void from_json(const PrefsJson& j, Vec3& v) { ReadFields(j, v, kVec3Fields); }
void to_json(PrefsJson& j, const Vec4& v) { WriteFields(j, v, kVec4Fields); }
void from_json(const PrefsJson& j, Vec4& v) { ReadFields(j, v, kVec4Fields); }
void to_json(PrefsJson& j, const Quat& q) { WriteFields(j, q, kQuatFields); }
void from_json(const PrefsJson& j, Quat& q) { ReadFields(j, q, kQuatFields); }
// Channels are stored as they are, with no clamping: (1, 0.5, 0, 1) becomes
// {"r":1.0,"g":0.5,"b":0.0,"a":1.0}.
void to_json(PrefsJson& j, const Color& c) { WriteFields(j, c, kColorFields); }
void from_json(const PrefsJson& j, Color& c) { ReadFields(j, c, kColorFields); }

}  // namespace engine
