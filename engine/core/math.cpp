/*
 * Builds, combines and applies quaternions, and turns them back into degrees. Euler and
 * EulerAngles share one axis order, so a change to the order in one must be matched in the other.
 */
#include "engine/core/math.hpp"

namespace engine {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Same convention as the transform: rotate about z, then x, then y (q = qy * qx * qz).
    const float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first on a rotated vector, which puts z before x before y.
    return qy * qx * qz;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q*, expanded.
    const Vec3 u{x, y, z};
    const float s = w;
    const float uv = u.x * v.x + u.y * v.y + u.z * v.z;
    const float uu = u.x * u.x + u.y * u.y + u.z * u.z;
    const Vec3 cross{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    // This short form holds only for unit quaternions; any other length would also scale the
    // vector.
    return u * (2.0f * uv) + v * (s * s - uu) + cross * (2.0f * s);
}

static float Wrap360(float deg) {
    // fmod keeps the sign, so -90 becomes 270 after the addition. A tiny negative value can round
    // up to exactly 360, which the last test brings back to 0.
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler() for the z-x-y order.
    const float sinX = 2.0f * (w * x - y * z);
    float ex;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    if (std::fabs(sinX) >= 1.0f) ex = std::copysign(kPi / 2, sinX);
    else ex = std::asin(sinX);
    const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Quat::AngleZDeg() const {
    float a = EulerAngles().z;
    // 270 becomes -90, while 180 stays 180.
    return a > 180.0f ? a - 360.0f : a;
}

}  // namespace engine
