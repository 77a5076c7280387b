#include "engine/prefs/prefs_json.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace engine {

double PrefsFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    *end = '\0';
    // The JSON reader turns the text into a double first and the float is cast from that. A few
    // values round differently on that two-step road than straight to float (7.038531e-26 is one),
    // so keep the short text only when it survives the same road.
    const double shortest = std::strtod(buffer, nullptr);
    if (std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) ==
        std::bit_cast<std::uint32_t>(value)) {
        return shortest;
    }
    return static_cast<double>(value);
}

namespace {

float ReadFloat(const PrefsJson& j, const char* member) {
    const PrefsJson& v = j.at(member);
    if (!v.is_number()) {
        throw PrefsJson::type_error::create(
            302, std::string("member '") + member + "' is not a number", &v);
    }
    return static_cast<float>(v.get<double>());
}

void RequireObject(const PrefsJson& j) {
    if (!j.is_object()) {
        throw PrefsJson::type_error::create(302, "the value is not a JSON object", &j);
    }
}

}  // namespace

void to_json(PrefsJson& j, const Vec2& v) {
    j = PrefsJson::object();
    j["x"] = PrefsFloat(v.x);
    j["y"] = PrefsFloat(v.y);
}
void from_json(const PrefsJson& j, Vec2& v) {
    RequireObject(j);
    v = {ReadFloat(j, "x"), ReadFloat(j, "y")};
}

void to_json(PrefsJson& j, const Vec3& v) {
    j = PrefsJson::object();
    j["x"] = PrefsFloat(v.x);
    j["y"] = PrefsFloat(v.y);
    j["z"] = PrefsFloat(v.z);
}
void from_json(const PrefsJson& j, Vec3& v) {
    RequireObject(j);
    v = {ReadFloat(j, "x"), ReadFloat(j, "y"), ReadFloat(j, "z")};
}

void to_json(PrefsJson& j, const Vec4& v) {
    j = PrefsJson::object();
    j["x"] = PrefsFloat(v.x);
    j["y"] = PrefsFloat(v.y);
    j["z"] = PrefsFloat(v.z);
    j["w"] = PrefsFloat(v.w);
}
void from_json(const PrefsJson& j, Vec4& v) {
    RequireObject(j);
    v = {ReadFloat(j, "x"), ReadFloat(j, "y"), ReadFloat(j, "z"),
         ReadFloat(j, "w")};
}

void to_json(PrefsJson& j, const Quat& q) {
    j = PrefsJson::object();
    j["x"] = PrefsFloat(q.x);
    j["y"] = PrefsFloat(q.y);
    j["z"] = PrefsFloat(q.z);
    j["w"] = PrefsFloat(q.w);
}
void from_json(const PrefsJson& j, Quat& q) {
    RequireObject(j);
    q = {ReadFloat(j, "x"), ReadFloat(j, "y"), ReadFloat(j, "z"),
         ReadFloat(j, "w")};
}

void to_json(PrefsJson& j, const Color& c) {
    j = PrefsJson::object();
    j["r"] = PrefsFloat(c.r);
    j["g"] = PrefsFloat(c.g);
    j["b"] = PrefsFloat(c.b);
    j["a"] = PrefsFloat(c.a);
}
void from_json(const PrefsJson& j, Color& c) {
    RequireObject(j);
    c = {ReadFloat(j, "r"), ReadFloat(j, "g"), ReadFloat(j, "b"),
         ReadFloat(j, "a")};
}

}  // namespace engine
