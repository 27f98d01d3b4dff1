#pragma once
// Collision shapes attached to objects. A collider on an object that has a
// RigidBody (on itself or on an ancestor) is part of that body; several such
// colliders make one compound body. A collider with no body above it is a
// fixed collision object that follows its transform every physics step (the
// parts of a turning wheel, a stuck pin). The transform's scale applies to
// the shape. Disabling or destroying a collider takes it out of the world at
// once: it touches and reports nothing more.

#include "engine/object/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace pw {

class Collider : public Component {
  public:
    enum class Kind { Box, Sphere, ConvexMesh };

    /// Centre of the shape in the object's local space.
    glm::vec3 center{0};

    virtual Kind kind() const = 0;

    void onEnable() override;
    void onDisable() override;
};

/// An axis-aligned box (in the object's local space) of `size` around `center`.
class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(glm::vec3 boxSize, glm::vec3 boxCenter = glm::vec3(0)) : size(boxSize) {
        center = boxCenter;
    }
    glm::vec3 size{1};
    Kind kind() const override { return Kind::Box; }
};

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Behaviour<SphereCollider, Collider> {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float r, glm::vec3 sphereCenter = glm::vec3(0)) : radius(r) {
        center = sphereCenter;
    }
    float radius = 0.5f;
    Kind kind() const override { return Kind::Sphere; }
};

/// The convex hull of `points` (local space, around `center`).
class ConvexMeshCollider : public Behaviour<ConvexMeshCollider, Collider> {
  public:
    ConvexMeshCollider() = default;
    explicit ConvexMeshCollider(std::vector<glm::vec3> hull) : points(std::move(hull)) {}
    std::vector<glm::vec3> points;
    Kind kind() const override { return Kind::ConvexMesh; }
};

}  // namespace pw
