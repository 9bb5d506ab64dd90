// The physics world: lifetime, pushing scene changes into Bullet, lookups and the pair rules.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/object/transform.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"

namespace engine::detail {
namespace {

// The squared distance limit of 1e-10 allows origins up to 1e-5 apart. A quaternion and its
// negation are the same rotation, so the dot product is compared by magnitude: both 1 and -1 count
// as equal.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

// Broadphase filter: the pair rules of the collider header.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    // Once this callback is set, Bullet asks it instead of comparing collision groups and masks.
    // It runs when a pair forms, so a change to what Allowed() reads takes effect only after the
    // object is removed and added again. An object without a proxy pairs with nothing.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Proxy* a = PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Proxy* b = PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && world->Allowed(*a, *b);
    }
};

// Looks at the object's root shape because, inside a compound, the wrapper's own shape is just the
// child tile. Bodies with several solids are compounds too, so the dynamic_cast is what tells a
// tiled box from them.
const TiledBox* TiledBoxOf(const btCollisionObjectWrapper* w) {
    const btCollisionShape* root = w->getCollisionObject()->getCollisionShape();
    if (!root || root->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    return dynamic_cast<const TiledBox*>(root);
}

// Friction and bounce of a new contact point from the two colliders' materials; a contact with
// a tile of a large box is remade against the whole box first.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    if (TiledBoxOf(w0))
        FlattenTileContact(cp, w0, w1, true);
    else if (TiledBoxOf(w1))
        FlattenTileContact(cp, w1, w0, false);
    // The index is the child index within a compound, so each solid of a body brings its own
    // material. For a collider with its own object ColliderOf ignores it.
    const PhysicMaterial& m0 = MaterialOf(PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0));
    const PhysicMaterial& m1 = MaterialOf(PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1));
    cp.m_combinedFriction = std::max(0.0f, PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine,
                                                                   m1.dynamicFriction, m1.frictionCombine));
    cp.m_combinedRestitution = std::max(
        0.0f, PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine));
    return true;
}

// Gathers the component values that SyncBody compares as a whole with the last applied set. The
// fixed step length is one of them, so changing it re-applies the settings of every body.
BodySettings ReadSettings(const Rigidbody& r) {
    BodySettings s;
    s.mass = r.mass;
    s.drag = r.drag;
    s.angularDrag = r.angularDrag;
    s.useGravity = r.useGravity;
    s.kinematic = r.isKinematic;
    s.constraints = r.constraints;
    s.continuous = r.collisionDetectionMode == CollisionDetectionMode::Continuous;
    s.layer = r.gameObject()->layer;
    s.fixedDelta = Time::fixedDeltaTime;
    return s;
}

}  // namespace

// Bullet's triangle meshes cannot serve as the solid shape of a dynamic body, so a mesh there
// becomes its hull even when not marked convex. The answer depends on the body's kinematic flag,
// which is why a switch of that flag must re-examine the colliders.
bool WantHull(const ShapeDesc& d, bool trigger, const BodyEntry* body) {
    if (d.kind != ShapeDesc::Kind::Mesh) return false;
    return d.convex || (body && !body->settings.kinematic && !trigger);
}

// With no body, a box of size 100 at scale 2 has a half-extent of 100 and is tiled; size 40 at
// scale 1 gives exactly 20 and stays whole. The abs keeps mirrored (negative) scales from hiding a
// large box.
bool WantTiles(const ShapeDesc& d, glm::vec3 scale, const BodyEntry* body) {
    if (d.kind != ShapeDesc::Kind::Box || body) return false;
    glm::vec3 half = glm::abs(d.size * scale) * 0.5f;
    return std::max(half.x, std::max(half.y, half.z)) > kBoxTileHalf;
}

