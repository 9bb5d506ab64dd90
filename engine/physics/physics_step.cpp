// The fixed step: sub-steps, constraints and write-back; then contacts, diffed into enter and
// exit events and delivered.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/time/time.h"

namespace engine::detail {
namespace {

// A new pair counts as touching once a point is this close (or the solver pushed on it).
constexpr float kEnterDistance = 0.001f;
constexpr int kMaxSubsteps = 32;  // in one fixed step, whatever happens in it

}  // namespace

// ---- step -------------------------------------------------------------------------------------

int PhysicsWorld::SubstepsFor(float dt, int cap) const {
    int n = 1;
    for (const auto& b : bodies_) {
        if (!b->inWorld || !b->settings.continuous || b->settings.kinematic || b->proxy.solidless) continue;
        float travel = b->rb->getLinearVelocity().length() * dt;
        // Never further than half the body's smallest half-size per sub-step.
        int need = int(std::ceil(travel / (0.5f * std::max(b->minExtent, 0.01f))));
        n = std::max(n, need);
    }
    return std::min(n, cap);
}

void PhysicsWorld::FixedStep() {
    if (!world_) return;
    unloading_ = false;
    Sync();
    float dt = Time::fixedDeltaTime;
    if (dt <= 0) return;
    events_.clear();
    eventContacts_.clear();
    for (Pair& p : pairs_) p.enterEvent = -1;

    for (auto& b : bodies_) {
        if (!b->movePos && !b->moveRot) continue;
        btRigidBody* rb = b->rb.get();
        const btTransform& now = rb->getWorldTransform();
        btVector3 pos = b->movePos ? b->targetPos : now.getOrigin();
        btQuaternion rot = b->moveRot ? b->targetRot : now.getRotation();
        if (b->settings.kinematic) {
            b->moving = true;
            b->moveFrom = now;
            b->targetPos = pos;
            b->targetRot = rot;
        } else {
            btTransform pose(rot, pos);
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            b->frozenPos = pos;
            rb->activate(true);
        }
    }

    // Sub-steps sized from the velocities as they stand before each one: a body that a contact
    // (or a kinematic push) sped up in one sub-step is stepped finer for the rest of the step.
    float done = 0.0f;
    for (int taken = 0; done < dt; ++taken) {
        const float remaining = dt - done;
        const int n = SubstepsFor(remaining, std::max(1, kMaxSubsteps - taken));
        const float h = n == 1 ? remaining : remaining / float(n);
        done = n == 1 ? dt : done + h;
        BeforeSubstep(done / dt);
        world_->stepSimulation(h, 0, h);
        AfterSubstep();
    }
    WriteBack();
    for (auto& b : bodies_) {
        b->force = b->torque = btVector3(0, 0, 0);
        b->movePos = b->moveRot = b->moving = false;
    }
    Deliver();
}

void PhysicsWorld::BeforeSubstep(float f) {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody* rb = b->rb.get();
        if (b->moving) {
            // A kinematic move spread over the sub-steps; Bullet derives the velocity.
            btTransform pose(b->moveFrom.getRotation().slerp(b->targetRot, f),
                             b->moveFrom.getOrigin().lerp(b->targetPos, f));
            rb->setWorldTransform(pose);
            if (b->inWorld) world_->updateSingleAabb(rb);
        }
        if (b->settings.kinematic) continue;
        b->stepStartVelocity = rb->getLinearVelocity();
        if (!b->force.isZero() || !b->torque.isZero()) {
            rb->applyCentralForce(b->force);
            rb->applyTorque(b->torque);
            rb->activate(true);
        }
    }
}

void PhysicsWorld::AfterSubstep() {
    for (auto& b : bodies_) {
        int c = b->settings.constraints;
        if (!b->inWorld || b->settings.kinematic || c == 0) continue;
        btRigidBody* rb = b->rb.get();
        if (c & RigidbodyConstraints::FreezePosition) {
            btTransform pose = rb->getWorldTransform();
            btVector3 o = pose.getOrigin();
            btVector3 v = rb->getLinearVelocity();
            for (int i = 0; i < 3; ++i)
                if (c & (RigidbodyConstraints::FreezePositionX << i)) {
                    o[i] = b->frozenPos[i];
                    v[i] = 0;
                }
            pose.setOrigin(o);
            rb->setWorldTransform(pose);
            rb->setLinearVelocity(v);
        }
        if (c & RigidbodyConstraints::FreezeRotation) {
            btVector3 w = rb->getAngularVelocity();
            for (int i = 0; i < 3; ++i)
                if (c & (RigidbodyConstraints::FreezeRotationX << i)) w[i] = 0;
            rb->setAngularVelocity(w);
        }
    }
    CollectContacts();
}

