/*
 * Builds a gradient quad as a child of a camera and sizes it to cover a perspective view. The fit
 * runs when the component is enabled and again in the late update, but does work only when the
 * aspect or field of view differs from the last fit.
 */
#include "game/screens/CameraBackdrop.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace {

/// A little more than the view, so that no edge shows at the screen's sides.
constexpr float kOverscan = 1.04f;

}  // namespace

void CameraBackdrop::fit() {
    pw::Transform* parent = transform().parent();
    const pw::Camera* camera = parent ? parent->gameObject().getComponent<pw::Camera>() : nullptr;
    if (!camera || camera->orthographic) return;
    const glm::vec2 screen = camera->screenSize();
    // A screen of zero height counts as square, which avoids dividing by zero.
    const glm::vec2 view(screen.y > 0 ? screen.x / screen.y : 1.f, camera->fieldOfView);
    // The stored pair starts at -1, which no real aspect matches, so the first call goes on to
    // fit.
    if (view == fittedFor_) return;
    fittedFor_ = view;
    // The view's height at that distance: 150 units away with a 60 degree field of view it is
    // about 173.2, or 180.1 with the overscan. The width follows from the aspect.
    const float height = 2 * Distance * std::tan(glm::radians(camera->fieldOfView) / 2) * kOverscan;
    transform().setLocalPosition({0, 0, Distance});
    transform().setLocalEulerAngles({0, 0, 0});
    transform().setLocalScale({height * view.x, height, 1});
}

pw::GameObject& addCameraBackdrop(pw::World& world, pw::GameObject& camera, glm::vec4 top, glm::vec4 bottom) {
    pw::GameObject& backdrop = world.createObject("Backdrop", &camera.transform());
    auto look = pw::Material::create("Unlit/Gradient");
    look->setColor("_ColorV0", bottom);  // the quad's v runs up the view
    look->setColor("_ColorV1", top);
    look->setBackdrop(true);
    backdrop.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::quad()), look);
    backdrop.addComponent<CameraBackdrop>();
    return backdrop;
}
