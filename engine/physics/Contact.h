#pragma once
// What a component learns when its object's collider starts touching another
// (Component::onContact). A pair is reported once when it starts touching and
// again only after the two have separated for at least one physics step.

#include "engine/object/Handle.h"

#include <glm/glm.hpp>

namespace pw {

class GameObject;

struct Contact {
    /// The object carrying the other collider: what was struck (its tag and
    /// components decide what the hit means).
    Handle<GameObject> other;
    /// The object carrying the other side's RigidBody, or `other` itself when
    /// the other collider has no body (a wheel part, a stuck pin).
    Handle<GameObject> otherBody;
    /// The object carrying this side's collider (the receiver may be the
    /// body's object above it).
    Handle<GameObject> collider;
    /// The first contact point, in world space.
    glm::vec3 point{0};
    /// Unit normal at the point, pointing from the other collider towards
    /// this one (the way this side is pushed).
    glm::vec3 normal{0, 1, 0};
    /// This side's velocity minus the other side's at the point, as they
    /// met (before the collision changed it).
    glm::vec3 relativeVelocity{0};
};

}  // namespace pw
