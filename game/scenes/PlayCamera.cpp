#include "game/scenes/PlayCamera.h"

#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "game/core/Palette.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/CameraBackdrop.h"
#include "game/screens/CameraZoom.h"
#include "game/screens/PlayViewFit.h"

namespace {

// The camera looks straight down with +z as the screen's up. A narrow field
// of view from far above keeps the view close to a plan: the launch point
// sits 10 % up the screen and the wheel's centre a little over half way, so
// that pins stuck at the top of the wheel (reaching 1.7 from its axis) stay
// under the top quarter, where the display's score and counters are; the
// wheel spans about half a portrait screen's width. PlayViewFit backs it
// away while obstacle rings would not fit between the pin column and the
// other side.
constexpr float kFieldOfView = 15.f;
constexpr float kCameraHeight = 30.f;
constexpr float kLaunchShare = 0.1f;
/// The share of the screen's width at each side kept clear of obstacle rings:
/// the pin column's width on a portrait screen.
constexpr float kSideShare = 0.16f;
/// The wheel's rim and a stuck pin, with a hair of room: on a screen narrower
/// than 9:16 the camera backs away until they clear the pin column.
constexpr float kWheelReach = 1.72f;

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
    fit.SideShare = kSideShare;
    fit.WheelReach = kWheelReach;
    const glm::vec3 at = fit.positionAt(kCameraHeight);
    camera.transform().setPosition(at);
    camera.transform().lookAt({at.x, 0, at.z}, {0, 0, 1});
    auto& cam = camera.addComponent<pw::Camera>();
    cam.fieldOfView = kFieldOfView;
    cam.nearClip = 1.f;
    cam.farClip = 200.f;
    camera.addComponent<CameraZoom>();
    // Behind the wheel, the game's gradient fills the view (BackgroundTint tints it).
    addCameraBackdrop(world, camera, Palette::kBackgroundTop, Palette::kBackgroundBottom);

    pw::GameObject& sun = world.createObject("Directional Light");
    sun.transform().setEulerAngles({60, 30, 0});
    sun.addComponent<pw::DirectionalLight>();
}
