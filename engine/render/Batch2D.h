#pragma once
// Screen-space drawing for the UI and text: textured, tinted quads in pixels
// from the bottom-left of the drawable area, alpha-blended, drawn in the
// order given, merged into one draw call while the texture stays the same.
// Small images (up to 256 pixels a side, or an image drawn at under half its
// size, by the mipmap level it is drawn from) are copied on first use into
// one atlas page, plain-colour quads included, so a run of different icons,
// panels and glyphs is still one call. An image larger than that, with
// coordinates outside 0…1, or arriving when the page is full is drawn from
// its own texture. Does nothing without
// graphics.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>

namespace pw {

struct Quad2D {
    glm::vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left, in pixels
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    glm::vec4 color{1};
};

class Batch2D {
public:
    Batch2D();
    ~Batch2D();
    /// Starts a batch for a drawable of this many pixels.
    void begin(glm::ivec2 drawableSize);
    void draw(const std::shared_ptr<Texture>& texture, const Quad2D& quad);
    /// Axis-aligned rectangle helper.
    void drawRect(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                  glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
    /// Sends what is queued; returns the draw calls made since begin.
    int end();
    /// Images held in the atlas page now.
    int atlasImages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
