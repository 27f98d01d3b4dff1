#include "engine/physics/PhysicsSystem.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pw {
namespace {

btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

Pose compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}
Pose inverse(const Pose& a) {
    const glm::quat r = glm::inverse(a.rotation);
    return {r * -a.position, r};
}
btTransform toBt(const Pose& p) {
    return btTransform(toBt(p.rotation), toBt(p.position));
}
Pose toPose(const btTransform& t) {
    return {toGlm(t.getOrigin()), glm::normalize(toGlm(t.getRotation()))};
}

bool samePose(const Pose& a, const Pose& b) {
    return glm::length(a.position - b.position) < 1e-5f &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-7f;
}

Pose worldPose(const Transform& t) {
    return {t.position(), glm::normalize(t.rotation())};
}

// Where a collider's shape sits in the world: its centre and its object's rotation.
Pose colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 centre = c.kind() == Collider::Kind::ConvexMesh ? glm::vec3(0) : c.center;
    return {t.transformPoint(centre), glm::normalize(t.rotation())};
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Points closer than this count as touching (Bullet keeps points a little
// apart too, up to its contact breaking threshold).
constexpr float kTouchDistance = 0.01f;
// How far a swept body is let into the surface it meets.
constexpr float kSweepOverlap = 0.005f;

// Bullet's swept collision brings a fast body back to where a sphere inside
// it would meet a surface, and brakes it there with a speculative contact.
// The braking is left out: a pin keeps the speed it strikes with, and the
// system's own sweep of the whole shape (sweepFastBodies) puts it at the
// surface, where the next step finds the contact.
//
// A kinematic object marked by setLateVelocity (a collider without a body: a
// wheel part, a stuck pin) has its velocity over the step worked out only
// when a dynamic body meets it: before the solver for the objects of the
// step's contact manifolds, or when a contact asks for it (settle). The
// others keep their place as the start of the next step's motion (endStep).
// Either way a velocity comes out as Bullet's own step would make it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    static void setLateVelocity(btRigidBody& body, bool late) { body.setUserIndex2(late ? kLateVelocity : 0); }

    void settle(const btCollisionObject& object) {
        auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(&object));
        if (!body || body->getUserIndex3() != kVelocityLeft) return;
        body->setUserIndex3(0);
        body->saveKinematicState(lateStep_);
    }

    void endStep() {
        for (btRigidBody* body : late_)
            if (body->getUserIndex3() == kVelocityLeft) {
                body->setUserIndex3(0);
                body->setInterpolationWorldTransform(body->getWorldTransform());
            }
        late_.clear();
    }

    // A body leaving the world takes its place in the list with it.
    void removeRigidBody(btRigidBody* body) override {
        if (body->getUserIndex3() == kVelocityLeft) {
            body->setUserIndex3(0);
            std::erase(late_, body);
        }
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

  protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    void saveKinematicState(btScalar timeStep) override {
        lateStep_ = timeStep;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            if (body->getUserIndex2() == kLateVelocity && timeStep != 0) {
                if (body->getUserIndex3() != kVelocityLeft) late_.push_back(body);
                body->setUserIndex3(kVelocityLeft);
            } else {
                body->saveKinematicState(timeStep);
            }
        }
    }

    void solveConstraints(btContactSolverInfo& info) override {
        btDispatcher& d = *getDispatcher();
        for (int m = 0; m < d.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = d.getManifoldByIndexInternal(m);
            settle(*manifold->getBody0());
            settle(*manifold->getBody1());
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

  private:
    // Marks in a body's spare user indices (Bullet starts them at -1):
    // index 2 says its velocity may wait, index 3 that it waits now.
    static constexpr int kLateVelocity = 1;
    static constexpr int kVelocityLeft = 1;
    std::vector<btRigidBody*> late_;
    btScalar lateStep_ = 0;
};

// Bullet's pools hold 4,096 contact manifolds and as many collision
// algorithms by default, 4 MB a world made and touched at start-up; a busy
// wheel uses a handful. Past the pool Bullet takes them from the heap.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

struct BulletWorld {
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    glm::vec3 gravity{0, -9.81f, 0};
    bool planar = false;
    BulletWorld() { world.setGravity(toBt(gravity)); }
};

// The scaled measurements of a collider, as built into its Bullet shape.
struct ShapeDesc {
    Collider::Kind kind{};
    glm::vec3 halfExtents{0};       // box
    float radius = 0;               // sphere
    std::vector<glm::vec3> points;  // convex hull, scaled, around the centre
    bool operator==(const ShapeDesc& o) const {
        if (kind != o.kind) return false;
        auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-6f; };
        if (!near(halfExtents, o.halfExtents) || std::abs(radius - o.radius) > 1e-6f) return false;
        if (points.size() != o.points.size()) return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (!near(points[i], o.points[i])) return false;
        return true;
    }
};

