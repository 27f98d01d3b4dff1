#pragma once
// Small scene helpers for the physics tests: a World with the physics
// system, boxes and balls, and a component that logs the contacts it hears.

#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

#include <memory>
#include <string>
#include <vector>

namespace pw::test {

struct HeardContact {
    long frame = 0;
    Contact contact;
    std::string other;  // name of the struck object at the time
    std::string otherTag;
    glm::vec3 pointInOther{0};  // the point in the struck object's local space, at the time
};

/// Logs every contact its object hears.
class ContactLog : public Behaviour<ContactLog> {
  public:
    std::vector<HeardContact> heard;
    void onContact(const Contact& c) override {
        HeardContact h;
        h.frame = World::current().clock().frameCount;
        h.contact = c;
        if (c.other) {
            h.other = c.other->name();
            h.otherTag = c.other->tag();
            h.pointInOther = c.other->transform().inverseTransformPoint(c.point);
        }
        heard.push_back(h);
    }
};

struct PhysicsWorld {
    World world;
    PhysicsSystem& physics = world.addSystem(std::make_unique<PhysicsSystem>());

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1 / 60.f);
    }

    GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size,
                    Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>(size);
        return o;
    }

    GameObject& ball(const std::string& name, glm::vec3 position, float radius = 0.5f, float mass = 1) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>(radius);
        o.addComponent<RigidBody>().mass = mass;
        return o;
    }
};

}  // namespace pw::test
