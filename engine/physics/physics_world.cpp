/*
 * Steps a Box2D world and keeps it in agreement with the engine's transforms. Each step copies
 * written transforms onto their bodies, runs Box2D, copies moved bodies back, and then reports
 * trigger changes to components. The contact callbacks just queue fixture-level events;
 * DispatchContacts folds them into one count per collider pair, and Notify and Deliver carry the
 * changes to game code once the world is unlocked. Two structures tie this together and must stay
 * consistent: the moving and fixed sync lists, whose positions are stored in the owners' slots,
 * and the pair map, mirrored by the key lists in the colliders.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace engine {

// --- helpers ---------------------------------------------------------------------------------

namespace detail {

// Box2D gets only x, y and the turn about z. Scale is not part of the pose; SyncOne applies it by
// rebuilding the shapes.
b2Transform WorldPose(const Transform& t) {
    const Vec3 p = t.Position();
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(t.Rotation().AngleZDeg() * kDeg2Rad));
}

// Adds the whole number of turns that brings `angle` closest to `reference`. In degrees, 10
// against 725 gives round(715 / 360) = 2 turns, so 730.
float NearestAngle(float angle, float reference) {
    constexpr float kTurn = 2.0f * kPi;
    return angle + kTurn * std::round((reference - angle) / kTurn);
}

}  // namespace detail

// --- Box2D side ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
    world.SetDestructionListener(this);
    // Every layer starts out colliding with every layer.
    std::fill(std::begin(layerMasks), std::end(layerMasks), 0xFFFFFFFFu);
    events.reserve(256);
    dirty.reserve(64);
}

// The world is a member and goes after this body has run, so the listeners are detached first and
// cannot be called on a half-destroyed object.
PhysicsWorld::Impl::~Impl() {
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

// Box2D asks this for sensors too, so a filtered-out pair produces no trigger steps either.
// Fixtures without a collider are not filtered.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return true;
    // The layers serve directly as table index and shift count, so they must lie in 0..31.
    const int la = a->Layer();
    const int lb = b->Layer();
    // One row is enough, because IgnoreLayerCollision writes both rows alike.
    if ((layerMasks[la] & (1u << lb)) == 0) return false;
    // Groups separate only colliders that both have one: group 1 and group 2 pass through each
    // other, while a collider with no group still meets both.
    if (a->m_collisionGroup != kNoCollisionGroup && b->m_collisionGroup != kNoCollisionGroup &&
        a->m_collisionGroup != b->m_collisionGroup) {
        return false;
    }
    return !a->m_ignored.contains(const_cast<Collider2D*>(b));
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Only contacts involving a trigger matter here. The callback runs while the world is locked,
    // so it records the event and leaves the rest to DispatchContacts.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    events.push_back({PairKey(a->m_id, b->m_id), a, b, +1});
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    // Ends dropped here leave the pair counts as they are, so code that raises suppressEnds has to
    // settle those counts itself.
    if (suppressEnds > 0) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    // An end carries just the key: a collider may be gone by the time the event is read, and the
    // pair map already holds both pointers.
    events.push_back({PairKey(a->m_id, b->m_id), nullptr, nullptr, -1});
}

void PhysicsWorld::Impl::SayGoodbye(b2Joint* joint) {
    // Only reached when a body goes with joints still on it; the joint forgets its pointer.
    if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
        // With the pointer cleared, a later DestroyJoint skips the Box2D call on the freed joint
        // and still unregisters from the bodies.
        hinge->m_joint = nullptr;
    }
}

// Box2D calls this for fixtures that go along with their body, so the collider's list keeps no
// pointer to a freed fixture.
void PhysicsWorld::Impl::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->m_fixtures, fixture);
}

// Made on first need, as the base for hinges pinned to the world. It sits unturned at the origin,
// so its local points equal world points. BodyCount leaves it out.
b2Body* PhysicsWorld::Impl::Ground() {
    if (!ground) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground = world.CreateBody(&def);
    }
    return ground;
}

// --- body links --------------------------------------------------------------------------------

detail::SyncSlot PhysicsWorld::Impl::AddSync(const detail::BodySync& sync, bool isMoving) {
    auto& list = isMoving ? moving : fixed;
    list.push_back(sync);
    return {isMoving, static_cast<int>(list.size()) - 1};
}

void PhysicsWorld::Impl::RemoveSync(detail::SyncSlot& slot) {
    if (!slot.Valid()) return;
    auto& list = slot.moving ? moving : fixed;
    const auto index = static_cast<std::size_t>(slot.index);
    // Fills the gap with the last entry instead of shifting the rest, then corrects the slot of
    // that entry's owner. Removing index 1 of 5 moves entry 4 to index 1, and its owner's slot
    // must then say 1.
    if (index + 1 != list.size()) {
        list[index] = list.back();
        detail::BodySync& moved = list[index];
        if (moved.rigidBody) moved.rigidBody->m_slot.index = slot.index;
        if (moved.collider) moved.collider->m_ownSlot.index = slot.index;
    }
    list.pop_back();
    slot.index = -1;
}

void PhysicsWorld::Impl::SetSyncMoving(detail::SyncSlot& slot, bool isMoving) {
    if (!slot.Valid() || slot.moving == isMoving) return;
    // Copied out first, because RemoveSync overwrites or pops the entry.
    const detail::BodySync copy = SyncAt(slot);
    RemoveSync(slot);
    slot = AddSync(copy, isMoving);
}

void PhysicsWorld::Impl::SyncOne(detail::BodySync& s, std::uint64_t version) {
    const b2Transform pose = detail::WorldPose(*s.transform);
    // A pose angle covers one turn, while a body's angle keeps counting. Without the nearest
    // match, a body turned twice would jump back by whole turns, and so would the angle of a hinge
    // on it.
    const float angle = detail::NearestAngle(pose.q.GetAngle(), s.body->GetAngle());
    if (s.body->GetType() == b2_staticBody) {
        // Box2D leaves a sleeping body where it slept when what it rests on is moved away.
        for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next) {
            if (e->contact->IsTouching()) e->other->SetAwake(true);
        }
    }
    s.body->SetTransform(pose.p, angle);
    if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
    // Remembered so that SyncBodiesToTransforms can tell whether the step moved the body.
    s.position = s.body->GetPosition();
    s.angle = angle;
    s.version = version;
    // A written scale resizes the shapes.
    auto resize = [](Collider2D* c) {
        const Vec3 scale = c->GetTransform().LossyScale();
        if (scale.x != c->m_builtScale.x || scale.y != c->m_builtScale.y) c->Rebuild();
    };
    if (s.collider) resize(s.collider);
    if (s.rigidBody) {
        for (Collider2D* c : s.rigidBody->m_colliders) resize(c);
    }
}

void PhysicsWorld::Impl::SyncTransformsToBodies() {
    // The count covers writes to any transform, so an unchanged count spares the scan of both
    // lists.
    if (Transform::WriteCount() == seenWrites) return;
    for (auto* list : {&moving, &fixed}) {
        auto& syncs = *list;
        for (std::size_t i = 0; i < syncs.size(); ++i) {
            const std::uint64_t v = syncs[i].transform->Version();
            if (v != syncs[i].version) SyncOne(syncs[i], v);
        }
    }
    seenWrites = Transform::WriteCount();
}

void PhysicsWorld::Impl::SyncBodiesToTransforms() {
    // Only these writes happen between the look before the step and here, so they need no
    // look of their own next time, unless they moved children (which may carry bodies).
    const bool agreed = Transform::WriteCount() == seenWrites;
    // Moving a parent also moves the bodies on its children. In that case seenWrites stays behind,
    // so the next step scans the versions again.
    bool movedChildren = false;
    for (detail::BodySync& s : moving) {
        const b2Vec2& p = s.body->GetPosition();
        // Exact comparison works because the stored values came from the body itself.
        const float angle = s.body->GetAngle();
        // Sleeping and resting bodies have not moved: skip their transforms.
        if (p.x == s.position.x && p.y == s.position.y && angle == s.angle) continue;
        s.position = p;
        s.angle = angle;
        Transform& t = *s.transform;
        // Box2D knows no z, so the transform's own is written back.
        const float z = t.Position().z;
        t.SetPosition({p.x, p.y, z});
        t.SetRotation(Quat::AngleZ(angle * kRad2Deg));
        // Taken after both writes; otherwise the next scan would take them for outside changes,
        // push them back and wake the body.
        s.version = t.Version();
        movedChildren = movedChildren || t.ChildCount() > 0;
    }
    if (agreed && !movedChildren) seenWrites = Transform::WriteCount();
}

// --- trigger pairs -----------------------------------------------------------------------------

void PhysicsWorld::Impl::ErasePair(std::unordered_map<std::uint64_t, Pair>::iterator it) {
    // Both colliders' counts and key lists must match the map, so they are updated before the
    // entry goes. Key order is free, which allows swapping with the last and popping.
    for (Collider2D* c : {it->second.a, it->second.b}) {
        --c->m_pairCount;
        auto& keys = c->m_pairKeys;
        if (auto k = std::find(keys.begin(), keys.end(), it->first); k != keys.end()) {
            *k = keys.back();
            keys.pop_back();
        }
    }
    pairs.erase(it);
}

void PhysicsWorld::Impl::DispatchContacts() {
    if (events.empty()) return;
    // Fold the fixture-level events into per-collider-pair counts first; no game code runs
    // until every count is settled.
    for (const ContactEvent& ev : events) {
        if (ev.delta > 0) {
            // The older collider is stored first, so the delivery order within a pair does not
            // depend on Box2D's fixture order.
            Collider2D* lo = ev.a->m_id < ev.b->m_id ? ev.a : ev.b;
            Collider2D* hi = lo == ev.a ? ev.b : ev.a;
            auto [it, inserted] = pairs.try_emplace(ev.key, Pair{lo, hi});
            if (inserted) {
                ++lo->m_pairCount;
                ++hi->m_pairCount;
                lo->m_pairKeys.push_back(ev.key);
                hi->m_pairKeys.push_back(ev.key);
            }
            // Only the first contact marks the pair: a collider entering with three shapes counts
            // 1, 2, 3 but queues one key.
            if (++it->second.contacts == 1 && !it->second.reported) dirty.push_back(ev.key);
        } else {
            auto it = pairs.find(ev.key);
            if (it == pairs.end()) continue;  // settled already (collider disabled)
            if (--it->second.contacts > 0) continue;
            it->second.contacts = 0;
            // A reported pair owes a leave step. One that was never reported vanishes silently; if
            // its key is already in `dirty`, the lookup below skips it.
            if (it->second.reported)
                dirty.push_back(ev.key);
            else
                ErasePair(it);
        }
    }
    // Cleared before any handler runs, so events that handlers cause stay queued for the next
    // dispatch.
    events.clear();
    // Deliver in a stable order (by the colliders' creation), whatever order Box2D found
    // the contacts in. A pair that ended and began again within the step has not changed.
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (std::size_t i = 0; i < dirty.size(); ++i) {
        auto it = pairs.find(dirty[i]);
        if (it == pairs.end()) continue;  // settled by a handler meanwhile
        const bool inside = it->second.contacts > 0;
        if (inside == it->second.reported) {
            if (!inside) ErasePair(it);
            continue;
        }
        // Set before the handlers run, so that a handler disabling one of the colliders finds the
        // leave step owed in DropPairs.
        it->second.reported = inside;
        Collider2D& a = *it->second.a;
        Collider2D& b = *it->second.b;
        // Erased before notifying, since handlers may change the map. `a` and `b` stay usable
        // because they refer to the colliders, not to the entry.
        if (!inside) ErasePair(it);
        Notify(a, b, inside);
    }
    dirty.clear();
}

// Changes caused by a handler wait until the current delivery ends. The outermost call then drains
// them in order, so deliveries never nest.
void PhysicsWorld::Impl::Notify(Collider2D& a, Collider2D& b, bool entering) {
    if (delivering > 0) {
        notices.push_back({&a, &b, entering});
        return;
    }
    Deliver(a, b, entering);
    for (std::size_t i = 0; i < notices.size(); ++i) {
        // Copied, and the loop goes by index, because Deliver can append to `notices` and move its
        // storage.
        const Notice n = notices[i];
        // Only something destroyed at once (a scene load from a handler) fails this.
        if (n.a && n.b) Deliver(*n.a, *n.b, n.entering);
    }
    notices.clear();
}

void PhysicsWorld::Impl::Deliver(Collider2D& a, Collider2D& b, bool entering) {
    const Ref<Collider2D> refA(&a);
    const Ref<Collider2D> refB(&b);
    // Handlers may add, disable or destroy anything: take the receivers first, by reference.
    std::vector<Ref<Component>> targets;
    auto collect = [&targets](const Collider2D& c) {
        const SceneObject* o = c.Owner();
        if (o->IsDestroyPending()) return;
        for (Component* comp : o->GetComponents<Component>()) {
            if (comp->HasAwoken()) targets.emplace_back(comp);
        }
    };
    collect(a);
    // Receivers before `split` belong to a and are handed b; the rest are handed a. With 2 and 3
    // components, indices 0 and 1 get b, and 2 to 4 get a.
    const std::size_t split = targets.size();
    collect(b);
    ++delivering;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The other collider is passed by reference, so delivery stops as soon as either one is
        // gone.
        if (!refA || !refB) break;
        Component* c = targets[i].Get();
        if (!c || c->Owner()->IsDestroyPending()) continue;
        Collider2D& other = i < split ? b : a;
        if (entering)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerExit2D(other);
    }
    --delivering;
}

void PhysicsWorld::Impl::DropPairs(Collider2D& collider) {
    if (collider.m_pairCount == 0) return;
    // A copy, because ErasePair edits m_pairKeys; sorted, because that list has no fixed order.
    std::vector<std::uint64_t> keys = collider.m_pairKeys;
    std::sort(keys.begin(), keys.end());
    for (std::uint64_t key : keys) {
        auto it = pairs.find(key);
        // A handler run by an earlier Notify may have settled this pair already.
        if (it == pairs.end()) continue;
        const bool owed = it->second.reported;
        Collider2D& a = *it->second.a;
        Collider2D& b = *it->second.b;
        ErasePair(it);
        if (owed) Notify(a, b, false);
    }
}

void PhysicsWorld::Impl::Refilter(Collider2D& collider) {
    for (b2Fixture* f : collider.m_fixtures) f->Refilter();
}

// The flag keeps a collider in the queue once, so ignoring fifty others costs one refilter of its
// shapes. The queue holds plain pointers: a collider must leave it before it is destroyed.
void PhysicsWorld::Impl::QueueRefilter(Collider2D& collider) {
    if (collider.m_refilterQueued) return;
    collider.m_refilterQueued = true;
    refilterQueue.push_back(&collider);
}

void PhysicsWorld::Impl::RunQueuedRefilters() {
    for (Collider2D* c : refilterQueue) {
        c->m_refilterQueued = false;
        Refilter(*c);
    }
    refilterQueue.clear();
}

// --- the module --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

// Each engine has its own world, created on first use.
PhysicsWorld& PhysicsWorld::Get() {
    Engine& eng = Engine::Current();
    if (PhysicsWorld* w = eng.GetModule<PhysicsWorld>()) return *w;
    return eng.AddModule(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::OnFixedStep(float dt) {
    // A step during a delivery would change the pair map and the `dirty` list while
    // DispatchContacts is walking them.
    if (m_mode == SimulationMode2D::FixedUpdate && m_impl->delivering == 0) Step(dt);
}

bool PhysicsWorld::Simulate(float dt) {
    if (m_mode != SimulationMode2D::Script) {
        LogWarning("physics: Simulate is only for SimulationMode2D::Script; nothing stepped");
        return false;
    }
    if (m_impl->delivering > 0) {
        LogWarning("physics: Simulate called from a trigger step; nothing stepped");
        return false;
    }
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return false;
    Step(dt);
    return true;
}

// The order matters: written poses and rebuilt shapes must be in place before Box2D runs, and the
// transforms must be up to date before trigger handlers read them.
void PhysicsWorld::Step(float dt) {
    Impl& im = *m_impl;
    im.SyncTransformsToBodies();
    im.RunQueuedRefilters();
    im.world.Step(dt, m_velocityIterations, m_positionIterations);
    im.SyncBodiesToTransforms();
    im.DispatchContacts();
}

Vec2 PhysicsWorld::Gravity() const {
    return detail::FromB2(m_impl->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    m_impl->world.SetGravity(detail::ToB2(gravity));
    // Resting bodies would not notice otherwise.
    for (detail::BodySync& s : m_impl->moving) s.body->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocity, int position) {
    m_velocityIterations = std::max(1, velocity);
    m_positionIterations = std::max(1, position);
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    const bool has = a.m_ignored.contains(&b);
    // Returning when nothing changes keeps ignoredPairs at one per pair, whichever way round the
    // two are given.
    if (ignore == has) return;
    // The pair is undone when either is destroyed, possibly before its creation steps ran.
    if (!a.m_world) a.m_world = this;
    if (!b.m_world) b.m_world = this;
    if (ignore) {
        // Both sets are written, so ShouldCollide and GetIgnoreCollision need to look at only one
        // side.
        a.m_ignored.insert(&b);
        b.m_ignored.insert(&a);
        ++m_impl->ignoredPairs;
    } else {
        a.m_ignored.erase(&b);
        b.m_ignored.erase(&a);
        --m_impl->ignoredPairs;
    }
    // Box2D drops a filtered-out contact, or finds the pair again, in the next step.
    a.m_world->GetImpl().QueueRefilter(a);
    b.m_world->GetImpl().QueueRefilter(b);
}

// Answers for groups and ignored pairs; the layer matrix is not consulted.
bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    if (&a != &b && a.m_collisionGroup != kNoCollisionGroup &&
        b.m_collisionGroup != kNoCollisionGroup && a.m_collisionGroup != b.m_collisionGroup) {
        return true;
    }
    return a.m_ignored.contains(const_cast<Collider2D*>(&b));
}

void PhysicsWorld::SetCollisionGroup(Collider2D& c, int group) {
    if (c.m_collisionGroup == group) return;
    c.m_collisionGroup = group;
    if (!c.m_world) c.m_world = this;
    c.m_world->GetImpl().QueueRefilter(c);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 ||
        layerB >= LayerMask::kLayerCount) {
        LogWarning("physics: IgnoreLayerCollision needs layers 0..31");
        return;
    }
    auto& masks = m_impl->layerMasks;
    if (ignore) {
        // The matrix stays symmetric: for layers 3 and 5, bit 5 goes from row 3 and bit 3 from row
        // 5.
        masks[layerA] &= ~(1u << layerB);
        masks[layerB] &= ~(1u << layerA);
    } else {
        masks[layerA] |= 1u << layerB;
        masks[layerB] |= 1u << layerA;
    }
    // Contacts that already exist were filtered under the old matrix, so fixtures on either layer
    // are marked for another check.
    for (b2Body* body = m_impl->world.GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const Collider2D* c = Impl::ColliderOf(f);
            if (c && (c->Layer() == layerA || c->Layer() == layerB)) f->Refilter();
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 ||
        layerB >= LayerMask::kLayerCount) {
        return false;
    }
    return (m_impl->layerMasks[layerA] & (1u << layerB)) == 0;
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= LayerMask::kLayerCount) return LayerMask::None();
    return {m_impl->layerMasks[layer]};
}

int PhysicsWorld::BodyCount() const {
    return m_impl->world.GetBodyCount() - (m_impl->ground ? 1 : 0);
}
int PhysicsWorld::JointCount() const {
    return m_impl->world.GetJointCount();
}
int PhysicsWorld::ContactCount() const {
    return m_impl->world.GetContactCount();
}
// Counts pairs whose enter step was reported, not those still waiting to be dispatched.
int PhysicsWorld::TriggerPairCount() const {
    return static_cast<int>(std::count_if(m_impl->pairs.begin(), m_impl->pairs.end(),
                                          [](const auto& kv) { return kv.second.reported; }));
}
int PhysicsWorld::IgnoredPairCount() const {
    return m_impl->ignoredPairs;
}

}  // namespace engine
