/*
 * Writes the untinted colour to JSON; Image::describe calls this before adding its texture.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

namespace pw::ui {

void Graphic::describe(nlohmann::json& out) const {
    out["color"] = {color_.r, color_.g, color_.b, color_.a};
}

}  // namespace pw::ui
