/*
 * Turns a camera's transform and lens fields into matrices, and uses them to go between world
 * points and screen pixels. Projection times view makes one matrix: worldToScreen applies it,
 * screenToWorldRay inverts it, and screenToWorld walks along the resulting ray. Cameras and lights
 * join the renderer's lists when enabled and leave them when disabled, and main() searches that
 * camera list.
 */
#include "engine/render/Camera.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace pw {

Camera* Camera::main() {
    Renderer* r = Renderer::find();
    if (!r) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : r->cameras()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
        // The comparison is strict, so of several untagged cameras at equal depth the first in the
        // list wins.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    aspect = aspect > 0 ? aspect : 1.f;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::viewProjection(glm::vec2 size) const {
    return projectionMatrix(size.y > 0 ? size.x / size.y : 1.f) * viewMatrix();
}

glm::vec2 Camera::screenSize() const {
    if (Renderer* r = Renderer::find()) return glm::vec2(r->screenSize());
    return World::current().input().screenSize();
}

glm::vec3 Camera::worldToScreen(glm::vec3 world) const {
    const glm::vec2 size = screenSize();
    const glm::vec4 clip = viewProjection(size) * glm::vec4(world, 1);
    const float distance = glm::dot(world - transform().position(), transform().forward());
    // In perspective, w is near 0 for a point in the camera's own plane, which has no place on the
    // screen; the centre stands in for it instead of a division by zero.
    if (std::abs(clip.w) < 1e-8f) return {size * 0.5f, distance};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc * 0.5f + 0.5f) * size, distance};
}

Ray Camera::screenToWorldRay(glm::vec2 screen) const {
    const glm::vec2 size = screenSize();
    const glm::mat4 inv = glm::inverse(viewProjection(size));
    // Pixels to -1…1: on a screen 800 wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5.
    const glm::vec2 ndc = screen / glm::max(size, glm::vec2(1)) * 2.f - 1.f;
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
    // camera.
    glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
    a /= a.w;
    b /= b.w;
    return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

glm::vec3 Camera::screenToWorld(glm::vec3 screen) const {
    const Ray ray = screenToWorldRay(glm::vec2(screen));
    const glm::vec3 fwd = transform().forward();
    // Walk along the ray until `screen.z` units in front of the camera.
    const float along = glm::dot(ray.direction, fwd);
    const float startDepth = glm::dot(ray.origin - transform().position(), fwd);
    if (std::abs(along) < 1e-8f) return ray.origin;
    // The start already lies startDepth in front, and a slanted ray gains less than one unit of
    // depth per unit walked: for z = 10, startDepth 0.3 and along 0.8 this walks 9.7 / 0.8 =
    // 12.125.
    return ray.at((screen.z - startDepth) / along);
}

void Camera::onEnable() {
    if (Renderer* r = Renderer::find()) r->add(this);
}
void Camera::onDisable() {
    if (Renderer* r = Renderer::find()) r->remove(this);
}
void DirectionalLight::onEnable() {
    if (Renderer* r = Renderer::find()) r->add(this);
}
void DirectionalLight::onDisable() {
    if (Renderer* r = Renderer::find()) r->remove(this);
}

}  // namespace pw
