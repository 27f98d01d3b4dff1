#pragma once
// The camera the scene is drawn from: perspective (or orthographic), placed
// and turned by its Transform (look at a point with Transform::lookAt). The
// view is left-handed like the scene: x right, y up, z forward into the
// screen. Screen positions are pixels from the bottom-left corner of the
// screen (the platform's drawable size, Input::screenSize()).

#include "engine/object/Component.h"

#include <glm/glm.hpp>

namespace pw {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view's height in scene units
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Higher depth wins when several cameras are enabled.
    int depth = 0;

    /// The camera the renderer draws from: the enabled camera tagged
    /// "MainCamera", else the enabled camera of highest depth; nullptr if none.
    static Camera* main();

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjection(glm::vec2 screenSize) const;
    /// The screen size used by the helpers below.
    glm::vec2 screenSize() const;

    /// Pixels from the bottom-left; z is the distance in front of the camera
    /// (negative behind it).
    glm::vec3 worldToScreen(glm::vec3 world) const;
    /// The ray from the camera through a screen pixel.
    Ray screenToWorldRay(glm::vec2 screen) const;
    /// The point at `screen.z` units in front of the camera under a pixel.
    glm::vec3 screenToWorld(glm::vec3 screen) const;

    void onEnable() override;
    void onDisable() override;
};

/// The scene's sun: light travels along the object's forward axis.
class DirectionalLight : public Behaviour<DirectionalLight> {
public:
    glm::vec3 color{0.8f, 0.78f, 0.74f};
    float intensity = 1.f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace pw