void FlattenTileContact(btManifoldPoint& cp, const btCollisionObjectWrapper* box,
                        const btCollisionObjectWrapper* other, bool boxIsA) {
    const TiledBox* tiled = TiledBoxOf(box);
    if (!tiled) return;
    const btTransform& boxPose = box->getCollisionObject()->getWorldTransform();
    const btVector3& h = tiled->half;
    const btCollisionShape* otherShape = other->getCollisionShape();
    const bool sphere = otherShape && otherShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btScalar radius = sphere ? static_cast<const btSphereShape*>(otherShape)->getRadius() : 0;
    // The point measured: a sphere's centre, else the other side's contact point.
    const btVector3 probe =
        sphere ? other->getWorldTransform().getOrigin() : (boxIsA ? cp.m_positionWorldOnB : cp.m_positionWorldOnA);
    // In the box's own frame its faces line up with the axes, so the nearest point is a clamp per
    // axis.
    const btVector3 p = boxPose.invXform(probe);

    btVector3 nLocal(0, 0, 0);
    btScalar dist = 0;
    // Example: half-extents (50, 1, 50), a sphere of radius 0.5 centred at (10, 1.4, 0). The clamp
    // gives (10, 1, 0), so the normal is +Y and dist is 0.4. Below, the sphere's point becomes y =
    // 0.9, the box's point y = 1 and the contact distance -0.1, a penetration.
    btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
    btVector3 d = p - q;
    btScalar len = d.length();
    if (len > btScalar(1e-6)) {
        // Outside the whole box: towards the nearest point of its surface.
        nLocal = d / len;
        dist = len;
    } else {
        // Inside: out through the nearest face.
        int axis = 0;
        // A probe inside, or on the surface, has no usable direction to the clamped point, so the
        // face with the least depth is chosen. With half-extents (50, 1, 50) and p = (10, 0.7, 0)
        // the depths are 40, 0.3 and 50: the result is +Y with dist -0.3.
        btScalar best = h.x() - btFabs(p.x());
        for (int i = 1; i < 3; ++i) {
            btScalar depth = h[i] - btFabs(p[i]);
            if (depth < best) {
                best = depth;
                axis = i;
            }
        }
        nLocal[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
        dist = -best;
    }
    const btVector3 n = boxPose.getBasis() * nLocal;  // out of the box
    const btVector3 onOther = probe - n * radius;
    const btVector3 onBox = onOther - n * (dist - radius);
    cp.m_distance1 = dist - radius;
    // Bullet's contact normal points from B towards A, so the outward box normal is negated when
    // the box is side A.
    if (boxIsA) {
        cp.m_normalWorldOnB = -n;
        cp.m_positionWorldOnA = onBox;
        cp.m_positionWorldOnB = onOther;
    } else {
        cp.m_normalWorldOnB = n;
        cp.m_positionWorldOnA = onOther;
        cp.m_positionWorldOnB = onBox;
    }
    const btCollisionObjectWrapper* a = boxIsA ? box : other;
    const btCollisionObjectWrapper* b = boxIsA ? other : box;
    // Bullet recomputes the world points and distance of a persistent contact from these local
    // points on later steps. Left as they were, they would bring the contact with the single tile
    // back.
    cp.m_localPointA = a->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

// ---- lifetime -------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() {
    // This is a global hook, shared by every Bullet world in the process. Bullet calls it only for
    // contacts where at least one object carries the custom material callback flag.
    gContactAddedCallback = &CombineMaterials;
    CreateWorld();
    Runtime::AddSystem(this, 100);
}

PhysicsWorld::~PhysicsWorld() { DestroyWorld(); }

// The world keeps raw pointers to the other parts, so they are built first and must outlive it.
// Reset() calls this again after DestroyWorld().
void PhysicsWorld::CreateWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    filter_ = std::move(filter);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);  // static objects are updated when they move
    btContactSolverInfo& info = world_->getSolverInfo();
    // Split impulse corrects penetration through a separate push velocity; the zero threshold
    // below extends that to shallow penetrations as well.
    info.m_splitImpulse = 1;
    // Push penetrations out without adding energy (keeps bounces exact).
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    // This copy is how Sync() notices that Physics::gravity was changed.
    gravity_ = Physics::gravity;
    world_->setGravity(ToBt(gravity_));
    // Working sizes up front, so steady steps never grow them.
    samples_.reserve(512);
    pairs_.reserve(128);
    nextPairs_.reserve(128);
    events_.reserve(128);
    eventContacts_.reserve(256);
    flipped_.reserve(64);
    exitScratch_.reserve(32);
}

