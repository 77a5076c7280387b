#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.hpp"

namespace engine::detail {

namespace {

// Box2D welds points closer than half a linear slop; anything that small is no shape.
constexpr float kMinLength = b2_linearSlop;
constexpr float kMinArea = 1e-6f;

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        a += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
    }
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

void ShapeBuilder::AddCircle(Vec2 center, float radius) {
    if (!(radius >= kMinLength)) {
        ++m_dropped;
        return;
    }
    b2CircleShape s;
    s.m_p = b2Mul(m_toTarget, ToB2(center));
    s.m_radius = radius;
    m_circles.push_back(s);
}

void ShapeBuilder::AddBox(Vec2 center, Vec2 size) {
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y},
                             center + Vec2{h.x, h.y}, center + Vec2{-h.x, h.y}};
    AddConvex(corners, 4);
}

void ShapeBuilder::AddCapsule(Vec2 center, Vec2 size, CapsuleDirection2D direction) {
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    const float across = vertical ? size.x : size.y;
    const float along = vertical ? size.y : size.x;
    const float r = across * 0.5f;
    const float half = along * 0.5f - r;  // half length of the straight part
    if (half < kMinLength) {
        // No straight part left: a circle as wide as the capsule.
        AddCircle(center, r);
        return;
    }
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    AddBox(center, vertical ? Vec2{across, 2 * half} : Vec2{2 * half, across});
    AddCircle(center + axis * half, r);
    AddCircle(center - axis * half, r);
}

void ShapeBuilder::AddPolygon(const std::vector<Vec2>& points) {
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 v : points) {
        if (!p.empty() && Vec2::Distance(p.back(), v) < kMinLength) continue;
        p.push_back(v);
    }
    while (p.size() > 1 && Vec2::Distance(p.front(), p.back()) < kMinLength) p.pop_back();
    if (p.size() < 3 || std::fabs(SignedArea(p)) < kMinArea) {
        ++m_dropped;
        return;
    }
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (IsConvex(p) && p.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
        AddConvex(p.data(), static_cast<int>(p.size()));
        return;
    }
    // Ear clipping: cut off a convex corner with no other point inside, until a triangle is
    // left. Quadratic, fine for outlines of a few dozen points built once.
    std::vector<Vec2> ring = p;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const Vec2 a = ring[(i + n - 1) % n];
            const Vec2 b = ring[i];
            const Vec2 c = ring[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex or straight corner
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (InTriangle(ring[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            const Vec2 tri[3] = {a, b, c};
            AddConvex(tri, 3);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) {
            // Not a simple polygon (it crosses itself): keep what was cut, drop the rest.
            ++m_dropped;
            return;
        }
    }
    AddConvex(ring.data(), 3);
}

void ShapeBuilder::AddConvex(const Vec2* points, int count) {
    // Box2D would weld points this close and, left with fewer than three, put a 1 m box in
    // place of the shape; keep such pieces out.
    std::vector<Vec2> welded;
    for (int i = 0; i < count; ++i) {
        const bool near = std::any_of(welded.begin(), welded.end(), [&](Vec2 w) {
            return Vec2::Distance(w, points[i]) < 0.5f * kMinLength;
        });
        if (!near) welded.push_back(points[i]);
    }
    if (welded.size() < 3 || std::fabs(SignedArea(welded)) < kMinArea) {
        ++m_dropped;
        return;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) v[i] = b2Mul(m_toTarget, ToB2(points[i]));
    b2PolygonShape s;
    s.Set(v, count);
    m_polygons.push_back(s);
}

}  // namespace engine::detail
