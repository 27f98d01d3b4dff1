#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and
// the ordered list of its children. Euler angles are degrees applied z, then
// x, then y; y is up, z forward, x right. The world matrix is cached and
// recomputed only after this transform or an ancestor changed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pw {

class GameObject;

enum class Space { Self, World };

/// The rotation of Euler angles (degrees; z, then x, then y).
glm::quat eulerToQuat(glm::vec3 degrees);
/// Euler angles of a rotation, each in [0, 360).
glm::vec3 quatToEuler(glm::quat q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q);
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);

    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(glm::quat q);
    glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    /// World scale, ignoring shear.
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(glm::vec3 p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
    glm::vec3 inverseTransformPoint(glm::vec3 p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1)); }
    glm::vec3 transformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 forward() const { return transformDirection({0, 0, 1}); }
    glm::vec3 up() const { return transformDirection({0, 1, 0}); }
    glm::vec3 right() const { return transformDirection({1, 0, 0}); }

    void translate(glm::vec3 delta, Space space = Space::Self);
    /// Turns by Euler angles about the local axes (Self) or the world axes.
    void rotate(glm::vec3 degrees, Space space = Space::Self);
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Points the forward axis at `target`, keeping `worldUp` up.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents; with worldPositionStays the world placement is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    bool isChildOf(const Transform& ancestor) const;

    int childCount() const { return int(children_.size()); }
    Transform* child(int index) const { return children_.at(size_t(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// A direct child by name; "a/b" descends one level per part. Sees
    /// inactive children too.
    Transform* find(std::string_view path) const;

    /// Counts every change of any transform's parent (creation and
    /// destruction included): caches of who sits under whom compare it.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(int(siblingsOf().size()) - 1); }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    std::vector<Transform*>& siblingsOf() const;
    void attach(Transform* parent, int index = -1);
    void detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 local_{1};  // translation × rotation × scale of the three above
    mutable glm::mat4 world_{1};
    mutable bool localDirty_ = true;
    mutable bool dirty_ = true;
    static inline std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace pw
