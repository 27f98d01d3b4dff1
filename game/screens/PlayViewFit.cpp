/*
 * Sets the camera's height so that the wheel and the obstacles fit the screen's width. lateUpdate
 * measures how far the obstacles reach every 0.1 s, heightFor turns that into a target, and
 * height_ eases towards it, up or down. positionAt then shifts the camera along z to suit the
 * height. All of this pauses while a CameraZoom on the same object is zooming.
 */
#include "game/screens/PlayViewFit.h"

#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/play/OstacleCreator.h"
#include "game/screens/CameraZoom.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRecheckSeconds = 0.1f;
constexpr float kApproachRate = 4.f;  // per second, of the distance left
}  // namespace

void PlayViewFit::start() {
    height_ = target_ = restingHeightFor(screenAspect());
    if (height_ != BaseHeight) transform().setPosition(positionAt(height_));
}

// Gives 0 for a screen without height, which the height functions answer with BaseHeight.
float PlayViewFit::screenAspect() {
    const glm::vec2 screen = pw::World::current().input().screenSize();
    return screen.y > 0 ? screen.x / screen.y : 0;
}

float PlayViewFit::heightFor(float reach, float aspect) const {
    const float halfTan = std::tan(glm::radians(FieldOfView / 2));
    if (reach <= 0 || aspect <= 0 || halfTan <= 0) return restingHeightFor(aspect);
    // The floor of 0.1 keeps the divisor above zero when SideShare is 0.5 or more.
    const float clear = std::max(0.1f, 1 - 2 * SideShare);
    // The view's half width is height * aspect * halfTan, of which the `clear` share may be used.
    // With reach plus Margin 4, clear 0.8, aspect 0.5 and halfTan 0.5, the height is 4 / 0.2 = 20.
    return std::max(restingHeightFor(aspect), (reach + Margin) / (clear * aspect * halfTan));
}

float PlayViewFit::restingHeightFor(float aspect) const {
    const float halfTan = std::tan(glm::radians(FieldOfView / 2));
    if (WheelReach <= 0 || aspect <= 0 || halfTan <= 0) return BaseHeight;
    const float clear = std::max(0.1f, 1 - 2 * ColumnShare);
    return std::max(BaseHeight, WheelReach / (clear * aspect * halfTan));
}

glm::vec3 PlayViewFit::positionAt(float height) const {
    // The wheel's axis keeps the place on the screen it has from the base
    // height; backing away brings the launch point up towards it.
    const float halfTan = std::tan(glm::radians(FieldOfView / 2));
    const float baseHalf = BaseHeight * halfTan;
    const float axisZ = LaunchPoint.z + (1 - 2 * LaunchShare) * baseHalf;  // the base view's middle
    const float axisShare = 0.5f - axisZ / (2 * baseHalf);                 // the axis's place, from the bottom
    // The z works out as axisZ * height / BaseHeight: axisZ itself at the base height, twice that
    // at double the height.
    return {LaunchPoint.x, height, (0.5f - axisShare) * 2 * height * halfTan};
}

void PlayViewFit::findBodies() {
    found_.sets.clear();
    found_.bodies.clear();
    for (OstacleCreator* creator : pw::World::current().findObjectsOfType<OstacleCreator>()) {
        found_.sets.push_back({pw::Handle<OstacleCreator>(creator), creator->innerSet(), creator->outerSet()});
        for (pw::GameObject* set : {creator->innerSet(), creator->outerSet()})
            if (set)
                for (pw::Collider* body : set->getComponentsInChildren<pw::Collider>())
                    found_.bodies.emplace_back(body);
    }
    // The versions are stored with the list, so obstacleReach can tell when to search again
    // without walking the scene.
    found_.hierarchy = pw::Transform::hierarchyVersion();
    found_.contents = pw::GameObject::contentsVersion();
    found_.valid = true;
}

float PlayViewFit::obstacleReach() {
    // Which bodies there are changes only with the scene's objects (or a
    // ring set given to a creator); where they are, every time.
    bool stale = !found_.valid || found_.hierarchy != pw::Transform::hierarchyVersion() ||
                 found_.contents != pw::GameObject::contentsVersion();
    for (const auto& s : found_.sets)
        stale = stale || !s.creator || s.creator->innerSet() != s.inner || s.creator->outerSet() != s.outer;
    if (stale) findBodies();
    float reach = 0;
    for (const auto& body : found_.bodies) {
        if (!body) continue;
        const glm::vec3 p = body->transform().position();
        // Measures from the world's origin in the xz plane to the body's position, not its edge: x
        // 3 and z 4 give 5. heightFor adds Margin to the result.
        reach = std::max(reach, std::hypot(p.x, p.z));
    }
    return reach;
}

void PlayViewFit::lateUpdate() {
    if (const auto* zoom = getComponent<CameraZoom>(); zoom && zoom->_CanZoom) return;
    recheck_ -= pw::Time::deltaTime();
    if (recheck_ <= 0) {
        recheck_ = kRecheckSeconds;
        target_ = heightFor(obstacleReach(), screenAspect());
    }
    if (height_ == target_) return;
    // Covers a share of the distance left: a 0.05 s frame takes a fifth of it. The cap at 1 keeps
    // frames longer than 0.25 s from overshooting.
    height_ += (target_ - height_) * std::min(1.f, kApproachRate * pw::Time::deltaTime());
    // Easing alone only creeps closer; landing exactly on the target lets the equality test above
    // end the movement.
    if (std::abs(target_ - height_) < 1e-3f) height_ = target_;
    transform().setPosition(positionAt(height_));
}
