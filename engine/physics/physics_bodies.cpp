// Shapes, the placement of colliders and the building of bodies.
#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"

namespace engine::detail {
namespace {

float BulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Bullet scales velocity by (1 - d)^dt each step; match v /= (1 + drag * dt).
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// ---- shapes and bodies ------------------------------------------------------------------------

bool PhysicsWorld::BuildShape(ColliderEntry& e) {
    e.shape.reset();
    e.meshArray.reset();
    e.meshVerts.clear();
    e.meshTris.clear();
    const ShapeDesc& d = e.desc;
    glm::vec3 s = glm::abs(e.scale);
    auto maxOf = [](float a, float b) { return a > b ? a : b; };
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, glm::vec3(1e-4f));
            float minHalf = std::min(half.x, std::min(half.y, half.z));
            e.minExtent = minHalf;
            auto makeBox = [](glm::vec3 h) {
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                box->setMargin(std::max(1e-4f, std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z)))));
                return box;
            };
            if (!e.tiled) {
                e.shape = makeBox(half);
                break;
            }
            glm::ivec3 n = glm::max(glm::ivec3(glm::ceil(half / kBoxTileHalf)), glm::ivec3(1));
            glm::vec3 tileHalf = half / glm::vec3(n);
            auto tiled = std::make_unique<TiledBox>(n.x * n.y * n.z, ToBt(half));
            tiled->tile = makeBox(tileHalf);
            for (int i = 0; i < n.x; ++i)
                for (int j = 0; j < n.y; ++j)
                    for (int k = 0; k < n.z; ++k) {
                        glm::vec3 c = -half + tileHalf * (2.0f * glm::vec3(i, j, k) + 1.0f);
                        tiled->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c)),
                                             tiled->tile.get());
                    }
            e.shape = std::move(tiled);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::max(1e-4f, std::abs(d.radius) * maxOf(s.x, maxOf(s.y, s.z)));
            e.minExtent = r;
            e.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float rs = axis == 0 ? maxOf(s.y, s.z) : axis == 1 ? maxOf(s.x, s.z) : maxOf(s.x, s.y);
            float r = std::max(1e-4f, std::abs(d.radius) * rs);
            float cyl = std::max(0.0f, std::abs(d.height) * s[axis] - 2.0f * r);
            e.minExtent = r;
            if (axis == 0)
                e.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1)
                e.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else
                e.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            const Mesh* m = d.mesh;
            if (!m || m->positions.empty()) return false;
            if (e.hull) {
                if (!d.convex)
                    Log::Warning("MeshCollider '" + e.comp->name() +
                                 "': a dynamic body needs a convex mesh; using its hull");
                auto hull = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& p : m->positions) hull->addPoint(ToBt(p * e.scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(0.01f);
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 ext = (hi - lo) * 0.5f;
                e.minExtent = std::max(1e-3f, float(ext[ext.minAxis()]));
                e.shape = std::move(hull);
                break;
            }
            size_t nv = m->positions.size();
            e.meshVerts.reserve(nv * 3);
            for (const glm::vec3& p : m->positions) {
                glm::vec3 q = p * e.scale;
                e.meshVerts.insert(e.meshVerts.end(), {q.x, q.y, q.z});
            }
            if (!m->indices.empty()) {
                for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                    uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
                    if (a >= nv || b >= nv || c >= nv) continue;
                    e.meshTris.insert(e.meshTris.end(), {int(a), int(b), int(c)});
                }
            } else {
                for (size_t i = 0; i + 2 < nv; i += 3)
                    e.meshTris.insert(e.meshTris.end(), {int(i), int(i + 1), int(i + 2)});
            }
            // A mirroring scale flips the winding; keep the front faces outwards.
            if (e.scale.x * e.scale.y * e.scale.z < 0)
                for (size_t i = 0; i + 2 < e.meshTris.size(); i += 3)
                    std::swap(e.meshTris[i + 1], e.meshTris[i + 2]);
            if (e.meshTris.empty()) return false;
            e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(e.meshTris.size() / 3), e.meshTris.data(), int(3 * sizeof(int)), int(nv),
                e.meshVerts.data(), int(3 * sizeof(float)));
            e.minExtent = 0.5f;
            e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true, true);
            break;
        }
    }
    return e.shape != nullptr;
}

void PhysicsWorld::Attach(ColliderEntry& e, BodyEntry* body) {
    e.body = body;
    e.child = -1;
    e.proxy = Proxy{};
    e.proxy.collider = &e;
    e.proxy.body = body;
    e.proxy.trigger = e.trigger;
    e.proxy.controller = e.controller;
    e.proxy.moving = body || e.controller || e.underController;
    e.proxy.layer = e.layer;
    if (!e.shape) return;
    if (body && !e.trigger) {
        body->solids.push_back(&e);
        RebuildBody(*body);
        return;
    }
    if (body) body->triggers.push_back(&e);
    PlaceObject(e);
}