// Objects and bodies leave the world before their entries are freed, since the world holds raw
// pointers to them. The world then goes before the solver, broadphase, dispatcher and
// configuration it refers to.
void PhysicsWorld::DestroyWorld() {
    if (world_) {
        for (auto& e : colliders_)
            if (e->object) world_->removeCollisionObject(e->object.get());
        for (auto& b : bodies_)
            if (b->inWorld) world_->removeRigidBody(b->rb.get());
    }
    colliders_.clear();
    bodies_.clear();
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// The components must still be alive here, as their entry_ is written. With it null, a later
// RemoveCollider or RemoveBody on them returns at once.
void PhysicsWorld::Reset() {
    // Every object is about to go: forget them all without telling anyone.
    for (auto& e : colliders_) e->comp->entry_ = nullptr;
    for (auto& b : bodies_) b->comp->entry_ = nullptr;
    DestroyWorld();
    pairs_.clear();
    nextPairs_.clear();
    events_.clear();
    eventContacts_.clear();
    samples_.clear();
    std::fill(std::begin(ignore_), std::end(ignore_), 0u);
    topologyDirty_ = refreshAll_ = unloading_ = false;
    nextSerial_ = 0;
    // These defaults come before CreateWorld(), which copies Physics::gravity into the new world.
    Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    Physics::queriesHitTriggers = true;
    Physics::bounceThreshold = 0.5f;
    CreateWorld();
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->entry_) return;
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.comp = c;
    e.serial = ++nextSerial_;
    e.controller = dynamic_cast<CharacterController*>(c) != nullptr;
    c->DescribeShape(e.desc);
    const Transform& t = c->transform();
    e.scale = t.lossyScale();
    // A controller is never treated as a trigger, whatever its flag says, and below it never joins
    // a rigidbody.
    e.trigger = c->isTrigger && !e.controller;
    e.layer = c->gameObject()->layer;
    e.version = t.version();
    BodyEntry* body = e.controller ? nullptr : FindBody(c);
    e.underController = !e.controller && UnderController(c);
    e.hull = WantHull(e.desc, e.trigger, body);
    e.tiled = WantTiles(e.desc, e.scale, body);
    BuildShape(e);
    // The slot mirrors the entry's index in colliders_, so removal needs no search. The entries
    // are held by pointer, so their addresses stay valid when the vector grows or is reordered.
    e.slot = colliders_.size();
    colliders_.push_back(std::move(owned));
    c->entry_ = &e;
    Attach(e, body);
    if (e.controller) topologyDirty_ = true;  // colliders below it now move with it
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e) return;
    c->entry_ = nullptr;
    bool controller = e->controller;
    // Copied because the entry is destroyed by pop_back() before the exits are sent.
    std::uint64_t serial = e->serial;
    Detach(*e);
    size_t slot = e->slot;
    // The last entry fills the gap: removing slot 1 of 4 moves the entry from slot 3 into slot 1,
    // and its slot must be updated to match. This makes the order of colliders_ arbitrary; serial
    // keeps the order of entry.
    if (slot + 1 != colliders_.size()) {
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
    if (controller) topologyDirty_ = true;
    // Last: the exits run game code, which may change the world again.
    ExitPairsOf(serial);
}