void PhysicsWorld::WriteBack() {
    for (auto& bp : bodies_) {
        BodyEntry& b = *bp;
        if (!b.inWorld) continue;
        bool write = b.settings.kinematic ? b.moving : b.rb->isActive();
        if (!write) continue;
        const btTransform& pose = b.rb->getWorldTransform();
        Transform& t = b.comp->transform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        b.version = t.version();
        for (ColliderEntry* e : b.solids) e->version = e->comp->transform().version();
        for (ColliderEntry* e : b.triggers) {
            e->version = e->comp->transform().version();
            if (!e->object) continue;
            btTransform tp = ColliderPose(*e);
            e->object->setWorldTransform(tp);
            e->object->setInterpolationWorldTransform(tp);
            world_->updateSingleAabb(e->object.get());
        }
    }
}

// ---- contacts -----------------------------------------------------------------------------------

void PhysicsWorld::CollectContacts() {
    samples_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const Proxy* p0 = ProxyOf(m->getBody0());
        const Proxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        bool trigger = p0->trigger || p1->trigger;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            std::uint64_t id0 = c0->entry_->serial, id1 = c1->entry_->serial;
            bool swap = id0 > id1;
            Sample s;
            s.lo = swap ? id1 : id0;
            s.hi = swap ? id0 : id1;
            s.a = swap ? c1 : c0;
            s.b = swap ? c0 : c1;
            s.trigger = trigger;
            s.dist = pt.getDistance();
            s.impulse = pt.getAppliedImpulse();
            s.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            glm::vec3 onB = ToGlm(pt.m_normalWorldOnB);  // points from body1 towards body0
            s.normal = swap ? -onB : onB;
            samples_.push_back(s);
        }
    }
    std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
        if (x.lo != y.lo) return x.lo < y.lo;
        if (x.hi != y.hi) return x.hi < y.hi;
        return x.dist < y.dist;
    });

    auto less = [](std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
        return alo != blo ? alo < blo : ahi < bhi;
    };
    auto exitEvent = [this](const Pair& p) {
        Event ev;
        ev.enter = false;
        ev.trigger = p.trigger;
        ev.announced = p.announced;
        ev.enterEvent = p.enterEvent;
        ev.lo = p.lo;
        ev.hi = p.hi;
        ev.a = p.a;
        ev.b = p.b;
        ev.velA = VelocityOf(p.a.get());
        ev.velB = VelocityOf(p.b.get());
        events_.push_back(ev);
    };

    nextPairs_.clear();
    size_t i = 0, j = 0;
    while (i < samples_.size() || j < pairs_.size()) {
        size_t g = i;
        while (g < samples_.size() && samples_[g].lo == samples_[i].lo && samples_[g].hi == samples_[i].hi)
            ++g;
        bool haveGroup = i < samples_.size();
        bool havePair = j < pairs_.size();
        if (havePair && (!haveGroup || less(pairs_[j].lo, pairs_[j].hi, samples_[i].lo, samples_[i].hi))) {
            exitEvent(pairs_[j]);  // no longer touching
            ++j;
            continue;
        }
        if (havePair && pairs_[j].lo == samples_[i].lo && pairs_[j].hi == samples_[i].hi) {
            nextPairs_.push_back(pairs_[j]);  // still touching
            ++j;
            i = g;
            continue;
        }
        // A pair Bullet keeps points for: does it touch yet?
        bool touching = false;
        for (size_t k = i; k < g; ++k)
            if (samples_[k].dist <= kEnterDistance || samples_[k].impulse > 0) touching = true;
        if (touching) {
            const Sample& s = samples_[i];
            Event ev;
            ev.enter = true;
            ev.trigger = s.trigger;
            ev.lo = s.lo;
            ev.hi = s.hi;
            ev.a = s.a;
            ev.b = s.b;
            ev.velA = VelocityOf(s.a, true);
            ev.velB = VelocityOf(s.b, true);
            ev.contactBegin = std::uint32_t(eventContacts_.size());
            if (!s.trigger)
                for (size_t k = i; k < g; ++k)
                    eventContacts_.push_back(
                        {samples_[k].point, samples_[k].normal, samples_[k].dist, s.a, s.b});
            ev.contactCount = std::uint32_t(eventContacts_.size()) - ev.contactBegin;
            Pair p;
            p.lo = s.lo;
            p.hi = s.hi;
            p.a = s.a;
            p.b = s.b;
            p.trigger = s.trigger;
            p.enterEvent = int(events_.size());
            events_.push_back(ev);
            nextPairs_.push_back(p);
        }
        i = g;
    }
    pairs_.swap(nextPairs_);
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(std::uint64_t lo, std::uint64_t hi) {
    auto it = std::lower_bound(
        pairs_.begin(), pairs_.end(), std::make_pair(lo, hi),
        [](const Pair& p, auto key) { return p.lo != key.first ? p.lo < key.first : p.hi < key.second; });
    return it != pairs_.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
}