void PhysicsWorld::Detach(ColliderEntry& e) {
    if (e.object) {
        RemoveObjectFromWorld(e);
        e.object.reset();
        if (e.body) EraseValue(e.body->triggers, &e);
    } else if (e.body) {
        EraseValue(e.body->solids, &e);
        e.child = -1;
        RebuildBody(*e.body);
    }
    e.body = nullptr;
}

void PhysicsWorld::PlaceObject(ColliderEntry& e) {
    e.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = e.object.get();
    o->setCollisionShape(e.shape.get());
    o->setUserPointer(&e.proxy);
    btTransform pose = ColliderPose(e);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.body || e.controller || e.underController) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    o->setCollisionFlags(flags);
    const PhysicMaterial& m = MaterialOf(e.comp);
    o->setFriction(m.dynamicFriction);
    o->setRestitution(m.bounciness);
    AddObjectToWorld(e);
}

void PhysicsWorld::AddObjectToWorld(ColliderEntry& e) {
    if (e.object && !e.object->getBroadphaseHandle()) world_->addCollisionObject(e.object.get());
}

void PhysicsWorld::RemoveObjectFromWorld(ColliderEntry& e) {
    if (e.object && e.object->getBroadphaseHandle()) world_->removeCollisionObject(e.object.get());
}

void PhysicsWorld::AddBodyToWorld(BodyEntry& b) {
    if (b.inWorld) return;
    world_->addRigidBody(b.rb.get());
    b.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.rb.get());
    b.inWorld = false;
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
    RemoveBodyFromWorld(b);
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &b.empty;
    b.direct = false;
    b.minExtent = 0.5f;
    if (!b.solids.empty()) {
        ColliderEntry* first = b.solids[0];
        b.minExtent = first->minExtent;
        if (b.solids.size() == 1 && first->comp->gameObject() == b.comp->gameObject() &&
            first->desc.center == glm::vec3(0.0f)) {
            shape = first->shape.get();
            b.direct = true;
            first->child = 0;
        } else {
            compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
            btTransform inv = BodyPose(b).inverse();
            for (size_t i = 0; i < b.solids.size(); ++i) {
                ColliderEntry* s = b.solids[i];
                compound->addChildShape(inv * ColliderPose(*s), s->shape.get());
                s->child = int(i);
                b.minExtent = std::min(b.minExtent, s->minExtent);
            }
            shape = compound.get();
        }
    }
    b.rb->setCollisionShape(shape);
    b.compound = std::move(compound);  // the old compound is no longer referenced
    ApplySettings(b);
    AddBodyToWorld(b);
}

void PhysicsWorld::ApplySettings(BodyEntry& b) {
    const BodySettings& s = b.settings;
    btRigidBody* rb = b.rb.get();
    bool solidless = b.solids.empty();
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float m = std::max(s.mass, 1e-4f);
        btVector3 inertia(m * 0.4f, m * 0.4f, m * 0.4f);
        if (!solidless) rb->getCollisionShape()->calculateLocalInertia(m, inertia);
        rb->setMassProps(m, inertia);
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    }
    rb->setCollisionFlags(flags);
    rb->updateInertiaTensor();
    int rbFlags = rb->getFlags();
    if (s.useGravity && !s.kinematic) {
        rb->setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity_));
    } else {
        rb->setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    btVector3 lin(1, 1, 1), ang(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        if (s.constraints & (RigidbodyConstraints::FreezePositionX << i)) lin[i] = 0;
        if (s.constraints & (RigidbodyConstraints::FreezeRotationX << i)) ang[i] = 0;
    }
    rb->setLinearFactor(lin);
    rb->setAngularFactor(ang);
    rb->setDamping(BulletDamping(s.drag, s.fixedDelta), BulletDamping(s.angularDrag, s.fixedDelta));
    rb->setSleepingThresholds(0.05f, 0.05f);
    const PhysicMaterial& mat = MaterialOf(solidless ? nullptr : b.solids[0]->comp);
    rb->setFriction(mat.dynamicFriction);
    rb->setRestitution(mat.bounciness);
    b.proxy = Proxy{};
    b.proxy.body = &b;
    b.proxy.ownBody = true;
    b.proxy.moving = true;
    b.proxy.dynamic = !s.kinematic;
    b.proxy.solidless = solidless;
    b.proxy.layer = s.layer;
    rb->setUserPointer(&b.proxy);
}

}  // namespace engine::detail
