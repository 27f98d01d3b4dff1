#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move
// under the physics engine. Dynamic bodies are simulated and write their
// world pose back to the transform after each physics step; kinematic bodies
// follow their transform and push dynamic ones. Moving a dynamic body's
// transform from game code teleports it. Bodies never fall asleep.
//
// Settings are plain fields read by the PhysicsSystem before every step, so
// they may change at any time. Velocities and forces go through the methods.

#include "engine/object/Component.h"

#include <glm/glm.hpp>

namespace pw {

enum class ForceMode {
    Force,           // mass × acceleration, applied during the next physics step only
    Acceleration,    // like Force, ignoring mass
    Impulse,         // an instantaneous change of momentum
    VelocityChange,  // like Impulse, ignoring mass
};

class RigidBody : public Behaviour<RigidBody> {
  public:
    float mass = 1;
    bool useGravity = true;
    /// Linear and angular drag: velocity falls by the factor exp(−drag × t).
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    /// World axes along which the body may not move / about which it may not
    /// turn. Freezing an axis of a moving body fixes that coordinate where it
    /// stands (its speed along it stops); the free axes keep their motion.
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    /// Continuous collision detection, for thrown pins: when the body moves
    /// further in a step than half its thinnest size, its shape is swept
    /// along the move; if it would meet anything on the way it stops there,
    /// just inside the surface, keeping its velocity, and the contact is
    /// reported in that same step, before any bounce. Thin, fast bodies
    /// cannot pass through thin colliders. Works on bodies of one collider.
    bool continuousCollision = false;
    /// Lives in the planar world (screen-space bodies): moves in x and y,
    /// turns about z only, and never meets bodies of the 3D world.
    bool planar = false;

    void freezeAllRotation() { freezeRotation = glm::bvec3(true); }

    /// World-space velocity (units per second).
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(glm::vec3 v);
    /// World-space angular velocity (radians per second).
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(glm::vec3 w);

    /// Pushes the body at its centre; ignored while kinematic.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body (world axes); ignored while kinematic.
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    RigidBody() = default;
    /// A copy keeps the settings, not the motion.
    RigidBody(const RigidBody& other);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsSystem;
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    // Applied at the next physics step (forces during that step only).
    glm::vec3 pendingForce_{0};
    glm::vec3 pendingImpulse_{0};
    glm::vec3 pendingTorque_{0};
    glm::vec3 pendingAngularImpulse_{0};
    glm::vec3 pendingAngularAcceleration_{0};
    glm::vec3 pendingAngularVelocityChange_{0};
};

}  // namespace pw