void PhysicsWorld::Deliver() {
    for (size_t i = 0; i < events_.size(); ++i) {
        Event& ev = events_[i];
        Collider* a = ev.a.get();
        Collider* b = ev.b.get();
        if (!a || !b) continue;
        if (ev.enter) {
            if (!a->entry_ || !b->entry_) continue;  // one side left before its enter was told
            ev.delivered = true;
            if (Pair* p = FindPair(ev.lo, ev.hi)) {
                p->announced = true;
                p->enterEvent = -1;
            }
            DeliverPair(true, ev.trigger, a, b, ev.velA, ev.velB, eventContacts_.data() + ev.contactBegin,
                        ev.contactCount);
        } else {
            bool told = ev.announced || (ev.enterEvent >= 0 && events_[size_t(ev.enterEvent)].delivered);
            if (told) DeliverPair(false, ev.trigger, a, b, ev.velA, ev.velB, nullptr, 0);
        }
    }
    events_.clear();
    eventContacts_.clear();
}

namespace {

void SendToSide(bool enter, bool trigger, Collider* self, Collider* other, glm::vec3 relativeVelocity,
                std::span<const ContactPoint> contacts) {
    GameObject* objs[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != objs[0])
        objs[1] = rb->gameObject();
    Collision col;
    if (!trigger) {
        col.gameObject = other->gameObject();
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.relativeVelocity = relativeVelocity;
        col.contacts = contacts;
    }
    for (GameObject* obj : objs) {
        if (!obj) continue;
        // Index loop: a handler may add components.
        for (size_t k = 0; k < obj->components().size(); ++k) {
            if (obj->destroyQueued() || !obj->activeInHierarchy()) break;
            Component* c = obj->components()[k].get();
            if (!c->isActiveAndEnabled()) continue;
            if (trigger) {
                if (enter)
                    c->OnTriggerEnter(other);
                else
                    c->OnTriggerExit(other);
            } else {
                if (enter)
                    c->OnCollisionEnter(col);
                else
                    c->OnCollisionExit(col);
            }
        }
    }
}

}  // namespace

void PhysicsWorld::DeliverPair(bool enter, bool trigger, Collider* a, Collider* b, glm::vec3 velA,
                               glm::vec3 velB, const ContactPoint* contacts, std::uint32_t count) {
    Ref<Collider> refA(a), refB(b);
    SendToSide(enter, trigger, a, b, velB - velA, std::span<const ContactPoint>(contacts, count));
    a = refA.get();
    b = refB.get();
    if (!a || !b) return;
    std::span<const ContactPoint> other;
    if (count > 0) {
        flipped_.assign(contacts, contacts + count);
        for (ContactPoint& p : flipped_) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        other = std::span<const ContactPoint>(flipped_.data(), flipped_.size());
    }
    SendToSide(enter, trigger, b, a, velA - velB, other);
}

void PhysicsWorld::WakeTouching(const Collider* c) {
    std::uint64_t id = c->entry_->serial;
    for (const Pair& p : pairs_) {
        if (p.lo != id && p.hi != id) continue;
        const Collider* other = p.lo == id ? p.b.get() : p.a.get();
        if (other && other->entry_ && other->entry_->body) other->entry_->body->rb->activate(true);
    }
}

void PhysicsWorld::ExitPairsOf(std::uint64_t id) {
    auto involved = [id](const Pair& p) { return p.lo == id || p.hi == id; };
    if (std::none_of(pairs_.begin(), pairs_.end(), involved)) return;
    // Pull the pairs out first: the exits run game code, which may end more pairs.
    std::vector<Pair> nested;
    std::vector<Pair>& gone = exitDepth_ == 0 ? exitScratch_ : nested;
    gone.clear();
    for (const Pair& p : pairs_)
        if (involved(p)) gone.push_back(p);
    std::erase_if(pairs_, involved);
    if (unloading_) return;
    ++exitDepth_;
    for (const Pair& p : gone) {
        if (!p.announced) continue;
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b) DeliverPair(false, p.trigger, a, b, VelocityOf(a), VelocityOf(b), nullptr, 0);
    }
    --exitDepth_;
}

}  // namespace engine::detail
