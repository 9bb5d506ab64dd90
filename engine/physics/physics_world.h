// Internal to engine/physics: the Bullet world behind the components. Its parts:
//   physics_world.cpp    lifetime, sync of scene changes, lookups, the pair rules
//   physics_bodies.cpp   shapes, placing colliders, building bodies
//   physics_step.cpp     the fixed step, contacts and their events
//   character_controller.cpp  the controller's move
//
// Sections:
//   conversions       glm <-> Bullet
//   Proxy             what every Bullet collision object points back to
//   ColliderEntry     one per collider in the world: its shape and where it lives
//   BodyEntry         one per rigidbody: the Bullet body and its (compound) shape
//   PhysicsWorld      the system: sync, step, contacts, events, queries' plumbing
//
// Placement of a collider:
//   static collider (no rigidbody)   its own static collision object
//   trigger                          its own collision object (kinematic when it has a body)
//   solid under a rigidbody          a child of the body's compound shape (or the body's
//                                    shape itself when it is the only one, centred)
//   character controller             its own kinematic capsule (colliders on its children are
//                                    kinematic too: they move with it)
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

// ---- conversions --------------------------------------------------------------------------

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

struct BodyEntry;
struct ColliderEntry;

inline const PhysicMaterial& MaterialOf(const Collider* c) {
    static const PhysicMaterial defaults;
    return c && c->material ? *c->material : defaults;
}

// ---- Proxy --------------------------------------------------------------------------------

struct Proxy {
    ColliderEntry* collider = nullptr;  // set for a collider's own object
    BodyEntry* body = nullptr;          // the rigidbody the object belongs to, if any
    bool ownBody = false;               // the body's btRigidBody (colliders by child index)
    bool trigger = false;
    bool controller = false;
    bool moving = false;     // has a body, is a controller or sits below one
    bool dynamic = false;    // a non-kinematic body
    bool solidless = false;  // a body without solid colliders: touches nothing
    int layer = 0;
};

// ---- ColliderEntry ------------------------------------------------------------------------

struct ColliderEntry {
    Collider* comp = nullptr;
    size_t slot = 0;
    std::uint64_t serial = 0;  // order of entering the world: keys pairs, orders their events
    bool controller = false;

    // What the shape was built from.
    ShapeDesc desc;
    glm::vec3 scale{1.0f};
    bool trigger = false;
    bool underController = false;  // on a child of a character controller
    int layer = 0;
    std::uint64_t version = 0;  // transform version last pushed

    bool hull = false;   // a mesh built as its convex hull
    bool tiled = false;  // a large static box built from tiles
    // Mesh data the triangle shape points into (declared first: outlives the shape).
    std::vector<float> meshVerts;
    std::vector<int> meshTris;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide with (empty mesh)
    float minExtent = 0.5f;                   // smallest half-size (continuous stepping)

    BodyEntry* body = nullptr;                  // attached rigidbody
    int child = -1;                             // child index in the body's compound
    std::unique_ptr<btCollisionObject> object;  // own object (static, trigger, controller)
    Proxy proxy;
};

// ---- BodyEntry ----------------------------------------------------------------------------

struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool kinematic = false;
    int constraints = 0;
    bool continuous = false;
    int layer = 0;
    float fixedDelta = 0;
    bool operator==(const BodySettings&) const = default;
};

struct BodyEntry {
    Rigidbody* comp = nullptr;
    size_t slot = 0;
    BodySettings settings;
    std::uint64_t version = 0;

    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    bool direct = false;  // rb's shape is solids[0]'s own shape
    bool inWorld = false;
    std::vector<ColliderEntry*> solids;
    std::vector<ColliderEntry*> triggers;
    float minExtent = 0.5f;

    // For the next step.
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    bool movePos = false, moveRot = false;
    btVector3 targetPos{0, 0, 0};
    btQuaternion targetRot{0, 0, 0, 1};
    btTransform moveFrom;
    bool moving = false;  // a kinematic move is under way this step

    btVector3 frozenPos{0, 0, 0};
    btVector3 stepStartVelocity{0, 0, 0};
    Proxy proxy;
};

