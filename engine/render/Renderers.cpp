// Registration of the drawing components with the renderer, and their small
// helpers.

#include "engine/object/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

namespace pw {

// The renderer holds a plain pointer to this component, so onEnable and onDisable have to stay
// paired. With no current renderer the call does nothing; a Renderer made later picks up the
// components already enabled in its World.
void MeshRenderer::onEnable() {
    if (Renderer* r = Renderer::find()) r->add(this);
}
void MeshRenderer::onDisable() {
    if (Renderer* r = Renderer::find()) r->remove(this);
}
void MeshRenderer::describe(nlohmann::json& out) const {
    const glm::vec4 c = color();
    out["color"] = {c.r, c.g, c.b, c.a};
    if (material_) out["shader"] = material_->shaderName();
}

glm::vec2 SpriteRenderer::worldSize() const {
    // One positive side is enough for size to win, so {2, 0} comes back with its zero height.
    // Otherwise a 200 x 50 texture at 100 pixels per unit gives 2 x 0.5.
    if (size.x > 0 || size.y > 0) return size;
    if (texture && pixelsPerUnit > 0)
        return glm::vec2(float(texture->width()), float(texture->height())) / pixelsPerUnit;
    return {1, 1};
}
void SpriteRenderer::onEnable() {
    if (Renderer* r = Renderer::find()) r->add(this);
}
void SpriteRenderer::onDisable() {
    if (Renderer* r = Renderer::find()) r->remove(this);
}

std::vector<glm::vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return points_;
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    const glm::mat4& m = transform().localToWorld();
    // w = 1 makes the matrix's translation count for the point.
    for (const glm::vec3& p : points_) out.push_back(glm::vec3(m * glm::vec4(p, 1)));
    return out;
}
void LineRenderer::onEnable() {
    if (Renderer* r = Renderer::find()) r->add(this);
}
void LineRenderer::onDisable() {
    if (Renderer* r = Renderer::find()) r->remove(this);
}

}  // namespace pw
