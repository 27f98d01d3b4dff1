/*
 * Pushes one tint to two places on the main camera: its clear colour and the materials of the
 * CameraBackdrop children. Setting the colour applies it at once, and the late update applies it
 * again, so a camera or backdrop that appears later still picks it up.
 */
#include "game/screens/BackgroundTint.h"

#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Palette.h"
#include "game/screens/CameraBackdrop.h"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

void BackgroundTint::setColor(glm::vec4 colour) {
    colour_ = colour;
    apply();
}

glm::vec4 BackgroundTint::background(float up) const {
    // At up = 0.5 this is halfway between the two palette colours, then multiplied channel by
    // channel by the tint, alpha included.
    return glm::mix(Palette::kBackgroundBottom, Palette::kBackgroundTop, up) * colour_;
}

void BackgroundTint::apply() const {
    pw::Camera* camera = pw::Camera::main();
    if (!camera && pw::World::exists())  // no renderer (headless): the camera is still there
        if (pw::GameObject* tagged = pw::World::current().findWithTag("MainCamera"))
            camera = tagged->getComponent<pw::Camera>();
    if (!camera) return;
    camera->clearColor = background(0.5f);
    // The material gets the bare tint, because the gradient's corner colours are set on it
    // separately.
    for (pw::Transform* child : camera->transform().children())
        if (child->gameObject().getComponent<CameraBackdrop>())
            if (auto* look = child->gameObject().getComponent<pw::MeshRenderer>())
                if (look->material()) look->material()->setColor(colour_);
}

void BackgroundTint::describe(nlohmann::json& out) const {
    out["color"] = {colour_.r, colour_.g, colour_.b, colour_.a};
}