inline btTransform BodyPose(const BodyEntry& b) {
    const Transform& t = b.comp->transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Bullet's convex casts (sweeps and rays) lose hits against long boxes (a half-length of 80
// at 1:16 misses a good share of them; up to 20 none do, whatever the proportions). Larger
// static boxes are built from tiles no larger than this in any half-extent.
inline constexpr float kBoxTileHalf = 20.0f;

// A box made of equal tiles; owns the tile shape its children share. Contacts with a tile are
// remade against the whole box (FlattenTileContact), so a body meets one flat face and the seams
// between tiles never change a bounce or a slide; queries still see the tiles.
struct TiledBox final : btCompoundShape {
    std::unique_ptr<btBoxShape> tile;
    btVector3 half;  // the whole box's half-extents, centred on the shape's origin
    TiledBox(int children, const btVector3& halfExtents)
        : btCompoundShape(true, children), half(halfExtents) {}
};

// Remakes a new contact point that a body made with one tile of a tiled box against the whole
// box: normal, distance and both points. `boxIsA`: the box is the contact's side A. Exact for
// spheres; for other shapes the other side's contact point is measured against the whole box.
void FlattenTileContact(btManifoldPoint& cp, const btCollisionObjectWrapper* box,
                        const btCollisionObjectWrapper* other, bool boxIsA);

// Shared by the world's files.
bool WantHull(const ShapeDesc& d, bool trigger, const BodyEntry* body);
bool WantTiles(const ShapeDesc& d, glm::vec3 scale, const BodyEntry* body);

// ---- PhysicsWorld ---------------------------------------------------------------------------

class PhysicsWorld final : public System {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;

    // Component hooks.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* r);
    void RemoveBody(Rigidbody* r);

    // Pushes scene changes (settings, shapes, attachments, transforms) to Bullet.
    void Sync();

    // System.
    void FixedStep() override;
    void Update() override { unloading_ = false; }
    void SceneUnloading() override { unloading_ = true; }
    void Reset() override;

    // Query plumbing.
    btDiscreteDynamicsWorld* world() { return world_.get(); }
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    static const Proxy* ProxyOf(const btCollisionObject* obj) {
        return obj ? static_cast<const Proxy*>(obj->getUserPointer()) : nullptr;
    }
    bool LayersCollide(int a, int b) const;
    void SetIgnoreLayers(int a, int b, bool ignore);
    btTransform ColliderPose(const ColliderEntry& e) const;
    // The world pose of the collider's shape (child pose for compound children).
    bool ShapeAndPose(const ColliderEntry& e, const btCollisionShape*& shape, btTransform& pose) const;

    // Rigidbody plumbing.
    // The collider's body velocity; atStepStart: as it was before the current sub-step.
    static glm::vec3 VelocityOf(const Collider* c, bool atStepStart = false);
    void ApplyFrozenVelocity(BodyEntry& b, btVector3& v) const;

    // Character controller.
    int MoveController(CharacterController& cc, glm::vec3 motion);

    // Exposed for the filter callbacks.
    bool Allowed(const Proxy& a, const Proxy& b) const;

private:
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();

    void SyncBody(BodyEntry& b);
    void SyncCollider(ColliderEntry& e);
    void SyncBodyPose(BodyEntry& b);
    BodyEntry* FindBody(const Collider* c) const;
    static bool UnderController(const Collider* c);
    bool BuildShape(ColliderEntry& e);
    void Attach(ColliderEntry& e, BodyEntry* body);
    void Detach(ColliderEntry& e);
    void PlaceObject(ColliderEntry& e);
    void RebuildBody(BodyEntry& b);
    void ApplySettings(BodyEntry& b);
    void AddBodyToWorld(BodyEntry& b);
    void RemoveBodyFromWorld(BodyEntry& b);
    void AddObjectToWorld(ColliderEntry& e);
    void RemoveObjectFromWorld(ColliderEntry& e);
    void RefreshAll();

    // Stepping.
    int SubstepsFor(float dt, int cap) const;
    // f: the share of the fixed step done once this sub-step ends (kinematic moves follow it).
    void BeforeSubstep(float f);
    void AfterSubstep();
    void WriteBack();

    // Contacts and events.
    struct Sample {
        std::uint64_t lo, hi;
        Collider* a;
        Collider* b;
        bool trigger;
        float dist;
        float impulse;
        glm::vec3 point;
        glm::vec3 normal;  // from b towards a
    };
    struct Pair {
        std::uint64_t lo, hi;
        Ref<Collider> a, b;
        bool trigger = false;
        bool announced = false;  // its enter was delivered
        int enterEvent = -1;     // this step's enter event, until delivered
    };
    struct Event {
        bool enter = true;
        bool trigger = false;
        bool delivered = false;
        bool announced = false;  // exits: the enter was delivered in an earlier step
        int enterEvent = -1;     // exits: this step's enter event of the same pair
        std::uint64_t lo = 0, hi = 0;
        Ref<Collider> a, b;
        glm::vec3 velA{0.0f}, velB{0.0f};
        std::uint32_t contactBegin = 0, contactCount = 0;
    };
    void CollectContacts();
    void Deliver();
    void DeliverPair(bool enter, bool trigger, Collider* a, Collider* b, glm::vec3 velA, glm::vec3 velB,
                     const ContactPoint* contacts, std::uint32_t count);
    void ExitPairsOf(std::uint64_t serial);
    // Wakes the bodies touching a collider that was moved by its transform.
    void WakeTouching(const Collider* c);
    Pair* FindPair(std::uint64_t lo, std::uint64_t hi);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    unsigned ignore_[32] = {};  // bit j of ignore_[i]: layers i and j do not collide
    bool topologyDirty_ = false;
    bool refreshAll_ = false;
    bool unloading_ = false;
    std::uint64_t nextSerial_ = 0;
    glm::vec3 gravity_{0.0f};

    std::vector<Sample> samples_;
    std::vector<Pair> pairs_, nextPairs_;
    std::vector<Event> events_;
    std::vector<ContactPoint> eventContacts_;
    std::vector<ContactPoint> flipped_;
    std::vector<Pair> exitScratch_;
    int exitDepth_ = 0;
};

}  // namespace engine::detail
