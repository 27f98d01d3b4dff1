#pragma once
// A line or a few lines of UTF-8 text drawn in its RectTransform with the
// game's font (Font.h), at `fontSize` canvas units (rasterised at the
// canvas's pixel size, so it stays sharp at any window size), aligned nine
// ways. Text larger than its rectangle overflows it, unless it wraps its
// words to the rectangle's width. Texts are not hit by
// the pointer unless raycastTarget is set (a label over a button must not
// swallow the button's press; Image defaults the other way).

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace pw::ui {

class Text : public Behaviour<Text, Graphic> {
  public:
    ElementKind elementKind() const override { return ElementKind::Text; }
    Text() { raycastTarget = false; }
    Text(const Text&) = default;

    std::string text;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    /// Drawn in the bold face.
    bool bold = false;
    /// Lines wider than the rectangle are broken at spaces to fit it (a few
    /// sentences in a card); otherwise only '\n' breaks a line.
    bool wrap = false;
    /// A copy of the text drawn first, `shadowOffset` canvas units away (y
    /// up), in this colour (its alpha times the text's); alpha 0 draws none.
    glm::vec4 shadowColor{0, 0, 0, 0};
    glm::vec2 shadowOffset{0, -3};

    void setText(std::string t) { text = std::move(t); }
    /// The text's size in canvas units at the current canvas scale (wrapped
    /// to the rectangle's width when `wrap` is set).
    glm::vec2 preferredSize() const;
    /// The font at the pixel size this text is drawn with.
    std::shared_ptr<Font> font() const;

    /// Adds "color" and "text".
    void describe(nlohmann::json& out) const override;
};

}  // namespace pw::ui
