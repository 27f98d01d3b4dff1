#pragma once
// What UI elements that draw have in common (Image, Text): a colour that
// tweens and game code set (Colorable), a tint that a Button lays over it
// without touching that colour, and whether the element takes part in the
// pointer hit test. Disabling the component hides the element and takes it
// out of the hit test.

#include "engine/object/Colorable.h"
#include "engine/ui/Element.h"

#include <glm/vec4.hpp>

namespace pw::ui {

class Graphic : public Element, public Colorable {
  public:
    /// Hit by the pointer (and so blocks what lies under it).
    bool raycastTarget = true;

    glm::vec4 color() const override { return color_; }
    void setColor(glm::vec4 color) override { color_ = color; }
    /// The button's state tint; the drawn colour is color × tint.
    glm::vec4 tint() const { return tint_; }
    void setTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 drawColor() const { return color_ * tint_; }

    /// Adds "color": [r, g, b, a] (the element's own colour, without the tint).
    void describe(nlohmann::json& out) const override;

  private:
    glm::vec4 color_{1};
    glm::vec4 tint_{1};
};

}  // namespace pw::ui
