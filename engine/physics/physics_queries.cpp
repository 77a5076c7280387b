// PhysicsWorld's queries: points, rays and capsules against the broad phase.

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace {

// Sorting by id makes results independent of the order in which the broad phase reports fixtures.
bool ByCreation(const Collider2D* a, const Collider2D* b) {
    return a->Id() < b->Id();
}

/// Gathers the fixtures whose boxes overlap the query box.
class BoxQuery : public b2QueryCallback {
  public:
    BoxQuery(LayerMask mask, std::vector<b2Fixture*>& out) : m_mask(mask), m_out(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        const Collider2D* c = PhysicsWorld::Impl::ColliderOf(fixture);
        if (c && m_mask.Contains(c->Layer())) m_out.push_back(fixture);
        // True asks Box2D to go on; false would end the query at the first fixture.
        return true;
    }

  private:
    LayerMask m_mask;
    std::vector<b2Fixture*>& m_out;
};

/// Every fixture a segment meets, with the nearest hit per collider.
class RayQuery : public b2RayCastCallback {
  public:
    RayQuery(LayerMask mask, std::vector<RaycastHit2D>& out) : m_mask(mask), m_out(out) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = PhysicsWorld::Impl::ColliderOf(fixture);
        if (!c || !m_mask.Contains(c->Layer())) return -1.0f;  // as if not there
        // A collider may own several fixtures, and Box2D reports them in no particular order, so a
        // later report replaces the stored hit only when it is nearer. Distance stays 0 here;
        // RaycastAll fills it in.
        for (RaycastHit2D& h : m_out) {
            if (h.collider != c) continue;
            if (fraction < h.fraction)
                h = {c, detail::FromB2(point), detail::FromB2(normal), 0, fraction};
            // Returning 1 keeps the ray at full length. Returning the fraction would clip it and
            // lose other colliders further along.
            return 1.0f;
        }
        m_out.push_back({c, detail::FromB2(point), detail::FromB2(normal), 0, fraction});
        return 1.0f;  // keep going: every hit is wanted
    }

  private:
    LayerMask m_mask;
    std::vector<RaycastHit2D>& m_out;
};

}  // namespace

void PhysicsWorld::Impl::CollectCandidates(const b2AABB& box, LayerMask mask,
                                           std::vector<b2Fixture*>& out) {
    out.clear();
    // Queries answer for where things are now, not where the last step left them.
    SyncTransformsToBodies();
    // Runs after the sync because that may rebuild the shapes of rescaled colliders, and the
    // fixtures gathered here must be the current ones.
    BoxQuery query(mask, out);
    world.QueryAABB(&query, box);
}

int PhysicsWorld::OverlapPointNonAlloc(Vec2 point, std::vector<Collider2D*>& out, LayerMask mask) {
    out.clear();
    std::vector<b2Fixture*> candidates;
    const b2Vec2 p = detail::ToB2(point);
    b2AABB box;
    // The tiny box only selects candidates; TestPoint below gives the exact answer.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    m_impl->CollectCandidates(box, mask, candidates);
    for (b2Fixture* f : candidates) {
        Collider2D* c = Impl::ColliderOf(f);
        if (!f->TestPoint(p)) continue;
        // Two fixtures of one collider can both contain the point; the collider is listed once.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), ByCreation);
    return static_cast<int>(out.size());
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapPointNonAlloc(point, out, mask);
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapPointNonAlloc(point, out, mask);
    // The list is sorted by id, so of several overlapping colliders the one with the lowest id is
    // returned.
    return out.empty() ? nullptr : out.front();
}

// Joins two passes: colliders around the origin, then those the segment meets. The overlap pass
// must come first, since it also syncs written transforms to the bodies, which the RayCast call
// does not do itself.
std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    // Colliders that contain the origin are hit where the ray starts.
    for (Collider2D* c : OverlapPointAll(origin, mask)) hits.push_back({c, origin, {}, 0, 0});
    const float length = direction.Length();
    // Without a direction or a positive distance only the colliders around the origin count. The
    // negated test also catches NaN.
    if (length <= 0 || !(distance > 0)) return hits;
    // Box2D needs a finite segment; 100 km is far beyond any scene.
    const float reach = std::min(distance, 1e5f);
    // Dividing by the length lets callers pass a direction of any size: (3, 4) with distance 10
    // has length 5, so the end lies at origin + (6, 8).
    const Vec2 end = origin + direction * (reach / length);
    std::vector<RaycastHit2D> along;
    RayQuery query(mask, along);
    m_impl->world.RayCast(&query, detail::ToB2(origin), detail::ToB2(end));
    for (RaycastHit2D& h : along) {
        // A collider already hit at the origin keeps that hit at distance 0 and is not listed
        // again.
        const bool inside = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& x) {
            return x.collider == h.collider;
        });
        if (inside) continue;
        // The fraction is relative to the shortened segment, not to the distance asked for: 0.25
        // of a reach of 10 is 2.5.
        h.distance = h.fraction * reach;
        hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->Id() < b.collider->Id();
    });
    return hits;
}

// Builds the capsule from circles and polygons in world space, collects candidates by their common
// bounding box, then tests each candidate's shape exactly against the pieces.
std::vector<Collider2D*> PhysicsWorld::OverlapCapsuleAll(Vec2 point, Vec2 size,
                                                         CapsuleDirection2D direction,
                                                         float angleDeg, LayerMask mask) {
    std::vector<Collider2D*> out;
    const b2Transform pose(detail::ToB2(point), b2Rot(angleDeg * kDeg2Rad));
    detail::ShapeBuilder shape(pose);
    shape.AddCapsule({}, {std::fabs(size.x), std::fabs(size.y)}, direction);
    // Leaving here also keeps the inverted start box below from reaching the broad phase.
    if (shape.Empty()) return out;
    // The query shapes are in world coordinates already.
    b2AABB box;
    // Starts inside out, so that the first Combine takes over the bounds of the first piece
    // whatever they are.
    box.lowerBound = b2Vec2(b2_maxFloat, b2_maxFloat);
    box.upperBound = b2Vec2(-b2_maxFloat, -b2_maxFloat);
    const b2Transform identity = b2Transform(b2Vec2_zero, b2Rot(0));
    auto grow = [&box, &identity](const b2Shape& s) {
        b2AABB a;
        s.ComputeAABB(&a, identity, 0);
        box.Combine(a);
    };
    for (const b2CircleShape& c : shape.Circles()) grow(c);
    for (const b2PolygonShape& p : shape.Polygons()) grow(p);
    std::vector<b2Fixture*> candidates;
    m_impl->CollectCandidates(box, mask, candidates);
    for (b2Fixture* f : candidates) {
        Collider2D* c = Impl::ColliderOf(f);
        // One overlapping fixture is enough, so further fixtures of an accepted collider skip the
        // costly test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        const b2Transform& xf = f->GetBody()->GetTransform();
        bool overlaps = false;
        // A shape such as a chain has several children, each tested on its own; the search ends at
        // the first overlap.
        for (int child = 0; child < f->GetShape()->GetChildCount() && !overlaps; ++child) {
            for (const b2CircleShape& s : shape.Circles()) {
                overlaps = overlaps || b2TestOverlap(&s, 0, f->GetShape(), child, identity, xf);
            }
            for (const b2PolygonShape& s : shape.Polygons()) {
                overlaps = overlaps || b2TestOverlap(&s, 0, f->GetShape(), child, identity, xf);
            }
        }
        if (overlaps) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), ByCreation);
    return out;
}

}  // namespace engine