void PhysicsWorld::AddBody(Rigidbody* r) {
    if (r->entry_) return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.comp = r;
    b.settings = ReadSettings(*r);
    // The empty shape and unit inertia are placeholders until RebuildBody. There is no motion
    // state, so poses are written straight to the body.
    btRigidBody::btRigidBodyConstructionInfo info(b.settings.mass, nullptr, &b.empty, btVector3(1, 1, 1));
    b.rb = std::make_unique<btRigidBody>(info);
    btTransform pose = BodyPose(b);
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.frozenPos = pose.getOrigin();
    // Recording the version keeps the next SyncBodyPose from taking this first placement for a
    // teleport.
    b.version = r->transform().version();
    b.slot = bodies_.size();
    bodies_.push_back(std::move(owned));
    r->entry_ = &b;
    RebuildBody(b);
    // Velocities kept on the component, including those saved by RemoveBody, are restored here,
    // less the motion along frozen axes. A kinematic body starts without them.
    if (!b.settings.kinematic) {
        btVector3 v = ToBt(r->velocity_);
        ApplyFrozenVelocity(b, v);
        b.rb->setLinearVelocity(v);
        b.rb->setAngularVelocity(ToBt(r->angularVelocity_));
    }
    // Colliders below it move in at the next sync.
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* r) {
    BodyEntry* b = r->entry_;
    if (!b) return;
    // Saved to the component so that adding the body again resumes its motion.
    r->velocity_ = ToGlm(b->rb->getLinearVelocity());
    r->angularVelocity_ = ToGlm(b->rb->getAngularVelocity());
    // Must be cleared before the colliders are attached again: FindBody skips rigidbodies without
    // an entry, and would otherwise hand them back to this one.
    r->entry_ = nullptr;
    RemoveBodyFromWorld(*b);
    std::vector<ColliderEntry*> moved = b->solids;
    moved.insert(moved.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    // The Bullet body must stop pointing at the compound, or at a collider's own shape, before the
    // compound is freed and the colliders move on.
    b->rb->setCollisionShape(&b->empty);
    b->compound.reset();
    // Its colliders become static, or join a rigidbody further up.
    for (ColliderEntry* e : moved) {
        // Triggers have an object of their own, tied to the old body; it is dropped before Attach
        // places them anew.
        if (e->object) {
            RemoveObjectFromWorld(*e);
            e->object.reset();
        }
        e->body = nullptr;
        e->child = -1;
        Attach(*e, FindBody(e->comp));
    }
    size_t slot = b->slot;
    if (slot + 1 != bodies_.size()) {
        std::swap(bodies_[slot], bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
    // The colliders kept their old shapes above. The next sync decides again on hull and tiles,
    // for example giving a non-convex mesh its triangles back or tiling a large box that is now
    // static.
    topologyDirty_ = true;
}

// ---- sync -----------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (!world_) return;
    if (Physics::gravity != gravity_) {
        gravity_ = Physics::gravity;
        world_->setGravity(ToBt(gravity_));
        // Each Bullet body holds its own gravity, and the world's setGravity passes over sleeping
        // ones. They are set here and woken, or a resting body would not respond to the new
        // direction.
        for (auto& b : bodies_)
            if (b->settings.useGravity && !b->settings.kinematic) {
                b->rb->setGravity(ToBt(gravity_));
                b->rb->activate(true);
            }
    }
    world_->getSolverInfo().m_restitutionVelocityThreshold = Physics::bounceThreshold;
    // Body settings go first because a kinematic change sets topologyDirty_, which the collider
    // pass reads; the flag is cleared only after that pass. Body poses follow, so their bounds are
    // computed with the updated child shapes.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    topologyDirty_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBodyPose(*bodies_[i]);
    if (refreshAll_) RefreshAll();
}

void PhysicsWorld::SyncBody(BodyEntry& b) {
    BodySettings s = ReadSettings(*b.comp);
    if (s == b.settings) return;
    bool kinematicChanged = s.kinematic != b.settings.kinematic;
    bool constraintsChanged = s.constraints != b.settings.constraints;
    b.settings = s;
    // Bullet sorts a body as static, kinematic or dynamic when it is added, and the pair filter
    // also runs anew then. So the body is out of the world while its settings change.
    RemoveBodyFromWorld(b);
    ApplySettings(b);
    if (kinematicChanged) {
        topologyDirty_ = true;  // meshes under it may switch between triangles and hull
        if (s.kinematic) {
            b.rb->setLinearVelocity(btVector3(0, 0, 0));
            b.rb->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    // The body is held where it is now, not where an earlier freeze left it, and speed along
    // frozen axes is dropped: with Y frozen, (3, -2, 0) becomes (3, 0, 0).
    if (constraintsChanged) {
        b.frozenPos = b.rb->getWorldTransform().getOrigin();
        btVector3 v = b.rb->getLinearVelocity();
        ApplyFrozenVelocity(b, v);
        b.rb->setLinearVelocity(v);
    }
    AddBodyToWorld(b);
}

// Takes the cheapest route that fits: detach and attach again for a change of shape, body or role,
// re-adding the object for a layer change alone, and just a new pose for a move.
void PhysicsWorld::SyncCollider(ColliderEntry& e) {
    Collider* c = e.comp;
    const Transform& t = c->transform();
    std::uint64_t v = t.version();
    bool moved = v != e.version;
    ShapeDesc d;
    c->DescribeShape(d);
    bool trigger = c->isTrigger && !e.controller;
    int layer = c->gameObject()->layer;
    glm::vec3 scale = moved ? t.lossyScale() : e.scale;
    BodyEntry* body = e.body;
    bool underController = e.underController;
    // The walks up the parents are skipped unless this transform changed or the set of bodies and
    // controllers may have. Otherwise the previous answers still hold.
    if (moved || topologyDirty_) {
        body = e.controller ? nullptr : FindBody(c);
        underController = !e.controller && UnderController(c);
    }
    bool hull = WantHull(d, trigger, body);
    bool tiled = WantTiles(d, scale, body);
    bool reshape = !(d == e.desc) || scale != e.scale || hull != e.hull || tiled != e.tiled;
    e.version = v;

    // Detach comes first, while the entry still describes the old placement; the new values are
    // stored before the shape is built and attached. A change of body or trigger state alone
    // reuses the shape.
    if (reshape || body != e.body || trigger != e.trigger || underController != e.underController) {
        Detach(e);
        e.underController = underController;
        e.desc = d;
        e.scale = scale;
        e.trigger = trigger;
        e.layer = layer;
        e.hull = hull;
        e.tiled = tiled;
        if (reshape) BuildShape(e);
        Attach(e, body);
        return;
    }
    // The proxy must carry the new layer before the object is added again, because the pair filter
    // reads it then. A solid inside a body has no object of its own to re-add.
    if (layer != e.layer) {
        e.layer = layer;
        e.proxy.layer = layer;
        if (e.object) {
            RemoveObjectFromWorld(e);
            AddObjectToWorld(e);
        }
    }
    if (!moved) return;
    if (e.object) {
        btTransform pose = ColliderPose(e);
        e.object->setWorldTransform(pose);
        e.object->setInterpolationWorldTransform(pose);
        // Automatic bounds updates are off for inactive objects, so without this call the
        // broadphase would keep the old position.
        world_->updateSingleAabb(e.object.get());
        // Bodies asleep on a static collider would otherwise stay hanging where it used to be.
        if (!e.body && !e.controller) WakeTouching(c);
    } else if (e.body && e.body->compound && e.child >= 0) {
        // A child collider moved relative to its body.
        btTransform local = BodyPose(*e.body).inverse() * ColliderPose(e);
        // When the whole body moves, its children's transforms change but their poses relative to
        // it do not. This test keeps such moves from updating the compound and waking the body for
        // nothing.
        if (!SamePose(local, e.body->compound->getChildTransform(e.child))) {
            e.body->compound->updateChildTransform(e.child, local, true);
            e.body->rb->activate(true);
            if (e.body->inWorld) world_->updateSingleAabb(e.body->rb.get());
        }
    }
}

void PhysicsWorld::SyncBodyPose(BodyEntry& b) {
    std::uint64_t v = b.comp->transform().version();
    if (v == b.version) return;
    b.version = v;
    // The transform was set: teleport.
    btTransform pose = BodyPose(b);
    b.rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms,
    // so both are set, or the jump would count as motion.
    b.rb->setInterpolationWorldTransform(pose);
    b.frozenPos = pose.getOrigin();
    b.rb->activate(true);
    if (b.inWorld) world_->updateSingleAabb(b.rb.get());
}

// Taking everything out and adding it again makes the broadphase form its pairs afresh, so the
// filter applies the current layer rules to objects already overlapping.
void PhysicsWorld::RefreshAll() {
    refreshAll_ = false;
    for (auto& e : colliders_)
        if (e->object) {
            RemoveObjectFromWorld(*e);
            AddObjectToWorld(*e);
        }
    for (auto& b : bodies_)
        if (b->inWorld) {
            RemoveBodyFromWorld(*b);
            AddBodyToWorld(*b);
        }
}

// The search starts at the parent, so a collider on the controller's own object does not count as
// being under it.
bool PhysicsWorld::UnderController(const Collider* c) {
    for (const Transform* t = c->transform().parent(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* cc = dynamic_cast<CharacterController*>(comp.get()); cc && cc->inWorld()) return true;
    return false;
}

// The search starts at the collider's own object and the nearest rigidbody in the world wins; one
// without an entry is passed over in favour of one further up.
BodyEntry* PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->entry_) return r->entry_;
    return nullptr;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers outside 0 to 31 have no bit in the table and collide with everything; the check also
    // keeps the shift and the array index in range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return ((ignore_[a] >> b) & 1u) == 0;
}

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics.IgnoreLayerCollision: layers are 0 to 31");
        return;
    }
    // Both directions are written, so LayersCollide needs to read just one. Ignoring 3 and 8 sets
    // bit 8 of ignore_[3] and bit 3 of ignore_[8].
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    // Existing pairs were filtered under the old rules; the next Sync() rebuilds them, once
    // however many layers change before it.
    refreshAll_ = true;
}

bool PhysicsWorld::Allowed(const Proxy& a, const Proxy& b) const {
    if (a.solidless || b.solidless) return false;
    // The null check matters: two colliders without a body both hold null and must not count as
    // parts of the same body.
    if (a.body && a.body == b.body) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    // A trigger needs only a moving partner or to move itself, so a kinematic trigger meets a
    // static collider. Solids need a dynamic side: two kinematic bodies make no contact.
    if (a.trigger || b.trigger) return a.moving || b.moving;
    return a.dynamic || b.dynamic;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    const Proxy* p = ProxyOf(obj);
    if (!p) return nullptr;
    if (p->collider) return p->collider->comp;
    if (p->ownBody && p->body) {
        const BodyEntry& b = *p->body;
        if (b.solids.empty()) return nullptr;
        if (b.direct) return b.solids[0]->comp;
        // Relies on solids being in the same order as the compound's children. An index outside
        // the list, such as -1, gives null.
        if (childIndex >= 0 && size_t(childIndex) < b.solids.size())
            return b.solids[size_t(childIndex)]->comp;
    }
    return nullptr;
}

glm::vec3 PhysicsWorld::VelocityOf(const Collider* c, bool atStepStart) {
    if (!c || !c->entry_) return glm::vec3(0.0f);
    const ColliderEntry& e = *c->entry_;
    if (e.controller) return static_cast<const CharacterController*>(c)->velocity();
    if (!e.body) return glm::vec3(0.0f);
    // The stored velocity predates the solver's work on this sub-step, so it shows the speed
    // before an impact. Kinematic bodies use their current velocity in either case.
    if (atStepStart && !e.body->settings.kinematic) return ToGlm(e.body->stepStartVelocity);
    return ToGlm(e.body->rb->getLinearVelocity());
}

void PhysicsWorld::ApplyFrozenVelocity(BodyEntry& b, btVector3& v) const {
    // The shift relies on the X, Y and Z position flags being consecutive bits, so i = 1 tests the
    // Y flag.
    for (int i = 0; i < 3; ++i)
        if (b.settings.constraints & (RigidbodyConstraints::FreezePositionX << i)) v[i] = 0;
}

btTransform PhysicsWorld::ColliderPose(const ColliderEntry& e) const {
    const Transform& t = e.comp->transform();
    glm::vec3 p = t.TransformPoint(e.desc.center);
    // A controller's capsule stays upright: its transform's rotation moves the centre but does not
    // turn the shape.
    glm::quat r = e.controller ? glm::quat(1, 0, 0, 0) : t.rotation();
    return btTransform(ToBt(r), ToBt(p));
}

bool PhysicsWorld::ShapeAndPose(const ColliderEntry& e, const btCollisionShape*& shape,
                                btTransform& pose) const {
    // A collider without a shape, such as an empty mesh, leaves both outputs untouched, so callers
    // must check the result.
    if (!e.shape) return false;
    shape = e.shape.get();
    pose = ColliderPose(e);
    return true;
}

}  // namespace engine::detail

namespace engine::detail {
namespace {
// Registered at start-up, so the runtime's system list never changes while it is walked (a
// first collider may well be made inside another system's pass).
[[maybe_unused]] const bool gRegistered = (PhysicsWorld::Get(), true);
}  // namespace
}  // namespace engine::detail
