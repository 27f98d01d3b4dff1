#pragma once
// A textured, tinted quad in the scene, facing -z in its object's space,
// alpha-blended and drawn with the transparent objects.

#include "engine/object/Colorable.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>

namespace pw {

class SpriteRenderer : public Behaviour<SpriteRenderer>, public Colorable {
public:
    std::shared_ptr<Texture> texture;  // nullptr: white
    glm::vec4 tint{1};
    /// Size in scene units; {0, 0} takes the texture's pixels / pixelsPerUnit.
    glm::vec2 size{0};
    float pixelsPerUnit = 100.f;

    glm::vec2 worldSize() const;
    glm::vec4 color() const override { return tint; }
    void setColor(glm::vec4 c) override { tint = c; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace pw