ShapeDesc descOf(const Collider& c) {
    const glm::vec3 scale = glm::abs(c.transform().lossyScale());
    ShapeDesc s;
    s.kind = c.kind();
    switch (c.kind()) {
        case Collider::Kind::Box:
            s.halfExtents =
                glm::max(glm::abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f, glm::vec3(1e-4f));
            break;
        case Collider::Kind::Sphere:
            s.radius = std::max(std::abs(static_cast<const SphereCollider&>(c).radius) *
                                    std::max({scale.x, scale.y, scale.z}),
                                1e-4f);
            break;
        case Collider::Kind::ConvexMesh:
            for (glm::vec3 p : static_cast<const ConvexMeshCollider&>(c).points)
                s.points.push_back((p + c.center) * c.transform().lossyScale());
            break;
    }
    return s;
}

// Whether the collider, as it stands, still builds into `s` (descOf(c) == s,
// without building a convex hull's point list).
bool describes(const ShapeDesc& s, const Collider& c) {
    if (s.kind != c.kind()) return false;
    if (c.kind() != Collider::Kind::ConvexMesh) return descOf(c) == s;
    const auto& points = static_cast<const ConvexMeshCollider&>(c).points;
    if (points.size() != s.points.size()) return false;
    const glm::vec3 scale = c.transform().lossyScale();
    for (size_t i = 0; i < points.size(); ++i)
        if (glm::length((points[i] + c.center) * scale - s.points[i]) >= 1e-6f) return false;
    return true;
}

// The radius of a sphere that fits inside the shape: the size below which a
// step's motion cannot skip past it.
float innerRadius(const ShapeDesc& s) {
    switch (s.kind) {
        case Collider::Kind::Box:
            return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        case Collider::Kind::Sphere:
            return s.radius;
        case Collider::Kind::ConvexMesh: {
            if (s.points.empty()) return 0.01f;
            glm::vec3 lo = s.points[0], hi = s.points[0];
            for (glm::vec3 p : s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::vec3 half = (hi - lo) * 0.5f;
            return std::max(std::min({half.x, half.y, half.z}), 1e-3f);
        }
    }
    return 0.01f;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& s) {
    switch (s.kind) {
        case Collider::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
            // Bullet keeps a box's margin inside it: it must stay below the
            // thinnest half extent (pins and wheel parts are thin).
            box->setMargin(std::min(0.04f, 0.2f * innerRadius(s)));
            return box;
        }
        case Collider::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case Collider::Kind::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (glm::vec3 p : s.points) hull->addPoint(toBt(p), false);
            hull->recalcLocalAabb();
            // A hull's margin grows it outwards: keep it small.
            hull->setMargin(std::min(0.01f, 0.1f * innerRadius(s)));
            return hull;
        }
    }
    return nullptr;
}

// One Bullet object: a RigidBody with its colliders, or one body-less collider.
struct Entry {
    uint64_t identity = 0;                    // key of the RigidBody or of the lone collider
    Handle<RigidBody> body;                   // empty for a body-less collider
    Handle<GameObject> object;                // the body's object, or the lone collider's
    std::vector<Handle<Collider>> colliders;  // child i of the shape is colliders[i]
    std::vector<uint64_t> serials;
    std::vector<ShapeDesc> shapeDescs;
    std::vector<Pose> offsets;  // each collider's pose relative to the object
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> native;
    BulletWorld* in = nullptr;
    Pose offset;  // the native pose relative to the object (single shape)
    bool compound = false;
    bool kinematic = false;
    bool dynamic() const { return body && !kinematic; }
    Pose written;  // the pose last written back to the object
    bool hasWritten = false;
    float mass = -1;
    // A dynamic body's motion as the step began: contacts found in the step
    // report the velocity they were struck with, not the bounce.
    btVector3 impactLinear{0, 0, 0}, impactAngular{0, 0, 0}, impactCentre{0, 0, 0};
    btTransform stepStart = btTransform::getIdentity();
    btVector3 impactVelocityAt(const btVector3& point) const {
        if (!dynamic()) {
            in->world.settle(*native);
            return native->getVelocityInLocalPoint(point - native->getCenterOfMassPosition());
        }
        return impactLinear + impactAngular.cross(point - impactCentre);
    }
};

}  // namespace

struct PhysicsSystem::Impl {
    BulletWorld world3d;
    BulletWorld planar;
    std::vector<Handle<RigidBody>> bodies;
    std::vector<Handle<Collider>> colliders;
    std::unordered_map<uint64_t, uint64_t> serialOf;  // collider key → enable serial
    uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<Entry>> entries;

