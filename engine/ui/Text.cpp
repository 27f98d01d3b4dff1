/*
 * Picks the font for a text at the canvas's pixel scale, measures the text, and keeps its last
 * glyph layout for reuse. Font sizes and layouts are in pixels, while preferredSize divides by the
 * scale to answer in canvas units.
 */
#include "engine/ui/Text.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace pw::ui {

namespace {
float canvasScale(const Component& c) {
    const Canvas* canvas = canvasOf(c.gameObject());
    return canvas ? canvas->scaleFactor() : 1.f;
}
}  // namespace

std::shared_ptr<Font> Text::font() const {
    // A size of 32 on a canvas scaled by 1.5 asks for a 48 pixel font. Negative sizes count as 0.
    return Font::get(int(std::lround(std::max(fontSize, 0.f) * canvasScale(*this))), bold);
}

glm::vec2 Text::preferredSize() const {
    auto f = font();
    if (!f) return {0, 0};
    const float scale = canvasScale(*this);
    float wrapWidth = 0;
    // At least 1 pixel, so that a rectangle without width is not mistaken for the 0 that stands
    // for no wrapping.
    if (const RectTransform* rect = gameObject().getComponent<RectTransform>(); wrap && rect)
        wrapWidth = std::max(rect->size().x * scale, 1.f);
    return f->measure(text, lineSpacing, wrapWidth) / scale;
}

// The result refers to the kept layout, so a later call with other inputs overwrites it.
const std::vector<GlyphQuad>& Text::glyphs(Font& font, glm::vec2 boxMin, glm::vec2 boxMax) const {
    LaidOut& l = laidOut_;
    // The glyphs' texture coordinates are fractions of the atlas, which
    // grows as new glyphs are added: a grown atlas lays out again.
    if (l.font != font.serial() || l.atlasSize != font.atlasSize() || l.boxMin != boxMin ||
        l.boxMax != boxMax || l.alignment != alignment || l.lineSpacing != lineSpacing || l.wrap != wrap ||
        l.text != text) {
        font.layout(l.glyphs, text, boxMin, boxMax, alignment, lineSpacing, wrap);
        l.text = text;
        l.font = font.serial();
        // Read after the layout, which may itself have grown the atlas; the older size would force
        // another layout next time.
        l.atlasSize = font.atlasSize();
        l.boxMin = boxMin;
        l.boxMax = boxMax;
        l.alignment = alignment;
        l.lineSpacing = lineSpacing;
        l.wrap = wrap;
    }
    return l.glyphs;
}

void Text::describe(nlohmann::json& out) const {
    Graphic::describe(out);
    out["text"] = text;
}

}  // namespace pw::ui
