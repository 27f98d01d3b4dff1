#include "game/scenes/PlayCamera.h"

#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/CameraZoom.h"
#include "game/screens/PlayViewFit.h"

namespace {

// The camera looks straight down with +z as the screen's up. A narrow field
// of view from far above keeps the view close to a plan: the wheel's centre
// sits 60 % up a portrait screen and the launch point 10 % up, with the
// wheel spanning a little over half the width. PlayViewFit backs it away
// while obstacle rings would not fit across the screen.
constexpr float kFieldOfView = 15.f;
constexpr float kCameraHeight = 24.3f;
constexpr float kLaunchShare = 0.1f;

}  // namespace

void buildPlayCamera(pw::World& world) {
    using namespace playscene;
    pw::GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& fit = camera.addComponent<PlayViewFit>();
    fit.BaseHeight = kCameraHeight;
    fit.FieldOfView = kFieldOfView;
    fit.LaunchPoint = kLaunchPoint;
    fit.LaunchShare = kLaunchShare;
    const glm::vec3 at = fit.positionAt(kCameraHeight);
    camera.transform().setPosition(at);
    camera.transform().lookAt({at.x, 0, at.z}, {0, 0, 1});
    auto& cam = camera.addComponent<pw::Camera>();
    cam.fieldOfView = kFieldOfView;
    cam.nearClip = 1.f;
    cam.farClip = 200.f;
    cam.clearColor = {0.11f, 0.12f, 0.2f, 1};
    camera.addComponent<CameraZoom>();

    pw::GameObject& sun = world.createObject("Directional Light");
    sun.transform().setEulerAngles({60, 30, 0});
    sun.addComponent<pw::DirectionalLight>();
}
