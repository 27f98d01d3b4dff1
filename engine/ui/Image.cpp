/*
 * Fits a texture into the element's rectangle, resizes the element to the texture and reports the
 * texture's path; each of these does nothing special when no texture is set.
 */
#include "engine/ui/Image.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pw::ui {

Rect Image::drawnArea(const Rect& rect) const {
    if (!preserveAspect || !texture || texture->width() <= 0 || texture->height() <= 0) return rect;
    const glm::vec2 size = rect.size();
    const float aspect = float(texture->width()) / float(texture->height());
    glm::vec2 fitted = size;
    // A 200×100 rectangle with a square texture has ratio 2 > 1, so height is the limit and the
    // result is 100×100. The floor on size.y keeps a flat rectangle from dividing by zero.
    if (size.x / std::max(size.y, 1e-6f) > aspect)
        fitted.x = size.y * aspect;
    else
        fitted.y = size.x / aspect;
    const glm::vec2 centre = rect.center();
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

void Image::setNativeSize() {
    if (!texture) return;
    if (auto* rt = getComponent<RectTransform>())
        rt->setSize({float(texture->width()), float(texture->height())});
}

void Image::describe(nlohmann::json& out) const {
    Graphic::describe(out);
    if (texture && !texture->sourcePath().empty()) out["texture"] = texture->sourcePath();
}

}  // namespace pw::ui
