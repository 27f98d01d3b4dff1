/*
 * Keeps each object's position, rotation and scale relative to its parent, and works out the world
 * matrix only when asked. A change marks the transform and its descendants dirty; localToWorld
 * later rebuilds what is dirty, ancestors first. World-space setters convert their argument into
 * the parent's space and go through the local setters. Links between parents and children change
 * through detach and attach, in that order, with root objects listed in the World.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace pw {

// Takes degrees. Read from the right, the product turns about z first, then x, then y; quatToEuler
// relies on this same order.
glm::quat eulerToQuat(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float wrap360(float deg) {
    float w = std::fmod(deg, 360.f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (w < 0) w += 360.f;
    if (w >= 360.f - 1e-4f) w = 0;  // -0.00001 and 359.99999 read as 0
    return w;
}
}  // namespace

glm::vec3 quatToEuler(glm::quat q) {
    // R = Ry * Rx * Rz; m[c][r] is column c, row r.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // For this order of turns m[2][1] is -sin(x). The clamp keeps a rounding error such as
    // 1.0000001 from making asin return NaN.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx), y, z;
    // Near 90 degrees of pitch cos(x) is almost 0, so both arguments of each atan2 below vanish
    // and y and z turn about the same axis.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: put all of the turn in y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

void Transform::markDirty() {
    if (dirty_) return;  // descendants of a dirty transform are dirty too
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    localDirty_ = true;
    // Cleared so that markDirty does not return at once; the walk then stops at children that are
    // already dirty.
    dirty_ = false;
    markDirty();
}
void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    localDirty_ = true;
    dirty_ = false;
    markDirty();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    localDirty_ = true;
    dirty_ = false;
    markDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // A turning parent moves its children every frame: their own part of
        // the product is kept until they change themselves.
        if (localDirty_) {
            local_ = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(glm::mat4(1), localScale_);
            localDirty_ = false;
        }
        // The recursion cleans the ancestors first, so a clean transform never sits under a dirty
        // one. The early return in markDirty depends on that.
        world_ = parent_ ? parent_->localToWorld() * local_ : local_;
        dirty_ = false;
    }
    return world_;
}

// Multiplies the quaternions up the chain instead of reading the matrix, so scale cannot distort
// the result.
glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::setPosition(glm::vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(glm::quat q) {
    // Solves parent rotation * local = q for the local part.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis and ignores rotations between levels, so under a turned, unevenly scaled
// parent it is only an approximation.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::translate(glm::vec3 delta, Space space) {
    if (space == Space::Self) delta = transformDirection(delta);
    setPosition(position() + delta);
}

void Transform::rotate(glm::vec3 degrees, Space space) {
    const glm::quat r = eulerToQuat(degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: around (1,0,0), an object at (2,0,0) turned 90 degrees
    // about y has offset (1,0,0), which becomes (0,0,-1), so it lands at (1,0,-1).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 f = target - position();
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking along up
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of local x, y and z, so local +z ends up facing the target.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Follows child names separated by slashes, inactive children included; an empty path gives this
// transform. Among children of equal name only the first is entered, without backtracking if the
// rest of the path fails there.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

std::vector<Transform*>& Transform::siblingsOf() const {
    return parent_ ? parent_->children_ : World::current().roots_;
}

int Transform::siblingIndex() const {
    auto& s = siblingsOf();
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    auto& s = siblingsOf();
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end()) return;
    s.erase(it);
    // The index counts places in the list without this transform: moving A to 1 in A, B, C gives
    // B, A, C, and 9 puts it last.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    ++GameObject::contentsVersion_;
}

void Transform::detach() {
    ++hierarchyVersion_;
    // The list is chosen by parent_, so it must be fetched before parent_ is cleared; attach sets
    // parent_ first for the same reason.
    auto& s = siblingsOf();
    std::erase(s, this);
    parent_ = nullptr;
}

void Transform::attach(Transform* parent, int index) {
    ++hierarchyVersion_;
    parent_ = parent;
    auto& s = siblingsOf();
    // A negative index, or one past the end, appends.
    if (index < 0 || index > int(s.size())) index = int(s.size());
    s.insert(s.begin() + index, this);
    dirty_ = false;
    markDirty();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (owner_->isBeingDestroyed()) {
        // Moved out of a tree being destroyed it would live on, hooks run,
        // never freed.
        log::warn("\"{}\" is being destroyed and stays where it is", owner_->name());
        return;
    }
    // isChildOf also counts the transform itself, so parenting to itself is refused here too.
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // Taken before detach, while the old parent still defines them.
    const glm::mat4 world = localToWorld();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    detach();
    attach(parent);
    if (worldPositionStays) {
        const glm::vec3 pos(world[3]);
        if (parent) {
            localPosition_ = parent->inverseTransformPoint(pos);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            const glm::vec3 ps = parent->lossyScale();
            // A parent scale of 0 cannot be divided out, so 1 stands in: world scale 6 gives 3
            // under a parent of 2, but stays 6 under 0.
            localScale_ = worldScale / glm::vec3(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y, ps.z == 0 ? 1 : ps.z);
        } else {
            localPosition_ = pos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
        localDirty_ = true;
        dirty_ = false;
        markDirty();
    }
    // The new ancestors may differ from the old in being active, so the World is told once links
    // and local values are settled.
    World::current().activationChanged(*owner_);
}

}  // namespace pw
