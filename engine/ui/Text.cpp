#include "engine/ui/Text.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace pw::ui {

namespace {
float canvasScale(const Component& c) {
    const Canvas* canvas = canvasOf(c.gameObject());
    return canvas ? canvas->scaleFactor() : 1.f;
}
}  // namespace

std::shared_ptr<Font> Text::font() const {
    return Font::get(int(std::lround(std::max(fontSize, 0.f) * canvasScale(*this))), bold);
}

glm::vec2 Text::preferredSize() const {
    auto f = font();
    if (!f) return {0, 0};
    return f->measure(text, lineSpacing) / canvasScale(*this);
}

void Text::describe(nlohmann::json& out) const {
    Graphic::describe(out);
    out["text"] = text;
}

}  // namespace pw::ui
