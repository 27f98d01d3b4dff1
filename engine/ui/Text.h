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
    /// This text's glyphs laid out by `font` in [boxMin, boxMax] (pixels),
    /// as Font::layout places them. The last layout is kept and given again
    /// while the text, its font, box and settings stay the same, so a text
    /// that does not change is not laid out each frame.
    const std::vector<GlyphQuad>& glyphs(Font& font, glm::vec2 boxMin, glm::vec2 boxMax) const;

    /// Adds "color" and "text".
    void describe(nlohmann::json& out) const override;

  private:
    // What the kept layout was made from (a copy of the text keeps it: the
    // same inputs give the same glyphs).
    struct LaidOut {
        std::string text;
        uint64_t font = 0;  // Font::serial(); 0 before the first layout
        glm::ivec2 atlasSize{0};
        glm::vec2 boxMin{0}, boxMax{0};
        TextAnchor alignment = TextAnchor::MiddleCenter;
        float lineSpacing = 1;
        bool wrap = false;
        std::vector<GlyphQuad> glyphs;
    };
    mutable LaidOut laidOut_;
};

}  // namespace pw::ui
