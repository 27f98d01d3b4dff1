#include "game/screens/BackgroundTint.h"

#include "engine/object/World.h"
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

void BackgroundTint::setColor(glm::vec4 colour) {
    colour_ = colour;
    apply();
}

void BackgroundTint::apply() const {
    pw::Camera* camera = pw::Camera::main();
    if (!camera && pw::World::exists())  // no renderer (headless): the camera is still there
        if (pw::GameObject* tagged = pw::World::current().findWithTag("MainCamera"))
            camera = tagged->getComponent<pw::Camera>();
    if (camera) camera->clearColor = background();
}

void BackgroundTint::describe(nlohmann::json& out) const {
    out["color"] = {colour_.r, colour_.g, colour_.b, colour_.a};
}