    struct Touch {
        Handle<Collider> a, b;
        Handle<RigidBody> bodyA, bodyB;
        glm::vec3 point{0};
        glm::vec3 normalOnB{0, 1, 0};  // from b towards a
        glm::vec3 velocityA{0}, velocityB{0};
        float distance = 1e30f;
        bool swept = false;  // found by the sweep of a fast body, before any bounce
    };
    // Touches by pair of collider serials, kept sorted; the lists keep their
    // room from step to step.
    using TouchKey = std::pair<uint64_t, uint64_t>;
    struct TouchMap {
        std::vector<std::pair<TouchKey, Touch>> items;
        // The touch of that pair, and whether it was added now.
        std::pair<Touch*, bool> tryEmplace(const TouchKey& key, const Touch& t) {
            auto it = std::lower_bound(items.begin(), items.end(), key,
                                       [](const auto& item, const TouchKey& k) { return item.first < k; });
            if (it != items.end() && it->first == key) return {&it->second, false};
            it = items.insert(it, {key, t});
            return {&it->second, true};
        }
    };
    TouchMap found;                  // pairs touching in this step
    std::vector<TouchKey> touching;  // pairs touching after the last step, sorted
    TouchMap now;                    // reportContacts' lists
    std::vector<Touch> fresh;
    std::vector<Handle<Component>> targets;  // notify's
    struct Ordered {
        int depth;
        size_t index;
        Entry* entry;
    };
    std::vector<Ordered> order;  // writeBack's

    Impl() { planar.planar = true; }
    ~Impl() {
        for (auto& e : entries) detach(*e);
    }

    void detach(Entry& e) {
        if (e.in && e.native) e.in->world.removeRigidBody(e.native.get());
        e.in = nullptr;
    }

    uint64_t serial(const Collider& c) const {
        auto it = serialOf.find(ObjectTable::key(c.id()));
        return it == serialOf.end() ? 0 : it->second;
    }

    static bool live(const Handle<Collider>& c) { return c && c->isActiveAndEnabled(); }

    static RigidBody* ownerBody(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (RigidBody* rb = t->gameObject().getComponent<RigidBody>(); rb && rb->isActiveAndEnabled())
                return rb;
        return nullptr;
    }

    // ---- Structure ---------------------------------------------------------

    struct Group {
        uint64_t identity;
        RigidBody* body;
        GameObject* object;
        std::vector<Collider*> colliders;
    };

    std::vector<Group> groups() {
        std::vector<Group> out;
        std::unordered_map<uint64_t, size_t> index;
        std::erase_if(bodies, [](auto& h) { return !h; });
        std::erase_if(colliders, [](auto& h) { return !h; });
        hullWaiting = false;
        for (auto& h : bodies) {
            if (!h->isActiveAndEnabled()) continue;
            const uint64_t key = ObjectTable::key(h->id());
            if (index.count(key)) continue;
            index[key] = out.size();
            out.push_back({key, h.get(), &h->gameObject(), {}});
        }
        for (auto& h : colliders) {
            if (!live(h)) continue;
            if (h->kind() == Collider::Kind::ConvexMesh &&
                static_cast<ConvexMeshCollider&>(*h).points.empty()) {
                hullWaiting = true;
                continue;
            }
            if (RigidBody* rb = ownerBody(*h)) {
                auto it = index.find(ObjectTable::key(rb->id()));
                if (it != index.end()) out[it->second].colliders.push_back(h.get());
                continue;
            }
            out.push_back({ObjectTable::key(h->id()), nullptr, &h->gameObject(), {h.get()}});
        }
        return out;
    }

    // The groups the entries were last built from (entries[i] from
    // structure[i]), and what would make them stale: a body or collider
    // enabled or disabled, any re-parenting, a hull still waiting for points.
    std::vector<Group> structure;
    bool structureChanged = true;
    std::uint64_t structureHierarchy = 0;
    bool hullWaiting = false;

