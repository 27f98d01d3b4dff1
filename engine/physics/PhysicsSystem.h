#pragma once
// The physics service: wraps Bullet for the World's frame loop. Each fixed
// step (0.02 s) it brings the Bullet objects in line with the scene (bodies
// and colliders added, removed, re-parented, re-scaled, kinematic bodies and
// body-less colliders moved to their transforms), steps the 3D world and the
// planar world, writes dynamic bodies back to their transforms, then reports
// every pair of colliders that started touching in this step (a world with no
// dynamic body in it has nothing to step: only the kinematic bodies' motion
// is kept up). Which colliders
// make up which Bullet object is worked out again only after a body or
// collider was enabled or disabled or any object was re-parented; otherwise
// each object's shape is only checked against its colliders.
//
// Reports go to the components of the object carrying the collider and, when
// the body sits on an ancestor, to the body's object as well. They come in a
// fixed order (by the order the colliders were enabled), so a run repeats
// exactly. Only enabled components of active objects hear them.
//
// Add the system to the World before creating physics objects:
//   world.addSystem(std::make_unique<PhysicsSystem>());
//
// Colliders without a body and kinematic bodies touch only dynamic bodies
// (a waiting pin meets nothing; a stuck pin and the wheel parts do not meet).
//
// A thrown pin: a box collider of about 0.05 × 0.05 × 0.6 on the pin's root
// with a RigidBody (mass 1, useGravity off, continuousCollision on), kinematic
// while it waits; thrown by isKinematic = false and addForce(forward × speed,
// Impulse). At its first contact, remove the body with destroyImmediate (or
// disable it) so that no later step of the frame moves the pin.

#include "engine/object/Handle.h"
#include "engine/object/World.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace pw {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    Handle<GameObject> object;  // the object carrying the collider hit
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The system of the current World, or nullptr when it has none.
    static PhysicsSystem* current();

    void fixedStep(float dt) override;
    void sceneUnloaded() override;

    /// Gravity of the 3D world; (0, −9.81, 0) by default.
    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);
    /// Gravity of the planar world (screen units); (0, −9.81, 0) by default.
    glm::vec3 planarGravity() const;
    void setPlanarGravity(glm::vec3 g);

    /// The first collider of the 3D world along the ray, within maxDistance.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1000.f);

    /// Number of Bullet objects in the 3D and planar worlds (for tests and
    /// diagnostics).
    int objectCount() const;
    int planarObjectCount() const;

    // Called by the components as they are enabled and disabled.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