    bool structureStale() const {
        if (structureChanged || hullWaiting || structureHierarchy != Transform::hierarchyVersion()) return true;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = *entries[i];
            if (structure[i].body && !e.body) return true;
            for (const auto& c : e.colliders)
                if (!c) return true;
        }
        return false;
    }

    // Brings the Bullet objects in line with the scene. While the set of
    // bodies and colliders and the hierarchy stay as they were, only each
    // entry's shape, world and kind are checked again.
    void syncStructure() {
        if (!structureStale()) {
            // The same colliders, enabled as they were (so with the serials
            // each entry was built with): only their shapes may have changed.
            for (size_t i = 0; i < entries.size(); ++i) build(*entries[i], structure[i], true);
            return;
        }
        rebuildStructure();
        structureChanged = false;
        structureHierarchy = Transform::hierarchyVersion();
    }

    void rebuildStructure() {
        std::vector<Group> wanted = groups();
        std::unordered_map<uint64_t, size_t> slot;
        for (size_t i = 0; i < entries.size(); ++i) slot[entries[i]->identity] = i;
        std::vector<std::unique_ptr<Entry>> next;
        next.reserve(wanted.size());
        for (Group& g : wanted) {
            std::unique_ptr<Entry> e;
            if (auto it = slot.find(g.identity); it != slot.end()) e = std::move(entries[it->second]);
            if (!e) {
                e = std::make_unique<Entry>();
                e->identity = g.identity;
            }
            build(*e, g, false);
            next.push_back(std::move(e));
        }
        for (auto& e : entries)
            if (e) detach(*e);  // gone: its body or collider was removed
        entries = std::move(next);
        structure = std::move(wanted);
    }

    // Whether the entry's shape is still what its group's colliders build
    // (`sameSerials`: they are known to be the colliders it was built from).
    bool sameShape(const Entry& e, const Group& g, bool sameSerials) const {
        if (!e.native || e.serials.size() != g.colliders.size()) return false;
        const Pose toObject = g.body ? inverse(worldPose(g.object->transform())) : Pose{};
        for (size_t i = 0; i < g.colliders.size(); ++i) {
            const Collider& c = *g.colliders[i];
            if ((!sameSerials && serial(c) != e.serials[i]) || !describes(e.shapeDescs[i], c)) return false;
            if (g.body && !samePose(compose(toObject, colliderPose(c)), e.offsets[i])) return false;
        }
        return true;
    }

    // Brings one entry's shape and world membership in line with its group.
    void build(Entry& e, const Group& g, bool sameSerials) {
        BulletWorld& target = g.body && g.body->planar ? planar : world3d;
        const bool kinematic = !g.body || g.body->isKinematic;
        if (e.in == &target && e.kinematic == kinematic && sameShape(e, g, sameSerials)) return;
        rebuild(e, g);
    }

    void rebuild(Entry& e, const Group& g) {
        const Pose objectPose = worldPose(g.object->transform());
        std::vector<Handle<Collider>> handles;
        std::vector<uint64_t> serials;
        std::vector<ShapeDesc> shapeDescs;
        std::vector<Pose> offsets;
        for (Collider* c : g.colliders) {
            handles.emplace_back(c);
            serials.push_back(serial(*c));
            shapeDescs.push_back(descOf(*c));
            offsets.push_back(g.body ? compose(inverse(objectPose), colliderPose(*c)) : Pose{});
        }
        BulletWorld& target = g.body && g.body->planar ? planar : world3d;
        const bool kinematic = !g.body || g.body->isKinematic;

        bool sameShape = e.native && serials == e.serials && shapeDescs == e.shapeDescs;
        if (sameShape && g.body)
            for (size_t i = 0; i < offsets.size(); ++i)
                sameShape = sameShape && samePose(offsets[i], e.offsets[i]);

        if (sameShape && e.in == &target && e.kinematic == kinematic) return;

        const bool wasIn = e.in != nullptr;
        const bool wasKinematic = e.kinematic;
        detach(e);
        e.body = g.body;
        e.object = g.object;
        e.colliders = std::move(handles);
        e.kinematic = kinematic;
        if (!sameShape) {
            e.serials = std::move(serials);
            e.shapeDescs = std::move(shapeDescs);
            e.offsets = std::move(offsets);
            rebuildShape(e);
        }
        if (!e.native) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
            e.native = std::make_unique<btRigidBody>(info);
            e.native->setUserPointer(&e);
            e.native->setActivationState(DISABLE_DEACTIVATION);
            e.mass = -1;
        } else {
            e.native->setCollisionShape(e.shape.get());
        }
        int flags = e.native->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (e.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.native->setCollisionFlags(flags);
        // Only contacts read the velocity of a collider without a body.
        DynamicsWorld::setLateVelocity(*e.native, !e.body);
        e.mass = -1;  // mass properties are set again below
        applySettings(e);
        const Pose pose = nativePose(e);
        e.native->setCenterOfMassTransform(toBt(pose));
        e.native->setInterpolationWorldTransform(toBt(pose));
        if (!wasIn || kinematic || wasKinematic) {  // a body set free starts at rest
            e.native->setLinearVelocity(btVector3(0, 0, 0));
            e.native->setAngularVelocity(btVector3(0, 0, 0));
        }
        e.native->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        e.native->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        e.hasWritten = false;

        int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
        if (e.colliders.empty()) {
            group = 0;  // a body without colliders moves but touches nothing
            mask = 0;
        } else if (kinematic) {
            group = btBroadphaseProxy::StaticFilter;
            mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        }
        target.world.addRigidBody(e.native.get(), group, mask);
        e.in = &target;
    }

    void rebuildShape(Entry& e) {
        std::vector<std::unique_ptr<btCollisionShape>> children;
        for (const ShapeDesc& s : e.shapeDescs) children.push_back(makeShape(s));
        std::unique_ptr<btCollisionShape> shape;
        e.compound = false;
        e.offset = {};
        if (children.empty()) {
            shape = std::make_unique<btSphereShape>(0.05f);
        } else if (children.size() == 1) {
            // One collider: the Bullet body sits at the shape, so that it
            // turns about the shape's centre and can use swept collision.
            shape = std::move(children[0]);
            children.clear();
            e.offset = e.offsets[0];
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
            for (size_t i = 0; i < children.size(); ++i)
                compound->addChildShape(toBt(e.offsets[i]), children[i].get());
            shape = std::move(compound);
            e.compound = true;
        }
        if (e.native) e.native->setCollisionShape(shape.get());
        e.shape = std::move(shape);  // the old shape may go now: nothing points at it
        e.childShapes = std::move(children);
    }

    // Where the Bullet body of an entry belongs, from the scene.
    Pose nativePose(const Entry& e) const {
        if (!e.body) return colliderPose(*e.colliders.front());
        return compose(worldPose(e.object->transform()), e.offset);
    }

    void applySettings(Entry& e) {
        btRigidBody& n = *e.native;
        if (!e.body) return;
        RigidBody& rb = *e.body;
        const float mass = e.kinematic ? 0.f : std::max(rb.mass, 1e-6f);
        if (mass != e.mass) {
            btVector3 inertia(0, 0, 0);
            if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
            n.setMassProps(mass, inertia);
            n.updateInertiaTensor();
            e.mass = mass;
        }
        n.setDamping(1 - std::exp(-std::max(rb.drag, 0.f)), 1 - std::exp(-std::max(rb.angularDrag, 0.f)));
        glm::vec3 lin = glm::vec3(1) - glm::vec3(rb.freezePosition);
        glm::vec3 ang = glm::vec3(1) - glm::vec3(rb.freezeRotation);
        if (rb.planar) {
            lin.z = 0;
            ang.x = ang.y = 0;
        }
        n.setLinearFactor(toBt(lin));
        n.setAngularFactor(toBt(ang));
        n.setFlags(n.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        const BulletWorld& w = rb.planar ? planar : world3d;
        n.setGravity(rb.useGravity && !e.kinematic ? toBt(w.gravity) : btVector3(0, 0, 0));
        if (rb.continuousCollision && !e.compound && !e.shapeDescs.empty() && !e.kinematic) {
            const float r = innerRadius(e.shapeDescs[0]);
            n.setCcdMotionThreshold(r);
            n.setCcdSweptSphereRadius(r);
        } else {
            n.setCcdMotionThreshold(0);
        }
    }

    // ---- Each step -----------------------------------------------------------

    void syncPoses() {
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (!e.dynamic()) {
                e.native->setWorldTransform(toBt(nativePose(e)));  // Bullet derives its velocity
                continue;
            }
            const Pose now = worldPose(e.object->transform());
            if (e.hasWritten && !samePose(now, e.written)) {  // game code moved it: teleport
                const btTransform t = toBt(nativePose(e));
                e.native->setCenterOfMassTransform(t);
                e.native->setInterpolationWorldTransform(t);
            }
        }
    }

    // Steps one Bullet world. Colliders without a body and kinematic bodies
    // meet only dynamic bodies, so a world with none of those has nothing to
    // find, solve or move: only the kinematic bodies' motion is kept up, as
    // Bullet's step keeps it (their velocity over the step, from where they
    // were to where they are). A wheel part's velocity is read only from a
    // contact, so it is left until a step with a dynamic body works it out.
    // The bounding boxes left behind are brought up to date by the first
    // step that needs them.
    void step(BulletWorld& w, float dt) {
        bool simulated = false;
        for (auto& ep : entries)
            if (ep->in == &w && ep->dynamic()) {
                simulated = true;
                break;
            }
        if (simulated) {
            w.world.stepSimulation(dt, 0);
            return;
        }
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (e.in != &w) continue;
            if (e.body)
                e.native->saveKinematicState(dt);
            else
                e.native->setInterpolationWorldTransform(e.native->getWorldTransform());
        }
    }

    static void clearPending(RigidBody& rb) {
        rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingTorque_ = rb.pendingAngularImpulse_ = glm::vec3(0);
        rb.pendingAngularAcceleration_ = rb.pendingAngularVelocityChange_ = glm::vec3(0);
    }

    void applyCommands() {
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (!e.body) continue;
            RigidBody& rb = *e.body;
            applySettings(e);
            btRigidBody& n = *e.native;
            if (e.kinematic) {  // forces and velocities do not move a kinematic body
                clearPending(rb);
                rb.velocitySet_ = rb.angularVelocitySet_ = false;
                continue;
            }
            // A frozen axis holds its coordinate: whatever speed the body had
            // along it stops when the freeze is set, and nothing adds to it.
            // Along the free axes impulses change the velocity it has.
            n.setLinearVelocity(
                (rb.velocitySet_ ? toBt(rb.velocity_) : n.getLinearVelocity()) * n.getLinearFactor());
            n.setAngularVelocity(
                (rb.angularVelocitySet_ ? toBt(rb.angularVelocity_) : n.getAngularVelocity()) *
                n.getAngularFactor());
            rb.velocitySet_ = rb.angularVelocitySet_ = false;
            if (rb.pendingImpulse_ != glm::vec3(0)) n.applyCentralImpulse(toBt(rb.pendingImpulse_));
            if (rb.pendingForce_ != glm::vec3(0)) n.applyCentralForce(toBt(rb.pendingForce_));
            if (rb.pendingAngularImpulse_ != glm::vec3(0))
                n.applyTorqueImpulse(toBt(rb.pendingAngularImpulse_));
            if (rb.pendingTorque_ != glm::vec3(0)) n.applyTorque(toBt(rb.pendingTorque_));
            if (rb.pendingAngularAcceleration_ != glm::vec3(0) ||
                rb.pendingAngularVelocityChange_ != glm::vec3(0)) {
                // Mass-free turning: through the world inertia of the body.
                const btMatrix3x3 inertia = n.getInvInertiaTensorWorld().inverse();
                n.applyTorque(inertia * toBt(rb.pendingAngularAcceleration_));
                n.applyTorqueImpulse(inertia * toBt(rb.pendingAngularVelocityChange_));
            }
            clearPending(rb);
        }
        for (auto& e : entries) {
            e->impactLinear = e->native->getLinearVelocity();
            e->impactAngular = e->native->getAngularVelocity();
            e->impactCentre = e->native->getCenterOfMassPosition();
            e->stepStart = e->native->getWorldTransform();
        }
    }

    // A fast body with continuous collision is swept along the step's motion
    // with its own shape; when it would have met something on the way, it is
    // put back where it first touches (just inside), keeping its velocity. The next step
    // then finds the contact there and reports it.
    void sweepFastBodies(BulletWorld& w) {
        struct FirstHit : btCollisionWorld::ClosestConvexResultCallback {
            const btCollisionObject* self;
            btVector3 direction;
            int child = -1;
            FirstHit(const btCollisionObject* me, const btVector3& from, const btVector3& to)
                : ClosestConvexResultCallback(from, to), self(me), direction((to - from).normalized()) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (other == self || other->hasContactResponse() == false) return false;
                return ClosestConvexResultCallback::needsCollision(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
                const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        r.m_hitNormalLocal;
                if (n.dot(direction) > -0.05f) return m_closestHitFraction;  // grazing or moving away
                child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
            }
        };
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (e.in != &w || !e.dynamic() || !e.body->continuousCollision || e.compound ||
                e.colliders.empty())
                continue;
            btRigidBody& n = *e.native;
            const btVector3 from = e.stepStart.getOrigin(), to = n.getWorldTransform().getOrigin();
            const btScalar distance = (to - from).length();
            if (distance <= n.getCcdMotionThreshold() || distance < 1e-6f) continue;
            const auto* convex = static_cast<const btConvexShape*>(e.shape.get());
            const btMatrix3x3 basis = n.getWorldTransform().getBasis();
            FirstHit hit(&n, from, to);
            hit.m_collisionFilterGroup = n.getBroadphaseHandle()->m_collisionFilterGroup;
            hit.m_collisionFilterMask = n.getBroadphaseHandle()->m_collisionFilterMask;
            w.world.convexSweepTest(convex, btTransform(basis, from), btTransform(basis, to), hit);
            // Touching from the start of the move is the solver's business
            // (and stopping there again would hold the body for good).
            if (!hit.hasHit() || hit.m_closestHitFraction >= 1 || hit.m_closestHitFraction <= 1e-4f) continue;
            // A little past the surface: boxes only report overlapping contacts.
            const btScalar f = std::min<btScalar>(1, hit.m_closestHitFraction + kSweepOverlap / distance);
            const btTransform at(basis, from + (to - from) * f);
            n.setWorldTransform(at);
            n.setInterpolationWorldTransform(at);
            // This is the contact: report it now, before the next step bounces the body off.
            if (const auto* other = static_cast<const Entry*>(hit.m_hitCollisionObject->getUserPointer()))
                addTouch(found, e, -1, *other, hit.child, toGlm(hit.m_hitPointWorld),
                         toGlm(hit.m_hitNormalWorld), -kSweepOverlap, true);
        }
    }

    void writeBack() {
        // Parents before children, so that a child's world pose is set last
        // (ties in the entries' order).
        order.clear();
        for (size_t i = 0; i < entries.size(); ++i)
            if (Entry* e = entries[i].get(); e->body) order.push_back({depthOf(e->object->transform()), i, e});
        std::sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
        });
        for (auto [depth, index, e] : order) {

            RigidBody& rb = *e->body;
            rb.velocity_ = toGlm(e->native->getLinearVelocity());
            rb.angularVelocity_ = toGlm(e->native->getAngularVelocity());
            if (e->kinematic) continue;
            const Pose pose = compose(toPose(e->native->getWorldTransform()), inverse(e->offset));
            Transform& t = e->object->transform();
            t.setPosition(pose.position);
            t.setRotation(pose.rotation);
            e->written = worldPose(t);
            e->hasWritten = true;
        }
    }

    static Handle<Collider> colliderAt(const Entry& e, int index) {
        if (e.colliders.empty()) return {};
        if (e.compound && index >= 0 && size_t(index) < e.colliders.size()) return e.colliders[size_t(index)];
        return e.colliders.front();
    }

    // Records that collider `childA` of `ea` touches collider `childB` of `eb`.
    void addTouch(TouchMap& out, const Entry& ea, int childA, const Entry& eb, int childB, glm::vec3 point,
                  glm::vec3 normalOnB, float distance, bool swept) {
        Handle<Collider> ca = colliderAt(ea, childA), cb = colliderAt(eb, childB);
        if (!live(ca) || !live(cb)) return;
        uint64_t sa = serial(*ca), sb = serial(*cb);
        Touch t;
        t.a = ca;
        t.b = cb;
        t.bodyA = ea.body;
        t.bodyB = eb.body;
        t.point = point;
        t.normalOnB = normalOnB;
        t.distance = distance;
        t.swept = swept;
        t.velocityA = toGlm(ea.impactVelocityAt(toBt(point)));
        t.velocityB = toGlm(eb.impactVelocityAt(toBt(point)));
        if (sb < sa) {
            std::swap(sa, sb);
            std::swap(t.a, t.b);
            std::swap(t.bodyA, t.bodyB);
            std::swap(t.velocityA, t.velocityB);
            t.normalOnB = -t.normalOnB;
        }
        auto [kept, added] = out.tryEmplace({sa, sb}, t);
        if (!added && !kept->swept && t.distance < kept->distance) *kept = t;  // the deepest point
    }

    void gatherTouches(BulletWorld& w, TouchMap& out) {
        btDispatcher& d = *w.world.getDispatcher();
        for (int m = 0; m < d.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = d.getManifoldByIndexInternal(m);
            auto* ea = static_cast<Entry*>(manifold->getBody0()->getUserPointer());
            auto* eb = static_cast<Entry*>(manifold->getBody1()->getUserPointer());
            if (!ea || !eb) continue;
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                const btManifoldPoint& p = manifold->getContactPoint(i);
                if (p.getDistance() > kTouchDistance) continue;
                const glm::vec3 point =
                    (toGlm(p.getPositionWorldOnA()) + toGlm(p.getPositionWorldOnB())) * 0.5f;
                addTouch(out, *ea, p.m_index0, *eb, p.m_index1, point, toGlm(p.m_normalWorldOnB),
                         p.getDistance(), false);
            }
        }
    }

    void notify(const Handle<Collider>& self, const Handle<RigidBody>& selfBody, const Handle<Collider>& other,
                const Contact& contact) {
        const Handle<GameObject> receivers[2] = {
            &self->gameObject(),
            selfBody && &selfBody->gameObject() != &self->gameObject() ? &selfBody->gameObject() : nullptr};
        for (const Handle<GameObject>& object : receivers) {
            if (!object.id()) break;  // no body of its own
            if (!object) return;
            targets.clear();
            for (auto& c : object->components()) targets.emplace_back(c.get());
            for (auto& target : targets) {
                // A hook may have removed either collider or destroyed objects.
                if (!object || !live(self) || !live(other)) return;
                if (target && target->isActiveAndEnabled()) target->onContact(contact);
            }
        }
    }

    void reportContacts() {
        now.items.swap(found.items);  // the sweeps' finds come first
        found.items.clear();
        gatherTouches(world3d, now);
        gatherTouches(planar, now);
        fresh.clear();
        for (auto& [key, t] : now.items)
            if (!std::binary_search(touching.begin(), touching.end(), key)) fresh.push_back(t);
        touching.clear();
        for (auto& [key, t] : now.items) touching.push_back(key);
        now.items.clear();

        for (const Touch& t : fresh) {
            if (!live(t.a) || !live(t.b)) continue;
            Contact forA;
            forA.other = &t.b->gameObject();
            forA.otherBody = t.bodyB ? &t.bodyB->gameObject() : &t.b->gameObject();
            forA.collider = &t.a->gameObject();
            forA.point = t.point;
            forA.normal = t.normalOnB;
            forA.relativeVelocity = t.velocityA - t.velocityB;
            notify(t.a, t.bodyA, t.b, forA);
            if (!live(t.a) || !live(t.b)) continue;
            Contact forB;
            forB.other = &t.a->gameObject();
            forB.otherBody = t.bodyA ? &t.bodyA->gameObject() : &t.a->gameObject();
            forB.collider = &t.b->gameObject();
            forB.point = t.point;
            forB.normal = -t.normalOnB;
            forB.relativeVelocity = t.velocityB - t.velocityA;
            notify(t.b, t.bodyB, t.a, forB);
        }
    }
};

// ---- PhysicsSystem -------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::current() {
    return World::exists() ? World::current().system<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::fixedStep(float dt) {
    impl_->syncStructure();
    impl_->syncPoses();
    impl_->applyCommands();
    impl_->step(impl_->world3d, dt);
    impl_->step(impl_->planar, dt);
    impl_->sweepFastBodies(impl_->world3d);
    impl_->sweepFastBodies(impl_->planar);
    impl_->writeBack();
    impl_->reportContacts();
    impl_->world3d.world.endStep();
    impl_->planar.world.endStep();
}

void PhysicsSystem::sceneUnloaded() {
    impl_->syncStructure();
}

glm::vec3 PhysicsSystem::gravity() const {
    return impl_->world3d.gravity;
}
void PhysicsSystem::setGravity(glm::vec3 g) {
    impl_->world3d.gravity = g;
    impl_->world3d.world.setGravity(toBt(g));
}
glm::vec3 PhysicsSystem::planarGravity() const {
    return impl_->planar.gravity;
}
void PhysicsSystem::setPlanarGravity(glm::vec3 g) {
    impl_->planar.gravity = g;
    impl_->planar.world.setGravity(toBt(g));
}

int PhysicsSystem::objectCount() const {
    return impl_->world3d.world.getNumCollisionObjects();
}
int PhysicsSystem::planarObjectCount() const {
    return impl_->planar.world.getNumCollisionObjects();
}

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    if (glm::length(direction) < 1e-9f || !(maxDistance > 0)) return std::nullopt;
    impl_->syncStructure();
    impl_->syncPoses();
    btDiscreteDynamicsWorld& w = impl_->world3d.world;
    w.updateAabbs();

    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    const glm::vec3 to = origin + glm::normalize(direction) * maxDistance;
    Closest cb(toBt(origin), toBt(to));
    w.rayTest(toBt(origin), toBt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    const auto* e = static_cast<const Entry*>(cb.m_collisionObject->getUserPointer());
    if (!e) return std::nullopt;
    Handle<Collider> c = Impl::colliderAt(*e, cb.child);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.object = &c->gameObject();
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

void PhysicsSystem::addBody(RigidBody& body) {
    impl_->bodies.emplace_back(&body);
    impl_->structureChanged = true;
}

void PhysicsSystem::removeBody(RigidBody& body) {
    std::erase_if(impl_->bodies, [&](auto& h) { return !h || h.get() == &body; });
    impl_->structureChanged = true;
}

void PhysicsSystem::addCollider(Collider& collider) {
    impl_->colliders.emplace_back(&collider);
    impl_->serialOf[ObjectTable::key(collider.id())] = impl_->nextSerial++;
    impl_->structureChanged = true;
}

void PhysicsSystem::removeCollider(Collider& collider) {
    std::erase_if(impl_->colliders, [&](auto& h) { return !h || h.get() == &collider; });
    impl_->serialOf.erase(ObjectTable::key(collider.id()));
    impl_->structureChanged = true;
}

// ---- Components ----------------------------------------------------------------

void Collider::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::current()) p->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::current()) p->removeCollider(*this);
}

RigidBody::RigidBody(const RigidBody& other)
    : Behaviour<RigidBody>(other),
      mass(other.mass),
      useGravity(other.useGravity),
      drag(other.drag),
      angularDrag(other.angularDrag),
      isKinematic(other.isKinematic),
      freezePosition(other.freezePosition),
      freezeRotation(other.freezeRotation),
      continuousCollision(other.continuousCollision),
      planar(other.planar) {}

void RigidBody::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::current()) p->addBody(*this);
}

void RigidBody::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::current()) p->removeBody(*this);
}

void RigidBody::setVelocity(glm::vec3 v) {
    velocity_ = v;
    velocitySet_ = true;
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    angularVelocitySet_ = true;
}

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
    const float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingImpulse_ += force * m;
            break;
    }
}

void RigidBody::addTorque(glm::vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularVelocityChange_ += torque;
            break;
    }
}

}  // namespace pw
